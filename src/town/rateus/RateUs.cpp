/*
 * Counts won levels in a row, decides when the player may be asked to rate the game, and carries
 * the prompt through to the store. A win raises the streak and, once the conditions hold, puts
 * ShowRateUsAction in the town's queue; that action publishes ShowRateUsEvent, on which the
 * manager records the time and opens RateUI. The window answers with an accept or a cancel event,
 * which the manager reports and, on accept, follows with the store link.
 */
#include "town/rateus/RateUs.h"

#include "core/Constants.h"
#include "core/analytics/AnalyticEventData.h"
#include "core/analytics/AnalyticsVar.h"
#include "core/analytics/IAnalyticsManager.h"
#include "core/device/DeviceHelper.h"
#include "core/events/CoreEvents.h"
#include "core/log/GameLogger.h"
#include "core/network/NetUtils.h"
#include "core/random/Random.h"
#include "core/time/TimeHelper.h"
#include "core/utils/Parsing.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/PlayerProgress.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/levels/Match3LevelsHelper.h"
#include "progress/player/ProfileCommands.h"
#include "server/client/GameServer.h"
#include "session/GameSession.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/texts/TextId.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(RatePanel);
KAVRO_COMPONENT(RateUI);

namespace {

// Reads the variables at the moment of the call, so RateUsId has to be set before the show event
// is built and deleted after the click event.
AnalyticEventData RateUsEvent(const char* name) {
    const IAnalyticsManager& analytics = Analytics();
    AnalyticEventData event(name);
    event.AddParam("level_id", analytics.GetVarInt(AnalyticsVar::LevelNumber, 0));
    event.AddParam("rate_us_id", analytics.GetVarInt(AnalyticsVar::RateUsId, 0));
    return event;
}

void AddGroupAndVersion(AnalyticEventData& event) {
    const IAnalyticsManager& analytics = Analytics();
    event.AddParam("group_id", analytics.GetVarString(AnalyticsVar::LevelGroup));
    event.AddParam("version", analytics.GetVarInt(AnalyticsVar::LevelVersion, 0));
}

}  // namespace

// Settings are read once, here. With the feature off the manager does not subscribe, so it neither
// counts wins nor answers ShowRateUsEvent.
RateUsManager::RateUsManager(GameSession& session) : _gameSession(session) {
    _minSessionWinStreakRequirement = GetMinSessionWinStreakRequirement();
    _minLevelRequirement = GetMinLevelRequirement();
    _isRateUsFeatureEnabled = session.GameData.Templates().IsGameFeatureAvailable(GameFeatures::RateUs);
    _currentSessionWinStreak = PlayerPrefs::GetInt(PrefsKeyWinStreakCounter, 0);
    if (_isRateUsFeatureEnabled) Subscribe();
}

int RateUsManager::GetMinSessionWinStreakRequirement() const {
    return CommonUtils::GetIntSafe(_gameSession.GameData.Templates().GetGameSetting(GameSettingId::RateUsMinWinStreak));
}

int RateUsManager::GetMinLevelRequirement() const {
    return CommonUtils::GetIntSafe(_gameSession.GameData.Templates().GetGameSetting(GameSettingId::RateUsMinLevel));
}

// Until the first showing the streak is also written to disk and carries over to the next start;
// after it, the streak lives in memory alone.
void RateUsManager::SetCurrentSessionWinStreak(int value) {
    _currentSessionWinStreak = value;
    if (_gameSession.PlayerProgress().RateUsState.AppRatePopupShownCount < 1) {
        PlayerPrefs::SetInt(PrefsKeyWinStreakCounter, value);
        PlayerPrefs::Flush();
    }
}

bool RateUsManager::CanShowRateUsPopup() const {
    const RateUsState& state = _gameSession.PlayerProgress().RateUsState;
    if (!_isRateUsFeatureEnabled) return false;
    if (Constants::GetCurrentPlatformType() == "fb") return false;
    if (state.AppRated) return false;
    if (Match3LevelsHelper::GetCompletedSagaLevelCount(_gameSession.PlayerProgress()) < _minLevelRequirement) {
        return false;
    }
    if (_currentSessionWinStreak < _minSessionWinStreakRequirement) return false;
    // There are 8 delays, so a count of 8 ends the prompts; the check also keeps the index below
    // inside the array.
    if (state.AppRatePopupShownCount > static_cast<int>(_showDaysDelay.size()) - 1) return false;
    // The count of showings picks the wait: at a count of 4 the entry is 7, so the prompt is due 7
    // days after the stored time.
    const std::int64_t due =
        state.AppRatePopupShownTimestamp +
        std::int64_t{_showDaysDelay[static_cast<std::size_t>(std::max(0, state.AppRatePopupShownCount))]} *
            TimeHelper::DAY_IN_S;
    return TimeHelper::NowTotalSeconds() >= due;
}

