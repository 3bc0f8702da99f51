// The session's registry of long-lived services, looked up by type. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

#include "platform/base/Owner.h"

namespace Kavro {

class IManager : public virtual Owner {
public:
    virtual ~IManager() = default;

    // Called by the hub once the manager is made and added: what a base class does here sees the whole object, the
    // handlers of the classes derived from it among them.
    virtual void OnAdded() {}
    // Called while all the other managers still exist. Subscriptions and owned callbacks need no undoing here.
    virtual void Dispose() {}
};

class ManagersHub {
public:
    ManagersHub() = default;
    ManagersHub(const ManagersHub&) = delete;
    ManagersHub& operator=(const ManagersHub&) = delete;
    ~ManagersHub() { Clear(); }

    // Registers the manager under T, which may be an interface of it. Throws when there is a T already.
    template <class T>
    T& Add(std::unique_ptr<T> manager) {
        if (Has<T>()) ThrowDuplicate(typeid(T));

        T& added = *manager;
        _managers.push_back({&typeid(T), std::move(manager)});
        _managers.back().Manager->OnAdded();
        return added;
    }

    // The manager added under T, else the first that is a T, else null.
    template <class T>
    T* TryGet() const {
        return static_cast<T*>(Find(typeid(T), [](IManager* manager) -> void* { return dynamic_cast<T*>(manager); }));
    }

    template <class T>
    T& Get() const {
        T* manager = TryGet<T>();
        if (!manager) ThrowMissing(typeid(T));
        return *manager;
    }

    template <class T>
    bool Has() const {
        return TryGet<T>() != nullptr;
    }

    // Disposes the managers in the order they were added, then frees them. If one throws, the hub keeps them all.
    void Dispose();

    // Hears every look-up, by the key asked for; for the check that managers are made before those that use them.
    std::function<void(const std::type_info&)> LookupObserver;

private:
    struct Entry {
        const std::type_info* Key;
        std::unique_ptr<IManager> Manager;
    };

    void* Find(const std::type_info& type, void* (*cast)(IManager*)) const;
    void Clear();
    [[noreturn]] static void ThrowDuplicate(const std::type_info& type);
    [[noreturn]] static void ThrowMissing(const std::type_info& type);

    std::vector<Entry> _managers;
};

}  // namespace Kavro
