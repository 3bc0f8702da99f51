// Builds nodes and components from template elements.
#include <map>

#include "platform/base/Ascii.h"
#include "platform/templates/Template.h"
#include "platform/window/Screen.h"

namespace Kavro {
namespace {

using ComponentFactory = std::unique_ptr<Component> (*)();

// Being a function-local static, the map is constructed on first use, so a registration that runs
// during static initialisation finds it ready in any order. std::less<> allows lookup by
// string_view without building a string.
auto& Factories() {
    static std::map<std::string, ComponentFactory, std::less<>> factories;
    return factories;
}

// Fractions from 0 to 1 in each direction, with y growing upwards, so the top edge is y = 1. Unset
// anchors are the centre.
struct Anchors {
    Vec2 min{0.5f}, max{0.5f};
};

// Two numbers give one point, since size() - 2 is then 0 and both corners read the same pair. Four
// give both corners: "0 0.5 1 0.5" equals "fillX".
bool ParseAttribute(std::string_view text, Anchors& value) {
    static const std::map<std::string_view, Anchors> named{
        {"topLeft", {{0, 1}, {0, 1}}},    {"top", {{0.5f, 1}, {0.5f, 1}}},          {"topRight", {{1, 1}, {1, 1}}},
        {"left", {{0, 0.5f}, {0, 0.5f}}}, {"center", {{0.5f, 0.5f}, {0.5f, 0.5f}}}, {"right", {{1, 0.5f}, {1, 0.5f}}},
        {"bottomLeft", {{0, 0}, {0, 0}}}, {"bottom", {{0.5f, 0}, {0.5f, 0}}},       {"bottomRight", {{1, 0}, {1, 0}}},
        {"fill", {{0, 0}, {1, 1}}},       {"fillX", {{0, 0.5f}, {1, 0.5f}}},        {"fillY", {{0.5f, 0}, {0.5f, 1}}},
        {"fillTop", {{0, 1}, {1, 1}}},    {"fillBottom", {{0, 0}, {1, 0}}},         {"fillLeft", {{0, 0}, {0, 1}}},
        {"fillRight", {{1, 0}, {1, 1}}},
    };
    if (const auto found = named.find(text); found != named.end()) {
        value = found->second;
        return true;
    }

    std::vector<float> numbers;
    // The qualification is needed because this overload hides the ones in the enclosing namespace.
    if (!Kavro::ParseAttribute(text, numbers) || (numbers.size() != 2 && numbers.size() != 4)) return false;
    value = {{numbers[0], numbers[1]}, {numbers[numbers.size() - 2], numbers.back()}};
    return true;
}

// "auto" undoes a size, as a landscape form may need to.
void ReadSide(const TemplateElement& element, std::string_view name, std::optional<float>& side) {
    // "auto" has to be caught before Read, which would reject it as a bad number. An absent
    // attribute gives an empty string here, and Read then leaves the side as it was.
    if (element.Get<std::string>(name) == "auto") {
        side.reset();
    } else {
        element.Read(name, side);
    }
}

}  // namespace

// Instantiate works in passes over the whole tree: Build creates and configures nodes from the top
// down, Wake runs from the bottom up, and only then are the active state spread and the components
// synced. An orientation change later repeats just the configuring, with the attributes that have
// a landscape value.
class TemplateBuilder {
public:
    using Element = std::shared_ptr<const TemplateElement>;

    static Node& Instantiate(const Element& element, std::string name, Node* parent) {
        Node& node = Node::Create(std::move(name), parent);
        try {
            // Nothing is enabled before everything is awake.
            node._activeInHierarchy = false;
            Build(node, element);
            Wake(node);
        } catch (...) {
            // A failure in any descendant or component destroys the whole partly built tree before
            // the error goes on to the caller.
            node.Destroy();
            throw;
        }
        node.SpreadActive();
        for (Component* component : node.ComponentsBelow()) component->SyncRunning();
        return node;
    }

private:
    // The order matters: all components are attached before the first is configured, and
    // configuring them decides which attributes count as used and which children are data. The
    // checks and the child loop below depend on both.
    static void Build(Node& node, const Element& element) {
        node._element = element;
        ConfigureNode(node, *element);

        if (element->Tag() != "Node") AddComponent(node, element->Tag(), *element);
        for (const auto& name : element->Get<std::vector<std::string>>("class")) AddComponent(node, name, *element);
        // An index is used because it stays valid if _components grows during Configure, and the
        // size is read afresh each time round.
        for (size_t i = 0; i < node._components.size(); ++i) node._components[i]->Configure(*element);

        for (const auto& attribute : element->_attributes) {
            if (!attribute.used)
                element->Fail(fmt::format("<{}> has no attribute \"{}\"", element->Tag(), attribute.name));
        }
        FollowOrientation(node, *element);

        for (const auto& child : element->_children) {
            // Children() sets _takenAsData while the components are configured, so this test works
            // only after that loop. A Content element that is still here builds nothing.
            if (child->_takenAsData || child->Tag() == "Content") continue;
            Build(Node::Create(child->Tag(), &node), child);
        }
    }

