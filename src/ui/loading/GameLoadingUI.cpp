/*
 * Runs the loading screen: its background for each orientation, progress bar, logo, play button
 * and player id, and also the start-up notice with its two buttons. Open may be called again on a
 * screen that is already up, so Initialize reuses the backgrounds and leaves the bar's progress
 * alone. The static calls find the screen through UiManager, so callers need not hold a reference
 * to it.
 */
#include "ui/loading/GameLoadingUI.h"

#include "core/Constants.h"
#include "core/files/ResourcesHelper.h"
#include "core/text/Language.h"
#include "core/utils/EnumUtils.h"
#include "platform/controls/ProgressBars.h"
#include "platform/device/Clipboard.h"
#include "session/GameSession.h"
#include "ui/loading/CustomLoadingScreenHelper.h"
#include "ui/texts/TextId.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

// Scales the picture below it until it covers this node. Attribute: focus, the share of the picture's spare height
// that is cut off at the top.
class CoverParent : public Component {
    void Configure(const TemplateElement& element) override { element.Read("focus", _focus); }
    // Fits the picture at the start instead of leaving it unscaled until the first LateUpdate.
    void Start() override { LateUpdate(); }

    void LateUpdate() override {
        Node& picture = GetNode().Child(0);
        const Vec2 area = GetNode().Size();
        const Vec2 ratio = area / picture.Size();
        // The larger ratio covers both sides; the smaller would leave a gap. An area of 1000x1000
        // and a picture of 500x1000 give the ratios 2 and 1, so the scale is 2 and the height
        // 2000.
        const float scale = std::max(ratio.x, ratio.y);

        picture.SetScale(scale);
        // In that example 1000 of the height is spare. A focus of 0.5 gives an offset of 0, a
        // focus of 0 gives -500 and keeps the top edge, and a focus of 1 gives 500 and keeps the
        // bottom.
        picture.SetPosition({0, (picture.Size().y * scale - area.y) * (_focus - 0.5f)});
    }

    float _focus = 0.5f;
};

}  // namespace

KAVRO_COMPONENT(CoverParent);
KAVRO_COMPONENT(GameLoadingUI);
KAVRO_COMPONENT(StartupNoticeUI);
KAVRO_COMPONENT(GameResettingUI);

GameLoadingUI& GameLoadingUI::Open(GameSession& session) {
    GameLoadingUI& screen = UiManager::GetOrCreateUi<GameLoadingUI>(session);
    screen.Initialize();
    return screen;
}

void GameLoadingUI::ReportProgress(float progress) {
    if (auto* screen = UiManager::GetUI<GameLoadingUI>()) screen->_progressBar->SetProgress(progress);
}

void GameLoadingUI::CloseIfOpen() {
    if (auto* screen = UiManager::GetUI<GameLoadingUI>()) screen->CloseUI();
}

void GameLoadingUI::Initialize() {
    CreateBackground();
    HidePlayerIdText();

    // The exchange returns the old flag and sets it in one step, so a second Open does not throw
    // the bar back to its starting value.
    if (!std::exchange(_progressBarInitialized, true)) {
        _progressBar->Initialize(false);
        _progressBar->SetProgress(Constants::GD_Progress_Start);
        _progressBar->Initialize(true);
    }
    CreateLogo();
}

void GameLoadingUI::ShowProgressBar() {
    _progressBar->GetNode().SetActive(true);
}

void GameLoadingUI::HideProgressBar() {
    _progressBar->GetNode().SetActive(false);
}

void GameLoadingUI::ShowPlayButton(const Owner* owner, Action callback) {
    _playButton->SetCallback(owner, std::move(callback));
    _playButton->SetLocalizedText(TextId::PlayButtonOnFirstFBSession);
    _playButton->Show();
}

void GameLoadingUI::InitializePlayerIdText() {
    if (!Session().HasPlayerProgress()) return;

    // Backdated by 0.8 seconds, twice the interval, so that the first click can't pass for the
    // second half of a double one.
    _playerIdClickTime = Time.unscaledTime - 2 * DoubleClickInterval;
    _playerIdText->SetText(Label::Literal(Session().PlayerProgress().UserID));
    // Removed before it is added, so that repeated calls leave one handler. With two, a single
    // click would run the handler twice at the same moment and count as a double click.
    _playerIdButton->Clicked.Remove(this);
    _playerIdButton->Clicked.Add(this, [this] { OnPlayerIdClick(); });
    _playerIdButton->GetNode().SetActive(true);
}

void GameLoadingUI::OnPlayerIdClick() {
    const std::string& userId = Session().PlayerProgress().UserID;
    // Clicks at 10.0 and 10.3 copy the id, clicks at 10.0 and 10.5 do not. The time is stored
    // after each click, so a slow second click can still begin a new pair.
    if (Time.unscaledTime - _playerIdClickTime < DoubleClickInterval && !userId.empty()) Clipboard::SetText(userId);
    _playerIdClickTime = Time.unscaledTime;
}

void GameLoadingUI::CreateBackground() {
    const bool isVertical = DeviceHelper::Orientation() == MobileOrientation::Portrait;
    // References to the members, so that the assignment below fills the right handle. The other
    // background is only hidden, and is used again when the device is turned back.
    Handle<Node>& shown = isVertical ? _backgroundVertical : _backgroundHorizontal;
    const Handle<Node>& hidden = isVertical ? _backgroundHorizontal : _backgroundVertical;

    if (hidden) hidden->SetActive(false);
    if (!shown) shown = InstantiateBackground(isVertical);
    shown->SetActive(true);
    shown->SetAsFirstSibling();
}

Node& GameLoadingUI::InstantiateBackground(bool isVertical) {
    try {
        const std::string path =
            CustomLoadingScreenHelper::GetBgPrefabNameFromPlayerPrefs() + (isVertical ? "_V" : "_H");
        // With no period running, the helper returns the default name, and its "_V" or "_H"
        // variant is tried first. The bare default is the last resort, for a missing template as
        // well as for an exception.
        if (const Template background = Template::Find(path)) return background.Instantiate(&GetNode());
    } catch (const std::exception& error) {
        Log::Warning(error.what());
    }
    return ResourcesHelper::InstantiatePrefab(Constants::DEFAULT_LOADING_BG_PREFAB, &GetNode());
}

void GameLoadingUI::CreateLogo() {
    // The languages with a script of their own have a logo of their own.
    const Sprite own =
        Sprite::Find("loading/logo_" + EnumExtensions::ToLowerString(LanguageUtils::GetSystemLanguage()));
    // Without a sprite for the system language, the logo stays as it is.
    if (own) _logo->SetSprite(own);
}

void StartupNoticeUI::Initialize(std::string title, std::string message) {
    _title->SetText(std::move(title));
    _message->SetText(std::move(message));
}

void StartupNoticeUI::ShowMainButton(std::string label, Callback<> pressed) {
    ShowButton(*_mainButton, std::move(label), std::move(pressed));
}

void StartupNoticeUI::ShowSecondButton(std::string label, Callback<> pressed) {
    ShowButton(*_secondButton, std::move(label), std::move(pressed));
}

void StartupNoticeUI::ShowButton(UniversalButton& button, std::string label, Callback<> pressed) {
    button.SetLabel(std::move(label));
    button.SetCallback(this, std::move(pressed));
    button.Show();
}

}  // namespace Kavro
