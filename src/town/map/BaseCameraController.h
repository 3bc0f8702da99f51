// What the cameras of all map screens share: their contract, and the bookkeeping of the fingers on the map.
#pragma once

#include <optional>
#include <vector>

#include "core/scene/EventSystemListener.h"
#include "platform/base/Callback.h"

namespace Kavro {

class ICameraController {
public:
    // Whether the player may move the map.
    virtual bool Enabled() const = 0;
    virtual void SetInputEnabled(bool enabled) = 0;
    virtual bool IsControlledByAnimation() const = 0;
    virtual void SetControlledByAnimation(bool controlled) = 0;

    // The callback runs on arrival, or when another pan takes over.
    virtual void PanTo(float x, float y, Callback<> callback) = 0;
    virtual void PanTo(Vec3 position, Callback<> callback) = 0;
    virtual void SetPosition(Vec3 position) = 0;

    virtual bool IsPanning() const = 0;
    virtual bool IsZooming() const = 0;
    virtual bool IsDragging() const = 0;

protected:
    ~ICameraController() = default;
};

// Puts a map object on a touch layer, 0 to 31, so that a camera can refuse drags over it. Attribute: layer. An object
// without one is on layer 0.
class TouchLayer : public Component {
public:
    int Value() const { return _layer; }

private:
    void Configure(const TemplateElement& element) override;

    int _layer = 0;
};

class BaseCameraController : public EventSystemListener, public ICameraController {
public:
    virtual void Initialize() {}

    bool Enabled() const final { return _inputEnabled; }
    void SetInputEnabled(bool enabled) final { _inputEnabled = enabled; }
    bool IsControlledByAnimation() const final { return _isControlledByAnimation; }
    void SetControlledByAnimation(bool controlled) final { _isControlledByAnimation = controlled; }
    bool IsPanning() const final { return _startPanTo; }
    bool IsPointerDown() const { return !_fingers.empty(); }

protected:
    // The share of a blocked drag by which the grip slides, so that the map resists at its edge.
    static constexpr float TouchFactor = 0.1f;

    struct Pinch {
        Vec2 Midpoint;
        // By how many pixels the fingers have closed in this frame.
        float Closing;
    };

    bool AcceptsInput() const { return _inputEnabled && !_startPanTo; }
    // Whether the object under the pointer lies on one of the layers of the mask, one bit a layer.
    static bool IsOverLayer(const PointerEvent& e, std::uint32_t layers);
    // Whether the object that takes the pointer's drags lies on one of them; a drag that nothing takes does too.
    static bool IsDraggedOnLayer(const PointerEvent& e, std::uint32_t layers);
    // False for a third finger, and while no input is taken.
    bool AddFinger(const PointerEvent& e);
    void RemoveFinger(const PointerEvent& e) { std::erase(_fingers, e.pointerId); }
    bool HasFinger(const PointerEvent& e) const;
    std::optional<Pinch> GetPinch() const;
    // The screen point by which the map is held: between two fingers, or under the only one.
    Vec2 GripPoint(const PointerEvent& e) const;

    void StartPan(Callback<> callback);
    void FinishPan();

    std::vector<int> _fingers;

private:
    Callback<> _onPanToComplete;
    bool _inputEnabled = true, _isControlledByAnimation = false, _startPanTo = false;
};

}  // namespace Kavro
