// Liveness: who owns a deferred callback, and references that notice when their target has gone.
#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <typeinfo>

namespace Kavro {

// Tells whether one particular owner still lives. Cheap to copy and to test; keeps nothing alive.
class Lifetime {
public:
    Lifetime() = default;

    bool IsAlive() const { return !_token.expired(); }
    explicit operator bool() const { return IsAlive(); }

    // Two lifetimes are equal when they are the same owner's, also after it has gone.
    friend bool operator==(const Lifetime& a, const Lifetime& b) {
        return !a._token.owner_before(b._token) && !b._token.owner_before(a._token);
    }

private:
    friend class Owner;
    std::weak_ptr<const void> _token;
};

// Anything that tweens, delays, routines, requests and subscriptions can belong to; they are dropped when it ends.
// Derive from it (virtually), or keep one as a member and Renew() it to cancel a group of callbacks at once.
class Owner {
public:
    Owner() = default;
    // A copy is a new owner: nothing that waits on the original waits on it.
    Owner(const Owner&) {}
    Owner& operator=(const Owner&) { return *this; }

    Lifetime GetLifetime() const;
    bool IsAlive() const { return !_ended; }

    // Drops all that this owns, and all that it is given later. For objects that are freed some time after they end.
    void EndLifetime();
    // Drops all that this owns so far, handles to it included, and lives on.
    void Renew();

    // The owner of work that belongs to the whole process. It is renewed by ResetProcess().
    static Owner* Process();

private:
    mutable std::shared_ptr<const void> _token;
    bool _ended = false;
};

[[noreturn]] void ThrowDeadHandle(const std::type_info& type);

// A reference to a node, component or other owner. It tests false once the target is destroyed, and using it then
// throws. T may be incomplete wherever the handle is only stored, tested or passed on.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : _target(target) {
        if (target) _lifetime = target->GetLifetime();
    }
    Handle(T& target) : Handle(&target) {}
    template <class U>
    requires(!std::same_as<U, T> && std::convertible_to<U*, T*>) Handle(const Handle<U>& other)
        : _target(other.Get()), _lifetime(other.GetLifetime()) {}

    // The target, or null when there is none or it has been destroyed.
    T* Get() const { return _lifetime ? _target : nullptr; }
    explicit operator bool() const { return _lifetime.IsAlive(); }

    T* operator->() const {
        if (!_lifetime) ThrowDeadHandle(typeid(Handle));
        return _target;
    }
    T& operator*() const { return *operator->(); }

    const Lifetime& GetLifetime() const { return _lifetime; }

    friend bool operator==(const Handle& a, const Handle& b) { return a._lifetime == b._lifetime; }
    friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

private:
    T* _target = nullptr;
    Lifetime _lifetime;
};

}  // namespace Kavro
