/*
 * Fills the ferry's windows and starts the journey between towns. NewTownUI is set up once, as an
 * offer to ride or as a pointer to the building that bars the way, while NewTownLoadingUI polls
 * the download in Update and enables its button when the town is loaded. Both leave through
 * FerryPopup::Travel, which closes the window and moves the session's state machine to the town
 * loader. LoadTownCurtains only fades its cover in and out.
 */
#include "town/travel/TravelWindows.h"

#include "core/analytics/IAnalyticsManager.h"
#include "core/log/GameLogger.h"
#include "platform/scene/Routine.h"
#include "platform/templates/Template.h"
#include "progress/town/TownEvents.h"
#include "session/GameSession.h"
#include "town/screen/TownHelper.h"
#include "town/screen/TownLoaderStates.h"
#include "town/screen/TownScreenEvents.h"
#include "town/screen/TownSeams.h"
#include "ui/texts/TextId.h"

namespace Kavro {
namespace {

constexpr char SecondTownId[] = "NTVoredezedav";
constexpr float CurtainsFadeOutSeconds = 0.5f;

void Report(const char* event) {
    Analytics().SendEvent({event}, AnalyticsApiTypes::Standard);
}

}  // namespace

KAVRO_COMPONENT(NewTownUI);
KAVRO_COMPONENT(NewTownLoadingUI);
KAVRO_COMPONENT(LoadTownCurtains);

// Sends one click report per call; the enum only decides on which side of the state change it
// falls.
void FerryPopup::Travel(const std::string& townId, TapReport report) {
    if (report == TapReport::BeforeLeaving) Report("clickTravelPopup");
    TweenOutAndClose();
    Session().FSM.SetState(std::make_shared<ToNewTownLoaderState>(Session(), townId));
    if (report == TapReport::AfterLeaving) Report("clickTravelPopup");
}

void NewTownUI::Initialize(bool isUnlocked, const std::string& townId) {
    // Only the second town is told apart by id. Any other id, the empty one included, gets the
    // first town's texts.
    _title->SetTextId(townId == SecondTownId ? TextId::FerryPopupTown2Title : TextId::FerryPopupTown1Title);
    _buttonGlow->SetActive(isUnlocked);
    _imageUnlocked->SetActive(isUnlocked);
    _imageLocked->SetActive(!isUnlocked);

    isUnlocked ? OfferJourney(townId) : PointAtBuilding();
    CloseOnDismiss();
    TweenIn();
}

void NewTownUI::OfferJourney(const std::string& townId) {
    // Read once, when the window opens, and captured by the button. A town that finishes loading
    // while the window is up does not change what the tap does: it still just closes.
    const bool isLoaded = TownHelper::IsTownLoaded(Session(), townId);
    if (!isLoaded) GameLogger::LogError("Town not loaded");

    _text->SetTextId(townId == SecondTownId ? TextId::FerryPopupTown2Description : TextId::FerryPopupTown1Description);
    _ok->SetLocalizedText(TextId::FerryPopupRide);
    _ok->SetCallback(
        this, [this, townId, isLoaded] { isLoaded ? Travel(townId, TapReport::BeforeLeaving) : TweenOutAndClose(); });
    Report("showTravelPopup");
}

void NewTownUI::PointAtBuilding() {
    const GameData& gameData = Session().GameData;
    const PlayerProgress& progress = Session().PlayerProgress();
    // With no building under way, the last building of the active town is named instead. If that
    // is missing too, the window cannot say what bars the way, and it throws.
    const BuildingState* current = BuildingsHelper::GetCurrentBuildingToDisenchant(gameData, progress);
    const BuildingTemplate* building =
        current ? gameData.Templates().GetBuildingTemplate(current->Id)
                : BuildingsHelper::GetLastBuildingOfTown(gameData, TownHelper::GetActiveTown(progress));
    if (!building) throw std::runtime_error("No building in town");

    _text->Initialize(UILocalizedTextData::CreateLocReplace1SimpleIdText(TextId::FerryPopupLockedDescription, "{house}",
                                                                         building->Name));
    _ok->SetLocalizedText(TextId::DisenchantShow);
    // The id is copied into the callback, which runs long after this method's locals are gone.
    _ok->SetCallback(this, [this, id = building->Id] {
        Report("clickLockerPopup");
        GlobalEventManager::Publish(FindBuildingOnMapEvent{id});
        GlobalEventManager::Publish(ShowBuildingArrowEvent{id});
        TweenOutAndClose();
    });
    Report("showLockerPopup");
}

void NewTownLoadingUI::Initialize(const std::string& townId) {
    _townId = townId;
    // For any other town the title and the text stay as the window already has them.
    if (townId == SecondTownId) {
        _title->SetTextId(TextId::FerryPopupTown2Title);
        _text->SetTextId(TextId::FerryPopupLoadingTown2Description);
    }
    _ok->SetLocalizedText(TextId::FerryPopupRide);
    _ok->SetCallback(this, [this] { Travel(_townId, TapReport::AfterLeaving); });

    // Called by hand so that the bar, the button and the text are right before the window tweens
    // in, not one frame later.
    Update();
    CloseOnDismiss();
    TweenIn();
    Report("showTravelPopup");
}

// Without the IFurtherTowns manager the bar stands at 0 and the state counts as Downloading. The
// button follows IsTownLoaded alone, not the content state.
void NewTownLoadingUI::Update() {
    const auto* towns = Session().Managers.TryGet<IFurtherTowns>();
    _progress->SetProgress(towns ? towns->GetDownloadProgress(_townId) : 0);
    _ok->SetButtonEnabled(TownHelper::IsTownLoaded(Session(), _townId));
    ShowContentState(towns ? towns->GetContentState(_townId) : TownContent::Downloading);
}

// A download that failed, or content that this game cannot use, is said in so many words; the close button leads back
// to the town that the player stands in.
void NewTownLoadingUI::ShowContentState(TownContent state) {
    // Stores the new state and compares the old one, so the texts are touched only on a change.
    // _shownState starts empty, which equals no state, so the first call goes through. With
    // Downloading, Downloading, Failed, the second call returns here and the third sets the
    // failure text.
    if (std::exchange(_shownState, state) == state) return;
    switch (state) {
        case TownContent::Failed: _text->SetTextId(TextId::FerryPopupLoadingFailed); break;
        case TownContent::Unfit: _text->SetTextId(TextId::FerryPopupLoadingUnfit); break;
        default:
            if (_townId == SecondTownId) _text->SetTextId(TextId::FerryPopupLoadingTown2Description);
    }
    // The bar is hidden for Failed and Unfit, where the text alone tells the player what happened.
    _progress->GetNode().SetActive(state == TownContent::Downloading || state == TownContent::Ready);
}

void LoadTownCurtains::Initialize() {
    _loadingText->SetTextId(TextId::LockText);
    TweenIn();
}

void LoadTownCurtains::TweenOutAndClose() {
    _animator->SetTrigger("fade_out");
    // Closing waits half a second so that the fade set off above can be seen;
    // CurtainsFadeOutSeconds has to keep step with that animation's length.
    RunAfter(this, CurtainsFadeOutSeconds, [this] { CloseUI(); });
}

}  // namespace Kavro
