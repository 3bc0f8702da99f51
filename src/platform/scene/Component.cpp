/*
 * Runs a component through its life and binds the refs it declares to nodes and components around
 * it. Wake() binds the refs first, so that Awake() can use them, and SyncRunning() then turns the
 * enabled flag and the node's activity into paired OnEnable() and OnDisable() calls.
 */
#include "platform/scene/Component.h"

#include <fmt/format.h>

#include "platform/base/TypeName.h"
#include "platform/scene/Stage.h"
#include "platform/templates/TemplateElement.h"

namespace Kavro {

void Component::SetEnabled(bool enabled) {
    _enabled = enabled;
    SyncRunning();
}

// The flag is set first, so a hook that calls this again returns at once, and SyncRunning() sees
// it and disables before OnDestroy().
void Component::Destroy() {
    if (std::exchange(_destroying, true)) return;
    SyncRunning();
    if (_awake) Guarded([this] { OnDestroy(); });
    EndLifetime();

    auto& components = _node->_components;
    const auto self = std::ranges::find(components, this, &std::unique_ptr<Component>::get);
    // Handed over rather than deleted, as this method and perhaps its caller are still running
    // inside the object.
    Stage::FreeAtFrameEnd(std::shared_ptr<Component>(std::move(*self)));
    components.erase(self);
    _node->InvalidateLayout();
}

void Component::Wake() {
    if (_awake || _destroying) return;
    for (RefBase* ref : _refs) ref->Bind(*_node);
    _awake = true;
    Awake();
    SyncRunning();
}

void Component::SyncRunning() {
    const bool running = _awake && _enabled && !_destroying && _node->IsActiveInHierarchy();
    // Stored before the hook runs, so a hook that changes the enabled state compares with the new
    // value.
    if (running == std::exchange(_running, running)) return;
    if (running) Stage::Enlist(*this);
    Guarded([&] { running ? OnEnable() : OnDisable(); });
}

RefBase::RefBase(Component* holder, std::string_view id, RefNeed need, Resolver resolver)
    : _id(id), _need(need), _resolver(resolver) {
    holder->_refs.push_back(this);
}

void RefBase::Bind(Node& root) {
    Node* node = _id.empty() ? &root : root.FindById(_id);
    _target = node ? _resolver(*node) : nullptr;
    if (_target) {
        // Left empty when nothing is found, which makes Find() return null and Use() throw.
        _node = node->weak_from_this();
    } else if (_need == RefNeed::Required) {
        const Node& culprit = node ? *node : root;
        throw TemplateError(fmt::format("{}: {} \"{}\"",
                                        culprit.Element() ? culprit.Element()->Where() : culprit.Path(),
                                        node ? "the wrong kind of element has the id" : "nothing has the id", _id));
    }
}

void* RefBase::Find() const {
    return _node.expired() ? nullptr : _target;
}

void* RefBase::Use() const {
    if (_node.expired()) throw std::logic_error(fmt::format("The part \"{}\" is missing or has been destroyed", _id));
    return _target;
}

}  // namespace Kavro
