#include "tutorials/overlay/BaseTutorialUI.h"

#include "core/Constants.h"
#include "match3/screens/defeat/DontGiveUpUI.h"
#include "platform/draw/Camera.h"
#include "platform/templates/Template.h"
#include "platform/window/Screen.h"
#include "ui/messages/MessageWindows.h"
#include "ui/texts/LocalizedText.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

BaseTutorialPointerUI& TutorialOverlayUI::InitializeArrow(Node& target, Vec2 offset, float rotation) {
    auto& arrow = Template::Load(Constants::PREF_TutorialArrowUI).Instantiate<TutorialArrowUI>(&*_arrowContainer);
    arrow.GetNode().SetRotation(rotation);
    arrow.Initialize(target, offset);
    return arrow;
}

TutorialMessageUI& TutorialOverlayUI::InitializeMessage(std::string_view textId, bool animatedFadeIn,
                                                        std::string_view bust) {
    auto& message =
        Template::Load(Constants::PREF_TutorialMessageUI).Instantiate<TutorialMessageUI>(&*_messageContainer);
    message.GetNode().SetAsFirstSibling();
    message.Initialize(UILocalizedTextData(textId), animatedFadeIn, bust);
    return message;
}

void TutorialOverlayUI::OnClick() {
    if (_closeOnTap) CloseUI();
}

void TutorialOverlayUI::Configure(const TemplateElement& element) {
    UiBase::Configure(element);
    element.Read("closeOnTap", _closeOnTap);
}

void TutorialOverlayUI::Start() {
    if (_screenButton) _screenButton->SetCallback(this, [this] { OnClick(); });

    // The back key may just have asked whether to leave. Under the veil that question could not be answered, and it
    // would cover what the player has to touch.
    if (auto* question = UiManager::GetUI<DontGiveUpUI>()) question->CloseUI();
    if (auto* question = UiManager::GetUI<PromptUI>()) question->CloseUI();
}

void BaseTutorialUI::Configure(const TemplateElement& element) {
    TutorialOverlayUI::Configure(element);

    element.Read("maskSize", _maskSize);
    element.Read("maskOffset", _maskOffset);
    element.Read("maskPadding", _maskPadding);
    element.Read("maskRadius", _maskRadius);
    element.Read("arrowOffset", _arrowOffset);
    element.Read("arrowRotation", _arrowRotation);
    element.Read("arrowAtMask", _arrowAtMask);
    element.Read("messageHeight", _messageHeight);
    element.Read("messageAcross", _messageAcross);
    element.Read("messageScale", _messageScale);
    element.Read("fadeIn", _fadeIn);
}

void BaseTutorialUI::Initialize(const TutorialCue& cue) {
    if (!cue.Text.empty()) InitializeMessage(cue.Text, _fadeIn, cue.Bust);

    Node* pointerTarget = _arrowAtMask ? &*_arrowOrigin : cue.PointerTarget;
    if (pointerTarget) _pointer = InitializeArrow(*pointerTarget, _arrowOffset, _arrowRotation);

    InitializeMask(cue.Target ? std::vector{cue.Target} : std::vector<Node*>());
}

void BaseTutorialUI::InitializeMask(const std::vector<Node*>& targets) {
    _targets.assign(targets.begin(), targets.end());
    _cutOuts.assign(targets.size(), Rect());
    PlaceMask();
}

void BaseTutorialUI::LateUpdate() {
    TutorialOverlayUI::LateUpdate();
    PlaceMask();
}

void BaseTutorialUI::PlaceMask() {
    const float unit = GetNode().Require<Canvas>().ScaleFactor();
    const Affine toVeil = LocalToScreen(_blackVeil->GetNode()).Inverse();

    std::vector<Veil::Hole> holes;
    for (size_t i = 0; i < _targets.size(); ++i) {
        if (_targets[i]) {
            const Rect target = ScreenRect(*_targets[i]);
            const Vec2 size = glm::max(target.Size() + 2 * _maskPadding * unit, _maskSize * unit);
            _cutOuts[i] = Rect::FromCenter(target.Center() + _maskOffset * unit, size);
        }
        const Rect grown = Rect::FromCenter(_cutOuts[i].Center(), _cutOuts[i].Size() * _maskScale);
        holes.push_back({toVeil(grown), _maskRadius * _maskScale});
    }
    _blackVeil->SetHoles(std::move(holes));

    PlaceArrowOrigin();
    KeepMessageOffMask();
}

// On the side of the cut-out that the arrow comes from.
void BaseTutorialUI::PlaceArrowOrigin() {
    if (_pointer) _pointer->GetNode().SetRotation(_arrowRotation);

    const Vec2 side = Affine::From(Vec2(0), _arrowRotation, Vec2(1)).y;
    SetScreenPosition(*_arrowOrigin, CutOut().At((side + 1.0f) / 2.0f));
}

// The target can be anywhere, so a bubble that would cover it or its arrow moves to the other half of the screen.
void BaseTutorialUI::KeepMessageOffMask() {
    _messageContainer->SetScale(_messageScale);
    const Rect clear = KeptClear();
    const auto coversMaskAt = [this, &clear](float height) {
        const Vec2 center = Screen::Size() * Vec2(_messageAcross, height);
        return Rect::FromCenter(center, ScreenRect(*_messageContainer).Size()).Overlaps(clear);
    };

    const bool moves = _cutOuts.size() == 1 && coversMaskAt(_messageHeight) && !coversMaskAt(1 - _messageHeight);
    SetScreenPosition(*_messageContainer,
                      Screen::Size() * Vec2(_messageAcross, moves ? 1 - _messageHeight : _messageHeight));
}

// The cut-out, and the arrow that stands at its edge. The arrow's whole bob counts, so that the bubble stays put.
Rect BaseTutorialUI::KeptClear() const {
    const Rect cutOut = CutOut();
    if (cutOut.IsEmpty() || !_pointer || !_arrowAtMask) return cutOut;

    const Vec2 extent = _pointer->Extent() * GetNode().Require<Canvas>().ScaleFactor();
    const Vec2 side = Affine::From(Vec2(0), _arrowRotation, Vec2(1)).y;
    const Vec2 across(-side.y, side.x);
    const Vec2 tip = cutOut.At((side + 1.0f) / 2.0f);

    Rect clear = cutOut;
    for (const Vec2 end : {tip, tip + side * extent.y}) {
        for (const float half : {-0.5f, 0.5f}) clear = clear.Including(end + across * (half * extent.x));
    }
    return clear;
}

void BaseMaskTutorialUI::InitializeMask(const std::vector<Node*>& targets) {
    _targets.assign(targets.begin(), targets.end());
    PlaceHoles();
}

void BaseMaskTutorialUI::LateUpdate() {
    TutorialOverlayUI::LateUpdate();
    PlaceHoles();
}

void BaseMaskTutorialUI::PlaceHoles() {
    for (int i = 0; i < std::ssize(_targets); ++i) {
        if (_targets[i]) _mask->SetPosition(i, ScreenRect(*_targets[i]).Center());
    }
}

}  // namespace Kavro
