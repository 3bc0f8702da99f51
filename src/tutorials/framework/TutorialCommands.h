// The commands that record a tutorial as done, and the one that lends a life for the first level.
#pragma once

#include "progress/player/TutorialFlagCommands.h"

namespace Kavro {

// The check passed as template argument is all that sets these commands apart. It is fixed at
// compile time, so they hold no data and need no constructor or body of their own.
class SetIntroTutorialLevelCompletedCommand
    : public SetTutorialFlagCommand<TutorialRequirementChecks::IntroTutorialLevelIsNotCompleted> {};
class SetIntroTutorialLevelCutsceneSeenCommand
    : public SetTutorialFlagCommand<TutorialRequirementChecks::IntroTutorialLevelCutsceneIsNotSeen> {};
// Run when the bridge's window closes, and also at start-up if the bridge is already saved as
// restored.
class SetIntroTutorialDisenchantCompletedCommand
    : public SetTutorialFlagCommand<TutorialRequirementChecks::IntroTutorialDisenchantIsNotCompleted> {};
// The beginner's tutorials wait for this flag, so it has to be set last in the introduction.
class SetIntroTutorialCompletedCommand
    : public SetTutorialFlagCommand<TutorialRequirementChecks::IntroTutorialIsNotCompleted> {};

class SetIntroShowQuestTutorialCompletedCommand
    : public SetTutorialFlagCommand<TutorialRequirementChecks::IntroShowQuestTutorialIsNotCompleted> {};
// This command and the next leave out the "Intro" that the progress fields carry: the tutorials
// read IntroCollectMaterialTutorialCompleted and IntroFindMaterialTutorialCompleted. Search for
// both spellings when changing either.
class SetCollectMaterialTutorialCompletedCommand
    : public SetTutorialFlagCommand<TutorialRequirementChecks::CollectMaterialTutorialIsNotCompleted> {};
// Also run when the collect step finds nothing to point at, since there is then no material to
// send the player after.
class SetFindMaterialTutorialCompletedCommand
    : public SetTutorialFlagCommand<TutorialRequirementChecks::FindMaterialTutorialIsNotCompleted> {};
// Run when the town is left with the briefing open, or when the player turns away from the quest
// button early.
class SetIntroBriefingTutorialCompletedCommand
    : public SetTutorialFlagCommand<TutorialRequirementChecks::IntroBriefingTutorialIsNotCompleted> {};

class SetUnlockBlastTutorialCompletedCommand
    : public SetTutorialFlagCommand<TutorialRequirementChecks::UnlockBlastTutorialIsNotCompleted> {};
class SetUnlockStarTutorialCompletedCommand
    : public SetTutorialFlagCommand<TutorialRequirementChecks::UnlockStarTutorialIsNotCompleted> {};
class SetUnlockLightningTutorialCompletedCommand
    : public SetTutorialFlagCommand<TutorialRequirementChecks::UnlockLightningTutorialIsNotCompleted> {};
class SetUnlockMateTutorialCompletedCommand
    : public SetTutorialFlagCommand<TutorialRequirementChecks::UnlockMateTutorialIsNotCompleted> {};

class SetTrickHummerTutorialCompletedCommand
    : public SetTutorialFlagCommand<TutorialRequirementChecks::TrickHummerTutorialIsNotCompleted> {};
class SetTrickBombTutorialCompletedCommand
    : public SetTutorialFlagCommand<TutorialRequirementChecks::TrickBombTutorialIsNotCompleted> {};
class SetTrickColorTutorialCompletedCommand
    : public SetTutorialFlagCommand<TutorialRequirementChecks::TrickColorTutorialIsNotCompleted> {};
class SetTrickGloveTutorialCompletedCommand
    : public SetTutorialFlagCommand<TutorialRequirementChecks::TrickGloveTutorialIsNotCompleted> {};
class SetPrizePieceTutorialLevelCompletedCommand
    : public SetTutorialFlagCommand<TutorialRequirementChecks::PrizePieceTutorialLevelIsNotCompleted> {};

class SetCollectionsTutorialCompletedCommand
    : public SetTutorialFlagCommand<TutorialRequirementChecks::CollectionsTutorialIsNotCompleted> {};
class SetSendLivesTutorialCompletedCommand
    : public SetTutorialFlagCommand<TutorialRequirementChecks::SendLivesTutorialIsNotCompleted> {};
class SetSEBlockersBriefingTutorialCompletedCommand
    : public SetTutorialFlagCommand<TutorialRequirementChecks::SEBlockersBriefingTutorialIsNotCompleted> {};
class SetTROMatch3TutorialCompletedCommand
    : public SetTutorialFlagCommand<TutorialRequirementChecks::TROMatch3TutorialIsNotCompleted> {};
class SetTROMapTutorialCompletedCommand
    : public SetTutorialFlagCommand<TutorialRequirementChecks::TROMapTutorialIsNotCompleted> {};
class SetTOAMatch3TutorialCompletedCommand
    : public SetTutorialFlagCommand<TutorialRequirementChecks::TOAMatch3TutorialIsNotCompleted> {};
class SetTOMLeaderboardTutorialCompletedCommand
    : public SetTutorialFlagCommand<TutorialRequirementChecks::TOMLeaderboardTutorialIsNotCompleted> {};

// Carries no data; a subscriber that needs details has to read them from the progress.
struct ClansTutorialCompletedEvent {};

// Keeps the check of the plain flag commands and overrides only the execution, to add an event
// after it.
class SetClansTutorialCompletedCommand
    : public SetTutorialFlagCommand<TutorialRequirementChecks::ClansTutorialIsNotCompleted> {
public:
    void Execute(const CommandContext& context) const override;
};

// Built on BaseCommand because its record is a list of mate ids and not a single flag: the check
// needs the id as well as the progress, and the id is known only at run time.
class SetMatch3MateTutorialCompletedCommand : public BaseCommand {
public:
    explicit SetMatch3MateTutorialCompletedCommand(MateId mateId) : _mateId(mateId) {}

    // Asks about this one mate, so finishing the tutorial for one leaves the others open.
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    MateId _mateId;
};

// Skips the introduction and the beginner's tutorials.
class SetIntroTutorialCompletedCheatCommand : public BaseCommand {
public:
    void Execute(const CommandContext& context) const override;
};

// Changes lives by a signed amount. The introduction runs it with +1 before the first level and
// with -1 on the return to the town, so a change to one call must be matched in the other.
class TutorialUpdatePlayerLivesCommand : public BaseCommand {
public:
    explicit TutorialUpdatePlayerLivesCommand(int delta) : _delta(delta) {}

    void Execute(const CommandContext& context) const override;

private:
    // Private here, yet still reachable through the base class, as access is checked against the
    // type the call is made on.
    CommandInfo Describe() const override { return CommandInfo(", Delta: {}").Logged(_delta); }

    // Positive gives lives, negative takes them; the value is handed on as it is, with no range
    // check here.
    int _delta;
};

}  // namespace Kavro
