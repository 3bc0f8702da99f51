/*
 * Each command carries its arguments from construction and applies them to the progress in the
 * context. Where something must hold first, GetPreconditionFuncs names the checks, and Execute
 * makes the change without repeating them. Items are paid, refunded and granted through
 * RewardHelper, while lives, unlocks, mates and the prize piece are written straight to their own
 * states.
 */
#include "progress/levels/LevelCommands.h"

#include "core/time/TimeHelper.h"
#include "gamedata/GameData.h"
#include "progress/PlayerProgress.h"
#include "progress/analytics/AnalyticsHelper.h"
#include "progress/checks/RequirementChecks.h"
#include "progress/checks/TownChecks.h"
#include "progress/checks/TutorialChecks.h"
#include "progress/items/Consumables.h"
#include "progress/items/RewardHelper.h"

namespace Kavro {

Preconditions StartMatch3Command::GetPreconditionFuncs(const CommandContext& context) const {
    return {Expect(RequirementChecks::CheckLifeExists, context.Progress),
            Expect(RequirementChecks::CheckEnoughtItemsBooster, context.GameData, context.Progress, _selectedBoosters)};
}

void StartMatch3Command::Execute(const CommandContext& context) const {
    PlayerProgress& progress = context.Progress;

    progress.LivesState.RemoveOneLife();
    // Infinite lives are asked about after RemoveOneLife has run, and while they last no paid life
    // is taken.
    if (!progress.LivesState.IsInfiniteLives()) progress.OrangesState.RemoveOnePaidLife();

    ++progress.Match3Levels.StartedLevelsCount;
    // Execute is const, but that covers only the pointer: the count rises in the object shared
    // with the building. LevelInfo must not be null here.
    ++LevelInfo->Attempts;

    std::vector<Reward> payment;
    for (const auto& [itemId, count] : BoosterHelper::GetBoostersPrice(context.GameData, _selectedBoosters)) {
        // An item that is infinite at this moment costs nothing and stays out of the payment. With
        // two items priced at 1 each and one of them infinite, the payment holds a single reward
        // with count -1.
        if (!progress.Items.IsInfinite(itemId)) payment.emplace_back(RewardType::Item, itemId, -count);
    }
    RewardHelper::ApplyRewards(progress, context.GameData, payment, ItemChangeReasonType::InternalLogic);
    // Walks the payment and not _selectedBoosters, so a booster covered by an infinite item is not
    // reported here.
    for (const Reward& paid : payment) AnalyticsHelper::OnBoosterUsed(context.GameData, progress, paid.Id);
}

void ReturnUnappliedBoostersCommand::Execute(const CommandContext& context) const {
    std::vector<Reward> refund;
    for (const BoosterId id : _boosterIds) {
        // Gives back one item per listed id, so an id listed twice returns two. An id without a
        // template is passed over.
        if (const auto* booster = context.GameData.Templates().GetBoosterTemplate(id))
            refund.emplace_back(RewardType::Item, booster->ItemId, 1);
    }
    RewardHelper::ApplyRewards(context.Progress, context.GameData, refund, ItemChangeReasonType::InternalLogic);
}

Preconditions UseTrickCommand::GetPreconditionFuncs(const CommandContext& context) const {
    // The count of 1 has to match the -1 that Execute takes, or the check would cover a different
    // amount from the payment.
    const Price price(context.GameData.Templates().GetTrickItemId(_trickId), 1);
    return {Expect(RequirementChecks::CheckEnoughItems, context.Progress, price.ToDictionary())};
}

void UseTrickCommand::Execute(const CommandContext& context) const {
    const Reward payment(RewardType::Item, context.GameData.Templates().GetTrickItemId(_trickId), -1);
    RewardHelper::ApplyReward(context.Progress, context.GameData, payment, ItemChangeReasonType::InternalLogic);
}

Preconditions UnlockTrickCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(TutorialRequirementChecks::TrickIsLocked, context.Progress, _trickId)};
}

void UnlockTrickCommand::Execute(const CommandContext& context) const {
    // The unlock is recorded under the trick's item id, not under the trick id itself.
    context.Progress.BonusesState.ForceUnlock(TrickHelper::GetTrickItemId(_trickId));
}

void SelectMateCommand::Execute(const CommandContext& context) const {
    context.Progress.MatesState.SelectedMate = _mateId;
}

Preconditions SetMateSeenCommand::GetPreconditionFuncs(const CommandContext& context) const {
    // Execute appends without looking for the id, so this check is what keeps a mate from being
    // listed twice.
    return {Require(RequirementChecks::MateIsNotSeen, context.Progress, _mateId)};
}

void SetMateSeenCommand::Execute(const CommandContext& context) const {
    context.Progress.MatesState.Seen.push_back(_mateId);
}

void DropPrizePieceCommand::Execute(const CommandContext& context) const {
    // The time and the counter are reset together, so that Attempts starts from zero at each drop.
    context.Progress.PrizePieceState.LastDropTime = TimeHelper::NowTotalSeconds();
    context.Progress.PrizePieceState.Attempts = 0;
}

void ApplyPrizePieceRewardCommand::Execute(const CommandContext& context) const {
    RewardHelper::ApplyRewards(context.Progress, context.GameData, _rewards, ItemChangeReasonType::PrizePiece);
}

}  // namespace Kavro
