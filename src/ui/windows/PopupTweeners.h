// The ways in which a popup comes in and goes out. A tweener lives for one movement.
#pragma once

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

// It owns all that it starts, so none of it outlives the tweener.
class IPopupTweener : public Owner {
public:
    virtual ~IPopupTweener() = default;

    virtual void TweenIn(Action completed) = 0;
    virtual void TweenOut(Action completed) = 0;
    // Stops everything where it stands; no completion runs.
    void Kill() { Renew(); }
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

class PopupFadeTweener final : public IPopupTweener {
public:
    PopupFadeTweener(const PopupParts& popup, float duration) : _popup(popup), _duration(duration) {}

    void TweenIn(Action completed) override;
    void TweenOut(Action completed) override;

private:
    PopupParts _popup;
    float _duration;
};

// Plays a clip of the animator on the popup's root. Without the clip it completes at once.
class PopupAnimationTweener final : public IPopupTweener {
public:
    static constexpr char TweenInName[] = "tween_in";
    static constexpr char TweenOutName[] = "tween_out";

    explicit PopupAnimationTweener(const PopupParts& popup) : _popup(popup) {}

    void TweenIn(Action completed) override { Play(TweenInName, std::move(completed)); }
    void TweenOut(Action completed) override { Play(TweenOutName, std::move(completed)); }

private:
    void Play(const std::string& name, Action completed);

    PopupParts _popup;
};

}  // namespace Kavro
