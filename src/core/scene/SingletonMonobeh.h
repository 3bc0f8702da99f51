// A component of which the process has one: made on first use, on a node of its own that survives scene changes.
#pragma once

#include "platform/base/TypeName.h"
#include "platform/scene/Node.h"

namespace Kavro {

template <class T, class Base = Component>
class SingletonMonobeh : public Base {
public:
    static T& Instance() {
        if (!_instance) {
            Node& node = Node::Create(FullTypeName<T>());
            node.KeepAcrossScenes();
            node.Add<T>();
        }
        return static_cast<T&>(*_instance);
    }

    // Null when there is none, for code that must not bring one back, such as a destructor.
    static T* TryGetInstance() { return static_cast<T*>(_instance.Get()); }

    // The next use makes a new one.
    static void Destroy() {
        if (_instance) _instance->GetNode().Destroy();
    }

protected:
    // Registered before it wakes, so that whatever it calls then already finds it.
    SingletonMonobeh() { _instance = this; }

private:
    static inline Handle<Component> _instance;
};

}  // namespace Kavro
