// Small components that templates carry for their looks.
#pragma once

#include <vector>

#include "platform/draw/Mask.h"
#include "platform/motion/Ease.h"
#include "platform/scene/Node.h"

namespace Kavro {

// Greys out its node and everything below it.
class GrayscaleEffect : public Component {
public:
    void Show() { GetNode().SetGrey(true); }
    void Hide() { GetNode().SetGrey(false); }
};

struct BlackveilMaskData {
    Vec2 Size{0}, MaskOffset{0};
    float Radius = 0;
};

// Moves the holes of the <Veil> on its node, which its <Hole size offset radius/> children describe.
class BlackveilMask : public Component {
public:
    // In screen pixels. A hole is closed until it is first placed.
    void SetPosition(int index, Vec2 position);

private:
    void Configure(const TemplateElement& element) override;

    Ref<Veil> _veil{this, ""};
    std::vector<BlackveilMaskData> _masks;
    std::vector<std::optional<Veil::Hole>> _placed;
};

// Plays the first emitter on or below its node when it starts.
class ParticlesAutoPlay : public Component {
    void Start() override;
};

// Slides its node when it starts. Attributes: slideBy ("x y"), slideEase, slideDuration, slideDelay.
class UiPositionAnimator : public Component {
    void Configure(const TemplateElement& element) override;
    void Start() override;

    Ease _easeType = Ease::OutQuad;
    Vec2 _offset{0};
    float _duration = 0.3f, _delay = 0;
};

}  // namespace Kavro
