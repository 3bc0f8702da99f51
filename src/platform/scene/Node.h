// A node of the scene tree: a transform, a rectangle, components and children.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace Kavro {

class Node final : public Owner, public std::enable_shared_from_this<Node> {
public:
    // A new, active node. Without a parent it belongs to the current scene and goes when the next one is loaded.
    static Node& Create(std::string name, Node* parent = nullptr);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Takes effect for look-ups and handles at once; the memory is freed at the end of the frame.
    void Destroy();
    void DestroyChildren();
    // Makes a root node outlive scene changes.
    void KeepAcrossScenes() { _keptAcrossScenes = true; }
    bool IsKeptAcrossScenes() const { return _keptAcrossScenes; }

    // Builds this node's template element again under `parent`, with Refs of its own and this node's transform.
    Node& Clone(Node* parent) const;

    // The name is the id, unless the template or the code gives another.
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Id() const { return _id; }
    void SetId(std::string id) { _id = std::move(id); }
    // "window/panel/okButton"
    std::string Path() const;
    // What this node was built from; null for one that code made.
    const TemplateElement* Element() const { return _element.get(); }

    // --- Tree

    // Null for a root.
    Node* Parent() const;
    void SetParent(Node* parent, bool keepWorldTransform = false);
    bool IsDescendantOf(const Node& ancestor) const;

    int ChildCount() const { return static_cast<int>(_children.size()); }
    Node& Child(int index) const { return *_children.at(index); }
    // A copy, safe to walk while nodes are moved or destroyed.
    std::vector<Node*> Children() const;

    // Later siblings are drawn on top.
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // By names joined with slashes.
    Node* FindByPath(std::string_view path) const;
    // The nearest descendant with that id; one from this node's own template file wins over a nested widget's.
    Node* FindById(std::string_view id) const;
    // The same, but a missing id throws.
    Node& ById(std::string_view id) const;

    bool IsActiveSelf() const { return _activeSelf; }
    bool IsActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // --- Components. T may be any base class or interface.

    template <class T, class... Args>
    T& Add(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component)).Wake();
        return added;
    }

    template <class T>
    T* Get() const {
        for (const auto& component : _components) {
            if (auto* found = dynamic_cast<T*>(component.get())) return found;
        }
        return nullptr;
    }

    template <class T>
    T& Require() const {
        T* found = Get<T>();
        if (!found) ThrowMissingComponent(typeid(T));
        return *found;
    }

    template <class T>
    T& GetOrAdd() {
        T* found = Get<T>();
        return found ? *found : Add<T>();
    }

    // These three look at this node too, and at inactive nodes.
    template <class T>
    T* GetInParents() const {
        for (const Node* node = this; node; node = node->_parent) {
            if (T* found = node->Get<T>()) return found;
        }
        return nullptr;
    }

    template <class T>
    T* GetInChildren() const {
        T* found = Get<T>();
        for (size_t i = 0; !found && i < _children.size(); ++i) found = _children[i]->GetInChildren<T>();
        return found;
    }

    template <class T>
    std::vector<T*> GetAllInChildren() const {
        std::vector<T*> all;
        for (Component* component : ComponentsBelow()) {
            if (auto* found = dynamic_cast<T*>(component)) all.push_back(found);
        }
        return all;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // --- Transform. Below a Canvas, world coordinates are screen pixels.

    // The offset of the pivot from its anchor, or from the place that the parent's layout gives it.
    Vec2 Position() const { return _position; }
    void SetPosition(Vec2 position) { _position = position; }
    // Depth from the parent: in the world, smaller is nearer and drawn later.
    float Z() const { return _z; }
    void SetZ(float z) { _z = z; }
    float Rotation() const { return _rotation; }
    void SetRotation(float degrees) { _rotation = degrees; }
    Vec2 Scale() const { return _scale; }
    void SetScale(Vec2 scale) { _scale = scale; }
    void SetScale(float scale) { _scale = Vec2(scale); }

    // From the parent's pivot.
    Vec3 LocalPosition() const;
    void SetLocalPosition(Vec3 position);
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 position);
    void SetWorldPosition(Vec2 position);
    Vec2 WorldScale() const;

    Affine LocalToParent() const;
    Affine LocalToWorld() const;

    // --- Rectangle. A side that is neither given nor stretched fits the content.

    // Fractions of the parent's rectangle; where the two differ the node stretches with it.
    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    // An anchored node is outside its parent's row, column or grid.
    void SetAnchors(Vec2 min, Vec2 max);
    bool IsAnchored() const { return _anchored; }
    Vec2 Pivot() const { return _pivot; }
    void SetPivot(Vec2 pivot);
    // Distances kept from the anchors.
    const Insets& Margin() const { return _margin; }
    void SetMargin(const Insets& margin);

    // The size as laid out.
    Vec2 Size() const;
    void SetSize(Vec2 size);
    void SetWidth(std::optional<float> width);
    void SetHeight(std::optional<float> height);
    std::optional<float> GivenWidth() const { return _width; }
    std::optional<float> GivenHeight() const { return _height; }
    // The node's share of the free room in a row or column.
    float Grow() const { return _grow; }
    void SetGrow(float grow);

    // Around the pivot.
    Rect LocalRect() const;
    Rect WorldRect() const { return LocalToWorld()(LocalRect()); }

    // Layout is brought up to date whenever a size or position is asked for. Components call this when what they
    // measure has changed.
    void InvalidateLayout();
    // The size the node would take when `width` is available.
    Vec2 Measure(float width);
    // For layouts: gives the node its rectangle in the parent's coordinates.
    void Place(const Rect& rect);

    // --- Handed down to everything below

    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha; }
    bool IsGrey() const { return _grey; }
    void SetGrey(bool grey) { _grey = grey; }

    // Controls below a node that is not interactable still catch the pointer but do nothing.
    bool IsInteractableSelf() const { return _interactable; }
    bool IsInteractable() const;
    void SetInteractable(bool interactable) { _interactable = interactable; }
    // When false the pointer passes through.
    bool BlocksInput() const { return _blocksInput; }
    void SetBlocksInput(bool blocks) { _blocksInput = blocks; }

    // Overrides the order inherited from the parent. Higher is drawn later; canvases come after the whole world.
    std::optional<int> SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(std::optional<int> order) { _sortingOrder = order; }
    // A node that floats over its window, such as a tooltip's bubble, is not cut by the masks of the lists it lies in.
    bool IsUnclipped() const { return _unclipped; }

