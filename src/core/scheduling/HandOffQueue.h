// Actions that any thread adds and the main thread takes. The lock is never held while one runs.
#pragma once

#include <deque>
#include <mutex>
#include <optional>

#include "platform/base/Callback.h"

namespace Kavro {

class HandOffQueue {
public:
    void Add(Action action) {
        const std::lock_guard lock(_lock);
        if (action) _actions.push_back(std::move(action));
    }

    std::optional<Action> TakeOldest() {
        const std::lock_guard lock(_lock);
        if (_actions.empty()) return std::nullopt;

        Action oldest = std::move(_actions.front());
        _actions.pop_front();
        return oldest;
    }

    void Clear() {
        const std::lock_guard lock(_lock);
        _actions.clear();
    }

private:
    std::mutex _lock;
    std::deque<Action> _actions;
};

}  // namespace Kavro
