// The view of a cover: two shutters in a frame, stretched over a block of cells, with the count in the middle.
#pragma once

#include "platform/draw/Label.h"
#include "platform/motion/Animator.h"
#include "platform/scene/Node.h"
#include "platform/scene/Routine.h"

namespace Kavro::Match3 {

// Its node stands on the block's top-left cell.
class CoverController final : public Component {
public:
    void Initialize(int width, int height);

    Vec3 CollectPosition() const { return _center->WorldPosition(); }

    void SetAmount(int amount, bool animated);
    void Open();
    // Closes it again, for a preview that plays over and over.
    void ResetToInitialState();

private:
    void PlaceShutters();
    void InitializeSmoke();

    Ref<Animator> _animator{this, "root"};
    Ref<Node> _rotation{this, "rotation"};
    Ref<Node> _center{this, "center"};
    Ref<Node> _mask{this, "mask"};
    Ref<Node> _top{this, "top"};
    Ref<Node> _bottom{this, "bottom"};
    Ref<Node> _patternTop{this, "patternTop"};
    Ref<Node> _patternBottom{this, "patternBottom"};
    Ref<Node> _border{this, "border"};
    Ref<Node> _smoke{this, "smoke"};
    Ref<Node> _smokes{this, "smokes"};
    Ref<Node> _smokeTemplate{this, "smokeTemplate"};
    Ref<Label> _text{this, "text"};

    // The shutters are laid out with the longer side across, and turned if the block is upright.
    Vec2 _size{1};
    Scheduled _chargeEnd;
    Owner _opening;
};

}  // namespace Kavro::Match3
