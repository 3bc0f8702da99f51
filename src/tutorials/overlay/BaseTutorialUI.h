// The bases of the windows that darken the screen, leave something lit, point at it and say a line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/draw/Mask.h"
#include "ui/widgets/Effects.h"
#include "ui/widgets/TutorialWidgets.h"
#include "ui/widgets/UniversalButton.h"
#include "ui/windows/UiBase.h"

namespace Kavro {

// What a step has its window show. Whatever is left out is not shown.
struct TutorialCue {
    std::string Text = {};  // A key.
    Node* Target = nullptr;
    Node* PointerTarget = nullptr;
    std::string Bust = {};
    // What the player has to read or press to follow the step, besides the target: the bubble never covers it.
    std::vector<Node*> Readable = {};
};

// Needs the ids "messageContainer" and "arrowContainer"; "screenButton" is optional. Attribute: closeOnTap.
class TutorialOverlayUI : public UiBase {
public:
    // The rotation is in degrees: 0 points down, 90 to the right.
    BaseTutorialPointerUI& InitializeArrow(Node& target, Vec2 offset = Vec2(0), float rotation = 0);
    TutorialMessageUI& InitializeMessage(std::string_view textId, bool animatedFadeIn, std::string_view bust = {});

protected:
    // A tap that the window has kept for itself.
    virtual void OnClick();
    // A note that goes at the first tap, before the player plays on.
    bool ClosesOnTap() const { return _closeOnTap; }

    void Configure(const TemplateElement& element) override;
    void Start() override;

    Ref<Node> _messageContainer{this, "messageContainer"};
    Ref<Node> _arrowContainer{this, "arrowContainer"};

private:
    Ref<UniversalButton> _screenButton{this, "screenButton", RefNeed::Optional};
    bool _closeOnTap = false;
};

// Its cut-outs follow their targets. The frame <TutorialOverlay> of themes/tutorials.xml lists the attributes.
class BaseTutorialUI : public TutorialOverlayUI {
public:
    void Initialize(const TutorialCue& cue);
    // One cut-out for each.
    void InitializeMask(const std::vector<Node*>& targets);
    void KeepReadable(const std::vector<Node*>& nodes);
    // Why the bubble covers what it must leave clear (the cut-outs, the pointer and what it points at, what the step
    // names), or what the step names lies off the screen; nothing when all is in sight.
    std::optional<std::string> MessageFault() const;

protected:
    // The first cut-out on the screen, before any growth; empty when there is none.
    Rect CutOut() const { return _cutOuts.empty() ? Rect() : _cutOuts.front(); }

    void Configure(const TemplateElement& element) override;
    void LateUpdate() override;

    // How much wider a cut-out opens to show more around its target: more on a wide screen, never less than its own
    // size.
    static float WidenedMaskScale();

    float _maskScale = 1;

private:
    void PlaceMask();
    static Rect ShownPart(const Node& target, Rect rect);
    void PlaceArrowOrigin();
    void CollectReadable();
    void KeepMessageOffMask();
    // What lies around the bubble, on the screen.
    struct Surroundings {
        const std::vector<Rect>&clear, &board, &outline, &readable, &controls;
    };
    void PlaceMessage(Vec2 screen, const Rect& shape, const Surroundings& around);
    Rect MessageBounds() const;
    Rect ArrowArea(Vec2 tip) const;
    // With `outline`, also what bounds it, the board as one; with `board`, the board goes there instead.
    std::vector<Rect> KeptClear(std::vector<Rect>* outline = nullptr, std::vector<Rect>* board = nullptr) const;

    Ref<Veil> _blackVeil{this, "veil"};
    Ref<Node> _arrowOrigin{this, "arrowOrigin"};

    std::vector<Handle<Node>> _targets;
    std::vector<Rect> _cutOuts;
    std::vector<Handle<Node>> _named, _readable, _controls;
    // What the bubble's place was worked out for, and that place.
    std::vector<Rect> _placedFor;
    Vec2 _messageCenter{0};
    float _messageShrink = 1;
    Handle<BaseTutorialPointerUI> _pointer;

    Vec2 _maskSize{0}, _maskOffset{0}, _arrowOffset{0};
    float _maskPadding = 0, _maskRadius = 0, _arrowRotation = 0, _messageHeight = 0;
    float _messageAcross = 0.5f, _messageScale = 1;
    bool _fadeIn = false, _arrowAtMask = false;
};

// For a window whose template describes its own holes, as <Hole> children of a <BlackveilMask id="veil">.
class BaseMaskTutorialUI : public TutorialOverlayUI {
public:
    // In the order of the holes.
    void InitializeMask(const std::vector<Node*>& targets);

protected:
    void LateUpdate() override;

private:
    void PlaceHoles();

    Ref<BlackveilMask> _mask{this, "veil"};
    std::vector<Handle<Node>> _targets;
};

}  // namespace Kavro
