/*
 * Gives buildings their next match-3 level, and opens a building that the saved town should
 * already have reached. Assigning takes the checks of reassigning and adds that the building has
 * no level yet. ActualizeBuildingsStatesCommand looks through the disenchanted buildings for one
 * whose follow-up is still unavailable.
 */
#include "progress/town/BuildingCommands.h"

#include "core/log/GameLogger.h"
#include "gamedata/GameData.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/TownChecks.h"
#include "progress/town/BuildingsHelper.h"
#include "progress/town/QuestsHelper.h"

namespace Kavro {

Preconditions ReassignMatch3LevelForBuildingCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RequirementChecks::BuildingIdExists, context.GameData, _buildingId),
            Require(RequirementChecks::BuildingIsDisenchanted, context.Progress, _buildingId)};
}

void ReassignMatch3LevelForBuildingCommand::Execute(const CommandContext& context) const {
    BuildingsHelper::AssignNextLevelToBuilding(context.Managers, context.Progress, _buildingId);
}

Preconditions AssignMatch3LevelForBuildingCommand::GetPreconditionFuncs(const CommandContext& context) const {
    Preconditions checks = ReassignMatch3LevelForBuildingCommand::GetPreconditionFuncs(context);
    checks.push_back(Require(RequirementChecks::BuildingHasNoMatch3Level, context.Progress, _buildingId));
    return checks;
}

void ActualizeBuildingsStatesCommand::Execute(const CommandContext& context) const {
    const TemplatesData& templates = context.GameData.Templates();
    PlayerProgress& progress = context.Progress;

    for (const BuildingState* restored :
         BuildingsHelper::GetBuildingsOfState(progress, BuildingsEnchantState::Disenchanted)) {
        // A save can name a building that the design data does not have; it is passed over before
        // its template is fetched and dereferenced.
        if (!templates.BuildingExists(restored->Id)) continue;

        const BuildingTemplate* next =
            QuestsHelper::GetNextBuilding(context.GameData, *templates.GetBuildingTemplate(restored->Id));
        // Passes over a building with no follow-up, or whose follow-up has already left
        // Unavailable. If A leads to B and B to C, with A and B disenchanted and C unavailable, A
        // is skipped and B opens C.
        if (!next || progress.Buildings.GetEnchantState(next->Id) != BuildingsEnchantState::Unavailable) continue;

        QuestsHelper::OpenBuildingWithFirstQuest(progress, *next, QuestStateChangeReason::GameLoading);
        GameLogger::LogWarning("New building appeared: " + next->Id);
        // At most one building is opened per run. Stopping here also means that the listed state
        // pointers are not used after the progress was changed.
        return;
    }
}

}  // namespace Kavro
