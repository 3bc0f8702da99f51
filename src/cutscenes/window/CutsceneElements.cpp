/*
 * Plays the even fades of the cutscene interface, both on nodes that follow the hide and show
 * events and for screens that chain such a tween themselves.
 */
#include "cutscenes/window/CutsceneElements.h"

#include "platform/motion/Tweens.h"

namespace Kavro {

KAVRO_COMPONENT(CutsceneFader);

void CutsceneFader::Configure(const TemplateElement& element) {
    element.Read("whileShown", _whileShown);
}

void CutsceneFader::FadeTo(float alpha, float duration) {
    // An inactive node keeps its alpha, and a fade already under way on it is left alone.
    if (_whileShown && !IsActiveAndEnabled()) return;

    _fade.Kill();
    _fade = FadeEvenly(this, GetNode(), alpha, duration);
    // With no duration the alpha is in place before this call returns.
    if (duration <= 0) _fade.Complete();
}

Tween FadeEvenly(const Owner* owner, Node& node, float to, float duration) {
    return Tweens::Fade(owner, node, to, duration).SetEase(Ease::Linear);
}

}  // namespace Kavro
