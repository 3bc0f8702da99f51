#include "town/screen/TownMainUI.h"

#include "core/Constants.h"
#include "platform/base/Reset.h"
#include "platform/scene/Stage.h"
#include "platform/templates/Template.h"
#include "progress/commands/CommandProcessor.h"
#include "session/GameSession.h"
#include "town/quests/BuildingSteps.h"
#include "town/quests/QuestCommands.h"
#include "town/screen/TownHelper.h"
#include "town/screen/TownState.h"
#include "ui/messages/MessageWindows.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/texts/TextId.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

Signal<TownMainUI&> refreshingSpots;

const ResetRegistration reset(ResetPhase::Game, [] { refreshingSpots.RemoveAllListeners(); });

}  // namespace

KAVRO_COMPONENT(TownMainUI);

Signal<TownMainUI&>& TownMainUI::RefreshingSpots() {
    return refreshingSpots;
}

void TownMainUI::Initialize() {
    InitializeInternal();
    InitializeQuestBtn();
    refreshingSpots(*this);
}

void TownMainUI::OnShow() {
    MainUIBase::OnShow();
    OffersPanel().UpdateIcons();
}

void TownMainUI::OnOffersChanged() {
    MainUIBase::OnOffersChanged();
    refreshingSpots(*this);
}

void TownMainUI::HandleDeviceExitButton() {
    UiManager::GetOrCreateUi<PromptUI>(Session()).Initialize(UILocalizedTextData(TextId::PROMPT_CLOSE), true,
                                                             {&Session(), Stage::RequestQuit});
}

void TownMainUI::OnEvent(const ItemCountChangedEvent& e) {
    MainUIBase::OnEvent(e);
    // A material won in the town, from the daily bonus say, may be the last that the quest needs.
    InitializeQuestBtn();
}

void TownMainUI::OnEvent(const OnGameStateEnterEvent& e) {
    if (dynamic_cast<TownState*>(e.GameState)) SetInteractable(true);
}

void TownMainUI::InitializeQuestBtn() {
    const GameData& gameData = Session().GameData;
    const PlayerProgress& progress = Session().PlayerProgress();
    const BuildingState* building = BuildingsHelper::GetCurrentBuildingToDisenchant(gameData, progress);
    const bool leadsToGate = !building && TownHelper::IsMainTown(TownHelper::GetActiveTown(progress)) &&
                             TownHelper::IsTownCompleted(gameData, progress);

    _questBtn->SetShown(building || leadsToGate);
    _questBtn->SetCallback(
        this, [this, leadsToGate] { leadsToGate ? OnCompletedQuestButtonClicked() : OnQuestBtnClicked(); });
    _questGiftIcon->SetActive(
        building && Session().CommandProcessor().CheckFast(CompleteCurrentBuildingQuestCommand(building->Id)));
    _questCompletedIcon->SetActive(leadsToGate);
}

void TownMainUI::OnQuestBtnClicked() {
    const BuildingState* building =
        BuildingsHelper::GetCurrentBuildingToDisenchant(Session().GameData, Session().PlayerProgress());
    if (!building) return;

    GlobalEventManager::Publish(ShowBuildingArrowEvent{building->Id});
    QueueInTown<ShowBuildingOnMapImmediateQueueAction>(Session(), building->Id,
                                                       QueueActionPriority::ShowCurrentQuestBuilding);
    Session().CommandProcessor().TryExecute(ShowIntroCutsceneForBuildingCommand(building->Id));
    if (!TownActionQueueManager::Instance().HasAction<DisenchantPopupAction>())
        QueueInTown<DisenchantPopupAction>(Session(), building->Id);
}

void TownMainUI::OnCompletedQuestButtonClicked() {
    GlobalEventManager::Publish(FindBuildingOnMapEvent{Constants::TownGateOutBuildingId});
    GlobalEventManager::Publish(ShowBuildingArrowEvent{Constants::TownGateOutBuildingId});
    GlobalEventManager::Publish(OpenNewTownPopupEvent{Constants::TownGateOutBuildingId});
}

}  // namespace Kavro
