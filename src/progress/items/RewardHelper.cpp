/*
 * Carries rewards into the player's progress, and prepares them: payments, sums, replacements and
 * display texts. ApplyRewards and ApplyReward both use RewardGiver, which picks a handler by the
 * reward's type, changes the state and then reports it; the list form also puts bus events around
 * the batch. A payment is a list of rewards with negative counts, so spending can take the same
 * path as giving. The reason steers the reports: internal changes are left out of most of them,
 * and purchases are not recorded as free. Replacement only reads the progress, so it has to come
 * before applying.
 */
#include "progress/items/RewardHelper.h"

#include <algorithm>

#include "core/Constants.h"
#include "core/analytics/IAnalyticsManager.h"
#include "core/events/GlobalEventManager.h"
#include "core/log/GameLogger.h"
#include "core/time/TimeHelper.h"
#include "gamedata/GameData.h"
#include "gamedata/texts/RewardTextIds.h"
#include "platform/base/Log.h"
#include "progress/PlayerProgress.h"
#include "progress/analytics/AnalyticsHelper.h"
#include "progress/collections/CollectionHelper.h"
#include "progress/items/Consumables.h"
#include "progress/items/ItemEvents.h"
#include "progress/payments/OrangeHelper.h"
#include "progress/puzzles/PuzzleHelper.h"
#include "progress/town/TownEvents.h"

namespace Kavro::RewardHelper {

namespace {

void SendEvent(AnalyticEventData event) {
    Guarded([&] { Analytics().SendEvent(event, AnalyticsApiTypes::Standard); });
}

void ReportBalances(const GameData& gameData, const PlayerProgress& progress) {
    Guarded([&] { AnalyticsHelper::OnConsumablesChanged(gameData, progress, false); });
}

/// Gives rewards to one player for one reason. Every report is guarded: one that threw would leave a list half given,
/// and a paid list would then be given again.
class RewardGiver {
public:
    // Keeps references only, the reason included, so a giver must not outlive the call that
    // creates it.
    RewardGiver(PlayerProgress& progress, const GameData& gameData, const ItemChangeReason& reason)
        : _progress(progress), _gameData(gameData), _reason(reason) {}

    void ApplyRewardLogic(const Reward& reward) {
        switch (reward.Type) {
            case RewardType::Item: return ApplyItemReward(reward);
            case RewardType::Life: return ApplyLifeReward(reward);
            case RewardType::InfiniteLives: return ApplyInfiniteLivesReward(reward);
            case RewardType::InfiniteItem: return ApplyInfiniteItemReward(reward);
            case RewardType::PuzzlePiece: return ApplyPuzzlePieceReward(reward.Count);
            case RewardType::UnlockCollection: return ApplyUnlockCollectionReward(reward);
            case RewardType::PremiumAvatar: return ApplyPremiumAvatarReward(reward);
            // An unknown type is logged and skipped, and the rest of the list is still given.
            default: return GameLogger::LogError("ApplyReward: unknown type: " + EnumName(reward.Type));
        }
    }

private:
    void ApplyItemReward(const Reward& reward) {
        _progress.Items.SetDelta(reward.Id, reward.Count, _reason);
        // An internal change ends with the count: no unlocking, no report and no record of a free
        // item.
        if (IsInternal()) return;

        if (reward.Count > 0) {
            // Called for any item, as ForceUnlock ignores ids without a flag. Receiving a trick or
            // booster for the first time thus unlocks it for good, whatever the player's level.
            _progress.BonusesState.ForceUnlock(reward.Id);
            // Materials have an analytics event of their own and are not reported as received
            // items as well.
            if (Constants::IsMaterial(reward.Id)) {
                Guarded([&] { AnalyticsHelper::OnMaterialReceived(reward.Id, reward.Count, _reason); });
            } else {
                Report(reward);
            }
        } else if (reward.Count < 0 && reward.Id == Constants::RubyItemId) {
            // Payments arrive with a negative count and are reported as a positive amount: -50
            // rubies are 50 spent.
            Guarded([&] { AnalyticsHelper::OnRubySpent(-reward.Count, _reason); });
        }
        RecordIfFree(reward);
    }

