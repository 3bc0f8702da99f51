/*
 * Gives templates ready-made visual effects. Components read their settings in Configure, and the
 * emitter and the slide begin in Start, while the veil's holes move whenever code calls
 * SetPosition.
 */
#include "ui/widgets/Effects.h"

#include "platform/draw/Camera.h"
#include "platform/motion/Particles.h"
#include "platform/motion/Tweens.h"
#include "platform/templates/Template.h"

namespace Kavro {

KAVRO_COMPONENT(GrayscaleEffect);
KAVRO_COMPONENT(BlackveilMask);
KAVRO_COMPONENT(ParticlesAutoPlay);
KAVRO_COMPONENT(UiPositionAnimator);

// The order of the Hole children sets the index that SetPosition takes. Both vectors get the same
// size here.
void BlackveilMask::Configure(const TemplateElement& element) {
    for (const TemplateElement* hole : element.Children("Hole")) {
        _masks.push_back({hole->Require<Vec2>("size"), hole->Get("offset", Vec2(0)), hole->Get("radius", 0.0f)});
    }
    _placed.resize(_masks.size());
}

void BlackveilMask::SetPosition(int index, Vec2 position) {
    // at() throws on a bad index before _placed is touched.
    const BlackveilMaskData& mask = _masks.at(index);
    // In local units, a point at (100, 50) with offset (0, 10) and size (40, 20) gives a hole
    // centred on (100, 60).
    _placed[index] = {Rect::FromCenter(ScreenToLocal(GetNode(), position) + mask.MaskOffset, mask.Size), mask.Radius};

    std::vector<Veil::Hole> holes;
    // The list is rebuilt from all placed holes, so moving one keeps the others open.
    for (const auto& hole : _placed) {
        if (hole) holes.push_back(*hole);
    }
    _veil->SetHoles(std::move(holes));
}

void ParticlesAutoPlay::Start() {
    if (Particles* particles = GetNode().GetInChildren<Particles>()) particles->Play();
}

void UiPositionAnimator::Configure(const TemplateElement& element) {
    element.Read("slideBy", _offset);
    element.Read("slideEase", _easeType);
    element.Read("slideDuration", _duration);
    element.Read("slideDelay", _delay);
}

void UiPositionAnimator::Start() {
    // The target is relative to where the node stands at Start, not to a fixed point.
    Tweens::Move(this, GetNode(), GetNode().Position() + _offset, _duration).SetEase(_easeType).SetDelay(_delay);
}

}  // namespace Kavro
