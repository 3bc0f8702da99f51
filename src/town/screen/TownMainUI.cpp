/*
 * Fills the town's main window: the quest button, the battle pass's spot and, through a signal,
 * the spots of other features. Changes of buildings or levels run the whole of Initialize again,
 * so its parts are written to be repeated; a quest change redoes just the button, and a change of
 * offers just the pass's spot. The season's icon and the test for a season come from function
 * slots filled from outside, which may be empty. A game reset clears them and the signal.
 */
#include "town/screen/TownMainUI.h"

#include <limits>

#include "core/Constants.h"
#include "core/utils/CommonUtils.h"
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
TownMainUI::SeasonIconSource seasonIcons;
std::function<bool(const OfferStateBase&)> isSeason;

const ResetRegistration reset(ResetPhase::Game, [] {
    refreshingSpots.RemoveAllListeners();
    seasonIcons = {};
    isSeason = {};
});

// Moves the pass's arrow from the icon's middle to where it points at the icon from above.
const Vec2 PassArrowOffset(100, 300);
// Where the column of offer icons ends above the foot of the screen, clear of the pass and the clan.
constexpr float OffersPanelBottomOffset = 320;

}  // namespace

KAVRO_COMPONENT(TownMainUI);

Signal<TownMainUI&>& TownMainUI::RefreshingSpots() {
    return refreshingSpots;
}

TownMainUI::SeasonIconSource& TownMainUI::SeasonIcons() {
    return seasonIcons;
}

std::function<bool(const OfferStateBase&)>& TownMainUI::IsSeason() {
    return isSeason;
}

bool TownMainUI::IsBattlePassUnlocked(const GameData& gameData, const PlayerProgress& progress) {
    // Ids are compared as numbers, not as text: with a setting of 12, a last building "15" opens
    // the pass and "9" does not. The lowest int is the fallback for an id that gives no number. A
    // town with no such building keeps the pass locked.
    const int unlockBuilding =
        CommonUtils::GetInt(gameData.Templates().GetGameSetting(GameSettingId::BattlePassBuildingCondition));
    const BuildingState* last = BuildingsHelper::GetLastPlayableBuildingInActiveTown(gameData, progress);
    return last && CommonUtils::GetIntSafe(last->Id, std::numeric_limits<int>::min()) >= unlockBuilding;
}

void TownMainUI::Initialize() {
    InitializeInternal();
    InitializeQuestBtn();
    InitializeBattlePass();
    refreshingSpots(*this);
}

void TownMainUI::InitializeBattlePass() {
    const GameData& gameData = Session().GameData;
    const bool unlocked = IsBattlePassUnlocked(gameData, Session().PlayerProgress());
    // The source may place an icon under the spot, so it is asked before the children are swept,
    // and only once the pass is unlocked.
    const SeasonIcon season = unlocked && seasonIcons ? seasonIcons(Session(), *_bpLocator) : SeasonIcon{};

    for (Node* child : _bpLocator->Children()) {
        // The locked slot survives even while a season's icon is shown, because it is only
        // switched off and is needed again when the season ends. An icon of an earlier season goes
        // here.
        const bool kept = child == &_bpSlotLocked->GetNode() || (season.Icon && child == &season.Icon->GetNode());
        if (!kept) child->Destroy();
    }
    _seasonIcon = season.Icon;
    _seasonOfferId = season.Icon ? season.OfferId : std::string();
    Insets margin = _offersRect->Margin();
    margin.bottom = OffersPanelBottomOffset;
    _offersRect->SetMargin(margin);

    // Either the locked slot or the season's icon is seen. An unlocked pass with no season running
    // still shows the slot, which learns of it through `unlocked`.
    _bpSlotLocked->GetNode().SetActive(!season.Icon);
    if (!season.Icon) {
        return _bpSlotLocked->Initialize(
            gameData.Templates().GetGameSetting(GameSettingId::BattlePassBuildingCondition), unlocked);
    }
    // The icon lays itself out in the spot.
    season.Icon->GetNode().SetParent(_bpLocator.Get());
}

