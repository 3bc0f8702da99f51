#include "ui/windows/UIPopupBase.h"

#include "core/Constants.h"
#include "core/sound/SoundManager.h"
#include "platform/controls/Button.h"
#include "platform/draw/Image.h"
#include "platform/templates/TemplateElement.h"

namespace Kavro {

void UIPopupBase::Configure(const TemplateElement& element) {
    UiBase::Configure(element);
    element.Read("tweenFrom", _tweenFrom);
    element.Read("tweenTo", _tweenTo);
    element.Read("tweenDuration", _tweenDuration);
    element.Read("ownVeilColor", _takeVeilColorFromPrefab);
    element.Read("tapAnywhere", _tapAnywhere);
}

// A closed window is gone from the manager's list and its node is freed at the end of the frame: showing it again
// would announce a window that no longer exists, and tween a node that is going.
void UIPopupBase::TweenIn(Action callback) {
    if (IsClosed()) return;

    TakeTapsOnPanel();
    Show();
    // One that comes back before its tween out has hidden it (the bank it made way for closed at once) was never off
    // the screen: its buttons that pay wait their first moments all the same.
    for (Button* button : GetNode().GetAllInChildren<Button>()) button->ShownAgain();
    SetInteractable(false);
    UpdateScale();

    if (IPopupTweener* tweener = ReplaceTweener(_tweenFrom)) {
        tweener->TweenIn(std::move(callback));
    } else {
        SetInteractable(true);
        if (callback) callback();
    }

    SoundManager::Instance().Play(SoundIds::PopupOpen);
}

void UIPopupBase::TweenOut(Action onClose) {
    if (IsClosed()) return;

    SetInteractable(false);
    if (!onClose) onClose = [] {};
    IPopupTweener* tweener = ReplaceTweener(_tweenTo);
    tweener ? tweener->TweenOut(std::move(onClose)) : onClose();
}

void UIPopupBase::TweenOutAndClose() {
    GlobalEventManager::Publish(UIClosingEvent{{this}});
    IsShown() ? TweenOut([this] { CloseUI(); }) : CloseUI();
}

void UIPopupBase::TweenOutAndHide() {
    if (IsShown()) TweenOut([this] { Hide(); });
}

void UIPopupBase::SetCloseAction(Action action) {
    _closeAction = {this, action};
    if (_closeBtn) _closeBtn->SetCallback(this, action);
    if (_blackVeil) _blackVeil->SetCallback(this, action);
    TakeTapsOnPanel();
}

void UIPopupBase::TakeTapsOnPanel() {
    if (!_tapAnywhere || _panelTap) return;
    // The panel catches what its texts, pictures and frame do not take themselves, and does with it what a tap beside
    // the card does; its buttons keep their own taps.
    _panelTap = &_panelRoot->Add<Button>();
    _panelTap->SetPressedScale(1);
    _panelTap->Clicked.Add(this, [this] { _blackVeil ? _blackVeil->HandleClick() : _closeAction(); });
}

void UIPopupBase::CloseOnDismiss() {
    SetCloseAction([this] { TweenOutAndClose(); });
}

IPopupTweener* UIPopupBase::ReplaceTweener(PopupTweenDirection direction) {
    if (_popupTweener) _popupTweener->Kill();

    // Read only once: later on the veil shows whatever a tween has left of it.
    Image* veil = _blackVeil ? _blackVeil->GetImage() : nullptr;
    if (!_veilColor) _veilColor = veil && _takeVeilColorFromPrefab ? veil->GetColor() : Constants::BlackVeilColor;

    const PopupParts parts{GetNode(), *_panelRoot, veil, *_veilColor};
    switch (direction) {
        case PopupTweenDirection::None: _popupTweener.reset(); break;
        case PopupTweenDirection::Fade:
            _popupTweener = std::make_unique<PopupFadeTweener>(parts, _tweenDuration);
            break;
        case PopupTweenDirection::CustomAnimation:
            _popupTweener = std::make_unique<PopupAnimationTweener>(parts);
            break;
        default: _popupTweener = std::make_unique<PopupSlideTweener>(parts, direction); break;
    }
    return _popupTweener.get();
}

}  // namespace Kavro
