// A piece of behaviour or appearance on a node.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"
#include "platform/base/Owner.h"

namespace Kavro {

class Graphic;
class Node;
class RefBase;
class Surface;
class TemplateElement;

class Component : public virtual Owner {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Node& GetNode() const { return *_node; }

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on a node that is active in the hierarchy.
    bool IsActiveAndEnabled() const { return _running; }

    // Takes this component off its node; the node stays.
    void Destroy();

    // Drawing asks every component in every frame, which is too often for dynamic_cast.
    virtual Graphic* AsGraphic() { return nullptr; }
    virtual const Surface* AsSurface() const { return nullptr; }

protected:
    // Reads the attributes of the node's template element, before its children exist. When the orientation changes
    // it is called again with just the attributes that depend on it, so leave alone what is absent.
    virtual void Configure(const TemplateElement&) {}

    // Once, when the whole instance is built and its Refs are bound: children first, and on inactive nodes too.
    virtual void Awake() {}
    virtual void OnEnable() {}
    // Once, before the first update.
    virtual void Start() {}
    virtual void OnDisable() {}
    // While the node and everything below it are still alive.
    virtual void OnDestroy() {}

    // The size this would like its node to have when `width` is available, if it has an opinion.
    virtual std::optional<Vec2> Measure(float /*width*/) { return std::nullopt; }

private:
    friend class ComponentRunner;
    friend class Node;
    friend class RefBase;
    friend class TemplateBuilder;

    // Override these as you need them. The defaults take the component off that pass, so idle ones cost nothing.
    virtual void Update() { _passes &= ~1; }
    virtual void LateUpdate() { _passes &= ~2; }
    virtual void FixedUpdate() { _passes &= ~4; }

    void Wake();
    void SyncRunning();

    Node* _node = nullptr;
    std::vector<RefBase*> _refs;
    uint8_t _passes = 7;
    bool _enabled = true, _awake = false, _running = false, _started = false, _listed = false, _destroying = false;
};

enum class RefNeed { Required, Optional };

class RefBase {
protected:
    using Resolver = void* (*)(Node&);

    RefBase(Component* holder, std::string_view id, RefNeed need, Resolver resolver);
    RefBase(const RefBase&) = delete;

    void* Find() const;
    void* Use() const;

private:
    friend class Component;
    void Bind(Node& root);

    std::string_view _id;
    RefNeed _need;
    Resolver _resolver;
    void* _target = nullptr;
    std::weak_ptr<Node> _node;
};

// A member that the template fills in: the node with that id below the component's own, or its component T.
//     Ref<Label> _title{this, "title"};
// An empty id means the component's own node. A missing id is an error naming the file and line. Unlike a Handle, it
// stays usable for the rest of the frame in which its target is destroyed, so a window may close itself and go on.
template <class T>
class Ref : RefBase {
public:
    Ref(Component* holder, std::string_view id, RefNeed need = RefNeed::Required)
        : RefBase(holder, id, need, &Resolve<Node>) {}

    T* Get() const { return static_cast<T*>(Find()); }
    explicit operator bool() const { return Find() != nullptr; }
    T* operator->() const { return static_cast<T*>(Use()); }
    T& operator*() const { return *operator->(); }

private:
    template <class NodeType>
    static void* Resolve(NodeType& node) {
        if constexpr (std::same_as<T, Node>) {
            return &node;
        } else {
            return node.template Get<T>();
        }
    }
};

}  // namespace Kavro
