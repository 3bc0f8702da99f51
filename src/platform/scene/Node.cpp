/*
 * Keeps the tree of nodes, in which parents share ownership of their children and children point
 * back with a plain pointer. Changes to the tree mark the layout for renewal, and changes of
 * activity pass through RefreshActive(), which settles the flags of a branch before its components
 * hear of it. Hooks may change the tree while it is being walked, so the walks that call them go
 * over copied lists.
 */
#include "platform/scene/Node.h"

#include <fmt/format.h>

#include "platform/base/Ascii.h"
#include "platform/base/TypeName.h"
#include "platform/scene/Stage.h"
#include "platform/templates/TemplateElement.h"

namespace Kavro {

Node& Node::Create(std::string name, Node* parent) {
    if (!parent) parent = &Stage::Root();
    if (!parent->IsAlive()) throw std::logic_error(fmt::format("\"{}\" was put on a destroyed node", name));

    Node& node = *parent->_children.emplace_back(new Node);
    node._name = std::move(name);
    node._parent = parent;
    node._activeInHierarchy = parent->_activeInHierarchy;
    parent->InvalidateLayout();
    return node;
}

Node::~Node() {
    // A child may outlive its parent if something else still holds it, and must not point to freed
    // memory.
    for (const auto& child : _children) child->_parent = nullptr;
}

// The order matters: components are disabled, then told of their destruction while the branch is
// whole, and only then do lifetimes end and the node leaves its parent.
void Node::Destroy() {
    if (std::exchange(_destroying, true)) return;
    // The hooks may let go of whatever else holds this node.
    Stage::FreeAtFrameEnd(shared_from_this());

    RefreshActive();
    for (Component* component : ComponentsBelow()) {
        // Marked before its hook, so that a component destroying itself there does nothing more.
        if (!std::exchange(component->_destroying, true) && component->_awake) {
            Guarded([component] { component->OnDestroy(); });
        }
    }
    EndBranch();
    Detach();
}

void Node::EndBranch() {
    _destroying = true;
    EndLifetime();
    for (const auto& component : _components) component->EndLifetime();
    for (const auto& child : _children) child->EndBranch();
}

void Node::DestroyChildren() {
    for (Node* child : Children()) child->Destroy();
}

std::string Node::Path() const {
    return Parent() ? Parent()->Path() + "/" + _name : _name;
}

Node* Node::Parent() const {
    return _parent == &Stage::Root() ? nullptr : _parent;
}

std::shared_ptr<Node> Node::Detach() {
    // Held here because the parent's list may have the last reference.
    auto self = shared_from_this();
    if (_parent) {
        std::erase(_parent->_children, self);
        std::exchange(_parent, nullptr)->InvalidateLayout();
    }
    return self;
}

void Node::SetParent(Node* parent, bool keepWorldTransform) {
    if (!parent) parent = &Stage::Root();
    if (parent == _parent || !IsAlive()) return;
    if (parent == this || parent->IsDescendantOf(*this)) throw std::logic_error(Path() + " cannot hold itself");
    if (!parent->IsAlive()) throw std::logic_error(Path() + " was put on a destroyed node");

    // Read under the old parent, since detaching changes what the world transform is.
    const Affine world = keepWorldTransform ? LocalToWorld() : Affine();
    const Vec3 position = keepWorldTransform ? WorldPosition() : Vec3(0);
    parent->_children.push_back(Detach());
    _parent = parent;
    InvalidateLayout();

    if (keepWorldTransform) {
        const Affine local = parent->LocalToWorld().Inverse() * world;
        // A mirrored transform has a negative determinant. The sign goes to the x scale, so the
        // angle is taken from the y axis, which is free of it: a y axis of (-2, 0) gives a scale
        // of 2 and atan2(2, 0), 90 degrees.
        const float mirror = local.Determinant() < 0 ? -1.0f : 1.0f;
        _scale = {glm::length(local.x) * mirror, glm::length(local.y)};
        _rotation = std::atan2(-local.y.x, local.y.y) * RadToDeg;
        SetWorldPosition(position);
    }
    // Only now, under the new parent, so moving between two active parents disables and enables
    // nothing.
    RefreshActive();
}

bool Node::IsDescendantOf(const Node& ancestor) const {
    return _parent && (_parent == &ancestor || _parent->IsDescendantOf(ancestor));
}

std::vector<Node*> Node::Children() const {
    std::vector<Node*> children;
    children.reserve(_children.size());
    for (const auto& child : _children) children.push_back(child.get());
    return children;
}

int Node::SiblingIndex() const {
    if (!_parent) return 0;
    const auto& siblings = _parent->_children;
    return static_cast<int>(std::ranges::find(siblings, this, &std::shared_ptr<Node>::get) - siblings.begin());
}

void Node::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    auto self = shared_from_this();
    std::erase(siblings, self);
    // The index counts without the node itself, which is already out of the list: moving A in A,
    // B, C to 1 gives B, A, C, and 3 is clamped to 2, the end.
    siblings.insert(siblings.begin() + std::clamp(index, 0, _parent->ChildCount()), std::move(self));
    _parent->InvalidateLayout();
}

