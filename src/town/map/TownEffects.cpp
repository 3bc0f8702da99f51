#include "town/map/TownEffects.h"

#include "core/files/ResourcesHelper.h"
#include "platform/draw/Camera.h"
#include "platform/input/Input.h"
#include "platform/motion/Animator.h"
#include "platform/motion/Tweens.h"
#include "platform/scene/Routine.h"
#include "town/screen/TownSeams.h"
#include "ui/windows/UIUtils.h"

namespace Kavro {
namespace {

constexpr int ArrowSortingOrder = 1000;
constexpr float ArrowRise = 0.35f, ArrowRiseSeconds = 1;
constexpr char GlowPath[] = "Town/Fog/PREF_FOG_";

}  // namespace

KAVRO_COMPONENT(BuildingArrowUI);
KAVRO_COMPONENT(BuildingHighlightEffect);

void BuildingArrowUI::Configure(const TemplateElement& element) {
    element.Read("hideOnClick", _hideOnClick);
}

// The arrow stands in the world beside its building, but is drawn among the screen's panels, over the town's bars, so
// that a building near the top edge is still pointed at. Drawn that high, it would lie over every window as well.
void BuildingArrowUI::Initialize() {
    if (!GetNode().Get<Overlay>()) GetNode().Add<Overlay>();
    GetNode().SetSortingOrder(ArrowSortingOrder);
    Tweens::MoveY(this, *_arrow, ArrowRise, ArrowRiseSeconds)
        .SetEase(Ease::InBack)
        .SetLoops(Tween::Forever, LoopType::Yoyo)
        .MoveOnAmbientBeat();
    if (_hideOnClick) Input::Pressed().Add(this, [this](const PointerEvent&) { GetNode().Destroy(); });
}

void BuildingArrowUI::Update() {
    const bool shown = !UIHelper::IsAnyWindowOpened();
    if (_arrow->IsActiveSelf() != shown) _arrow->SetActive(shown);
}

void BuildingHighlightEffect::Start() {
    GetNode().Require<Animator>().Play("highlight", this, [this] { GetNode().Destroy(); });
}

BuildingArrowUI& TownVisualFactory::CreateBuildingArrow(Node& slot) {
    auto& arrow = ResourcesHelper::InstantiatePrefab<BuildingArrowUI>("Prefabs/Town/UI/BuildingArrow", &slot);
    arrow.Initialize();
    return arrow;
}

void TownVisualFactory::CreateDisenchantFx(Node& locator, float destroyDelay) {
    Node& fireworks = ResourcesHelper::InstantiatePrefab("Prefabs/Town/Fx/PREF_FX_Fireworks", &locator);
    RunAfter(&fireworks, destroyDelay, [&fireworks] { fireworks.Destroy(); });
}

Node& TownVisualFactory::CreateBuildingGlowFx(Node& building, const std::string& buildingId) {
    const std::string path = std::string("Prefabs/") + GlowPath;
    const Template own = ResourcesHelper::LoadAssetSafe(path + buildingId);
    return (own ? own : ResourcesHelper::RequirePrefab(path + "Common")).Instantiate(&building);
}

Node& TownVisualFactory::CreateBuildingGlowFxFromBundle(IFurtherTowns& towns, Node& building,
                                                        const std::string& buildingId, const std::string& townId) {
    return towns.Instantiate(townId, GlowPath + buildingId, &building);
}

}  // namespace Kavro
