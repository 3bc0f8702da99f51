// The pieces that tutorial windows are made of: the pointers and the speech bubble.
#pragma once

#include <optional>
#include <string_view>

#include "platform/draw/Image.h"
#include "platform/motion/Tween.h"
#include "ui/texts/LocalizedText.h"
#include "ui/windows/UIElement.h"

namespace Kavro {

// Keeps its tip on a node of a window or of the world. Without a visible target it stays where it is.
class BaseTutorialPointerUI : public UIElement {
public:
    // The offset is from the target's middle, in the units of the target's canvas.
    virtual void Initialize(Node& target, Vec2 offset);
    // Across and along: the room the picture takes, in its canvas's units, wherever its motion carries it.
    virtual Vec2 Extent() const { return _arrow->Size(); }
    // Nothing once the target is gone.
    Node* Target() const { return _target ? &*_target : nullptr; }

protected:
    Ref<Node> _arrow{this, "picture"};
    Tween _tween;

private:
    void LateUpdate() override { Follow(); }
    void Follow();

    Handle<Node> _target;
    Vec2 _offset{0};
};

// Points down until it is turned, and bobs.
class TutorialArrowUI : public BaseTutorialPointerUI {
public:
    void Initialize(Node& target, Vec2 offset) override;
    Vec2 Extent() const override { return _arrow->Size() + Vec2(0, Bob); }

private:
    static constexpr float Bob = 35;

    std::optional<Vec2> _startPos;
};

class TutorialHandUI : public BaseTutorialPointerUI {
public:
    void Initialize(Node& target, Vec2 offset) override;
};

class TutorialMessageUI : public UIElement {
public:
    static constexpr float FADE_DURATION = 0.3f;

    // Without a bust's name the template's character speaks.
    void Initialize(UILocalizedTextData text, bool animatedFadeIn, std::string_view bust = {});

    LocalizedText& Text() const { return *_text; }

private:
    void FadeIn();

    Ref<LocalizedText> _text{this, "text"};
    Ref<Image> _characterImage{this, "character"};
};

}  // namespace Kavro
