// Callbacks that belong to an owner and fall silent when it ends.
#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/Owner.h"

namespace Kavro {

using Action = std::function<void()>;

// One function and its owner. Calling it does nothing when it is empty or the owner has ended.
template <class... Args>
class Callback {
public:
    using Function = std::function<void(Args...)>;

    Callback() = default;
    Callback(const Owner* owner, Function function) : _owner(owner->GetLifetime()), _function(std::move(function)) {}

    explicit operator bool() const { return _owner && _function; }
    bool BelongsTo(const Owner* owner) const { return _owner == owner->GetLifetime(); }

    void operator()(Args... args) const {
        // Through a copy, since the callee may replace or destroy this callback.
        if (*this) Function{_function}(std::forward<Args>(args)...);
    }

private:
    Lifetime _owner;
    Function _function;
};

// An ordered list of listeners. A listener's exception is logged and the others are still called; one that is added
// during a call hears the next.
template <class... Args>
class Signal {
public:
    void Add(const Owner* owner, std::function<void(Args...)> listener) {
        std::erase_if(_listeners, [](const auto& entry) { return !entry; });
        _listeners.emplace_back(owner, std::move(listener));
    }
    void Remove(const Owner* owner) {
        std::erase_if(_listeners, [owner](const auto& entry) { return entry.BelongsTo(owner); });
    }
    void RemoveAllListeners() { _listeners.clear(); }
    bool HasListeners() const {
        return std::ranges::any_of(_listeners, [](const auto& entry) { return static_cast<bool>(entry); });
    }

    void operator()(Args... args) const {
        if (_listeners.empty()) return;
        for (const auto& listener : std::vector(_listeners)) Guarded([&] { listener(args...); });
    }

private:
    std::vector<Callback<Args...>> _listeners;
};

}  // namespace Kavro
