// The effects that point at and celebrate a building: arrow, highlight, glow and fireworks.
#pragma once

#include <string>

#include "platform/scene/Node.h"

namespace Kavro {

class IFurtherTowns;

// Bobs over a building, drawn over the screen's bars; a window opened over the town hides it until it closes. Needs
// the id "arrow". Attribute: hideOnClick.
class BuildingArrowUI : public Component {
public:
    void Initialize();

private:
    void Configure(const TemplateElement& element) override;
    void Update() override;

    Ref<Node> _arrow{this, "arrow"};
    bool _hideOnClick = false;
};

// Ends itself when the clip of the animator on its node has played.
class BuildingHighlightEffect : public Component {
    void Start() override;
};

namespace TownVisualFactory {

BuildingArrowUI& CreateBuildingArrow(Node& slot);
void CreateDisenchantFx(Node& locator, float destroyDelay);
// A building without a glow of its own gets the common one.
Node& CreateBuildingGlowFx(Node& building, const std::string& buildingId);
Node& CreateBuildingGlowFxFromBundle(IFurtherTowns& towns, Node& building, const std::string& buildingId,
                                     const std::string& townId);

}  // namespace TownVisualFactory
}  // namespace Kavro
