/*
 * Decides which wheel slot wins on which day and moves the player's daily bonus state along.
 * UpdateDailyBonusStateCommand goes first: it begins another cycle when the current one is
 * missing, finished or a day late. The reward functions then read the cycle and the day from that
 * state, and ApplyDailyBonusCommand grants the reward and advances the day. The same state gives
 * the same winning slot, so a window can show the result before the reward is granted.
 */
#include "town/dailybonus/DailyBonus.h"

#include <algorithm>
#include <stdexcept>

#include "core/Constants.h"
#include "core/events/GlobalEventManager.h"
#include "core/random/RandomUtils.h"
#include "gamedata/GameData.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/TownChecks.h"
#include "progress/items/RewardHelper.h"
#include "progress/town/QuestsHelper.h"
#include "progress/town/TownEvents.h"

namespace Kavro {

namespace DailyBonusHelper {
namespace {

const std::vector<Reward>& WheelOf(const GameData& gameData, int day) {
    const DailyBonusSlotRewardsTemplate* wheel = gameData.Templates().GetDailyBonusSlotsTemplate(day);
    if (!wheel) throw std::logic_error("The daily bonus has no wheel");
    return wheel->RewardInSlots;
}

int WinningSlot(const GameData& gameData, const DailyBonusState& state, int day) {
    // Until the first bonus is taken, infinite lives win wherever they lie on the wheel: found in
    // slot 3, they make 3 the winner whatever the cycle says. A wheel without them falls through
    // to the cycle.
    if (!state.AlternativeBonusTaken) {
        const std::vector<Reward>& wheel = WheelOf(gameData, day);
        const auto lives = std::ranges::find(wheel, RewardType::InfiniteLives, &Reward::Type);
        if (lives != wheel.end()) return static_cast<int>(lives - wheel.begin());
    }

    const DailyBonusTemplate* cycle = gameData.Templates().GetDailyBonusTemplate(state.DailyBonusTemplate);
    if (!cycle) throw std::logic_error("No cycle of the daily bonus has been started");
    // A day outside the cycle throws here.
    return cycle->RewardsByDay.at(day);
}

std::string MostWantedMaterial(const GameData& gameData, const PlayerProgress& progress) {
    auto quests = progress.Quests.SelectQuests([&](const QuestState& quest) {
        return quest.CompleteState == QuestCompleteState::Active && gameData.Templates().QuestExists(quest.Id);
    });
    // Oldest quest first, so the material comes from the quest that has been active longest and
    // still lacks one. Without such a quest it is the first material among the item templates, and
    // failing that the placeholder id itself.
    std::ranges::stable_sort(quests, {}, &QuestState::ActivatedTime);

    for (const QuestState* quest : quests) {
        const std::vector<std::string> missing =
            QuestsHelper::GetQuestUncompletedMaterials(gameData, progress, quest->Id);
        if (!missing.empty()) return missing.front();
    }
    for (const ItemTemplate& item : gameData.Templates().GetAllItemTemplates()) {
        if (Constants::IsMaterial(item.Id)) return item.Id;
    }
    return Constants::MaterialItemId;
}

}  // namespace

DailyBonusAction GetDailyBonusAction(const GameData& gameData, const PlayerProgress& progress) {
    const DailyBonusState& state = progress.DailyBonusState;
    const DailyBonusTemplate* cycle = gameData.Templates().GetDailyBonusTemplate(state.DailyBonusTemplate);

    // With 7 days in the cycle, Day 0 to 6 goes on and 7 is finished. A bonus taken on calendar
    // day 100 stores 101 as the next: on 101 the cycle goes on, on 102 a day was missed.
    const bool goesOn =
        cycle && state.Day < std::ssize(cycle->RewardsByDay) && state.NextDailyBonusDay >= DailyBonusState::Today();
    return goesOn ? DailyBonusAction::NONE : DailyBonusAction::RESET_TO_FIRST_DAY;
}

int DailyBonusRewardIndex(const GameData& gameData, const PlayerProgress& progress) {
    return WinningSlot(gameData, progress.DailyBonusState, progress.DailyBonusState.Day);
}

std::vector<Reward> DailyBonusRewards(const GameData& gameData, const PlayerProgress& progress, int day) {
    std::vector<Reward> rewards;
    // Several placeholder slots become the same material, since progress does not change between
    // the calls.
    for (const Reward& slot : WheelOf(gameData, day)) rewards.push_back(PrepareReward(gameData, progress, slot));
    return rewards;
}

Reward DailyBonusReward(const GameData& gameData, const PlayerProgress& progress, int day) {
    return PrepareReward(gameData, progress,
                         WheelOf(gameData, day).at(WinningSlot(gameData, progress.DailyBonusState, day)));
}

Reward PrepareReward(const GameData& gameData, const PlayerProgress& progress, const Reward& reward) {
    if (reward.Id != Constants::MaterialItemId) return reward;
    return {reward.Type, MostWantedMaterial(gameData, progress), reward.Count};
}

}  // namespace DailyBonusHelper

Preconditions UpdateDailyBonusStateCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RequirementChecks::DailyBonusUnlockConditionsSatisfied, context.GameData, context.Progress),
            Require(RequirementChecks::DailyBonusTemplateExists, context.GameData),
            Require(RequirementChecks::DailyBonusSlotRewardsExists, context.GameData),
            Require(RequirementChecks::DailyBonusIsNotAlreadyTaken, context.Progress)};
}

void UpdateDailyBonusStateCommand::Execute(const CommandContext& context) const {
    const auto& [managers, gameData, progress] = context;
    if (DailyBonusHelper::GetDailyBonusAction(gameData, progress) != DailyBonusAction::RESET_TO_FIRST_DAY) return;

    DailyBonusState& state = progress.DailyBonusState;
    state.Day = 0;

    std::vector<int> otherCycles;
    for (int index = 0; index < gameData.Templates().GetDailyBonusTemplatesCount(); ++index) {
        if (index != state.DailyBonusTemplate) otherCycles.push_back(index);
    }
    // With no other cycle to choose, the same one starts again from day 0.
    if (otherCycles.empty()) return;

    RandomUtils::Shuffle(otherCycles, *progress.Random);
    state.DailyBonusTemplate = RandomUtils::GetRandomElementFromList(*progress.Random, otherCycles);
}

Preconditions ApplyDailyBonusCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RequirementChecks::DailyBonusTemplateIdIsValid, context.GameData, context.Progress),
            Expect(RequirementChecks::DailyBonusDayNumberIsValid, context.GameData, context.Progress)};
}

void ApplyDailyBonusCommand::Execute(const CommandContext& context) const {
    const auto& [managers, gameData, progress] = context;
    DailyBonusState& state = progress.DailyBonusState;

    // The reward is worked out from AlternativeBonusTaken and Day, so it has to be applied before
    // the lines below change them.
    RewardHelper::ApplyReward(progress, gameData, DailyBonusHelper::DailyBonusReward(gameData, progress, state.Day),
                              ItemChangeReasonType::DailyGift);
    state.AlternativeBonusTaken = true;
    ++state.Day;
    state.NextDailyBonusDay = _nextDailyBonusDay;
    // Published last, so that subscribers read the finished state.
    GlobalEventManager::Publish(DailyBonusStateChangedEvent{});
}

}  // namespace Kavro