    void ApplyLifeReward(const Reward& reward) {
        // The life that a win gives back was never taken while lives are unlimited.
        _progress.LivesState.AddLives(reward.Count, IsInternal());

        // Bought lives are also added to a count of their own, and are reported as an item with
        // the id for paid lives, which keeps them apart from lives that were given.
        if (IsPurchase()) {
            _progress.OrangesState.PayLivesCount += reward.Count;
            Report({RewardType::Item, Constants::PayLifeItemId, reward.Count});
        } else {
            Report(reward);
        }
        RecordIfFree(reward);
    }

    void ApplyInfiniteLivesReward(const Reward& reward) {
        // For the two unlimited types Count is a number of seconds, not of pieces.
        _progress.LivesState.AddInfiniteLives(reward.Count);
        Report(reward);
    }

    void ApplyInfiniteItemReward(const Reward& reward) {
        _progress.Items.AddInfinite(reward.Id, reward.Count);
        // Unlocks for any reason, even an internal one, unlike a counted item.
        _progress.BonusesState.ForceUnlock(reward.Id);
        Report(reward);
    }

    void ApplyPuzzlePieceReward(int count) {
        // Pieces are kept as an ordinary item under one fixed id; the reward's own id is not used.
        _progress.Items.SetDelta(Constants::PuzzlePieceItemId, count, _reason);
        // Sent directly and not through Report, so internal changes are included here too.
        SendEvent({"puzzleCollect", {{"amount", count}, {"source", _reason.Source.value_or("")}}});
    }

    void ApplyUnlockCollectionReward(const Reward& reward) {
        CollectionState& collection = _progress.CollectionsState.GetCollectionState(reward.Id);
        // A collection that is already unlocked gives nothing: no second event and no second
        // report.
        if (collection.Unlocked) return;

        // Set before the event, so that a listener finds the collection unlocked.
        collection.Unlocked = true;
        GlobalEventManager::Publish(CollectionUnlockedEvent{reward.Id});
        Report(reward);
        SendEvent({"unlockCollection", {{"type", reward.Id}}});
    }

    void ApplyPremiumAvatarReward(const Reward& reward) {
        std::vector<std::string>& owned = _progress.AvatarsState.PremiumAvatars;
        // An avatar without an id, or one already owned, is skipped without a log line, which
        // keeps the list free of duplicates.
        if (reward.Id.empty() || std::ranges::count(owned, reward.Id) > 0) return;

        owned.push_back(reward.Id);
        GlobalEventManager::Publish(PremiumAvatarUnlockedEvent{reward.Id});
        Report(reward);
    }

    void Report(const Reward& reward) {
        // Internal changes are filtered here, so the handlers can call this without checking the
        // reason.
        if (!IsInternal()) Guarded([&] { AnalyticsHelper::OnItemReceived(_gameData, _progress, reward, _reason); });
    }

    void RecordIfFree(const Reward& reward) {
        // Payments are left out by their negative count, and purchases by their reason.
        if (reward.Count > 0 && !IsInternal() && !IsPurchase())
            OrangeHelper::ItemReceivedForFree(_gameData, _progress, reward);
    }

    bool IsInternal() const { return _reason.Reason == ItemChangeReasonType::InternalLogic; }
    bool IsPurchase() const { return _reason.Reason == ItemChangeReasonType::Purchase; }

