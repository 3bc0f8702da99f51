// Components that follow the screen: its safe area, and its orientation.
#pragma once

#include <array>

#include "core/device/DeviceHelper.h"
#include "core/events/GlobalEventManager.h"

namespace Kavro {

// Hears of every change of the screen while it is switched on, and once when it is switched on.
class ScreenFollower : public Component, public ISubscriber<OrientationChangedEvent> {
public:
    virtual void HandleOrientation() = 0;
    void OnEvent(const OrientationChangedEvent&) override { HandleOrientation(); }

protected:
    void OnEnable() override {
        Subscribe();
        HandleOrientation();
    }
    void OnDisable() override { Unsubscribe(); }
};

// Stretches its node, in a parent that covers the screen, over the part that no notch hides. Attribute: ignoreSides.
class SafeAreaRect : public ScreenFollower {
public:
    KAVRO_NESTED_ENUM(SafeAreaSide, Top, Left, Bottom, Right)

    bool UsesSafeAreaOn(SafeAreaSide side) const { return !_ignored[static_cast<size_t>(side)]; }
    void UseSafeAreaOn(SafeAreaSide side, bool use);
    void ApplySafeArea();

    void HandleOrientation() override { ApplySafeArea(); }

private:
    void Configure(const TemplateElement& element) override;

    std::array<bool, 4> _ignored{};
};

// Moves widgets between two layouts: the ids "portrait" and "landscape", each with a component R that refers to its
// parts.
template <class R>
class BaseOrientationHandler : public ScreenFollower {
public:
    R& Markup() const { return IsLandscape() ? *_horizontal : *_vertical; }
    R& HiddenMarkup() const { return IsLandscape() ? *_vertical : *_horizontal; }

protected:
    static void SetParent(Node* rect, Node& parent) {
        if (!rect) return;
        rect->SetParent(&parent);
        rect->SetPosition(Vec2(0));
    }

private:
    static bool IsLandscape() { return DeviceHelper::Orientation() == MobileOrientation::Landscape; }

    Ref<R> _vertical{this, "portrait"};
    Ref<R> _horizontal{this, "landscape"};
};

}  // namespace Kavro
