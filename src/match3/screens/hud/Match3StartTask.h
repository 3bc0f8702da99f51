// The banner that slides through the screen with the level's goals. A tap sends it away.
#pragma once

#include "match3/screens/hud/Match3TaskPanel.h"
#include "platform/motion/Tween.h"
#include "ui/widgets/UniversalButton.h"
#include "ui/windows/UiBase.h"

namespace Kavro {

// Attributes, in seconds: durationShow, delayHide, durationHide.
class Match3StartTask : public UiBase {
public:
    // Only the first call counts.
    void Initialize(const Match3::LevelTasksProgress& levelTasksProgress, bool isHard);
    // The callback runs once the window has closed.
    void TweenShow(Callback<> callback = {});
    void SetCustomCharacter(Node* character) { ReplaceCharacter(*_characterContainer, character); }

private:
    void Configure(const TemplateElement& element) override;
    void HandleDeviceExitButton() override { _clickArea->HandleClick(); }
    void Skip();
    void SlideOut(float delay, float duration);

    Ref<Image> _background{this, "background"};
    Ref<UniversalButton> _clickArea{this, "clickArea"};
    Ref<Match3TaskPanel> _tasksPanel{this, "goals"};
    Ref<Node> _popup{this, "banner"};
    Ref<Node> _character{this, "characterSlide"};
    Ref<Node> _characterContainer{this, "character"};

    float _durationShow = 1, _delayHide = 2, _durationHide = 0.65f;
    bool _isInited = false;
    Callback<> _callback;
    Tween _slide;
};

}  // namespace Kavro
