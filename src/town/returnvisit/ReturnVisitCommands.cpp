/*
 * Marks a returning player's visit as pending, then gives its gift and eases the levels in two
 * separate steps. The player's state keeps the template's id, and both later commands look the
 * template up again through GetPendingTemplate. Gift and easing are completed independently, so
 * either may come first, and each has a precondition that its own part is still pending.
 */
#include "town/returnvisit/ReturnVisitCommands.h"

#include "core/json/JsonHelper.h"
#include "gamedata/GameData.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/RequirementChecks.h"
#include "progress/checks/TownChecks.h"
#include "progress/items/RewardHelper.h"
#include "progress/levels/LevelsManager.h"
#include "progress/levels/Match3LevelsHelper.h"

namespace Kavro {

// Asks the command's own preconditions, so the template picked here is one that
// SetPendingReturnVisitCommand accepts in the same state. When several fit, their order in the
// design data decides.
const ReturnVisitTemplate* ReturnVisitHelper::GetReturnVisitTemplate(const CommandContext& context) {
    for (const ReturnVisitTemplate& visit : context.GameData.Templates().GetReturnVisitTemplates()) {
        if (SetPendingReturnVisitCommand(visit).CheckFast(context)) return &visit;
    }
    return nullptr;
}

const ReturnVisitTemplate* ReturnVisitHelper::GetPendingTemplate(const GameData& gameData,
                                                                 const PlayerProgress& progress) {
    const std::optional<std::string>& id = progress.ReturnVisitState.PendingReturnVisitTemplateId();
    return id ? gameData.Templates().GetReturnVisitTemplate(*id) : nullptr;
}

CommandInfo SetPendingReturnVisitCommand::Describe() const {
    return CommandInfo(" , ReturnVisitTemplate: {}")
        .Tracked("_returnVisitTemplate",
                 JsonValue::Parse(JsonHelper::SerializeToStringNoFormatting(_returnVisitTemplate)));
}

Preconditions SetPendingReturnVisitCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RequirementChecks::CheckRequirements, context.Progress, _returnVisitTemplate.Requirements,
                    RequirementParameters())};
}

void SetPendingReturnVisitCommand::Execute(const CommandContext& context) const {
    context.Progress.ReturnVisitState.SetPendingReturnVisit(_returnVisitTemplate.Id);
}

Preconditions ApplyReturnVisitRewardCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RequirementChecks::PendingReturnVisitRewardExists, context.Progress)};
}

void ApplyReturnVisitRewardCommand::Execute(const CommandContext& context) const {
    const auto& [managers, gameData, progress] = context;
    const ReturnVisitTemplate* visit = ReturnVisitHelper::GetPendingTemplate(gameData, progress);
    if (!visit) return progress.ReturnVisitState.ClearPendingReturnVisit();

    RewardHelper::ApplyRewards(progress, gameData, visit->Rewards, ItemChangeReasonType::ReturnVisit);
    progress.ReturnVisitState.CompletePendingReward();
}

Preconditions ApplyReturnVisitLevelsEasingCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RequirementChecks::PendingReturnVisitLevelsEasingExists, context.Progress),
            Require(RequirementChecks::FeatureIsAvailable, context.GameData, GameFeatures::ReturnVisit)};
}

void ApplyReturnVisitLevelsEasingCommand::Execute(const CommandContext& context) const {
    const auto& [managers, gameData, progress] = context;
    const ReturnVisitTemplate* visit = ReturnVisitHelper::GetPendingTemplate(gameData, progress);
    if (!visit) return progress.ReturnVisitState.ClearPendingReturnVisit();

    BuildingState* opened = progress.Buildings.FindBuildingState(_buildingId);
    // The id may match no building; then no easy level is handed out, and the loop below spares
    // none.
    if (opened && visit->EasyLevelInFirstBuilding) {
        // Read first, advanced second: the other way round the current easy level would be passed
        // over.
        const LevelInfo level = Match3LevelsHelper::GetNextEasyLevelInfo(managers.Get<LevelsManager>());
        Match3LevelsHelper::IncreaseNextEasyLevelId(gameData, progress);
        opened->SetMatch3LevelInfo(std::make_shared<LevelInfo>(level));
    }

    // Takes the level from every building but the opened one, which keeps the easy level just
    // given, or its old one where none was due. The comparison is by address, so FindBuildingState
    // has to return the element of States itself.
    if (visit->SkipLevelsInBuildings) {
        for (BuildingState& building : progress.Buildings.States) {
            if (&building != opened) building.SetMatch3LevelInfo(nullptr);
        }
    }
    progress.ReturnVisitState.CompletePendingLevelsEasing();
}

}  // namespace Kavro
