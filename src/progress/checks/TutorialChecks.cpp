/*
 * Implements the tutorial and cutscene checks that need an argument besides the progress, such as
 * a mate, a trick, a building or a tutorial id. Each one reads a single fact and passes it to OkIf
 * with the result to return when the condition is false. Nothing is written here, so the checks
 * can be called in any order.
 */
#include "progress/checks/TutorialChecks.h"

#include "gamedata/GameData.h"
#include "progress/items/Consumables.h"

namespace Kavro {

using Result = RequirementCheckResult;

Result TutorialRequirementChecks::Match3MateTutorialIsNotCompleted(const PlayerProgress& progress, MateId mateId) {
    return OkIf(!progress.TutorialsState.IsMatch3MateTutorialCompleted(mateId), Result::TutorialIsAlreadyCompleted);
}

Result TutorialRequirementChecks::TrickIsLocked(const PlayerProgress& progress, TrickId trickId) {
    return OkIf(!TrickHelper::IsTrickUnlock(progress, trickId), Result::AlreadyUnlocked);
}

// A building without a saved state counts as not seen, so the check passes for it. The null test
// must stay first, because the right side of the condition dereferences the pointer.
Result CutsceneRequirementChecks::IntroCutsceneIsNotSeenForBuilding(const PlayerProgress& progress,
                                                                    std::string_view buildingId) {
    const BuildingState* building = progress.Buildings.FindBuildingState(buildingId);
    return OkIf(!building || !building->IntroCutsceneSeen, Result::CutsceneIsAlreadySeed);
}

// Looks only at the templates, so it passes for a known id whether or not the player has completed
// that tutorial.
Result RequirementChecks::Match3MechanicTutorialIdIsValid(const GameData& gameData, std::string_view tutorialId) {
    return OkIf(gameData.Templates().Match3MechanicPreviewTemplateExists(tutorialId), Result::InvalidMatch3MechanicId);
}

Result RequirementChecks::Match3MechanicTutorialIsNotAlreadyCompleted(const PlayerProgress& progress,
                                                                      std::string_view tutorialId) {
    return OkIf(!progress.TutorialsState.IsMatch3MechanicTutorialComplete(tutorialId),
                Result::Match3MechanicTutorialAlreadyComplete);
}

// Reads the same fact as Match3MechanicTutorialIsNotAlreadyCompleted with the opposite sense, so
// for a given progress and id exactly one of the two passes.
Result RequirementChecks::Match3MechanicTutorialIsCompleted(const PlayerProgress& progress,
                                                            std::string_view tutorialId) {
    return OkIf(progress.TutorialsState.IsMatch3MechanicTutorialComplete(tutorialId),
                Result::Match3MechanicTutorialNotComplete);
}

}  // namespace Kavro
