/*
 * Carries out the changes that gifts of lives make to the player's progress. The preconditions
 * tell whether a command may run, and Execute then writes to the progress in the context. Both
 * ways of accepting lives end in GrantLives, while the free gift and the seen inbox are single
 * flags.
 */
#include "social/gifts/GiftCommands.h"

#include "gamedata/GameData.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/RequirementChecks.h"
#include "progress/checks/TutorialChecks.h"
#include "progress/items/RewardHelper.h"

namespace Kavro {
namespace {

using Result = RequirementCheckResult;

void GrantLives(const CommandContext& context, int count) {
    RewardHelper::ApplyReward(context.Progress, context.GameData, Reward(RewardType::Life, "", count),
                              ItemChangeReasonType::InternalLogic);
}

Result IsInClan(const PlayerProgress& progress) {
    return OkIf(progress.ClansState.IsInClan(), Result::NotExists);
}

Result HasResponderToAccept(const PlayerProgress& progress) {
    return OkIf(progress.ClansState.GetLifeRespondsCountToAccept() > 0, Result::NotExists);
}

}  // namespace

Preconditions AddFreeLifeGiftCommand::GetPreconditionFuncs(const CommandContext& context) const {
    // The gift is a flag and not a count, so a second one can't be added while the first is held.
    return {Require(RequirementChecks::HasNotFreeLifeGift, context.Progress)};
}

void AddFreeLifeGiftCommand::Execute(const CommandContext& context) const {
    context.Progress.HasFreeLifeGift = true;
}

Preconditions RemoveFreeLifeGiftCommand::GetPreconditionFuncs(const CommandContext& context) const {
    // Fails when no free gift is held, which lets GiftsManager try this command after accepting
    // other gifts.
    return {Require(RequirementChecks::HasFreeLifeGift, context.Progress)};
}

void RemoveFreeLifeGiftCommand::Execute(const CommandContext& context) const {
    context.Progress.HasFreeLifeGift = false;
}

void AcceptGiftBaseCommand::Execute(const CommandContext& context) const {
    // The count may be 0, when none of the picked gifts could be taken.
    GrantLives(context, _giftCount);
}

Preconditions AcceptClanLivesGiftCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(IsInClan, context.Progress), Require(HasResponderToAccept, context.Progress)};
}

void AcceptClanLivesGiftCommand::Execute(const CommandContext& context) const {
    GrantLives(context, _responseCount);
    // Marks all responders, whatever _responseCount says, so the caller must take the count from
    // this same state just before.
    for (auto& responder : context.Progress.ClansState.LifeResponders) responder.Accepted = true;
}

Preconditions InboxLivesSeenCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(TutorialRequirementChecks::InboxLivesNotSeen, context.Progress)};
}

void InboxLivesSeenCommand::Execute(const CommandContext& context) const {
    context.Progress.TutorialsState.InboxLivesSeen = true;
}

}  // namespace Kavro
