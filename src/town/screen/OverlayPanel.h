// A panel of a screen that fades away while any window that wants it gone is open.
#pragma once

#include "platform/motion/Tween.h"
#include "platform/scene/Node.h"
#include "ui/windows/UIUtils.h"

namespace Kavro {

class OverlayPanel {
public:
    static constexpr float FadeSeconds = 0.4f;

    // A member of the holder, bound to the node with that id.
    OverlayPanel(Component* holder, std::string_view id) : _node(holder, id) {}

    void Hide(float duration) { Keep(UIUtils::TweenHideOverlayElement(++_counter, _node.Get(), _tween, duration)); }

    void Show() {
        if (_counter > 0) Keep(UIUtils::TweenShowOverlayElement(--_counter, _node.Get(), _tween, FadeSeconds));
    }

    void InstantShow() {
        _counter = 0;
        _tween.Kill();
        _node->SetAlpha(1);
    }

private:
    void Keep(const Tween& fade) {
        if (fade) _tween = fade;
    }

    Ref<Node> _node;
    Tween _tween;
    int _counter = 0;
};

}  // namespace Kavro
