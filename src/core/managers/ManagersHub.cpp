/*
 * Keeps the managers in the order they were added, finds them by key or by cast, and tears them
 * down in two passes: Dispose on all, then destruction.
 */
#include "core/managers/ManagersHub.h"

#include <stdexcept>

#include "platform/base/TypeName.h"

namespace Kavro {

void ManagersHub::Dispose() {
    // An index survives the vector growing if a Dispose adds a manager, which then gets its turn
    // too.
    for (std::size_t i = 0; i < _managers.size(); ++i) _managers[i].Manager->Dispose();
    Clear();
}

void* ManagersHub::Find(const std::type_info& type, void* (*cast)(IManager*)) const {
    if (LookupObserver) LookupObserver(type);
    for (const Entry& entry : _managers) {
        // Exact keys win over casts, whatever the order of adding.
        if (*entry.Key == type) return cast(entry.Manager.get());
    }
    for (const Entry& entry : _managers) {
        if (void* manager = cast(entry.Manager.get())) return manager;
    }
    return nullptr;
}

void ManagersHub::Clear() {
    // Newest first, since a manager may hold references to those before it.
    while (!_managers.empty()) {
        // Destroyed after its entry is popped, so look-ups made meanwhile cannot find it.
        const std::unique_ptr<IManager> last = std::move(_managers.back().Manager);
        _managers.pop_back();
    }
}

void ManagersHub::ThrowDuplicate(const std::type_info& type) {
    throw std::logic_error("Type: " + FullTypeName(type) + " already added to managers list!");
}

void ManagersHub::ThrowMissing(const std::type_info& type) {
    throw std::logic_error("Game manager not set: " + FullTypeName(type));
}

}  // namespace Kavro
