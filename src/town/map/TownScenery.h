// Stands the town up from the artist's flat layout: the ground is laid down, and all else faces the camera.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Node.h"

namespace Kavro {

class GroundPicture;
class TownBuildingView;
class XmlElement;

// Attribute: layout (a resource such as Town/TownLayout, which explains its format).
class TownScenery : public Component {
public:
    // Pixels of the layout to a unit of the world.
    static constexpr float PixelsPerUnit = 32;

    // The point of the ground that the camera shows where the layout has this one.
    static Vec3 ToWorld(Vec2 layoutPoint);

private:
    void Configure(const TemplateElement& element) override;
    void Awake() override;

    GroundPicture& AddGround(const XmlElement& layout);
    TownBuildingView& AddBuilding(const XmlElement& entry, int order);

    std::string _layout;
};

}  // namespace Kavro
