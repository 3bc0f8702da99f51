// Three helpers for a scroll view: arrow buttons, scrolling to a chosen button, and holding still when all fits.
#pragma once

#include <optional>

#include <vector>

#include "core/device/DeviceHelper.h"
#include "core/events/GlobalEventManager.h"
#include "platform/controls/ScrollView.h"
#include "platform/motion/Tween.h"
#include "ui/widgets/UniversalButton.h"
#include "ui/windows/UIElement.h"

namespace Kavro {

// Needs the ids "scroll", whose content is a row or a column, "scrollUp" (to the top or the right) and "scrollDown".
// Attributes: scrollBy, buttonsPadding, disableButtonsIfNeeded, distToDisableButton, wholeItems (a column that has more
// than it shows gives the part of an item that would not fit to its band at the top, so that it shows whole items).
class ScrollPanel : public UIElement {
public:
    void Initialize() { UpdateScroller(); }
    void HandleOrientation() { UpdateScroller(); }
    // Goes to the start of the list, and shows the arrows if there is anything to scroll. Runs by itself when a size
    // changes.
    void UpdateScroller();

    // Brings a child of the content into view.
    void ScrollTo(const Node& slot);
    void OnScrollUp();
    void OnScrollDown();
    float GetNormalizedPosition() const { return _scrollPanel->NormalizedPosition(); }
    // At rest, such a column shows only whole items.
    bool ShowsWholeItems() const { return _wholeItems && !_scrollPanel->IsHorizontal(); }

private:
    void Configure(const TemplateElement& element) override;
    void Update() override;
    float LengthOf(const Node& node) const { return node.Size()[_scrollPanel->IsHorizontal() ? 0 : 1]; }
    float Range() const { return _contentSize - _containerSize; }
    void GlideTo(float normalizedPosition);
    void FitWholeItems(bool scrollable);
    float Step() const;

    Ref<ScrollView> _scrollPanel{this, "scroll"};
    Ref<UniversalButton> _scrollUp{this, "scrollUp"};
    Ref<UniversalButton> _scrollDown{this, "scrollDown"};

    float _scrollBy = 300, _buttonsPadding = 0, _distToDisableButton = 128;
    bool _disableButtonsIfNeeded = true, _wholeItems = false;
    std::optional<Insets> _viewMargin;
    float _itemPitch = 0;
    float _containerSize = 0, _contentSize = 0;
    Tween _glide;
};

// On a scroll view's node. Attributes: focus, scrollSpeed (units a second), disableDragWhileTweening,
// autoScrollToButtons.
class AutoScrollToSelectedButton : public Component, public IDragHandler {
public:
    // Just far enough to show the target, or to its centre.
    KAVRO_NESTED_ENUM(FocusType, BORDER_LINE, CENTER)

    // Follows clicks on the buttons that the content has now, and at the end of the frame, once the window has filled
    // the list and chosen its button, scrolls to the first of them that is selected.
    void Initialize();
    void ButtonClicked(IUniversalButton& button);

    // Without a duration it goes at the scroll speed.
    void Scroll(const Node& target, std::optional<float> duration = {});
    void Scroll(float normalizedPos, std::optional<float> duration = {});
    void CancelScroll() { _move.Kill(); }
    // Cancels, and gives the list back to the player.
    void StopScroll();

    void LockScrollability() { _scrollRect->SetEnabled(false); }
    void RestoreScrollability() { _scrollRect->SetEnabled(true); }
    Node& ScrollContent() const { return _scrollRect->Content(); }

    void OnDrag(const PointerEvent&) override;

private:
    void Configure(const TemplateElement& element) override;
    void LateUpdate() override;

    Ref<ScrollView> _scrollRect{this, ""};
    FocusType _focusType = FocusType::BORDER_LINE;
    float _scrollSpeed = 300;
    bool _disableDragWhileTweening = false, _autoScrollToButtons = true;
    std::vector<Handle<UniversalButton>> _buttons;
    bool _scrollToSelectedPending = false;
    Owner _buttonListeners;
    Tween _move;
};

// On a scroll view's node: along the axis it watches (attribute vertical, true unless given), the list scrolls while
// its content is at least as long as the view. A view that scrolls along the other axis is left as it is.
class DisableScrollWhenFits : public Component, public ISubscriber<OrientationChangedEvent> {
public:
    void UpdateScroller();
    void HandleOrientation() { UpdateScroller(); }

    void OnEvent(const OrientationChangedEvent&) override { HandleOrientation(); }

protected:
    void Configure(const TemplateElement& element) override;

private:
    void OnEnable() override;
    void OnDisable() override { Unsubscribe(); }
    void Update() override;
    Vec2 ContentSize() const;

    Ref<ScrollView> _scroll{this, ""};
    bool _vertical = true;
    Vec2 _containerSize{0}, _contentSize{0};
};

}  // namespace Kavro
