// The base of every window. UiManager makes one from its template; docs/windows.md is the recipe.
#pragma once

#include <string>
#include <vector>

#include "core/device/DeviceHelper.h"
#include "core/events/GlobalEventManager.h"
#include "platform/window/UIScaler.h"
#include "ui/widgets/StateViews.h"
#include "ui/windows/UIElement.h"
#include "ui/windows/UIEvents.h"

namespace Kavro {

class GameSession;

KAVRO_ENUM(UIType, None, Fullscreen, Modal, Cheat)

struct UIConfig {
    void SetViewState(const std::string& state) const;

    UIScaleModes ScaleMode = UIScaleModes::None;
    // What the fitting modes keep on the screen; the second, if there is one, is for landscape.
    Handle<Node> RectTransform, HorizontalRectTransform;
    UIType Type = UIType::None;
    bool IgnoreScaleBounds = false;
    std::vector<UIStateViewContainer> StateViewContainers;
};

// A window hears the events that its class implements ISubscriber for exactly while it is shown.
// Attributes: scaleMode, scaleTo and scaleToLandscape (ids), ignoreScaleBounds, type, hidePanels ("top left right"),
// hidePanelsDuration, viewStates.
class UiBase : public UIElement, public ISubscriber<OrientationChangedEvent> {
public:
    // The session is null for the few windows that can open without one.
    virtual void OnCreate(GameSession* gameSession);
    // For good. The window stays readable until the frame ends, and a second call does nothing.
    void CloseUI();
    bool IsClosed() const { return _isDestroyed; }
    // From the start of CloseUI on: what a hide that is also the close can ask.
    bool IsClosing() const { return _isClosing; }

    // Throws when the window has none.
    GameSession& Session() const;
    const UIConfig& Config() const { return _uiConfig; }
    const std::string& Name() const { return GetNode().Name(); }

    void SetInteractable(bool isInteractable) { GetNode().SetInteractable(isInteractable); }
    bool IsInteractable() const { return GetNode().IsInteractableSelf(); }
    void ChangeSortOrder(int order) { GetNode().SetSortingOrder(order); }
    void UpdateScale();

    // Lets the screen behind bring back the panels that this window has sent away.
    void ShowUIOverlay(const std::string& uiName) const;

    // The back key, when this is the active window.
    void OnDeviceButton();
    virtual bool CanBeActiveNow() const { return _uiConfig.Type != UIType::Cheat; }
    // True for the screens that windows open over: the town's, a level's, an event's.
    virtual bool IsMainScreen() const { return false; }

    void OnEvent(const OrientationChangedEvent& e) override;

protected:
    virtual void OnOrientationChange(MobileOrientation) {}
    virtual void HandleDeviceExitButton() {}
    // A window that is hidden and shown again sends the panels away once more at its next showing.
    void RearmUIOverlayHide() { _isUiOVerlayHideRequested = false; }

    // An override of any of these calls this class's too.
    void Configure(const TemplateElement& element) override;
    void OnShow() override;
    void OnHide() override;

private:
    void OnDestroy() final;
    void AnnounceShown();

    UIConfig _uiConfig;
    UIOverlayConfig _uiOverlayConfig;
    // What the hide told the screens behind, which the show must undo: the template's panels can differ by
    // orientation, and the screen may turn while the window is open.
    UIOverlayConfig _announcedOverlayConfig;
    std::string _scaleTo, _scaleToLandscape;
    std::vector<std::string> _viewStates;
    GameSession* _session = nullptr;
    float _scale = 0;
    bool _isClosing = false;
    bool _isDestroyed = false;
    bool _isUiOVerlayHideRequested = false;
};

// For a window whose template holds a whole layout for each orientation; R is the component on each layout's root,
// and the ids are "portrait" and "landscape". Where the layouts differ only a little, use ".landscape" attributes.
template <class R>
class UiBaseWithOrientation : public UiBase {
public:
    R& Refs() const { return IsLandscape() ? *_refsLandscape : *_refsPortrait; }
    R& HiddenRefs() const { return IsLandscape() ? *_refsPortrait : *_refsLandscape; }

private:
    static bool IsLandscape() { return DeviceHelper::Orientation() == MobileOrientation::Landscape; }

    Ref<R> _refsLandscape{this, "landscape"};
    Ref<R> _refsPortrait{this, "portrait"};
};

}  // namespace Kavro