    static void AddComponent(Node& node, std::string_view name, const TemplateElement& element) {
        const auto factory = Factories().find(name);
        if (factory == Factories().end()) element.Fail(fmt::format("there is no component or frame \"{}\"", name));
        node.Attach(factory->second());
    }

    // Runs when the node is built and again when the screen turns. Absent attributes keep the
    // node's current values, so the second run changes only what it is given. Later reads win:
    // "name" over "id", "x" over "pos", "width" over "size".
    static void ConfigureNode(Node& node, const TemplateElement& element) {
        if (element.Read("id", node._id)) node._name = node._id;
        element.Read("name", node._name);
        node.SetActive(element.Get("active", node._activeSelf));

        element.Read("pos", node._position);
        element.Read("x", node._position.x);
        element.Read("y", node._position.y);
        element.Read("z", node._z);
        element.Read("rotation", node._rotation);
        element.Read("scale", node._scale);

        if (Anchors anchors; element.Read("anchor", anchors)) {
            node.SetAnchors(anchors.min, anchors.max);
            // front() has a character to read, because an empty anchor has already failed to
            // parse. Names start with a letter: "fillTop" has corners (0, 1) and (1, 1), which
            // gives the pivot (0.5, 1).
            const bool isNamed = std::isalpha(static_cast<unsigned char>(element.Get<std::string>("anchor").front()));
            if (isNamed) node._pivot = (anchors.min + anchors.max) / 2.0f;
        }
        element.Read("pivot", node._pivot);
        element.Read("margin", node._margin);
        element.Read("grow", node._grow);
        if (Vec2 size; element.Read("size", size)) node.SetSize(size);
        ReadSide(element, "width", node._width);
        ReadSide(element, "height", node._height);
        node.InvalidateLayout();

        element.Read("alpha", node._alpha);
        element.Read("grey", node._grey);
        element.Read("interactable", node._interactable);
        element.Read("blocksInput", node._blocksInput);
        element.Read("order", node._sortingOrder);
        element.Read("unclipped", node._unclipped);
    }

    static void FollowOrientation(Node& node, const TemplateElement& element) {
        const auto turns = [](const auto& attribute) { return attribute.landscape.has_value(); };
        if (std::ranges::none_of(element._attributes, turns)) return;

        // The copy keeps just what differs by orientation, so a turn doesn't reset other
        // properties that have changed since the node was built. Child nodes make their own
        // subscriptions in Build.
        TemplateElement turning = element;
        turning._children.clear();
        // A named anchor sets the pivot, so a pivot that overrides it is read again too.
        std::erase_if(turning._attributes, [&](const auto& entry) { return !turns(entry) && entry.name != "pivot"; });

        // Shared ownership lets the lambda, whose captures are const, update the flag, and keeps
        // one flag between copies of the lambda.
        const auto wasLandscape = std::make_shared<bool>(Screen::IsLandscape());
        Screen::Resized().Add(&node, [&node, turning, wasLandscape] {
            // Stores the new orientation and compares it with the old one, so a resize that
            // doesn't turn the screen ends here.
            if (std::exchange(*wasLandscape, Screen::IsLandscape()) == Screen::IsLandscape()) return;
            ConfigureNode(node, turning);
            for (size_t i = 0; i < node._components.size(); ++i) node._components[i]->Configure(turning);
        });
    }

    // Children wake before their parent's components, so a component finds everything below it
    // awake. Within a node the tag's component comes first, then those from "class" in their
    // written order.
    static void Wake(Node& node) {
        for (Node* child : node.Children()) Wake(*child);
        for (size_t i = 0; i < node._components.size(); ++i) node._components[i]->Wake();
    }
};

ComponentRegistration::ComponentRegistration(std::string_view name, ComponentFactory create) {
    // emplace never replaces an entry, so a second registration of a name is reported and the
    // first stays.
    if (!Factories().emplace(name, create).second)
        throw std::logic_error(fmt::format("Two components are \"{}\"", name));
}

Node& Template::Instantiate(Node* parent) const {
    if (!_root) throw TemplateError(fmt::format("The template \"{}\" is missing", _name));
    Node& node = TemplateBuilder::Instantiate(_root, _name, parent);
    // Building may have named the root after its "id". Without a "name" attribute the template's
    // name replaces that.
    if (!_root->Has("name")) node.SetName(_name);
    return node;
}

// Builds a fresh tree from the element and copies just the name and placement below. Other changes
// made to the original since it was built, such as its size or added children, aren't carried
// over. Build stores an element in each node it makes, so inner nodes can be cloned too.
Node& Node::Clone(Node* parent) const {
    if (!_element) throw std::logic_error(Path() + " was not built from a template and cannot be cloned");
    Node& clone = TemplateBuilder::Instantiate(_element, _name, parent);
    clone._name = _name;
    clone._position = _position;
    clone._z = _z;
    clone._rotation = _rotation;
    clone._scale = _scale;
    return clone;
}

}  // namespace Kavro
