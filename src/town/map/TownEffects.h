// The effects that point at and celebrate a building: arrow, highlight, glow and fireworks.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Node.h"

namespace Kavro {

class IFurtherTowns;
class Particles;

// Bobs over a building, drawn over the rest of the town. Needs the id "arrow". Attribute: hideOnClick.
class BuildingArrowUI : public Component {
public:
    void Initialize();

private:
    void Configure(const TemplateElement& element) override;

    Ref<Node> _arrow{this, "arrow"};
    bool _hideOnClick = false;
};

// Ends itself when the clip of the animator on its node has played.
class BuildingHighlightEffect : public Component {
    void Start() override;
};

// Trails glitter behind the stars of a firework: each frame the first emitter below a spark goes to one of the spark's
// live particles and lets out particles at the rate. Attributes: sparks (the ids of up to three emitters, in order;
// the first that has stopped ends the frame's round), emissionRate (particles a second).
class FireworksSparksEnabler : public Component {
    static constexpr size_t MaxSparks = 3;
    static constexpr int ParticlesRead = 16;

    void Configure(const TemplateElement& element) override;
    void Start() override;
    void Update() override;

    std::string _sparkIds;
    std::vector<Particles*> _sparks;
    float _emissionRate = 1;
    std::array<float, MaxSparks> _timers{};
};

namespace TownVisualFactory {

BuildingArrowUI& CreateBuildingArrow(Node& slot);
void CreateDisenchantFx(Node& locator, float destroyDelay);
Node& CreateBuildingGlowFx(Node& building, const std::string& buildingId);
Node& CreateBuildingGlowFxFromBundle(IFurtherTowns& towns, Node& building, const std::string& buildingId,
                                     const std::string& townId);

}  // namespace TownVisualFactory
}  // namespace Kavro
