// Look-ups and edits over the scene tree that windows, the town and the board share.
#pragma once

#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/scene/Node.h"

namespace Kavro {

class Template;

namespace TransformExtensions {

// The descendant at a path of names. Throws for an empty path and for one that leads nowhere.
Node& GetTransform(const Node& trans, std::string_view relativePath);

[[noreturn]] void ThrowChildLacks(const Node& trans, std::string_view relativePath, const std::type_info& type);

template <class T>
T& GetComponentInChild(const Node& trans, std::string_view relativePath) {
    T* component = GetTransform(trans, relativePath).Get<T>();
    if (!component) ThrowChildLacks(trans, relativePath, typeid(T));
    return *component;
}

// Every descendant, depth first.
std::vector<Node*> GetAllChildren(const Node& node);
// A new instance at the holder's own place, not turned.
Node& AddChild(Node& holder, const Template& prefab);
void DestroyChildren(Node& holder, const std::vector<Node*>& exludeList = {});
bool IsRectCenterVisible(const Node& node);
// Gives the whole branch one order, also where a descendant had its own.
void SetSortOrderRecursively(Node& node, int order);

}  // namespace TransformExtensions
}  // namespace Kavro
