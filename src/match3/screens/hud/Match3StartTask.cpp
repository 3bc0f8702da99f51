/*
 * Slides the goal banner and a character into view, holds them, then slides both out and closes
 * the window. TweenShow starts a sequence whose end calls SlideOut, while a tap goes through Skip
 * and calls SlideOut at once. Both ways keep their sequence in _slide and end in CloseUI and then
 * the callback.
 */
#include "match3/screens/hud/Match3StartTask.h"

#include "core/sound/SoundManager.h"
#include "platform/motion/Tweens.h"
#include "platform/templates/Template.h"

namespace Kavro {

KAVRO_COMPONENT(Match3StartTask);

void Match3StartTask::Configure(const TemplateElement& element) {
    UiBase::Configure(element);
    element.Read("durationShow", _durationShow);
    element.Read("delayHide", _delayHide);
    element.Read("durationHide", _durationHide);
}

void Match3StartTask::Initialize(const Match3::LevelTasksProgress& levelTasksProgress, bool isHard) {
    if (std::exchange(_isInited, true)) return;

    _tasksPanel->Initialize(levelTasksProgress);
    _clickArea->SetCallback(this, [this] { Skip(); });
    Config().SetViewState(isHard ? "hard" : "easy");
}

void Match3StartTask::TweenShow(Callback<> callback) {
    _callback = std::move(callback);
    Show();
    _clickArea->Show();

    const Vec2 screen = GetNode().Size();
    // Both start just outside the screen, measured from its centre: with a height of 2000 and a
    // banner of 400, y is 1200 and the banner's lower edge lies at 1000.
    _popup->SetPosition({0, (screen.y + _popup->Size().y) / 2});
    _character->SetPosition({-(screen.x + _character->Size().x) / 2, 0});

    _slide.Kill();
    _slide = Sequence(this)
                 .Append(Tweens::MoveY(this, *_popup, 0, _durationShow))
                 .Join(Tweens::MoveX(this, *_character, 0, _durationShow))
                 .Join(Tweens::Fade(this, *_background, 0.5f, _durationShow))
                 .OnComplete([this] { SlideOut(_delayHide, _durationHide); });
    SoundManager::Instance().Play(SoundIds::PopupOpen);
}

void Match3StartTask::Skip() {
    _clickArea->Hide();
    // Without the kill, the running sequence would go on to its own end: another SlideOut, or a
    // second close and callback.
    _slide.Kill();
    SlideOut(0, _durationHide / 2);
}

void Match3StartTask::SlideOut(float delay, float duration) {
    const float below = -(GetNode().Size().y * 1.3f + _popup->Size().y) / 2;

    // Banner and character drop by the same distance even after an early tap: with below at -1500
    // and the banner still at 600, the character goes from 0 to -2100, and both travel 2100.
    _slide = Sequence(this)
                 .Append(Tweens::MoveY(this, *_popup, below, duration).SetEase(Ease::InQuad))
                 .Join(Tweens::MoveY(this, *_character, below - _popup->Position().y, duration).SetEase(Ease::InQuad))
                 .Join(Tweens::Fade(this, *_background, 0, duration))
                 .SetDelay(delay)
                 .OnComplete([this] {
                     CloseUI();
                     _callback();
                 });
}

}  // namespace Kavro
