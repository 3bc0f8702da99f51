/*
 * Takes the player through the first two steps of the start: consent to the terms, then the launch
 * report. The first state keeps two independent flags, one for the terms and one for the loading
 * screen, and its update moves the chain on only when both are up. The second state starts the
 * analytics hub, polls it until it is ready, and then reports. The first state sends no analytics
 * itself, so nothing is reported from here before the acceptance is stored.
 */
#include "app/startup/FirstStates.h"

#include "analytics/AnalyticsManager.h"
#include "app/Features.h"
#include "app/StartupChain.h"
#include "core/Constants.h"
#include "core/files/FileStorageUtils.h"
#include "core/network/NetUtils.h"
#include "core/utils/CommonUtils.h"
#include "core/utils/Strings.h"
#include "platform/device/Device.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Stage.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/window/Screen.h"
#include "server/texts/LocaleManager.h"
#include "session/GameSession.h"
#include "ui/loading/GameLoadingUI.h"
#include "ui/windows/UIUtils.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

constexpr char PrivacyPolicyLocalesPath[] = "Data/privacy_policy_text";
constexpr char KavroPolicyUri[] = "https://harrowmire.example/legal";

void SetUserProperties(const AnalyticParams& properties) {
    for (const auto& [key, value] : properties)
        Analytics().SetUserProperty(key, value, AnalyticsApiTypes::AllUserProps);
}

// The variables are set before the events are built, because the events read some of them back,
// the route among them.
void ReportFirstLaunch() {
    using namespace AnalyticsVar;
    IAnalyticsManager& analytics = Analytics();

    analytics.SetVar(IsWaitingForFirstLoading, 1);
    analytics.SetVar(LevelsCompleted, 0, true);
    analytics.SetVar(Route, RouteLoading, true);

    // Takes the event by value, so each call fills its own copy with the four values as they stand
    // at that moment.
    const auto withSeeds = [&](AnalyticEventData event) {
        for (const char* key : {KVTGlobalSeed, KVTSessionId, KVTSessionSeed, KVTActionId})
            event.AddParam(key, analytics.GetVarInt(key));
        return event;
    };
    analytics.SendEvent(withSeeds({"appInstall"}), AnalyticsApiTypes::All);
    analytics.SendEvent(withSeeds({"loadingScreen", {{"route", analytics.GetVarString(Route)}}}),
                        AnalyticsApiTypes::AllButFirebase);

    SetUserProperties({{"app_name", Constants::AnalyticsAppName},
                       {"install_version", Constants::ClientVersion.ToString()},
                       {"device_type", AnalyticsInitState::GetDeviceTypeName()},
                       {"is_downscale", Constants::UseDownscaledGraphics}});

    const Device::Description device = Device::Describe();
    // The id and its flag are set together or not at all. The flag is inverted: a device that
    // allows tracking reports "lat" as false.
    if (device.advertisingId) SetUserProperties({{"gaid", *device.advertisingId}, {"lat", !device.allowsAdTracking}});

    // One list feeds both the event and the user properties, so the two cannot differ.
    const AnalyticParams environment{{"os", device.operatingSystem},
                                     {"device_model", device.model},
                                     {"device_name", device.name},
                                     {"screen_size", AnalyticsInitState::GetScreenDiagonalInches()}};
    AnalyticEventData event("userEnvironment", {{"os_family", device.operatingSystemFamily}});
    event.AddParams(environment)
        .AddParam("total_ram_size", device.memoryMb)
        .AddParam("is_downscale", Constants::UseDownscaledGraphics);
    analytics.SendEvent(event, AnalyticsApiTypes::Standard);
    SetUserProperties(environment);
}

void ReportLaunch() {
    // The counter is raised before it is compared, so the first launch sees 1 and a later one 2 or
    // more. The install events therefore precede "clientLoadingStarted".
    if (Analytics().IncrementVar(AnalyticsVar::AppLaunches, true) == 1) ReportFirstLaunch();

    Analytics().SendEvent({"clientLoadingStarted"}, AnalyticsApiTypes::Standard);
    Analytics().SetVar(AnalyticsVar::IsWaitingForLoading, 1);
    SetUserProperties({{"current_version", Constants::ClientVersion.ToString()}});
}

}  // namespace

