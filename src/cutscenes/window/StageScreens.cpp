/*
 * Plays the stage steps of a cutscene by moving and fading nodes. Each OnAction starts its effect
 * and then reports the step's end: at once with action.Finish() where the story may run on, or
 * later through Finisher() where it has to wait. Blackouts, captions and the name prompt also
 * publish a hide event when they come and a show event when they go. The animated screens first
 * kill their running tweens, so that two steps do not write the same alpha or position.
 */
#include "cutscenes/window/StageScreens.h"

#include "core/log/GameLogger.h"
#include "cutscenes/PlayerName.h"
#include "platform/motion/Tweens.h"
#include "platform/scene/Routine.h"
#include "ui/queues/ActionQueueManagers.h"

namespace Kavro {
namespace {

constexpr float FADE_TIME = 0.6f;
constexpr float TEXT_FADE_TIME = 0.3f;
constexpr float CinemaLinesDuration = 9.0f / 31;

}  // namespace

KAVRO_COMPONENT(FullscreenBackgroundUI);
KAVRO_COMPONENT(CinemaLinesUI);
KAVRO_COMPONENT(BlackoutUI);
KAVRO_COMPONENT(ScreenTextUI);
KAVRO_COMPONENT(InputNameUI);

void FullscreenBackgroundUI::OnAction(const FullscreenBackgroundAction& action) {
    Tweens::Kill(this);
    const Tween change = action.HasBackground() ? FadeIn(action.Uri) : FadeOut();

    // The flag falls with the first action, whichever kind it is: that one jumps to the end of its
    // fade, and later ones finish after FADE_TIME.
    if (std::exchange(_isInitialBackgroundSetup, false)) {
        change.Complete();
        action.Finish();
    } else {
        RunAfter(this, FADE_TIME, Finisher());
    }
}

// The new picture fades in on _transition while _image keeps the old one. At the end _image takes
// it over and _transition turns transparent for the next change. A picture that fails to load is
// logged and the step still runs.
Tween FullscreenBackgroundUI::FadeIn(const std::string& name) {
    const Sprite picture = Loader().LoadBackgroundImageSprite(name);
    if (!picture) GameLogger::LogError("no background " + name);

    Show();
    _transition->SetSprite(picture);
    _transition->GetNode().SetAlpha(0);
    return FadeEvenly(this, _transition->GetNode(), 1, FADE_TIME).OnComplete([this, picture] {
        _image->SetSprite(picture);
        _transition->GetNode().SetAlpha(0);
    });
}

Tween FullscreenBackgroundUI::FadeOut() {
    // _transition still holds the sprite of the last FadeIn, so making it opaque as _image is
    // emptied lets that picture fade out.
    _image->SetSprite(Sprite());
    _transition->GetNode().SetAlpha(1);
    return FadeEvenly(this, _transition->GetNode(), 0, FADE_TIME).OnComplete([this] { Hide(); });
}

void CinemaLinesUI::OnAction(const CinemaLinesAction& action) {
    if (action.Show) Show();

    // From 0, on the screen, to 1, just beyond its edge.
    const auto place = [this](float away) {
        _topLine->SetPosition({0, away * _topLine->Size().y});
        _bottomLine->SetPosition({0, -away * _bottomLine->Size().y});
    };
    const float from = action.Show ? 1 : 0;

    Tweens::Kill(this);
    place(from);
    const Tween move = Tweens::Value(this, from, 1 - from, CinemaLinesDuration, place).SetEase(Ease::Linear);
    if (!action.Show) move.OnComplete([this] { Hide(); });

    action.Finish();
}

void BlackoutUI::OnAction(const BlackoutAction& action) {
    Tweens::Kill(this);
    GetNode().SetAlpha(action.Show ? 0 : 1);

    // The story waits for the screen to go dark, but lifting the blackout finishes the step at
    // once.
    if (action.Show) {
        Show();
        GlobalEventManager::Publish(CutsceneHideUIEvent{FADE_TIME});
        FadeEvenly(this, GetNode(), 1, FADE_TIME).OnComplete(Finisher());
        return;
    }

    FadeEvenly(this, GetNode(), 0, FADE_TIME).OnComplete([this] {
        GlobalEventManager::Publish(CutsceneShowUIEvent{FADE_TIME});
        Hide();
    });
    action.Finish();
}

void ScreenTextUI::OnAction(const ScreenTextAction& action) {
    Tweens::Kill(this);
    _text->SetText(action.Localized());
    GetNode().SetAlpha(0);
    Show();

    Sequence(this)
        .Append(FadeEvenly(this, GetNode(), 1, TEXT_FADE_TIME))
        .AppendInterval(action.DisplayTime)
        .OnComplete([this] { FadeOut(); });
    GlobalEventManager::Publish(CutsceneHideUIEvent{TEXT_FADE_TIME});
}

bool ScreenTextUI::HandleClick() {
    FadeOut();
    return true;
}

void ScreenTextUI::FadeOut() {
    // Stops the sequence of OnAction, which would otherwise call FadeOut a second time after a
    // click.
    Tweens::Kill(this);
    GlobalEventManager::Publish(CutsceneShowUIEvent{TEXT_FADE_TIME});
    FadeEvenly(this, GetNode(), 0, TEXT_FADE_TIME).OnComplete([this] { Hide(); });

    // Last, so that a caption or picture that follows is not undone by this one's leaving.
    Finisher()();
}

// Initialize must have set the session, which is dereferenced here and in OnSkipped.
void InputNameUI::OnAction(const InputNameAction&) {
    GlobalEventManager::Publish(CutsceneHideUIEvent{NamePromptFadeTime});
    AskPlayerName(*_gameSession, {this, [finish = Finisher()] {
                                      GlobalEventManager::Publish(CutsceneShowUIEvent{NamePromptFadeTime});
                                      finish();
                                  }});
}

void InputNameUI::OnSkipped() {
    TownActionQueueManager::Instance().AddAction(std::make_shared<InputPlayerNameAction>(*_gameSession));
}

}  // namespace Kavro
