/*
 * Brings popups in and out by a slide, a fade or an animator's clip. Each TweenIn ends in Arrive,
 * which makes the root interactable and then runs the caller's action; each TweenOut runs the
 * action when the time of its motion is over. The callbacks hold the root by reference, so it has
 * to outlive them.
 */
#include "ui/windows/PopupTweeners.h"

#include <algorithm>
#include <array>

#include "core/log/GameLogger.h"
#include "platform/draw/Image.h"
#include "platform/motion/Animator.h"
#include "platform/motion/Tweens.h"
#include "platform/render/FadeGroup.h"
#include "platform/scene/Node.h"
#include "ui/windows/UIUtils.h"

namespace Kavro {
namespace {

constexpr float SlideSeconds = 0.2f;
constexpr float VeilClearSeconds = 0.12f;
constexpr float SlideInDistance = 380;
constexpr float SlideOutScreens = 1.25f;

Tween ShowVeil(const Owner* owner, const PopupParts& popup, float duration) {
    // Without a veil the callers get an empty tween and still chain their easing or delay onto it.
    if (!popup.Veil) return {};

    popup.Veil->SetColor(Color::Clear());
    return Tweens::Tint(owner, *popup.Veil, popup.VeilColor, duration);
}

Tween ClearVeil(const Owner* owner, const PopupParts& popup, float duration) {
    return popup.Veil ? Tweens::Tint(owner, *popup.Veil, Color::Clear(), duration).SetEase(Ease::Linear) : Tween();
}

// While the panel fades, the window fades as one picture: its card, bands and texts do not show through each other.
Tween FadePanel(const Owner* owner, Node& panel, float to, float duration, Action completed = {}) {
    // Added on the first fade and kept, but enabled only while a fade runs. It is switched off
    // before the action, which may do away with the panel.
    FadeGroup& group = panel.GetOrAdd<FadeGroup>();
    group.SetEnabled(true);
    return Tweens::Fade(owner, panel, to, duration).OnComplete([&group, completed = std::move(completed)] {
        group.SetEnabled(false);
        if (completed) completed();
    });
}

void Arrive(Node& root, const Action& completed) {
    root.SetInteractable(true);
    if (completed) completed();
}

void After(const Owner* owner, const PopupParts& popup, float seconds, Action action) {
    // A sequence of nothing but an interval serves as the timer.
    Sequence(owner).AppendInterval(seconds).SetTarget(&popup.Root).OnComplete(std::move(action));
}

}  // namespace

// The direction's value is the index into this table, so the enum's order must match it; at()
// throws for a value beyond the four.
PopupSlideTweener::PopupSlideTweener(const PopupParts& popup, PopupTweenDirection direction)
    : _popup(popup),
      _side(std::array<Vec2, 4>{{{-1, 0}, {1, 0}, {0, 1}, {0, -1}}}.at(static_cast<size_t>(direction))) {}

void PopupSlideTweener::TweenIn(Action completed) {
    _popup.Panel.SetPosition(_side * SlideInDistance);
    _popup.Panel.SetAlpha(0);

    // The move comes last: its completion may replace this tweener, and the others must have arrived by then.
    FadePanel(this, _popup.Panel, 1, SlideSeconds).SetEase(Ease::Linear);
    ShowVeil(this, _popup, SlideSeconds).SetEase(Ease::InQuad);
    Tweens::Move(this, _popup.Panel, Vec2(0), SlideSeconds)
        .SetEase(Ease::OutQuad)
        .OnComplete([&root = _popup.Root, completed = std::move(completed)] { Arrive(root, completed); });
}

void PopupSlideTweener::TweenOut(Action completed) {
    // Fractions of the canvas, with 0.5 as the middle: for the side (-1, 0) the target is (-0.75,
    // 0.5), three quarters of a canvas beyond the edge.
    const Vec2 fraction = Vec2(0.5f) + _side * SlideOutScreens;
    const Vec2 offScreen = UIUtils::GetCanvasPositionPercent(_popup.Root, fraction.x, fraction.y);

    Tweens::Move(this, _popup.Panel, offScreen, SlideSeconds).SetEase(Ease::InOutQuad);
    ClearVeil(this, _popup, VeilClearSeconds).SetDelay(SlideSeconds);
    // The veil starts to clear when the slide ends, so the action waits 0.2 + 0.12 = 0.32 seconds
    // with a veil and 0.2 without.
    After(this, _popup, SlideSeconds + (_popup.Veil ? VeilClearSeconds : 0), std::move(completed));
}

void PopupFadeTweener::TweenIn(Action completed) {
    _popup.Panel.SetAlpha(0);
    ShowVeil(this, _popup, _duration).SetEase(Ease::Linear);
    FadePanel(&_popup.Root, _popup.Panel, 1, _duration,
              [&root = _popup.Root, completed = std::move(completed)] { Arrive(root, completed); });
}

void PopupFadeTweener::TweenOut(Action completed) {
    ClearVeil(this, _popup, _duration);
    FadePanel(&_popup.Root, _popup.Panel, 0, _duration, std::move(completed));
}

void PopupAnimationTweener::TweenIn(Action completed) {
    // Shared with the arrival below, so that Kill can still empty it after the timer has started.
    _callback = std::make_shared<Action>(std::move(completed));
    const std::optional<float> length = Play(TweenInName);
    const auto arrive = [&root = _popup.Root, callback = _callback] { Arrive(root, *callback); };
    // Without a clip the popup arrives, and the action runs, before TweenIn returns.
    length ? After(&_popup.Root, _popup, *length, arrive) : arrive();
}

void PopupAnimationTweener::TweenOut(Action completed) {
    const std::optional<float> length = Play(TweenOutName);
    if (!length) return completed();
    After(&_popup.Root, _popup, *length, std::move(completed));
}

void PopupAnimationTweener::Kill() {
    // Empties the action but not the arrival: the root still becomes interactable when the clip's
    // time is up. The action given to TweenOut is not affected.
    if (_callback) *_callback = {};
}

// A popup whose template asks for a clip but brings no animator, or not that clip, would otherwise never arrive nor
// close, and hold every window and queue step behind it: it comes and goes at once.
std::optional<float> PopupAnimationTweener::Play(const std::string& name) {
    Animator* animator = _popup.Root.Get<Animator>();
    if (!animator) return std::nullopt;
    for (const Clip& clip : animator->Clips()) {
        // Part of the name is enough, and the first match wins: "Show" would find a clip called
        // "PanelShow". With several matches the animator's order of clips decides.
        if (clip.name.find(name) == std::string::npos) continue;
        animator->Play(clip.name);
        return clip.length;
    }
    GameLogger::LogError("No animation " + name, LogTag::Trash);
    return std::nullopt;
}

}  // namespace Kavro