void GDPRAcceptState::OnEnter() {
    if (auto* cover = Stage::Find<GameResettingUI>()) cover->GetNode().Destroy();

    // The player gets to see the screen before the heavy work begins.
    GameLoadingUI::Open(_gameSession);
    // The outer call fires on the next frame and the inner one on the frame after it, so the flag
    // goes up two frames after entry.
    RunNextFrame(this, [this] { RunNextFrame(this, [this] { _gameLoadingUIReadyToContinue = true; }); });

    // Only the key's presence counts, not its value. A player who comes from the older client is
    // taken as having accepted, and that is stored too; anyone else is asked.
    if (PlayerPrefs::HasKey(GdprPrefKey)) {
        _gdprReadyToContinue = true;
    } else if (Features::OlderClient().Exists()) {
        OnAcceptGDPRPolicy();
    } else {
        ShowTerms();
    }
}

void GDPRAcceptState::OnUpdate() {
    if (!_gdprReadyToContinue || !_gameLoadingUIReadyToContinue) return;
    StartupChain::MoveOn(*this);
}

void GDPRAcceptState::ShowTerms() {
    // The entries of a text table end in CR LF, whatever the file has.
    const std::string file = LoadableResourceHelper::LoadPackagedText(PrivacyPolicyLocalesPath);
    // Carriage returns go first, so both kinds of line ending split alike, and blank lines drop
    // out. "a=1\n\nb=2\r\n" becomes "a=1\r\nb=2".
    const TextTable texts = LocaleManager::ConvertPropertiesToKeyValue(
        Strings::Join(Strings::SplitNonEmpty(Strings::Replace(file, "\r", ""), "\n"), "\r\n"));
    // The system's language is used because the one in the player's progress is applied only by a
    // later state. For the part "title" and a language written "en" the key is
    // "accept.terms.title.en".
    const std::string language = EnumExtensions::ToLowerString(LanguageUtils::GetSystemLanguage());
    const auto text = [&](std::string_view part) {
        return texts.at(fmt::format("accept.terms.{}.{}", part, language));
    };

    StartupNoticeUI& notice = UiManager::CreateUi<StartupNoticeUI>(_gameSession);
    notice.Initialize(text("title"), text("message"));
    notice.ShowMainButton(text("ok"), {this, [this, &notice] {
                                           notice.CloseUI();
                                           OnAcceptGDPRPolicy();
                                       }});
    // Where nothing can open the page, the notice says so and where the terms are, so that the player can read them
    // elsewhere before accepting.
    const std::string unopened =
        fmt::format("{}\n\n{}", text("message"), Strings::Replace(text("unopened"), "{0}", KavroPolicyUri));
    // The title and the text are copied into the handler, because the table they come from is gone
    // once this method returns. Reading the terms neither closes the notice nor accepts them.
    notice.ShowSecondButton(text("read"), {this, [&notice, title = text("title"), unopened] {
                                               if (!WebUtils::OpenURL(KavroPolicyUri))
                                                   notice.Initialize(title, unopened);
                                           }});
}

void GDPRAcceptState::OnAcceptGDPRPolicy() {
    // Written out at once, so a player who quits during the loading is not asked again.
    PlayerPrefs::SetInt(GdprPrefKey, 1);
    PlayerPrefs::Flush();
    _gdprReadyToContinue = true;
}

void AnalyticsInitState::OnUpdate() {
    AnalyticsManager& hub = AnalyticsManager::Instance();
    // The exchange lets the hub be initialized on the first update only; later updates just poll
    // it.
    if (!std::exchange(_analyticsInitRequested, true))
        hub.Initialize(DeviceHelper::GetDeviceId(), _gameSession.CreationTime);
    if (!hub.IsInited()) return;

    // A report that fails must not keep the player out.
    Guarded([&] {
        hub.AllApiInited();
        ReportLaunch();
    });
    UIUtils::SetThresholdTweakOn(true);
    StartupChain::MoveOn(*this);
}

const char* AnalyticsInitState::GetDeviceTypeName() {
    // Both conditions must hold. 1024 x 768 at 132 dpi has a diagonal of 1280 pixels, about 9.7
    // inches, and is a tablet; 1920 x 1080 at 400 dpi is about 5.5 inches and a phone.
    return std::max(Screen::Width(), Screen::Height()) >= 800 && GetScreenDiagonalInches() >= 7 ? "tablet" : "phone";
}

float AnalyticsInitState::GetScreenDiagonalInches() {
    // An unknown density gives 0 inches instead of a division by zero, and so a phone.
    return Screen::Dpi() > 0 ? glm::length(Screen::Size()) / Screen::Dpi() : 0;
}

}  // namespace Kavro
