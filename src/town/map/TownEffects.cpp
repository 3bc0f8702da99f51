/*
 * Puts effects on the town's buildings and runs the ones that move by themselves. The factory
 * functions hang a prefab under the node they are given; the arrow also needs Initialize, which
 * its factory calls, while the highlight and the sparks work from Start and Update on what
 * Configure has read. The highlight and the fireworks end without the caller's help, but a glow is
 * handed back with no end set here.
 */
#include "town/map/TownEffects.h"

#include <algorithm>
#include <sstream>

#include "core/files/ResourcesHelper.h"
#include "core/random/Random.h"
#include "core/random/RandomUtils.h"
#include "platform/base/Clock.h"
#include "platform/input/Input.h"
#include "platform/motion/Animator.h"
#include "platform/motion/Particles.h"
#include "platform/motion/Tweens.h"
#include "platform/scene/Routine.h"
#include "platform/templates/TemplateElement.h"
#include "town/screen/TownSeams.h"

namespace Kavro {
namespace {

// Higher than the fog around bewitched buildings, which TownScenery puts at 800.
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

// The arrow stands in the world beside its building, drawn over the town's other pictures; the screen's bars and
// windows lie over the town, and over it too.
void BuildingArrowUI::Initialize() {
    GetNode().SetSortingOrder(ArrowSortingOrder);
    GetNode().SetLocalPosition(Vec3(0));
    // The endless yoyo plays the rise forward and then backward, a second each way, so the arrow
    // turns without a jump.
    Tweens::MoveY(this, *_arrow, ArrowRise, ArrowRiseSeconds)
        .SetEase(Ease::InBack)
        .SetLoops(Tween::Forever, LoopType::Yoyo)
        .MoveOnAmbientBeat();
    // The handler ignores where the press was, so a press beside the arrow removes it too. The
    // flag is read only here, so Configure must have run before.
    if (_hideOnClick) Input::Pressed().Add(this, [this](const PointerEvent&) { GetNode().Destroy(); });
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
    // The ids are separated by white space. The cap keeps each spark's index within _timers: of "a
    // b c d" the last is never looked up.
    for (std::string id; ids >> id && _sparks.size() < MaxSparks;) {
        const Node* node = GetNode().FindById(id);
        if (!node || !node->Get<Particles>()) throw std::runtime_error("FireworksSparksEnabler: no emitter " + id);
        _sparks.push_back(node->Get<Particles>());
    }
}

void FireworksSparksEnabler::Update() {
    for (size_t i = 0; i < _sparks.size(); ++i) {
        Particles& spark = *_sparks[i];
        // The timers of this spark and of those after it stand still meanwhile.
        if (!spark.IsPlaying()) break;

        Particles* child = nullptr;
        for (const Node* below : spark.GetNode().Children()) {
            if ((child = below->Get<Particles>())) break;
        }
        // A spark without an emitter below it has no glitter to let out.
        if (!child) continue;

        // Before its burst a spark has no particle: the glitter then goes to where the first would be, the spark's
        // centre.
        const int read = std::min(spark.Count(), ParticlesRead);
        // A lone particle needs no draw, which also keeps a bound of zero from the generator. With
        // 40 live particles only the first 16 are candidates.
        const auto index = read < 2 ? 0 : RandomUtils::GetRandomIndex(GlobalRandom(), read - 1);
        Node& follower = child->GetNode();
        const Vec2 at = read > 0 ? spark.PositionOf(static_cast<int>(index)) : Vec2(0);
        // Only x and y follow the particle; the emitter keeps its own depth.
        follower.SetLocalPosition(Vec3(at, follower.LocalPosition().z));

        // A rate of zero would make the division below meaningless, so it becomes one for good.
        if (_emissionRate == 0) _emissionRate = 1;
        const float period = 1 / _emissionRate;
        // At a rate of 10 the period is 0.1 seconds: a timer of 0.25 lets out two particles and
        // starts again from zero.
        if (_timers[i] > period) {
            child->Emit(static_cast<int>(_timers[i] / period));
            _timers[i] = 0;
        }
        _timers[i] += Time.deltaTime;
    }
}

// The reference holds only while the arrow's node lives; with hideOnClick the next press ends it.
BuildingArrowUI& TownVisualFactory::CreateBuildingArrow(Node& slot) {
    auto& arrow = ResourcesHelper::InstantiatePrefab<BuildingArrowUI>("Prefabs/Town/UI/BuildingArrow", &slot);
    arrow.Initialize();
    return arrow;
}

void TownVisualFactory::CreateDisenchantFx(Node& locator, float destroyDelay) {
    Node& fireworks = ResourcesHelper::InstantiatePrefab("Prefabs/Town/Fx/PREF_FX_Fireworks", &locator);
    RunAfter(&fireworks, destroyDelay, [&fireworks] { fireworks.Destroy(); });
}

// For the id "mill" the path is Prefabs/Town/Fog/PREF_FOG_mill.
Node& TownVisualFactory::CreateBuildingGlowFx(Node& building, const std::string& buildingId) {
    return ResourcesHelper::InstantiatePrefab(std::string("Prefabs/") + GlowPath + buildingId, &building);
}

// The same path without the leading "Prefabs/", looked up in the town that townId names.
Node& TownVisualFactory::CreateBuildingGlowFxFromBundle(IFurtherTowns& towns, Node& building,
                                                        const std::string& buildingId, const std::string& townId) {
    return towns.Instantiate(townId, GlowPath + buildingId, &building);
}

}  // namespace Kavro
