/*
 * Carries out the tutorial commands that need more than the shared flag step: announcing the clans
 * tutorial, listing finished mates, setting a run of introduction flags at once and changing the
 * player's lives. The progress to change comes in through the command context, so the commands
 * keep no state between runs.
 */
#include "tutorials/framework/TutorialCommands.h"

#include "core/events/GlobalEventManager.h"
#include "progress/items/RewardHelper.h"
#include "tutorials/framework/TutorialAnalytics.h"
#include "ui/windows/UIEvents.h"

namespace Kavro {

void SetClansTutorialCompletedCommand::Execute(const CommandContext& context) const {
    // The base step runs before the event goes out, so a subscriber that reads the progress finds
    // the flag step already done.
    SetTutorialFlagCommand::Execute(context);
    GlobalEventManager::Publish(ClansTutorialCompletedEvent{});
}

Preconditions SetMatch3MateTutorialCompletedCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(TutorialRequirementChecks::Match3MateTutorialIsNotCompleted, context.Progress, _mateId)};
}

void SetMatch3MateTutorialCompletedCommand::Execute(const CommandContext& context) const {
    // Appends without looking for a duplicate; the precondition above is what keeps a mate from
    // being listed twice.
    context.Progress.TutorialsState.Match3MateTutorialCompleted.push_back(_mateId);
}

void SetIntroTutorialCompletedCheatCommand::Execute(const CommandContext& context) const {
    TutorialsState& flags = context.Progress.TutorialsState;
    flags.IntroTutorialLevelCompleted = true;
    flags.IntroTutorialLevelCutsceneSeen = true;
    flags.IntroTutorialDisenchantCompleted = true;
    flags.IntroTutorialCompleted = true;
    flags.IntroShowQuestTutorialCompleted = true;
    flags.IntroCollectMaterialTutorialCompleted = true;
    flags.IntroFindMaterialTutorialCompleted = true;
    flags.IntroBriefingTutorialCompleted = true;

    // With the flags set, the steps that would have brought the hidden town panels back no longer
    // run, so the overlay is shown here.
    TutorialAnalytics::ClearRoute();
    GlobalEventManager::Publish(UIOverlayShowEvent{{true, true, true, 0}, "No name"});
}

void TutorialUpdatePlayerLivesCommand::Execute(const CommandContext& context) const {
    RewardHelper::ApplyReward(context.Progress, context.GameData, {RewardType::Life, "", _delta},
                              ItemChangeReasonType::InternalLogic);
}

}  // namespace Kavro
