// Actions that any thread adds and the main thread takes. The lock is never held while one runs. They are taken in the
// order of their numbers (HandOffs::NextNumber), so that the results of work that the main thread began are taken in
// the order it began them, and not in the order in which the threads happened to finish.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/base/Callback.h"
#include "platform/base/HandOffs.h"

namespace Kavro {

class HandOffQueue {
public:
    void Add(Action action) { Add(std::move(action), HandOffs::NextNumber()); }
    // The result of the pending work, which is released once it is in the queue.
    void Add(Action action, HandOffs::Pending pending) {
        Add(std::move(action), pending.Number());
        pending.Release();
    }

    std::optional<Action> TakeOldest() {
        const std::lock_guard lock(_lock);
        if (_actions.empty()) return std::nullopt;

        Action oldest = std::move(_actions.front().second);
        _actions.pop_front();
        return oldest;
    }

    void Clear() {
        const std::lock_guard lock(_lock);
        _actions.clear();
    }

private:
    void Add(Action action, std::uint64_t number) {
        if (!action) return;
        const std::lock_guard lock(_lock);
        const auto after = std::ranges::upper_bound(_actions, number, {}, &std::pair<std::uint64_t, Action>::first);
        _actions.emplace(after, number, std::move(action));
    }

    std::mutex _lock;
    std::deque<std::pair<std::uint64_t, Action>> _actions;
};

}  // namespace Kavro
