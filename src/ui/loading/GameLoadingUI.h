// The screens of the start-up: the loading screen, the notice that may stand over it, and the cover of a game reset.
#pragma once

#include <string>

#include "platform/controls/ProgressBars.h"
#include "ui/widgets/UniversalButton.h"
#include "ui/windows/UiBase.h"

namespace Kavro {

// Its template places the logo and the bar for each orientation.
class GameLoadingUI : public UiBase {
public:
    static constexpr double DoubleClickInterval = 0.4;

    // Gets or creates the screen, and initialises it.
    static GameLoadingUI& Open(GameSession& session);
    // These two do nothing when the screen is not up.
    static void ReportProgress(float progress);
    static void CloseIfOpen();

    void Initialize();

    void ShowProgressBar();
    void HideProgressBar();
    // For a browser, which plays no film before the player has pressed something.
    void ShowPlayButton(const Owner* owner, Action callback);

    // A double tap on the id copies it, for a letter to the support.
    void InitializePlayerIdText();
    void HidePlayerIdText() { _playerIdButton->GetNode().SetActive(false); }

private:
    void OnOrientationChange(MobileOrientation) override { CreateBackground(); }
    void CreateBackground();
    Node& InstantiateBackground(bool isVertical);
    void CreateLogo();
    void OnPlayerIdClick();

    Ref<ProgressBarFilled> _progressBar{this, "progressBar"};
    Ref<Image> _logo{this, "logo"};
    Ref<Button> _playerIdButton{this, "playerId"};
    Ref<Label> _playerIdText{this, "playerIdText"};
    Ref<UniversalButton> _playButton{this, "playButton"};

    Handle<Node> _backgroundVertical, _backgroundHorizontal;
    double _playerIdClickTime = 0;
    bool _progressBarInitialized = false;
};

// A notice with ready texts, for the time before the game's own texts are loaded. Only its buttons answer it.
class StartupNoticeUI : public UiBase {
public:
    void Initialize(std::string title, std::string message);
    void ShowMainButton(std::string label, Callback<> pressed);
    void ShowSecondButton(std::string label, Callback<> pressed);

private:
    void ShowButton(UniversalButton& button, std::string label, Callback<> pressed);

    Ref<Label> _title{this, "title"};
    Ref<Label> _message{this, "message"};
    Ref<UniversalButton> _mainButton{this, "okButton"};
    Ref<UniversalButton> _secondButton{this, "readButton"};
};

// Marks the cover that stays up from one session to the next.
class GameResettingUI : public Component {};

}  // namespace Kavro
