/*
 * Checks and carries out the two changes to a building under restoration: completing its current
 * quest and starting its introduction. The preconditions establish what Execute then relies on
 * without testing, such as an existing building and an open quest. Completing a quest changes
 * items first and the quest's state last.
 */
#include "town/quests/QuestCommands.h"

#include "gamedata/GameData.h"
#include "progress/PlayerProgress.h"
#include "progress/analytics/AnalyticsHelper.h"
#include "progress/checks/TownChecks.h"
#include "progress/checks/TutorialChecks.h"
#include "progress/items/RewardHelper.h"
#include "progress/town/BuildingsHelper.h"
#include "progress/town/QuestsHelper.h"
#include "town/quests/QuestManager.h"

namespace Kavro {

Preconditions CompleteCurrentBuildingQuestCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {
        Require(RequirementChecks::BuildingIdExists, context.GameData, _buildingId),
        Expect(RequirementChecks::BuildingEnchantStateIsAvailable, context.Progress, _buildingId),
        Expect(RequirementChecks::BuildingCurrentQuestCanBeCompleted, context.GameData, context.Progress, _buildingId)};
}

void CompleteCurrentBuildingQuestCommand::Execute(const CommandContext& context) const {
    const auto& [managers, gameData, progress] = context;
    const BuildingTemplate& building = *gameData.Templates().GetBuildingTemplate(_buildingId);
    // Looked up before anything changes: once the progress is updated below, the building's
    // current quest is no longer this one.
    const QuestTemplate& quest = *gameData.Templates().GetQuestTemplate(
        BuildingsHelper::GetCurrentBuildingQuest(gameData, progress, _buildingId).value());
    // Shared by the rewards and the payment, so both are booked under the same source; building
    // "5" gives "disenchant_house5".
    const auto reason =
        ItemChangeReason::WithSource(ItemChangeReasonType::Disenchant, "disenchant_house" + _buildingId);

    for (const Reward& reward : quest.Rewards) RewardHelper::ApplyReward(progress, gameData, reward, reason);

    for (const Price& material : quest.RequiredItems) {
        AnalyticsHelper::OnMaterialSpent(material.ItemId, material.Count, _buildingId, "disenchant", false,
                                         std::nullopt);
    }
    // The materials are taken by the same helper that pays rewards, with the prices turned into a
    // payment first.
    RewardHelper::ApplyRewards(progress, gameData, RewardHelper::AsPayment(quest.RequiredItems), reason);

    // Comes last, so that whatever reacts to the completed quest finds the rewards paid and the
    // materials gone.
    QuestsHelper::UpdateProgressOnQuestComplete(gameData, progress, building, quest.Id,
                                                QuestStateChangeReason::UserAction);
}

Preconditions ShowIntroCutsceneForBuildingCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RequirementChecks::BuildingIdExists, context.GameData, _buildingId),
            Require(RequirementChecks::BuildingIsEnchanted, context.Progress, _buildingId),
            Require(CutsceneRequirementChecks::IntroCutsceneIsNotSeenForBuilding, context.Progress, _buildingId)};
}

void ShowIntroCutsceneForBuildingCommand::Execute(const CommandContext& context) const {
    // The precondition tests this flag, so setting it makes the introduction a one-time event. It
    // also lets QuestManager play the scenes for gathered materials, which wait for it.
    context.Progress.Buildings.FindBuildingState(_buildingId)->IntroCutsceneSeen = true;
    context.Managers.Get<QuestManager>().ShowIntroCutscene(_buildingId);
}

}  // namespace Kavro
