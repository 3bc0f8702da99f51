// The progress of a player after some years: two towns restored, and hundreds of offers and payments behind them.
#pragma once

#include "core/json/JsonFields.h"
#include "core/time/TimeHelper.h"
#include "gamedata/levels/LevelInfo.h"
#include "progress/PlayerProgress.h"
#include "progress/offers/OfferStateBase.h"

namespace Kavro {

// An offer state with no fields of its own, which lets a test fill the offers through the base
// class's constructor.
class PlainOfferState : public OfferStateBase {
public:
    PlainOfferState() = default;
    PlainOfferState(std::string id, bool lastChance, ManifestEntry manifest)
        : OfferStateBase(std::move(id), lastChance, std::move(manifest)) {}
};

// Ties the name to the subclass for the JSON code. As an inline variable it is one object however
// many sources include this header, so the name is not registered once for each of them.
inline const JsonSubclass<PlainOfferState, OfferStateBase> plainOfferType("PlainOfferState");

inline std::unique_ptr<PlayerProgress> LateGameProgress() {
    auto progress = std::make_unique<PlayerProgress>("veteran");
    const std::vector<Reward> rewards = {{RewardType::Item, "ruby", 500}, {RewardType::InfiniteLives, "0", 3600}};

    // Every building gets six finished quests, which makes 52 * 6 = 312 quest states.
    for (int building = 1; building <= 52; ++building) {
        progress->Buildings.SetEnchantState(std::to_string(building), "", BuildingsEnchantState::Disenchanted);
        // back() is the building just set only because its id is new to the list and its state was
        // appended last. An id used twice would put the level on another building.
        progress->Buildings.States.back().SetMatch3LevelInfo(std::make_shared<LevelInfo>(building, 2, "saga", 1, 3));
        for (int quest = 1; quest <= 6; ++quest) {
            progress->Quests.SetCompleteState(fmt::format("quest{}_{}", building, quest), QuestCompleteState::Complete,
                                              {});
        }
    }

    progress->M3WinsState.SetWins(std::make_shared<std::vector<M3WinsByDay>>());
    // The index serves as both age and amount: the entry for today has 0 wins, and the one from 29
    // days ago has 29.
    for (int i = 0; i < 30; ++i) {
        progress->M3WinsState.GetWins()->push_back({TimeHelper::Now().Date().AddDays(-i), i});
        progress->PuzzlesState.ActivatePuzzle(fmt::format("puzzle_{}", i));
        progress->CollectionsState.GetCollectionState(fmt::format("set_{}", i)).CollectedTimes = i;
        progress->TutorialsState.SetMatch3MechanicTutorialComplete(fmt::format("mechanic{}", i));
        progress->ChargesState.AddCharge({fmt::format("grant{}", i), rewards, ChargeStatus::DischargedOnServer});
    }

    for (int i = 0; i < 200; ++i) {
        progress->Items.GetItemState(fmt::format("material_{}", i)).Count = i;
        // The entry is added without rewards, and they are assigned through what AddPayLog
        // returns.
        progress->PaymentsState.AddPayLog({"pack_1", "store.pack_1", 4.99f, i, PayLogStatus::Completed}).Rewards =
            rewards;
        progress->OffersState.AddOffer(
            std::make_shared<PlainOfferState>(fmt::format("offer{}", i), true, ManifestEntry("float", 1, 2, 3)), true);
    }

    // The quotes must be escaped in JSON, and the other letters take two and three bytes in UTF-8,
    // so the name also tests that a save keeps its text exactly.
    progress->ProfileState.SetNickname("Zoë \"the\" 魔女");
    progress->MatesState = {MateId::Parrot, {MateId::Cat, MateId::Parrot}};
    progress->OverridenInAppRewards.AddRewardOverride("pack_1", rewards);
    progress->InAppReferrers.AddReferrer("pack_1", "offer7");
    progress->OrangesState.ItemPrices["ruby"] = 0.0123f;
    return progress;
}

}  // namespace Kavro
