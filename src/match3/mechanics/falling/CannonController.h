// The view of a cannon: a window with pictures of what it can drop, and its recoil.
#pragma once

#include <span>

#include "gamedata/levels/ILevelStructure.h"
#include "platform/scene/Component.h"

namespace Kavro::Match3 {

// Its template has a node of anchors "pack1" to "pack3" for each number of types, and a picture named after each type.
class CannonController : public Component {
public:
    // Hides all pictures.
    void Initialize();

    // Throws unless there are one to three types.
    void SetTypesToGenerateSprites(std::span<const CannonGenerateType> types);

    void Shot();

protected:
    // Attribute: shot, for a cannon that its template or one of its clips keeps firing.
    void Configure(const TemplateElement& element) override;
    void Update() override;

private:
    Ref<Node> _sprites{this, "sprites"};
    bool _shot = false;
};

}  // namespace Kavro::Match3