    PlayerProgress& _progress;
    const GameData& _gameData;
    const ItemChangeReason& _reason;
};

// Matches counted items only: an unlimited reward with the same id is a different thing. The
// pointer leads into the vector and is valid only until that grows.
Reward* FindItem(std::vector<Reward>& rewards, std::string_view id) {
    const auto found = std::ranges::find_if(
        rewards, [id](const Reward& reward) { return reward.Type == RewardType::Item && reward.Id == id; });
    return found == rewards.end() ? nullptr : &*found;
}

/// In the order of the saved items.
std::vector<ItemChange> ItemChangesOf(std::span<const Reward> rewards, const ItemsState& items) {
    // Sums first, so that an item given twice in a batch appears once. Lives, unlimited time and
    // puzzle pieces are not of type Item and so don't appear. Gains and payments that cancel out
    // leave a change with a delta of 0.
    std::vector<Reward> sums = SumRewards(rewards, {});

    std::vector<ItemChange> changes;
    for (const ItemState& item : items.States) {
        if (const Reward* sum = FindItem(sums, item.Id)) changes.push_back({item.Id, sum->Count});
    }
    return changes;
}

std::vector<std::string> DistinctItemIdsOf(std::span<const Reward> rewards) {
    std::vector<std::string> ids;
    for (const Reward& reward : rewards) {
        // Covers rewards of every type, unlike ItemChangesOf, and keeps the order of first
        // appearance.
        if (std::string id = reward.GetItemId(); std::ranges::count(ids, id) == 0) ids.push_back(std::move(id));
    }
    return ids;
}

}  // namespace

void ApplyRewards(PlayerProgress& progress, const GameData& gameData, std::span<const Reward> rewards,
                  const ItemChangeReason& reason) {
    // An empty list publishes no events and reports no balances.
    if (rewards.empty()) return;

    // The caller's list may be part of the progress, which a listener can change.
    const std::vector<Reward> batch(rewards.begin(), rewards.end());

    // Goes out before the first change, so listeners can hold back until the closing event. The
    // events of single items are still published in between.
    GlobalEventManager::Publish(ItemsCountWillChangeEvent{});
    RewardGiver giver(progress, gameData, reason);
    for (const Reward& reward : batch) giver.ApplyRewardLogic(reward);

    // Has to follow the loop: the changes are read off the saved entries, and an item new to the
    // player gets its entry only when it is given.
    GlobalEventManager::Publish(ItemsCountChangedEvent{ItemChangesOf(batch, progress.Items), reason});
    GlobalEventManager::Publish(RewardsAppliedEvent{DistinctItemIdsOf(batch), reason});
    // Once for the whole batch, when all the counts are final.
    ReportBalances(gameData, progress);
}

void ApplyReward(PlayerProgress& progress, const GameData& gameData, const Reward& reward,
                 const ItemChangeReason& reason) {
    // Publishes none of the batch events, only those of the change itself. The reward is not
    // copied, so it has to stay alive and unchanged while listeners run.
    RewardGiver(progress, gameData, reason).ApplyRewardLogic(reward);
    ReportBalances(gameData, progress);
}

std::vector<Reward> AsPayment(std::span<const Price> price) {
    std::vector<Reward> payment;
    // The sign makes it a payment: a price of 30 rubies becomes an Item reward with a count of
    // -30.
    for (const Price& part : price) payment.emplace_back(RewardType::Item, part.ItemId, -part.Count);
    return payment;
}

// Merges counted items by id, also within one list, at the place where each first appears. Other
// types stay separate: item A twice and a life, summed with item A three times and a life, give
// five of A and two single lives.
std::vector<Reward> SumRewards(std::span<const Reward> a, std::span<const Reward> b) {
    std::vector<Reward> sum;
    for (const std::span<const Reward> list : {a, b}) {
        for (const Reward& reward : list) {
            if (Reward* same = reward.Type == RewardType::Item ? FindItem(sum, reward.Id) : nullptr) {
                same->Count += reward.Count;
            } else {
                sum.push_back(reward);
            }
        }
    }
    return sum;
}

// An empty result means that the reward is to be dropped. Types other than puzzle pieces and
// collections come back unchanged.
std::optional<Reward> ReplaceWithBackupReward(const Reward& reward, const GameData& gameData,
                                              const PlayerProgress& progress,
                                              const std::optional<Reward>& puzzleBackupReward) {
    if (reward.Type == RewardType::PuzzlePiece) {
        // While puzzles are locked, pieces are dropped without the backup.
        if (!progress.PuzzlesState.GetIsUnlocked()) return std::nullopt;

        const int needed = PuzzleHelper::MaxRequiredPiecesCount(gameData, progress);
        // When no more pieces are needed the backup takes their place; if the caller gave none,
        // the reward is dropped.
        if (needed < 1) return puzzleBackupReward;
        // Cut to what can still be used: 10 pieces with 4 needed become 4, and nothing replaces
        // the other 6.
        return Reward(reward.Type, reward.Id, std::min(reward.Count, needed));
    }

    if (reward.Type == RewardType::UnlockCollection) {
        if (!CollectionHelper::IsUnlocked(gameData, progress)) return std::nullopt;

        const auto unlocked = CollectionHelper::GetUnlockedCollections(gameData, progress);
        // A collection that the player already has is dropped too, as unlocking it again would
        // give nothing.
        if (std::ranges::count(unlocked, reward.Id, &CollectionTemplate::Id) > 0) return std::nullopt;
    }
    return reward;
}

std::vector<Reward> ReplaceWithBackupRewards(std::span<const Reward> rewards, const GameData& gameData,
                                             const PlayerProgress& progress,
                                             const std::optional<Reward>& puzzleBackupReward) {
    // Keeps the order, but may be shorter than the input or even empty, which ApplyRewards
    // accepts.
    std::vector<Reward> usable;
    for (const Reward& reward : rewards) {
        if (auto replaced = ReplaceWithBackupReward(reward, gameData, progress, puzzleBackupReward))
            usable.push_back(std::move(*replaced));
    }
    return usable;
}

RewardDescriptionStruct GetRewardDescription(const GameData& gameData, const Reward& reward,
                                             RewardDescriptionType descriptionType) {
    const TemplatesData& templates = gameData.Templates();
    const bool isInfinite = reward.Type == RewardType::InfiniteLives || reward.Type == RewardType::InfiniteItem;
    // Chosen once as a function, though called only for unlimited rewards, whose Count is in
    // seconds; other counts are shown as plain numbers.
    const auto durationText = descriptionType == RewardDescriptionType::SHORT ? TimeHelper::SecondsToDurationRewardShort
                                                                              : TimeHelper::SecondsToDurationRewardLong;
    const UILocalizedTextData amount = isInfinite
                                           ? durationText(reward.Count)
                                           : UILocalizedTextData::CreateSimpleConstText(std::to_string(reward.Count));

    switch (reward.Type) {
        case RewardType::Item:
        case RewardType::InfiniteItem: {
            const ItemTemplate& item = templates.GetItemTemplate(reward.Id);
            // An item without a big icon uses its normal one for both sizes.
            return {item.Name, item.Icon, item.IconBig.empty() ? item.Icon : item.IconBig, amount, isInfinite};
        }
        case RewardType::Life:
            return {TextId::DailyGiftLife, Constants::LivesIcon, Constants::LivesIcon, amount, false};
        case RewardType::InfiniteLives:
            return {TextId::OfferPackUnlimitedLive, Constants::InfiniteLivesIcon, Constants::InfiniteLivesIconBig,
                    amount, true};
        case RewardType::PuzzlePiece:
            return {TextId::PuzzlePiece, Constants::PuzzlePieceIcon, Constants::PuzzlePieceIcon, amount, false};
        case RewardType::UnlockCollection: {
            const CollectionTemplate* collection = templates.GetCollectionTemplate(reward.Id);
            // Collections and avatars have no amount, which the empty optional tells
            // GetRewardLocalizedTextData. A collection without a template still gets its icon
            // name, with an empty text.
            return {collection ? collection->TextId : "", "unlock_" + reward.Id, "", std::nullopt, false};
        }
        case RewardType::PremiumAvatar: {
            const AvatarTemplate* avatar = templates.TryGetAvatarTemplate(reward.Id);
            // An avatar without a template gives an empty description, without a log line.
            if (!avatar) return {};
            return {avatar->Id, avatar->Icon, "", std::nullopt, false};
        }
        default: GameLogger::LogError("Unknown reward type: " + EnumName(reward.Type)); return {};
    }
}

UILocalizedTextData GetRewardLocalizedTextData(const GameData& gameData, const Reward& reward,
                                               std::string_view finitePrefix, RewardDescriptionType descriptionType) {
    RewardDescriptionStruct description = GetRewardDescription(gameData, reward, descriptionType);
    // Without an amount there is nothing to put a prefix before, so the text stays empty.
    if (!description.Count) return {};

    std::vector<TextDataBase>& parts = description.Count->TextData;
    // The prefix becomes the first part of the text: "x" before a count of 5 gives the parts "x"
    // and "5". A duration goes without it.
    if (!description.IsInfinite) parts.insert(parts.begin(), ConstTextData(finitePrefix));
    return *description.Count;
}

bool IsMate(const Reward& reward) {
    // Mates count as such only when given for a time; a counted Item reward with a mate's id is
    // not one.
    return reward.Type == RewardType::InfiniteItem && MateHelper::IsMate(reward.Id);
}

}  // namespace Kavro::RewardHelper
