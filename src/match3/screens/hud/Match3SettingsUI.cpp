/*
 * Fills the level's settings popup and wires its buttons. Initialize sets up the switches, then
 * the support buttons and the other callbacks, and starts the opening tween last. A switch takes
 * its starting look from the player's SettingsState and sends each tap to the CommandProcessor as
 * a command. Help and exit close this window and open another in its place.
 */
#include "match3/screens/hud/Match3SettingsUI.h"

#include <fmt/format.h>

#include "core/Constants.h"
#include "core/log/GameLogger.h"
#include "core/time/DateTime.h"
#include "core/utils/Parsing.h"
#include "match3/screens/defeat/DontGiveUpUI.h"
#include "match3/screens/help/MechanicTutorialUI.h"
#include "platform/device/Clipboard.h"
#include "progress/PlayerProgress.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/player/ProfileCommands.h"
#include "session/GameSession.h"
#include "town/settings/SettingsPanel.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(Match3SettingsUI);

namespace {

std::string VersionText(const TemplatesData& templates) {
    constexpr std::int64_t TicksInMillisecond = 10'000;

    const std::int64_t ticks = CommonUtils::GetLongSafe(templates.GetGameSetting(GameSettingId::GameDataVersion));
    // The clamp comes before the subtraction, so an extreme setting cannot overflow it. A date
    // before 1970 gives a negative count. The later division drops the remainder: 25,000 ticks
    // past the epoch become 2 ms.
    const std::int64_t sinceEpoch =
        std::clamp<std::int64_t>(ticks, 0, DateTime::MaxValueTicks) - DateTime(1970, 1, 1).Ticks();
    const DateTime dataDate(std::chrono::milliseconds(sinceEpoch / TicksInMillisecond), DateTimeKind::Utc);
    // Argument {1} is used twice: a bundle code of 345 shows after the client version and again
    // after "b.".
    return fmt::format("v.{0}:{1}. gdv.{2} b.{1}", Constants::ClientVersion.ToString(), Constants::BundleVersionCode,
                       dataDate.ToString());
}

// The state is negated both ways: with sound on the button starts unselected, and a tap that
// leaves it selected executes SetSoundOn(false).
template <class Command>
void BindSwitch(UiBase& window, UniversalButton& button, bool isOn) {
    // The window is the key of the handler. Removing it first keeps a second Initialize from
    // sending each command twice.
    button.OnClickEvent.Remove(&window);
    button.SelectToggle(!isOn);
    button.OnClickEvent.Add(&window, [&window](IUniversalButton& toggle) {
        window.Session().CommandProcessor().TryExecute(Command(!toggle.Selected()));
    });
}

}  // namespace

void Match3SettingsUI::Initialize() {
    CloseOnDismiss();
    InitializeSwitches();
    InitializeSupportButtons();

    // The reporter does nothing while its feature is off; the popup closes all the same.
    _bugButton->SetCallback(this, [this] {
        Session().Managers.Get<IProblemReporter>().ReportProblem();
        CloseUI();
    });
    _helpButton->SetCallback(this, [this] {
        // The session is fetched before the closing starts, so opening the next window does not go
        // through one that is closing.
        GameSession& session = Session();
        TweenOutAndClose();
        UiManager::GetOrCreateUi<MechanicTutorialUI>(session).Initialize();
    });
    _exitButton->SetCallback(this, [this] {
        GameSession& session = Session();
        TweenOutAndClose();
        UiManager::GetOrCreateUi<DontGiveUpUI>(session).Initialize();
    });

    TweenIn();
}

void Match3SettingsUI::InitializeSwitches() {
    const SettingsState& settings = Session().PlayerProgress().SettingsState;
    BindSwitch<SetSoundOn>(*this, *_soundButton, settings.Sound);
    BindSwitch<SetMusicOn>(*this, *_musicButton, settings.Music);
}

// Both are invisible: support tells the player where to press.
void Match3SettingsUI::InitializeSupportButtons() {
    _gameVersionText->SetText(VersionText(Session().GameData.Templates()));
    _gameVersionText->GetNode().SetActive(false);
    // The version stays in view only while the button is held down.
    _hidedCheatButtonShowVersion->SetMouseDownCallBack(this, [this] { _gameVersionText->GetNode().SetActive(true); });
    _hidedCheatButtonShowVersion->SetMouseUpCallBack(this, [this] { _gameVersionText->GetNode().SetActive(false); });

    _hidedCheatButtonCopyId->SetCallback(this, [this] {
        Clipboard::SetText(Session().PlayerProgress().UserID);
        GameLogger::Log("UserId copy to clipboard");
    });
}

}  // namespace Kavro