// The pass's spot keeps the icon of a season that it shows already.
void TownMainUI::OnEvent(const OfferStartedEvent& e) {
    if (e.Offer && isSeason && isSeason(*e.Offer)) InitializeBattlePass();
}

void TownMainUI::OnEvent(const ShowOfferIconArrowEvent& e) {
    // The event names an offer, which need not be the season shown in this spot.
    if (!_seasonIcon || e.OfferId != _seasonOfferId) return;
    Node& arrow = _seasonIcon->ShowArrow().GetNode();
    arrow.SetPosition(arrow.Position() + PassArrowOffset);
}

void TownMainUI::OnShow() {
    MainUIBase::OnShow();
    OffersPanel().UpdateIcons();
}

void TownMainUI::OnOffersChanged() {
    MainUIBase::OnOffersChanged();
    // The change may have begun or ended a season, so the spot is worked out anew.
    InitializeBattlePass();
}

void TownMainUI::HandleDeviceExitButton() {
    UiManager::GetOrCreateUi<PromptUI>(Session()).Initialize(UILocalizedTextData(TextId::PROMPT_CLOSE), true,
                                                             {&Session(), Stage::RequestQuit});
}

void TownMainUI::OnEvent(const OnGameStateEnterEvent& e) {
    if (dynamic_cast<TownState*>(e.GameState)) SetInteractable(true);
}

void TownMainUI::InitializeQuestBtn() {
    const GameData& gameData = Session().GameData;
    const PlayerProgress& progress = Session().PlayerProgress();
    const BuildingState* building = BuildingsHelper::GetCurrentBuildingToDisenchant(gameData, progress);
    // With no building left to restore, a completed main town's button leads to the gate. In a
    // later town the button is hidden instead.
    const bool leadsToGate = !building && TownHelper::IsMainTown(TownHelper::GetActiveTown(progress)) &&
                             TownHelper::IsTownCompleted(gameData, progress);

    _questBtn->SetShown(building || leadsToGate);
    // The choice between the two actions is fixed in the callback and lasts until this method runs
    // again.
    _questBtn->SetCallback(
        this, [this, leadsToGate] { leadsToGate ? OnCompletedQuestButtonClicked() : OnQuestBtnClicked(); });
    // The gift shows when the command that completes the quest passes its check. Without a
    // building there is no id to check, so the test for one comes first.
    _questGiftIcon->SetActive(
        building && Session().CommandProcessor().CheckFast(CompleteCurrentBuildingQuestCommand(building->Id)));
    _questCompletedIcon->SetActive(leadsToGate);
}

void TownMainUI::OnQuestBtnClicked() {
    // The building is looked up again at the tap, since it may differ from the one the button was
    // set up with.
    const BuildingState* building =
        BuildingsHelper::GetCurrentBuildingToDisenchant(Session().GameData, Session().PlayerProgress());
    if (!building) return;

    GlobalEventManager::Publish(ShowBuildingArrowEvent{building->Id});
    QueueInTown<ShowBuildingOnMapImmediateQueueAction>(Session(), building->Id,
                                                       QueueActionPriority::ShowCurrentQuestBuilding);
    Session().CommandProcessor().TryExecute(ShowIntroCutsceneForBuildingCommand(building->Id));
    // A further tap while the popup's action is still in the queue adds no second one.
    if (!TownActionQueueManager::Instance().HasAction<DisenchantPopupAction>())
        QueueInTown<DisenchantPopupAction>(Session(), building->Id);
}

void TownMainUI::OnCompletedQuestButtonClicked() {
    GlobalEventManager::Publish(FindBuildingOnMapEvent{Constants::TownGateOutBuildingId});
    GlobalEventManager::Publish(ShowBuildingArrowEvent{Constants::TownGateOutBuildingId});
    GlobalEventManager::Publish(OpenNewTownPopupEvent{Constants::TownGateOutBuildingId});
}

}  // namespace Kavro