void Node::SetAsLastSibling() {
    if (_parent) SetSiblingIndex(_parent->ChildCount());
}

Node* Node::FindByPath(std::string_view path) const {
    const Node* node = this;
    for (const std::string_view name : Ascii::Words(path, "/")) {
        // Takes the first child of that name and never goes back to try a namesake.
        const auto child = std::ranges::find(node->_children, name, &Node::_name);
        if (child == node->_children.end()) return nullptr;
        node = child->get();
    }
    return const_cast<Node*>(node);
}

// Searches breadth first below this node, not the node itself. A match from the same template file
// wins even when one from another file lies nearer; that one is returned only if no other is
// found. Without an element of its own, the node takes the first match.
Node* Node::FindById(std::string_view id) const {
    Node* nearest = nullptr;
    std::vector<Node*> queue = Children();
    for (size_t i = 0; i < queue.size(); ++i) {
        Node* node = queue[i];
        if (node->_id == id) {
            if (!_element || (node->_element && node->_element->File() == _element->File())) return node;
            if (!nearest) nearest = node;
        }
        for (const auto& child : node->_children) queue.push_back(child.get());
    }
    return nearest;
}

Node& Node::ById(std::string_view id) const {
    if (Node* node = FindById(id)) return *node;
    throw TemplateError(fmt::format("{}: nothing has the id \"{}\"", _element ? _element->Where() : Path(), id));
}

void Node::SetActive(bool active) {
    if (active == std::exchange(_activeSelf, active)) return;
    if (_parent) _parent->InvalidateLayout();
    RefreshActive();
}

void Node::SpreadActive() {
    const bool active = _activeSelf && !_destroying && _parent && _parent->_activeInHierarchy;
    // Children depend on the parent's flag, so where it stays the same nothing below can change.
    if (active == std::exchange(_activeInHierarchy, active)) return;
    for (const auto& child : _children) child->SpreadActive();
}

void Node::RefreshActive() {
    const bool wasActive = _activeInHierarchy;
    SpreadActive();
    if (wasActive == _activeInHierarchy) return;
    // Components switched off by themselves, or below an inactive child, find their state
    // unchanged and get no call.
    for (Component* component : ComponentsBelow()) component->SyncRunning();
}

bool Node::IsInteractable() const {
    return _interactable && (!_parent || _parent->IsInteractable());
}

Component& Node::Attach(std::unique_ptr<Component> component) {
    component->_node = this;
    // A component put on a destroyed node is attached all the same, but its lifetime is over from
    // the start.
    if (!IsAlive()) component->EndLifetime();
    InvalidateLayout();
    return *_components.emplace_back(std::move(component));
}

void Node::ThrowMissingComponent(const std::type_info& type) const {
    throw TemplateError(
        fmt::format("{} has no {}", _element ? _element->Where() + ": " + _name : Path(), TypeName(type)));
}

std::vector<Component*> Node::ComponentsBelow() const {
    std::vector<Component*> components;
    CollectComponents(components);
    return components;
}

// A node's own components come before those of its children, so parents are disabled and destroyed
// first.
void Node::CollectComponents(std::vector<Component*>& into) const {
    for (const auto& component : _components) into.push_back(component.get());
    for (const auto& child : _children) child->CollectComponents(into);
}

}  // namespace Kavro
