#include "town/map/TownEffects.h"

#include <algorithm>
#include <sstream>

#include "core/files/ResourcesHelper.h"
#include "core/random/Random.h"
#include "core/random/RandomUtils.h"
#include "platform/base/Clock.h"
#include "platform/draw/Camera.h"
#include "platform/input/Input.h"
#include "platform/motion/Animator.h"
#include "platform/motion/Particles.h"
#include "platform/motion/Tweens.h"
#include "platform/scene/Routine.h"
#include "platform/templates/TemplateElement.h"
#include "platform/window/Screen.h"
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
KAVRO_COMPONENT(FireworksSparksEnabler);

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

// A building seen near an edge of the screen would have its arrow cut by that edge: the arrow then stands in just far
// enough to be seen whole over the whole of its bob. A building out of sight takes its arrow with it. Late in the
// frame, once the camera and the bob have moved.
void BuildingArrowUI::LateUpdate() {
    Node& node = GetNode();
    // Its place beside its building is the one it was given when it was put there.
    if (!_restPosition) _restPosition = node.LocalPosition();
    node.SetLocalPosition(*_restPosition);
    const Rect screen{Vec2(0), Screen::Size()};
    if (!screen.Contains(ScreenPosition(node))) return;

    // Seen in perspective, a step across the screen is only nearly a step in the building's plane: a few steps
    // settle it.
    for (int step = 0; step < 3; ++step) {
        const Affine toScreen = LocalToScreen(node);
        const Rect now = ScreenRect(*_arrow);
        const float bobbed = _arrow->LocalPosition().y;
        const Vec2 toRest = toScreen(Vec2(0)) - toScreen(Vec2(0, bobbed));
        const Vec2 toTop = toScreen(Vec2(0, ArrowRise)) - toScreen(Vec2(0, bobbed));
        const Rect path{glm::min(now.min + toRest, now.min + toTop), glm::max(now.max + toRest, now.max + toTop)};
        const Vec2 shift = glm::max(screen.min - path.min, Vec2(0)) + glm::min(screen.max - path.max, Vec2(0));
        if (glm::length(shift) < 0.25f) return;
        SetScreenPosition(node, toScreen(Vec2(0)) + shift);
    }
}

void BuildingHighlightEffect::Start() {
    GetNode().Require<Animator>().Play("highlight", this, [this] { GetNode().Destroy(); });
}

void FireworksSparksEnabler::Configure(const TemplateElement& element) {
    element.Read("sparks", _sparkIds);
    element.Read("emissionRate", _emissionRate);
}

void FireworksSparksEnabler::Start() {
    std::istringstream ids(_sparkIds);
    for (std::string id; ids >> id && _sparks.size() < MaxSparks;) {
        const Node* node = GetNode().FindById(id);
        if (!node || !node->Get<Particles>()) throw std::runtime_error("FireworksSparksEnabler: no emitter " + id);
        _sparks.push_back(node->Get<Particles>());
    }
}

void FireworksSparksEnabler::Update() {
    for (size_t i = 0; i < _sparks.size(); ++i) {
        Particles& spark = *_sparks[i];
        if (!spark.IsPlaying()) break;

        Particles* child = nullptr;
        for (const Node* below : spark.GetNode().Children()) {
            if ((child = below->Get<Particles>())) break;
        }
        if (!child) continue;

        // Before its burst a spark has no particle to follow, and the glitter would gather at its centre.
        const int read = std::min(spark.Count(), ParticlesRead);
        if (read > 0) {
            const auto index = read < 2 ? 0 : RandomUtils::GetRandomIndex(GlobalRandom(), read - 1);
            Node& follower = child->GetNode();
            follower.SetLocalPosition(Vec3(spark.PositionOf(static_cast<int>(index)), follower.LocalPosition().z));
        }

        if (_emissionRate == 0) _emissionRate = 1;
        const float period = 1 / _emissionRate;
        if (_timers[i] > period) {
            if (read > 0) child->Emit(static_cast<int>(_timers[i] / period));
            _timers[i] = 0;
        }
        _timers[i] += Time.deltaTime;
    }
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
