// A channel for board events that something outside the board may listen to; with no listener they go nowhere.
#pragma once

#include <functional>

namespace Kavro::Match3 {

class Match3EventBase {
public:
    virtual ~Match3EventBase() = default;
};

class Match3EventManager {
public:
    // Dropped by the game's reset.
    static std::function<void(const Match3EventBase&)> OnEventAction;

    static void OnEvent(const Match3EventBase& event) {
        if (OnEventAction) OnEventAction(event);
    }
};

}  // namespace Kavro::Match3
