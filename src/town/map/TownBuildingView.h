// The buildings and gates on the town's map: their two looks, their effects, and the taps on them.
#pragma once

#include <string>
#include <vector>

#include "core/scene/EventSystemListener.h"
#include "platform/base/Callback.h"
#include "platform/draw/Image.h"
#include "progress/town/TownStates.h"

namespace Kavro {

class GameSession;

// Its node's rectangle is the building, and its pivot the point where the building meets the ground.
// Attribute: buildingId. The ids "arrowSlot" and "fireworkLocator" are optional.
class BaseTownBuildingView : public EventSystemListener {
public:
    const std::string& Id() const { return _id; }
    void SetId(std::string id) { _id = std::move(id); }
    Node& ArrowSlot() const { return _arrowSlot ? *_arrowSlot : _madeArrowSlot ? *_madeArrowSlot : GetNode(); }
    Node& FireworkLocator() const { return _fireworkLocator ? *_fireworkLocator : GetNode(); }
    // The point of the ground that is seen behind the building's middle.
    Vec3 FocusPoint() const;

    // Presses and drags go on to the listener, so that a drag that starts on a building moves the map.
    virtual void Initialize(GameSession& gameSession, EventSystemListener& eventSystemListener);
    virtual void SetEnchantState(BuildingsEnchantState state) = 0;
    virtual void HideGlowEffect() = 0;
    virtual void ShowGlowEffect() = 0;
    virtual void ShowHighlightEffect() = 0;
    // Lights the building up under a finger.
    virtual void SetSelected(bool selected) = 0;

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerEnter(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent&) override { SetSelected(false); }
    void OnPointerClick(const PointerEvent&) override;

    Callback<BaseTownBuildingView&> OnTownClickAction;

protected:
    void Configure(const TemplateElement& element) override;

    GameSession* _gameSession = nullptr;

private:
    std::string _id;
    Ref<Node> _arrowSlot{this, "arrowSlot", RefNeed::Optional};
    // Made at initialisation for a view without a slot of its own.
    Handle<Node> _madeArrowSlot;
    Ref<Node> _fireworkLocator{this, "fireworkLocator", RefNeed::Optional};
    // The pixels dragged since the last press.
    float _summaryDragMagnitude = 0;
};

// Needs the images "charmed", "uncharmed", "aura" and "light"; "highlightLocator" is optional.
class TownBuildingView : public BaseTownBuildingView {
public:
    // `foot` is the height, in the picture, at which the building stands on the ground.
    void SetLooks(const Sprite& charmed, const Sprite& uncharmed, float foot);

    bool IsRestored() const { return _uncharmed->GetNode().IsActiveSelf(); }
    bool IsGlowEffectShowing() const { return static_cast<bool>(_glowFx); }

    void SetEnchantState(BuildingsEnchantState state) override;
    void HideGlowEffect() override;
    void ShowGlowEffect() override;
    void ShowHighlightEffect() override;
    void SetSelected(bool selected) override { _light->GetNode().SetActive(selected); }

    // With whether the building is restored, for the land around it.
    Signal<bool> LookChanged;

private:
    Ref<Image> _charmed{this, "charmed"};
    Ref<Image> _uncharmed{this, "uncharmed"};
    // Copies of the picture that are added to it as light: while it glows, and while it is pressed.
    Ref<Image> _aura{this, "aura"};
    Ref<Image> _light{this, "light"};
    Ref<Node> _highlightLocator{this, "highlightLocator", RefNeed::Optional};
    Handle<Node> _glowFx;
};

// A tap area laid over a gate, wider than its picture. What it gets goes on to what takes pointer input beneath it, and
// a tap goes on to the gate only when the finger did not drag since it went down.
class TownGateEventSystemListener : public Component,
                                    public IPressHandler,
                                    public IDragHandler,
                                    public IScrollHandler,
                                    public IHoverHandler {
public:
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnScroll(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;
    void OnPointerEnter(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;

    Handle<EventSystemListener> childListener;

private:
    using Handler = void (EventSystemListener::*)(const PointerEvent&);
    // To every listener under the pointer, front to back, each once; with `toChild`, to the child listener too when
    // the last thing under the pointer has none. With `once`, a listener that an earlier one passes its events on to
    // is left out, so that it does not get the event twice.
    void PassOn(const PointerEvent& e, Handler handler, bool toChild, bool once = false) const;

    bool _isDrag = false;
};

// The way to another town. Attribute: toTown, empty for the main town. Its tap area "extraClickArea" is optional.
class TownGateBuildingView : public TownBuildingView {
public:
    const std::string& ToTownId() const { return _toTownId; }
    void SetToTownId(std::string townId) { _toTownId = std::move(townId); }

    void Initialize(GameSession& gameSession, EventSystemListener& eventSystemListener) override;

    // The tap area hands these on separately: what comes while the pointer is over it is not the gate's own.
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerEnter(const PointerEvent& e) override;

private:
    void Configure(const TemplateElement& element) override;
    bool IsOverExtraClickArea(const PointerEvent& e) const;

    std::string _toTownId;
    Ref<TownGateEventSystemListener> _extraClickArea{this, "extraClickArea", RefNeed::Optional};
};

}  // namespace Kavro
