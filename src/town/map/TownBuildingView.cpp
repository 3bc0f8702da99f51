#include "town/map/TownBuildingView.h"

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

}  // namespace

KAVRO_COMPONENT(TownBuildingView);
KAVRO_COMPONENT(TownGateBuildingView);

void BaseTownBuildingView::Configure(const TemplateElement& element) {
    element.Read("buildingId", _id);
}

void BaseTownBuildingView::Initialize(GameSession& gameSession, EventSystemListener& eventSystemListener) {
    childListener = eventSystemListener;
    _gameSession = &gameSession;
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
    _summaryDragMagnitude += glm::length(e.delta);
}

void BaseTownBuildingView::OnPointerEnter(const PointerEvent& e) {
    if (!e.dragging && !IsMultiTouch()) SetSelected(true);
}

void BaseTownBuildingView::OnPointerClick(const PointerEvent&) {
    const float inches = std::exchange(_summaryDragMagnitude, 0) / (Screen::Dpi() > 0 ? Screen::Dpi() : AssumedDpi);
    if (!IsMultiTouch() && inches < Constants::TownBuildingDragThresholdInches) OnTownClickAction(*this);
}

void TownBuildingView::SetLooks(const Sprite& charmed, const Sprite& uncharmed, float foot) {
    GetNode().SetSize(uncharmed.Size());
    GetNode().SetPivot({0.5f, foot / uncharmed.Size().y});
    _charmed->SetSprite(charmed);
    _uncharmed->SetSprite(uncharmed);
    _aura->SetSprite(charmed);
}

void TownBuildingView::SetEnchantState(BuildingsEnchantState state) {
    const bool restored = state == BuildingsEnchantState::Disenchanted;
    _charmed->GetNode().SetActive(!restored);
    _uncharmed->GetNode().SetActive(restored);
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
    if (!_highlightLocator || _highlightLocator->ChildCount() > 0) return;
    ResourcesHelper::InstantiatePrefab<BuildingHighlightEffect>(Constants::BUILDING_HIGHLIGHT_PREFAB,
                                                                _highlightLocator.Get());
}

void TownGateBuildingView::Configure(const TemplateElement& element) {
    TownBuildingView::Configure(element);
    element.Read("toTown", _toTownId);
}

}  // namespace Kavro
