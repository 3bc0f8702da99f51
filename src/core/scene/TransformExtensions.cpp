/*
 * Finds, lists, adds, removes and reorders nodes below a given node. Look-ups by path throw when
 * they fail, so callers get a reference and need no null check. GetAllChildren builds the flat
 * list that SetSortOrderRecursively walks.
 */
#include "core/scene/TransformExtensions.h"

#include <fmt/format.h>
#include <algorithm>
#include <stdexcept>

#include "platform/base/TypeName.h"
#include "platform/draw/Camera.h"
#include "platform/templates/Template.h"
#include "platform/window/Screen.h"

namespace Kavro::TransformExtensions {

Node& GetTransform(const Node& trans, std::string_view relativePath) {
    if (relativePath.empty()) throw std::invalid_argument("GetTransform has empty path.");

    Node* child = trans.FindByPath(relativePath);
    if (!child) {
        throw std::runtime_error(
            fmt::format("Wrong hierarchy of Transform \"{}\". Can't get child: \"{}\"", trans.Name(), relativePath));
    }
    return *child;
}

// Being no template, it keeps the message formatting for GetComponentInChild out of the header.
void ThrowChildLacks(const Node& trans, std::string_view relativePath, const std::type_info& type) {
    throw std::runtime_error(fmt::format("Child \"{}\" of transform \"{}\" has no component of {}.", relativePath,
                                         trans.Name(), TypeName(type)));
}

std::vector<Node*> GetAllChildren(const Node& node) {
    std::vector<Node*> all;
    for (Node* child : node.Children()) {
        // A child goes in ahead of its own branch: with B holding C, and D beside B, the list is
        // B, C, D. The starting node is left out.
        all.push_back(child);
        std::ranges::copy(GetAllChildren(*child), std::back_inserter(all));
    }
    return all;
}

Node& AddChild(Node& holder, const Template& prefab) {
    Node& child = prefab.Instantiate(&holder);
    child.SetPosition(Vec2(0));
    child.SetZ(0);
    child.SetRotation(0);
    return child;
}

void DestroyChildren(Node& holder, const std::vector<Node*>& exludeList) {
    for (Node* child : holder.Children()) {
        if (std::ranges::count(exludeList, child) == 0) child->Destroy();
    }
}

bool IsRectCenterVisible(const Node& node) {
    return Rect{Vec2(0), Screen::Size()}.Contains(ScreenRect(node).Center());
}

void SetSortOrderRecursively(Node& node, int order) {
    node.SetSortingOrder(order);
    // Clearing their own orders, rather than copying the number, leaves the root's as the only one
    // set in the branch.
    for (Node* descendant : GetAllChildren(node)) descendant->SetSortingOrder(std::nullopt);
}

}  // namespace Kavro::TransformExtensions