void RateUsManager::OnEvent(const Match3WonEvent&) {
    // Raised before the check, so the win that reaches the requirement counts: with 3 required, a
    // streak of 2 becomes 3 and passes.
    SetCurrentSessionWinStreak(_currentSessionWinStreak + 1);
    if (CanShowRateUsPopup() && !TownActionQueueManager::Instance().HasAction<ShowRateUsAction>()) {
        QueueInTown<ShowRateUsAction>(_gameSession);
    }
}

// Wins are left to the Match3WonEvent handler. Other endings break the streak, but not once the
// prompt has been shown.
void RateUsManager::OnEvent(const Match3FinishEvent& e) {
    if (e.Reason == Match3FinishEvent::FinishReason::Win) return;
    if (_gameSession.PlayerProgress().RateUsState.AppRatePopupShownCount == 0) SetCurrentSessionWinStreak(0);
}

void RateUsManager::OnEvent(const ShowRateUsEvent&) {
    _gameSession.CommandProcessor().Execute(SetShowRequestRateUsCommand(TimeHelper::NowTotalSeconds()));
    Analytics().SetVar(AnalyticsVar::RateUsId, GlobalRandom().NextRange(0, 2147483647));

    AnalyticEventData event = RateUsEvent("rateusShow");
    AddGroupAndVersion(event);
    UiManager::GetOrCreateUi<RateUI>(_gameSession).Initialize();
    Analytics().SendEvent(event, AnalyticsApiTypes::Standard);

    // Without this the old streak would be loaded at the next start and could meet the requirement
    // at once.
    if (PlayerPrefs::HasKey(PrefsKeyWinStreakCounter)) {
        PlayerPrefs::DeleteKey(PrefsKeyWinStreakCounter);
        PlayerPrefs::Flush();
    }
}

void RateUsManager::OnAcceptClickHandler() {
    _gameSession.CommandProcessor().Execute(RateUsCompleteCommand());
    const std::string link = ApplicationStoreHelper::GetRateAppUri();
    GameLogger::Log("openURL: " + link, LogTag::RateUsManager);
    WebUtils::OpenURL(link);
}

void RateUsManager::SendClick(const char* buttonId) {
    AnalyticEventData event = RateUsEvent("rateusClick");
    event.AddParam("button_id", std::string(buttonId));
    AddGroupAndVersion(event);
    Analytics().SendEvent(event, AnalyticsApiTypes::KavroAndFacebook);
    Analytics().DeleteVar(AnalyticsVar::RateUsId);
}

void RateUsManager::OnEvent(const OnRateUsAcceptEvent&) {
    OnAcceptClickHandler();
    SendClick("rate");
}

void RateUsManager::OnEvent(const OnRateUsCanceledEvent&) {
    SendClick("later");
}

void RatePanel::Initialize(Action onRateClicked, Action onCancelClicked) {
    _title->SetTextId(TextId::PopupRateDescription);
    _rateButton->SetLocalizedText(TextId::PopupRateRate);
    _rateButton->SetCallback(this, std::move(onRateClicked));
    _cancelButton->SetCallback(this, std::move(onCancelClicked));
}

void RateUI::Initialize() {
    // The veil is optional; where there is one, a tap on it counts as a refusal.
    if (_blackVeil) _blackVeil->SetCallback(this, [this] { OnCancelClicked(); });
    _verticalPopup->Initialize([this] { OnRateClicked(); }, [this] { OnCancelClicked(); });
    _horizontalPopup->Initialize([this] { OnRateClicked(); }, [this] { OnCancelClicked(); });
    HandleOrientation();
    TweenIn();
}

void RateUI::HandleOrientation() {
    const bool isLandscape = DeviceHelper::Orientation() == MobileOrientation::Landscape;
    _verticalPopup->GetNode().SetActive(!isLandscape);
    _horizontalPopup->GetNode().SetActive(isLandscape);
}

void RateUI::OnCancelClicked() {
    // ShowRateUsAction ends on this event, so closing the window without it would leave the action
    // unfinished.
    GlobalEventManager::Publish(OnRateUsCanceledEvent{});
    CloseUI();
}

// The answer goes out only once the connection check succeeds. Offline the window is hidden, not
// closed, and ShowRateUsAction goes on waiting for an answer.
void RateUI::OnRateClicked() {
    NetUtils::CheckInternetAvailable(
        this,
        [this](bool isAvailable) {
            if (isAvailable) {
                GlobalEventManager::Publish(OnRateUsAcceptEvent{});
                return CloseUI();
            }
            TweenOutAndHide();
            GlobalEventManager::Publish(NoInternetEvent{[handle = GetNode().Get<RateUI>()] {
                // The window may be gone by now, and the device may have turned while it was
                // hidden.
                if (!handle) return;
                handle->Show();
                handle->HandleOrientation();
                handle->TweenIn();
            }});
        },
        GameServer::Config().GetReachabilityProbeUri());
}

}  // namespace Kavro
