// The ways in which a popup comes in and goes out. A tweener lives for one movement.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Callback.h"
#include "platform/base/Enum.h"
#include "platform/base/Math.h"

namespace Kavro {

class Image;
class Node;

KAVRO_ENUM(PopupTweenDirection, Left, Right, Up, Down, CustomAnimation, Fade, None)

struct PopupParts {
    Node& Root;
    Node& Panel;
    Image* Veil;  // may be null
    Color VeilColor;
};

// What a tweener starts is its own, and goes with it, unless the kind says otherwise. An in-tween makes the popup
// interactable as it arrives, before its completion.
class IPopupTweener : public Owner {
public:
    virtual ~IPopupTweener() = default;

    virtual void TweenIn(Action completed) = 0;
    virtual void TweenOut(Action completed) = 0;
    // Stops what is the tweener's own where it stands; its completions do not run.
    virtual void Kill() { Renew(); }
};

class PopupSlideTweener final : public IPopupTweener {
public:
    PopupSlideTweener(const PopupParts& popup, PopupTweenDirection direction);

    void TweenIn(Action completed) override;
    void TweenOut(Action completed) override;

private:
    PopupParts _popup;
    Vec2 _side;
};

// The veil's tint is the tweener's own; the panel's fade belongs to the popup, so that one already running finishes
// and runs its completion whatever follows it.
class PopupFadeTweener final : public IPopupTweener {
public:
    PopupFadeTweener(const PopupParts& popup, float duration) : _popup(popup), _duration(duration) {}

    void TweenIn(Action completed) override;
    void TweenOut(Action completed) override;

private:
    PopupParts _popup;
    float _duration;
};

// Plays a clip of the animator on the popup's root, and waits for its length, which belongs to the popup: a later
// Kill() only forgets the in-tween's completion. Without the clip, or without an animator, it completes at once.
class PopupAnimationTweener final : public IPopupTweener {
public:
    static constexpr char TweenInName[] = "tween_in";
    static constexpr char TweenOutName[] = "tween_out";

    explicit PopupAnimationTweener(const PopupParts& popup) : _popup(popup) {}

    void TweenIn(Action completed) override;
    void TweenOut(Action completed) override;
    void Kill() override;

private:
    // The clip's length, or none when it has no such clip.
    std::optional<float> Play(const std::string& name);

    PopupParts _popup;
    // Shared with the wait for the clip, which outlives this tweener.
    std::shared_ptr<Action> _callback;
};

}  // namespace Kavro
