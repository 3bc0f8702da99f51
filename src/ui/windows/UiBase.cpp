/*
 * Carries a window from creation to close, keeping UiManager's lists in step and announcing the
 * stages on the bus. Configure reads the ids that OnCreate then looks up, so it has to run first.
 * Showing subscribes the window and hiding unsubscribes it; a frame after its first showing it
 * asks for panels to be hidden, and its close asks for them back. The flags _isClosing and
 * _isDestroyed keep a close from running twice.
 */
#include "ui/windows/UiBase.h"

#include <algorithm>
#include <stdexcept>

#include "platform/draw/Camera.h"
#include "platform/scene/Routine.h"
#include "platform/templates/TemplateElement.h"
#include "platform/window/Screen.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

void UIConfig::SetViewState(const std::string& state) const {
    for (const UIStateViewContainer& container : StateViewContainers) container.SetState(state);
}

void UiBase::Configure(const TemplateElement& element) {
    element.Read("scaleMode", _uiConfig.ScaleMode);
    element.Read("scaleTo", _scaleTo);
    element.Read("scaleToLandscape", _scaleToLandscape);
    element.Read("ignoreScaleBounds", _uiConfig.IgnoreScaleBounds);
    element.Read("type", _uiConfig.Type);
    element.Read("viewStates", _viewStates);

    element.Read("hidePanelsDuration", _uiOverlayConfig.Duration);
    if (std::vector<std::string> panels; element.Read("hidePanels", panels)) {
        // Each known name is erased as it is read, so whatever is left is unknown: "top" and
        // "foot" set the top flag and fail on "foot".
        _uiOverlayConfig.HideTopPanelWhenOpen = std::erase(panels, "top") > 0;
        _uiOverlayConfig.HideLeftPanelWhenOpen = std::erase(panels, "left") > 0;
        _uiOverlayConfig.HideRightPanelWhenOpen = std::erase(panels, "right") > 0;
        if (!panels.empty()) element.Fail("there is no panel \"" + panels.front() + "\"");
    }
}

void UiBase::OnCreate(GameSession* gameSession) {
    _session = gameSession;
    if (!_scaleTo.empty()) _uiConfig.RectTransform = GetNode().ById(_scaleTo);
    if (!_scaleToLandscape.empty()) _uiConfig.HorizontalRectTransform = GetNode().ById(_scaleToLandscape);
    if (!_viewStates.empty()) _uiConfig.StateViewContainers.emplace_back(_viewStates, GetNode());

    UiManager::AddToListExistingUIs(*this);
    // The event is delivered later, so it carries a pin that keeps the window readable if it
    // closes before then.
    GlobalEventManager::PublishDispatched(UICreatedEvent{{this}, Pin(*this)});
}

GameSession& UiBase::Session() const {
    // A window may be created with a null session; only asking for it fails.
    if (!_session) throw std::logic_error(Name() + " was opened without a game session");
    return *_session;
}

void UiBase::OnShow() {
    if (_isDestroyed) return;

    Subscribe();
    // A hidden window is unsubscribed and misses turns of the screen, so the scale is worked out
    // again at each showing.
    UpdateScale();
    UiManager::AddToListOpenedUIs(*this);
    RunNextFrame(this, [this] { AnnounceShown(); });
}

void UiBase::AnnounceShown() {
    // The window may have been hidden since the frame before. The overlay request then waits for
    // the next showing.
    if (!IsActiveAndEnabled()) return;

    GlobalEventManager::Publish(UIShowEvent{{this}});
    if (!std::exchange(_isUiOVerlayHideRequested, true)) {
        // The configuration is kept as announced, because _uiOverlayConfig may differ by the time
        // the panels are given back.
        _announcedOverlayConfig = _uiOverlayConfig;
        GlobalEventManager::Publish(UIOverlayHideEvent{_uiOverlayConfig, Name()});
    }
}

void UiBase::OnHide() {
    Unsubscribe();
    UiManager::RemoveFromListOpenedUIs(*this);
    if (!_isDestroyed) GlobalEventManager::Publish(UIHideEvent{{this}});
}

void UiBase::CloseUI() {
    // A listener of the first steps may ask for the close again.
    if (_isDestroyed || std::exchange(_isClosing, true)) return;

    Guarded([this] { OnBeforeClose(); });
    // This has to come before _isDestroyed is set, or OnHide would not publish UIHideEvent.
    Guarded([this] { OnHide(); });
    _isDestroyed = true;
    GetNode().Destroy();
    UiManager::RemoveFromListExistingUIs(*this);

    GlobalEventManager::Publish(UIClosedEvent{{this}});
    ShowUIOverlay(Name());
}

void UiBase::OnDestroy() {
    Unsubscribe();
    UiManager::ForgetDestroyed(*this);
    OnDoDestroy();
}

void UiBase::ShowUIOverlay(const std::string& uiName) const {
    const UIOverlayConfig& hidden = _isUiOVerlayHideRequested ? _announcedOverlayConfig : _uiOverlayConfig;
    GlobalEventManager::PublishDispatched(UIOverlayShowEvent{hidden, uiName});
}

void UiBase::OnDeviceButton() {
    // A popup is not interactable while it tweens, so the back key does nothing then.
    if (IsInteractable()) HandleDeviceExitButton();
}

void UiBase::OnEvent(const OrientationChangedEvent& e) {
    UpdateScale();
    // The panels that this orientation's form sends away go first, and then those of the other come back, so that a
    // panel that both send away stays away.
    if (_isUiOVerlayHideRequested && !_isDestroyed && _uiOverlayConfig != _announcedOverlayConfig) {
        // The stored configuration changes before the events go out, so a listener that closes the
        // window gives back the new form's panels.
        const UIOverlayConfig before = std::exchange(_announcedOverlayConfig, _uiOverlayConfig);
        GlobalEventManager::Publish(UIOverlayHideEvent{_uiOverlayConfig, Name()});
        GlobalEventManager::Publish(UIOverlayShowEvent{before, Name()});
    }
    OnOrientationChange(e.Orientation);
}

void UiBase::UpdateScale() {
    Canvas* canvas = GetNode().Get<Canvas>();
    if (!canvas || _uiConfig.ScaleMode == UIScaleModes::None) return;

    Vec2 size = Screen::Size();
    if (_uiConfig.RectTransform) {
        // The landscape node counts only beside a RectTransform; without one the whole screen is
        // the size.
        const bool useHorizontal = Screen::IsLandscape() && _uiConfig.HorizontalRectTransform;
        size = (useHorizontal ? _uiConfig.HorizontalRectTransform : _uiConfig.RectTransform)->Size();
    }

    const float scale = UIScaler::UIScale(size.x, size.y, _uiConfig.ScaleMode, _uiConfig.IgnoreScaleBounds);
    if (std::exchange(_scale, scale) != scale) canvas->SetScaleFactor(scale);
}

}  // namespace Kavro
