/*
 * Reacts to touches on town buildings and switches their looks and effects. A view hands presses,
 * releases and drags to its base listener, then does its own part: it is selected while pressed,
 * and adds up the drag's length to decide whether a click counts. A gate can have an extra click
 * area, which is linked back to it as a child in Initialize. The gate's separate listener looks up
 * what lies beneath the pointer and passes events on to those listeners or to its child, without
 * calling one listener twice for overlapping hits.
 */
#include "town/map/TownBuildingView.h"

#include <algorithm>

#include "core/Constants.h"
#include "core/files/ResourcesHelper.h"
#include "platform/input/Input.h"
#include "platform/window/Screen.h"
#include "town/map/TownEffects.h"
#include "town/map/TownScenery.h"
#include "town/screen/TownHelper.h"

namespace Kavro {
namespace {

constexpr float AssumedDpi = 100;

bool IsMultiTouch() {
    return Input::Touches().size() > 1;
}

bool IsWithin(const Node& node, const Node& area) {
    return &node == &area || node.IsDescendantOf(area);
}

}  // namespace

KAVRO_COMPONENT(TownBuildingView);
KAVRO_COMPONENT(TownGateBuildingView);

void BaseTownBuildingView::Configure(const TemplateElement& element) {
    element.Read("buildingId", _id);
}

void BaseTownBuildingView::Initialize(GameSession& gameSession, EventSystemListener& eventSystemListener) {
    childListener = eventSystemListener;
    _gameSession = &gameSession;
    // A slot made by an earlier call is kept, so initializing again does not add a second one.
    if (!_arrowSlot && !_madeArrowSlot) {
        Node& slot = Node::Create("arrowSlot_" + GetNode().Name(), &GetNode());
        slot.SetLocalPosition(Vec3(0));
        _madeArrowSlot = slot;
    }
    ArrowSlot().SetActive(true);
    SetSelected(false);
}

Vec3 BaseTownBuildingView::FocusPoint() const {
    return GetNode().WorldPosition() + TownScenery::ToWorld(GetNode().LocalRect().Center());
}

void BaseTownBuildingView::OnPointerDown(const PointerEvent& e) {
    // Each press starts its own sum, so drags from an earlier press do not spoil the next click.
    _summaryDragMagnitude = 0;
    EventSystemListener::OnPointerDown(e);
    OnPointerEnter(e);
}

void BaseTownBuildingView::OnPointerUp(const PointerEvent& e) {
    EventSystemListener::OnPointerUp(e);
    SetSelected(false);
}

void BaseTownBuildingView::OnDrag(const PointerEvent& e) {
    EventSystemListener::OnDrag(e);
    // This is the length of the path, not the distance from the start: 30 pixels out and 30 back
    // count as 60, though the pointer ends where it began.
    _summaryDragMagnitude += glm::length(e.delta);
}

void BaseTownBuildingView::OnPointerEnter(const PointerEvent& e) {
    if (!e.dragging && !IsMultiTouch()) SetSelected(true);
}

void BaseTownBuildingView::OnPointerClick(const PointerEvent&) {
    // The length is compared in inches, so the tolerance is the same on dense and coarse screens.
    // Where no density is reported, 60 pixels count as 60 / 100 = 0.6 inches. The exchange also
    // clears the sum for the next click.
    const float inches = std::exchange(_summaryDragMagnitude, 0) / (Screen::Dpi() > 0 ? Screen::Dpi() : AssumedDpi);
    if (!IsMultiTouch() && inches < Constants::TownBuildingDragThresholdInches) OnTownClickAction(*this);
}

void TownBuildingView::SetLooks(const Sprite& charmed, const Sprite& uncharmed, float foot) {
    GetNode().SetSize(uncharmed.Size());
    // The pivot is a share of the height: a foot at 20 in a sprite 200 high gives 0.1. The height
    // must not be zero. Size and pivot follow the uncharmed sprite for both looks.
    GetNode().SetPivot({0.5f, foot / uncharmed.Size().y});
    _charmed->SetSprite(charmed);
    _uncharmed->SetSprite(uncharmed);
    _aura->SetSprite(charmed);
}

void TownBuildingView::SetEnchantState(BuildingsEnchantState state) {
    const bool restored = state == BuildingsEnchantState::Disenchanted;
    _charmed->GetNode().SetActive(!restored);
    _uncharmed->GetNode().SetActive(restored);
    // The light takes the sprite of the look that is now shown, so it has to be set again at each
    // change of state.
    _light->SetSprite((restored ? _uncharmed : _charmed)->GetSprite());
    LookChanged(restored);
}

void TownBuildingView::ShowGlowEffect() {
    if (!_glowFx) _glowFx = TownHelper::CreateBuildingGlowFx(*_gameSession, GetNode(), Id());
    _aura->GetNode().SetActive(true);
}

void TownBuildingView::HideGlowEffect() {
    if (_glowFx) _glowFx->Destroy();
    _aura->GetNode().SetActive(false);
}

void TownBuildingView::ShowHighlightEffect() {
    // A child under the locator is the sign that the effect is already there, so repeated calls do
    // not stack effects.
    if (!_highlightLocator || _highlightLocator->ChildCount() > 0) return;
    ResourcesHelper::InstantiatePrefab<BuildingHighlightEffect>(Constants::BUILDING_HIGHLIGHT_PREFAB,
                                                                _highlightLocator.Get());
}

void TownGateBuildingView::Configure(const TemplateElement& element) {
    TownBuildingView::Configure(element);
    element.Read("toTown", _toTownId);
}

void TownGateBuildingView::Initialize(GameSession& gameSession, EventSystemListener& eventSystemListener) {
    TownBuildingView::Initialize(gameSession, eventSystemListener);
    // Events that the extra area hands on to its child arrive at this gate.
    if (_extraClickArea) _extraClickArea->childListener = this;
}

bool TownGateBuildingView::IsOverExtraClickArea(const PointerEvent& e) const {
    return _extraClickArea && e.hoveredNode && IsWithin(*e.hoveredNode, _extraClickArea->GetNode());
}

void TownGateBuildingView::OnPointerDown(const PointerEvent& e) {
    // A press over the extra area neither selects the gate nor restarts its drag sum. Release and
    // enter are filtered in the same way, while clicks are not and still reach the gate.
    if (!IsOverExtraClickArea(e)) TownBuildingView::OnPointerDown(e);
}

void TownGateBuildingView::OnPointerUp(const PointerEvent& e) {
    if (!IsOverExtraClickArea(e)) TownBuildingView::OnPointerUp(e);
}

void TownGateBuildingView::OnPointerEnter(const PointerEvent& e) {
    if (!IsOverExtraClickArea(e)) TownBuildingView::OnPointerEnter(e);
}

KAVRO_COMPONENT(TownGateEventSystemListener);

void TownGateEventSystemListener::PassOn(const PointerEvent& e, Handler handler, bool toChild, bool once) const {
    const std::vector<Input::Hit> hits = Input::Raycast(e.position);
    // Held by handle, because one listener's handler may destroy another that is still waiting;
    // the handle is checked before its call.
    std::vector<Handle<EventSystemListener>> listeners;
    bool lastHasNone = true;
    for (const Input::Hit& hit : hits) {
        // This area itself carries none; the gate it lies on is reached as the child.
        EventSystemListener* listener =
            IsWithin(*hit.node, GetNode()) ? nullptr : hit.node->GetInParents<EventSystemListener>();
        // Overwritten at every hit, so after the loop it tells of the last hit alone. It stays
        // true when nothing was hit.
        lastHasNone = listener == nullptr;
        // Several hit nodes can share one parent listener, which must get the event once.
        const auto same = [listener](const Handle<EventSystemListener>& known) { return known.Get() == listener; };
        if (listener && std::ranges::none_of(listeners, same)) listeners.emplace_back(listener);
    }

    // Tells whether an earlier listener in hit order already leads to this one through its chain
    // of children. If a building and the map are both hit and the building's child is the map, the
    // map is skipped here; otherwise one drag would move it twice. The chains must end in null for
    // the walk to stop.
    const auto reachedThrough = [&](const EventSystemListener* listener) {
        for (const Handle<EventSystemListener>& earlier : listeners) {
            if (earlier.Get() == listener) return false;
            for (const EventSystemListener* next = earlier->childListener.Get(); next; next = next->childListener.Get())
                if (next == listener) return true;
        }
        return false;
    };
    for (const Handle<EventSystemListener>& listener : listeners) {
        if (listener && !(once && reachedThrough(listener.Get()))) (listener.Get()->*handler)(e);
    }
    // The child gets the event when the last hit has no listener of its own, or when there was no
    // hit.
    if (toChild && lastHasNone && childListener) (childListener.Get()->*handler)(e);
}

void TownGateEventSystemListener::OnPointerDown(const PointerEvent& e) {
    _isDrag = false;
    PassOn(e, &EventSystemListener::OnPointerDown, true);
}

void TownGateEventSystemListener::OnPointerUp(const PointerEvent& e) {
    PassOn(e, &EventSystemListener::OnPointerUp, true);
}

// The views under it pass drags and the wheel on to the map as they get them.
void TownGateEventSystemListener::OnDrag(const PointerEvent& e) {
    _isDrag = true;
    PassOn(e, &EventSystemListener::OnDrag, false, true);
}

void TownGateEventSystemListener::OnScroll(const PointerEvent& e) {
    PassOn(e, &EventSystemListener::OnScroll, false, true);
}

void TownGateEventSystemListener::OnPointerClick(const PointerEvent& e) {
    // Any drag since the press cancels the click, however short, before the child can apply its
    // own tolerance in inches.
    if (!_isDrag && childListener) childListener->OnPointerClick(e);
}

void TownGateEventSystemListener::OnPointerEnter(const PointerEvent& e) {
    if (childListener) childListener->OnPointerEnter(e);
}

void TownGateEventSystemListener::OnPointerExit(const PointerEvent& e) {
    if (childListener) childListener->OnPointerExit(e);
}

}  // namespace Kavro