private:
    friend class Component;
    friend class Stage;
    friend class TemplateBuilder;

    Node() = default;

    Component& Attach(std::unique_ptr<Component> component);
    [[noreturn]] void ThrowMissingComponent(const std::type_info& type) const;
    std::vector<Component*> ComponentsBelow() const;
    void CollectComponents(std::vector<Component*>& into) const;
    std::shared_ptr<Node> Detach();
    void SpreadActive();
    void RefreshActive();
    void EndBranch();

    static void UpdateLayout();
    void ArrangeChildren();
    void PlaceByAnchors(const Rect& parent);

    std::string _name, _id;
    std::shared_ptr<const TemplateElement> _element;
    Node* _parent = nullptr;
    std::vector<std::shared_ptr<Node>> _children;
    std::vector<std::unique_ptr<Component>> _components;

    Vec2 _position{0}, _scale{1};
    float _z = 0, _rotation = 0;

    Vec2 _anchorMin{0.5f}, _anchorMax{0.5f}, _pivot{0.5f};
    Insets _margin;
    std::optional<float> _width, _height;
    float _grow = 0;
    Vec2 _size{0}, _home{0};  // what layout gave: the size, and where the pivot is at position zero
    Rect _arrangedIn;
    // The sizes measured for the two latest widths: a row or column measures its items at one width and arranges
    // them a hair wider, and a list whose items are asked at both must not measure each of them afresh on every pass.
    struct Measured {
        float width = -1;
        Vec2 size{0};
    };
    Measured _measured[2];

    float _alpha = 1;
    std::optional<int> _sortingOrder;
    bool _activeSelf = true, _activeInHierarchy = true, _keptAcrossScenes = false, _destroying = false;
    bool _anchored = false, _layoutDirty = true, _grey = false, _interactable = true, _blocksInput = true,
         _unclipped = false;
};

// Keeps a component and its node readable after they are destroyed, for an event that is delivered later.
template <class T>
std::shared_ptr<T> Pin(T& component) {
    return {component.GetNode().shared_from_this(), &component};
}

}  // namespace Kavro
