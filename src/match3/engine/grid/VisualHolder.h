// The base of every board object that is shown by a scene object of its own.
#pragma once

#include "platform/base/Owner.h"

namespace Kavro {
class Node;
}

namespace Kavro::Match3 {

enum class ChipGenerateReason { OnStart, InGame };

// Tells a new view whether it is part of the board's set-up or appears during play.
struct SetVisualLevelParams {
    ChipGenerateReason Reason;

    static const SetVisualLevelParams OnStart;
    static const SetVisualLevelParams InGame;
};

inline constexpr SetVisualLevelParams SetVisualLevelParams::OnStart{ChipGenerateReason::OnStart};
inline constexpr SetVisualLevelParams SetVisualLevelParams::InGame{ChipGenerateReason::InGame};

class VisualHolder {
public:
    VisualHolder() = default;
    VisualHolder(const VisualHolder&) = delete;
    VisualHolder& operator=(const VisualHolder&) = delete;
    virtual ~VisualHolder() = default;

    // A second view is a mistake: it is logged, and the first one is destroyed.
    void SetSceneObject(Node* node);

    // Empty while the board runs without views. No rule may depend on it.
    Handle<Node> SceneObject;
};

}  // namespace Kavro::Match3
