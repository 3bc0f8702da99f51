// The base of popups: a panel over a veil that tweens in and out, and takes no input while it moves.
#pragma once

#include <memory>

#include "ui/texts/LocalizedText.h"
#include "ui/widgets/UniversalButton.h"
#include "ui/windows/PopupTweeners.h"
#include "ui/windows/UiBase.h"

namespace Kavro {

// Needs the id "panel"; "veil", "closeButton" and "title" are optional. The theme's <Popup> has them all.
// Attributes: tweenFrom, tweenTo, tweenDuration (of a fade), ownVeilColor, and tapAnywhere for a card that tells the
// player to tap it: a tap anywhere on its panel does what a tap on the veil does.
//
// A tween's callback is dropped when another tween takes over or the popup is closed first. Whoever must not miss
// the end listens for UIClosedEvent.
class UIPopupBase : public UiBase {
public:
    void TweenIn(Action callback = {});
    void TweenOut(Action onClose = {});
    void TweenOutAndClose();
    void TweenOutAndHide();

    Node& Popup() const { return *_panelRoot; }
    float TweenDuration() const { return _tweenDuration; }

protected:
    // What the close button, a tap on the veil and the back key do.
    void SetCloseAction(Action action);
    // Makes all three TweenOutAndClose.
    void CloseOnDismiss();

    void Configure(const TemplateElement& element) override;
    void HandleDeviceExitButton() override { _closeAction(); }

    Ref<Node> _panelRoot{this, "panel"};
    Ref<UniversalButton> _closeBtn{this, "closeButton", RefNeed::Optional};
    Ref<UniversalButton> _blackVeil{this, "veil", RefNeed::Optional};
    Ref<LocalizedText> _title{this, "title", RefNeed::Optional};

private:
    // Stops the running tweener and makes the next; null for no animation.
    IPopupTweener* ReplaceTweener(PopupTweenDirection direction);
    void TakeTapsOnPanel();

    float _tweenDuration = 0.15f;
    PopupTweenDirection _tweenFrom = PopupTweenDirection::Left;
    PopupTweenDirection _tweenTo = PopupTweenDirection::Right;
    bool _takeVeilColorFromPrefab = false;
    bool _tapAnywhere = false;
    Button* _panelTap = nullptr;
    std::optional<Color> _veilColor;
    std::unique_ptr<IPopupTweener> _popupTweener;
    Callback<> _closeAction;
};

}  // namespace Kavro
