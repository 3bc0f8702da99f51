/*
 * Parses a text into a pugixml tree and answers queries on it through light element handles. Each
 * handle pairs a node pointer with shared ownership of the document, and handles made from it
 * share that ownership, so the tree lives as long as one of them does. The string views handed out
 * point into the tree and must not outlive it. A search that finds nothing gives a handle with a
 * null node, on which pugixml's calls are harmless, so lookups can be chained.
 */
#include "core/xml/Xml.h"

#include <fmt/format.h>
#include <algorithm>
#include <pugixml.hpp>
#include <sstream>

namespace Kavro {
namespace {

// Readers of nested elements recurse, so the depth is bounded where a document comes in.
constexpr int MaxDepth = 128;

[[noreturn]] void Fail(std::string_view text, std::size_t offset, std::string_view reason) {
    const std::string_view before = text.substr(0, offset);
    // On the first line rfind gives npos, and adding 1 wraps it to 0, the start of the text.
    const std::size_t lineStart = before.rfind('\n') + 1;
    throw XmlException(fmt::format("Invalid XML at line {}, column {}: {}", std::ranges::count(before, '\n') + 1,
                                   before.size() - lineStart + 1, reason));
}

struct DepthCheck final : pugi::xml_tree_walker {
    bool for_each(pugi::xml_node& node) override {
        Last = node;
        // The root element has depth 0, so depths 0 to 127 pass and a node at 128 ends the walk,
        // leaving Last on it for the error's position. Text nodes count as a level too.
        return depth() < MaxDepth;
    }

    pugi::xml_node Last;
};

// An empty name matches any element; text and CDATA nodes never match.
bool IsElementNamed(pugi::xml_node node, std::string_view name) {
    return node.type() == pugi::node_element && (name.empty() || name == node.name());
}

// Visits every node below `root` in document order.
template <class Visit>
void ForEachDescendant(pugi::xml_node root, Visit visit) {
    // The predicate never accepts a node, which keeps find_node going through the whole subtree.
    root.find_node([&](pugi::xml_node node) {
        visit(node);
        return false;
    });
}

}  // namespace

XmlElement XmlElement::Parse(std::string_view text) {
    const auto document = std::make_shared<pugi::xml_document>();
    // load_buffer copies the text, so the caller's buffer may go afterwards. The default options
    // drop comments and whitespace-only text, so indentation does not count as a child in
    // HasOnlyElementChildren.
    const auto result = document->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) Fail(text, result.offset, result.description());

    DepthCheck check;
    if (!document->traverse(check)) Fail(text, check.Last.offset_debug(), "nested too deeply");

    return {document, document->document_element().internal_object()};
}

std::string_view XmlElement::Name() const {
    return pugi::xml_node(_node).name();
}

std::string XmlElement::InnerText() const {
    std::string text;
    // Elements have an empty value, so only text and CDATA add to the result: <a>x<b>y</b></a>
    // gives "xy".
    ForEachDescendant(pugi::xml_node(_node), [&](pugi::xml_node node) { text += node.value(); });
    return text;
}

std::string XmlElement::OuterXml() const {
    std::ostringstream stream;
    pugi::xml_node(_node).print(stream, "", pugi::format_raw);
    return std::move(stream).str();
}

std::optional<std::string_view> XmlElement::Attribute(std::string_view name) const {
    for (const pugi::xml_attribute attribute : pugi::xml_node(_node).attributes()) {
        // An attribute with an empty value gives an empty view, not none. The first match wins.
        if (name == attribute.name()) return attribute.value();
    }
    return std::nullopt;
}

std::vector<std::pair<std::string_view, std::string_view>> XmlElement::Attributes() const {
    std::vector<std::pair<std::string_view, std::string_view>> attributes;
    for (const pugi::xml_attribute attribute : pugi::xml_node(_node).attributes()) {
        attributes.emplace_back(attribute.name(), attribute.value());
    }
    return attributes;
}

XmlElement XmlElement::Child(std::string_view name) const {
    const auto child =
        pugi::xml_node(_node).find_child([&](pugi::xml_node node) { return IsElementNamed(node, name); });
    return {_document, child.internal_object()};
}

std::vector<XmlElement> XmlElement::Children(std::string_view name) const {
    std::vector<XmlElement> children;
    for (const pugi::xml_node node : pugi::xml_node(_node).children()) {
        if (IsElementNamed(node, name)) children.push_back({_document, node.internal_object()});
    }
    return children;
}

bool XmlElement::HasOnlyElementChildren() const {
    for (const pugi::xml_node node : pugi::xml_node(_node).children()) {
        if (node.type() != pugi::node_element) return false;
    }
    return true;
}

// Document order decides, not depth: in <r><a><x/></a><x/></r> the inner x is found first. The
// element itself is not considered.
XmlElement XmlElement::Descendant(std::string_view name) const {
    const auto found = pugi::xml_node(_node).find_node([&](pugi::xml_node node) { return IsElementNamed(node, name); });
    return {_document, found.internal_object()};
}

std::vector<XmlElement> XmlElement::Descendants(std::string_view name) const {
    std::vector<XmlElement> descendants;
    ForEachDescendant(pugi::xml_node(_node), [&](pugi::xml_node node) {
        // A match inside another match is listed as well, after the outer one.
        if (IsElementNamed(node, name)) descendants.push_back({_document, node.internal_object()});
    });
    return descendants;
}

}  // namespace Kavro
