// Preconditions of the commands that mark a tutorial, a hint or a cutscene as done, so that none runs twice.
#pragma once

#include <string_view>

#include "gamedata/GameEnums.h"
#include "progress/PlayerProgress.h"
#include "progress/commands/RequirementCheckResult.h"

namespace Kavro {

// Turns boolean members of TutorialsState into named checks. A check is a small constant that
// holds a pointer to the member and the result to give on failure; calling it with a progress
// reads that member from progress.TutorialsState. Facts that are not a plain bool member, such as
// those kept per mate, building or mechanic id, cannot be expressed that way and are declared as
// ordinary functions at the end. Both kinds are called with the same syntax, and neither changes
// the progress.
class GameData;

/// A check that passes until one flag of the tutorials state is set. It is called like the other checks.
struct TutorialFlagCheck {
    // Names a member, not an object, so one constant serves any progress. It has no default: left
    // out, it would be a null member pointer, which must not be dereferenced. The constants are
    // initialised by position, so this field has to stay ahead of Failure.
    bool TutorialsState::*Flag;
    // Used wherever a constant names only its flag, which includes the hint checks and
    // InboxLivesNotSeen.
    RequirementCheckResult Failure = RequirementCheckResult::TutorialIsAlreadyCompleted;

    // The flag is negated: false, as before the tutorial, passes, and true returns Failure. For
    // IntroTutorialLevelCutsceneIsNotSeen, a progress with IntroTutorialLevelCutsceneSeen set
    // gives CutsceneIsAlreadySeed.
    RequirementCheckResult operator()(const PlayerProgress& progress) const {
        return OkIf(!(progress.TutorialsState.*Flag), Failure);
    }
};

namespace TutorialRequirementChecks {

// These constants are inline, so that the source files including this header share one object for
// each, and constexpr, so that they are ready before any code runs. A new one needs a bool member
// in TutorialsState and a line here.
inline constexpr TutorialFlagCheck IntroTutorialLevelIsNotCompleted{&TutorialsState::IntroTutorialLevelCompleted};
// The one constant that overrides Failure, because what has already happened is a cutscene and not
// a tutorial.
inline constexpr TutorialFlagCheck IntroTutorialLevelCutsceneIsNotSeen{&TutorialsState::IntroTutorialLevelCutsceneSeen,
                                                                       RequirementCheckResult::CutsceneIsAlreadySeed};
inline constexpr TutorialFlagCheck IntroTutorialDisenchantIsNotCompleted{
    &TutorialsState::IntroTutorialDisenchantCompleted};
inline constexpr TutorialFlagCheck IntroTutorialIsNotCompleted{&TutorialsState::IntroTutorialCompleted};
inline constexpr TutorialFlagCheck IntroShowQuestTutorialIsNotCompleted{
    &TutorialsState::IntroShowQuestTutorialCompleted};
inline constexpr TutorialFlagCheck CollectMaterialTutorialIsNotCompleted{
    &TutorialsState::IntroCollectMaterialTutorialCompleted};
inline constexpr TutorialFlagCheck FindMaterialTutorialIsNotCompleted{
    &TutorialsState::IntroFindMaterialTutorialCompleted};
inline constexpr TutorialFlagCheck IntroBriefingTutorialIsNotCompleted{&TutorialsState::IntroBriefingTutorialCompleted};
inline constexpr TutorialFlagCheck UnlockBlastTutorialIsNotCompleted{&TutorialsState::UnlockBlastTutorialCompleted};
inline constexpr TutorialFlagCheck UnlockStarTutorialIsNotCompleted{&TutorialsState::UnlockStarTutorialCompleted};
inline constexpr TutorialFlagCheck UnlockLightningTutorialIsNotCompleted{
    &TutorialsState::UnlockLightningTutorialCompleted};
inline constexpr TutorialFlagCheck TrickHummerTutorialIsNotCompleted{&TutorialsState::TrickHummerTutorialCompleted};
inline constexpr TutorialFlagCheck TrickBombTutorialIsNotCompleted{&TutorialsState::TrickBombTutorialCompleted};
inline constexpr TutorialFlagCheck TrickColorTutorialIsNotCompleted{&TutorialsState::TrickColorTutorialCompleted};
inline constexpr TutorialFlagCheck TrickGloveTutorialIsNotCompleted{&TutorialsState::TrickGloveTutorialCompleted};
inline constexpr TutorialFlagCheck PrizePieceTutorialLevelIsNotCompleted{&TutorialsState::PrizePieceTutorialCompleted};
// A hint that was already shown fails with TutorialIsAlreadyCompleted, so the result alone does
// not tell a caller whether a hint or a tutorial stood in the way.
inline constexpr TutorialFlagCheck BlastCurtainsHintIsNotShown{&TutorialsState::BlastCurtainsHintShown};
inline constexpr TutorialFlagCheck StarCurtainsHintIsNotShown{&TutorialsState::StarCurtainsHintShown};
inline constexpr TutorialFlagCheck LightningCurtainsHintIsNotShown{&TutorialsState::LightningCurtainsHintShown};
inline constexpr TutorialFlagCheck HummerCurtainsHintIsNotShown{&TutorialsState::HummerCurtainsHintShown};
inline constexpr TutorialFlagCheck BombCurtainsHintIsNotShown{&TutorialsState::BombCurtainsHintShown};
inline constexpr TutorialFlagCheck ColorCurtainsHintIsNotShown{&TutorialsState::ColorCurtainsHintShown};
inline constexpr TutorialFlagCheck GloveCurtainsHintIsNotShown{&TutorialsState::GloveCurtainsHintShown};
inline constexpr TutorialFlagCheck UnlockMateTutorialIsNotCompleted{&TutorialsState::UnlockMateTutorialCompleted};
inline constexpr TutorialFlagCheck TROMatch3TutorialIsNotCompleted{&TutorialsState::TROMatch3TutorialCompleted};
inline constexpr TutorialFlagCheck TROMapTutorialIsNotCompleted{&TutorialsState::TROMapTutorialCompleted};
inline constexpr TutorialFlagCheck TOAMatch3TutorialIsNotCompleted{&TutorialsState::TOAMatch3TutorialCompleted};
inline constexpr TutorialFlagCheck TOMLeaderboardTutorialIsNotCompleted{
    &TutorialsState::TOMLeaderboardTutorialCompleted};
inline constexpr TutorialFlagCheck SendLivesTutorialIsNotCompleted{&TutorialsState::SendLivesTutorialCompleted};
// The flag has a second use: CollectionHelper::IsUnlocked treats collections as open once it is
// set, even when the player has completed too few levels. Setting it therefore does more than stop
// the tutorial from running again.
inline constexpr TutorialFlagCheck CollectionsTutorialIsNotCompleted{&TutorialsState::CollectionsNewTutorialCompleted};
inline constexpr TutorialFlagCheck InboxLivesNotSeen{&TutorialsState::InboxLivesSeen};
inline constexpr TutorialFlagCheck SEBlockersBriefingTutorialIsNotCompleted{
    &TutorialsState::SEBlockersBriefingTutorialCompleted};
inline constexpr TutorialFlagCheck ClansTutorialIsNotCompleted{&TutorialsState::ClansTutorialCompleted};

// A function and not a constant, because completion is looked up by mate and there is no single
// bool to point at.
RequirementCheckResult Match3MateTutorialIsNotCompleted(const PlayerProgress& progress, MateId mateId);
RequirementCheckResult TrickIsLocked(const PlayerProgress& progress, TrickId trickId);

}  // namespace TutorialRequirementChecks

namespace CutsceneRequirementChecks {

RequirementCheckResult IntroCutsceneIsNotSeenForBuilding(const PlayerProgress& progress, std::string_view buildingId);

}  // namespace CutsceneRequirementChecks

namespace RequirementChecks {

RequirementCheckResult Match3MechanicTutorialIdIsValid(const GameData& gameData, std::string_view tutorialId);
// Forms a pair with Match3MechanicTutorialIsCompleted. Neither takes the game data, so an id is
// checked against the templates only by Match3MechanicTutorialIdIsValid.
RequirementCheckResult Match3MechanicTutorialIsNotAlreadyCompleted(const PlayerProgress& progress,
                                                                   std::string_view tutorialId);
RequirementCheckResult Match3MechanicTutorialIsCompleted(const PlayerProgress& progress, std::string_view tutorialId);

}  // namespace RequirementChecks
}  // namespace Kavro
