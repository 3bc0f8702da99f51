// Templates: trees of nodes and components described in XML. docs/platform.md gives the format.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/Node.h"
#include "platform/templates/TemplateElement.h"

// In the .cpp file of a component, inside its namespace: lets templates name it as a tag or in class="...".
#define KAVRO_COMPONENT(Class) KAVRO_COMPONENT_NAMED(Class, #Class)
#define KAVRO_COMPONENT_NAMED(Class, name)                           \
    static const ::Kavro::ComponentRegistration Class##Registration( \
        name, [] { return std::unique_ptr<::Kavro::Component>(new Class); })

namespace Kavro {

struct ComponentRegistration {
    ComponentRegistration(std::string_view name, std::unique_ptr<Component> (*create)());
};

// Cheap to copy. Main thread only.
class Template {
public:
    Template() = default;

    // By resource path, without ".xml". Empty when there is no such file; throws TemplateError for a malformed one.
    static Template Find(std::string_view path);
    // The same, but a missing file throws too.
    static Template Load(std::string_view path);
    static Template Parse(std::string_view xml, std::string_view name = "inline");

    explicit operator bool() const { return _root != nullptr; }
    // The file's name without folder and extension; instances are named so.
    const std::string& Name() const { return _name; }
    const TemplateElement& Root() const { return *_root; }

    // Builds, wakes and enables an instance. When it throws, nothing is left in the scene.
    Node& Instantiate(Node* parent = nullptr) const;

    template <class T>
    T& Instantiate(Node* parent = nullptr) const {
        Node& node = Instantiate(parent);
        if (!node.Get<T>()) node.Destroy();
        return node.Require<T>();
    }

private:
    std::string _name;
    std::shared_ptr<const TemplateElement> _root;
};

// A template attribute whose value is the path of another template.
bool ParseAttribute(std::string_view text, Template& value);

}  // namespace Kavro
