/*
 * Keeps tutorial pointers on their targets and fills the speech bubble. The pointer's own node
 * follows the target in each LateUpdate, while an endless tween moves or scales only the picture
 * inside, so neither motion overwrites the other. The base Initialize must run first, as it kills
 * the former tween.
 */
#include "ui/widgets/TutorialWidgets.h"

#include "platform/draw/Camera.h"
#include "platform/draw/Image.h"
#include "platform/motion/Tweens.h"
#include "platform/templates/Template.h"
#include "ui/texts/LocalizedText.h"

namespace Kavro {

KAVRO_COMPONENT(TutorialArrowUI);
KAVRO_COMPONENT(TutorialHandUI);
KAVRO_COMPONENT(TutorialMessageUI);

void BaseTutorialPointerUI::Initialize(Node& target, Vec2 offset) {
    _target = target;
    _offset = offset;
    _tween.Kill();
    Follow();
}

void BaseTutorialPointerUI::Follow() {
    if (!_target || !_target->IsActiveInHierarchy()) return;

    const Canvas* canvas = _target->GetInParents<Canvas>();
    if (!canvas) canvas = GetNode().GetInParents<Canvas>();
    // The offset is in canvas units and the position in pixels: at a scale factor of 1.5, an
    // offset of 40 becomes 60 pixels.
    SetScreenPosition(GetNode(), ScreenRect(*_target).Center() + _offset * canvas->ScaleFactor());
}

void TutorialArrowUI::Initialize(Node& target, Vec2 offset) {
    BaseTutorialPointerUI::Initialize(target, offset);

    // Remembered once, so that a new target given in mid-bob does not shift the picture's resting
    // place.
    if (!_startPos) _startPos = _arrow->Position();
    _arrow->SetPosition(*_startPos);
    _tween = Tweens::MoveY(this, *_arrow, Bob, 1).SetEase(Ease::InBack).SetLoops(-1, LoopType::Yoyo);
}

void TutorialHandUI::Initialize(Node& target, Vec2 offset) {
    BaseTutorialPointerUI::Initialize(target, offset);

    _arrow->SetScale(1);
    _tween = Tweens::Scale(this, *_arrow, 0.9f, 1).SetEase(Ease::InBack).SetLoops(-1, LoopType::Yoyo);
}

void TutorialMessageUI::Initialize(UILocalizedTextData text, bool animatedFadeIn, std::string_view bust) {
    _text->Initialize(std::move(text));
    if (!bust.empty()) _characterImage->SetSprite(fmt::format("characters/{}", bust));
    if (animatedFadeIn) FadeIn();
}

void TutorialMessageUI::FadeIn() {
    Node& node = GetNode();
    const Vec2 rest = node.Position();

    // Starts one node's width left of the resting place, which had to be read before this move.
    node.SetPosition(rest - Vec2(node.Size().x, 0));
    node.SetAlpha(0);
    Tweens::MoveX(this, node, rest.x, FADE_DURATION);
    Tweens::Fade(this, node, 1, FADE_DURATION);
}

}  // namespace Kavro
