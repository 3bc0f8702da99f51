// Reads template XML and works its styles, frames and includes in.
#include <algorithm>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <unordered_map>

#include "platform/base/Ascii.h"
#include "platform/storage/Resources.h"
#include "platform/templates/Template.h"

namespace Kavro {

// Parses XML into elements, then expands them until just nodes, components and data are left. Load
// keeps results by path and Parse handles a single text; both set a file's own definitions aside
// and pass the root to Expand, which resolves styles, frames, landscape values and includes in
// that order. Definitions and kept elements are shared, so whatever is edited is copied first.
class TemplateLoader {
public:
    using Element = std::shared_ptr<TemplateElement>;

    // The loader for the resources as they are mounted now.
    static TemplateLoader& Current() {
        static std::optional<TemplateLoader> loader;
        // A new revision replaces the whole loader, so the theme and all kept templates are read
        // again. Elements held elsewhere live on through their shared pointers.
        if (!loader || loader->_revision != Resources::Revision()) loader = TemplateLoader();
        return *loader;
    }

    // Null when there is no such file.
    Element Load(std::string_view path, int depth = 0) {
        // Paths that differ just in case share one entry, while the file is read under the path as
        // given.
        const std::string key = Ascii::ToLower(path);
        if (const auto known = _loaded.find(key); known != _loaded.end()) {
            known->second.lastUse = ++_uses;
            return known->second.element;
        }
        const std::string file = std::string(path) + ".xml";
        const auto xml = Resources::Read(file);
        const Element element = xml ? Parse(*xml, file, depth) : nullptr;
        // A missing file is remembered as null, so it isn't looked for again. The entry is made
        // only after parsing, so a file that includes itself isn't found here and recurses until
        // Expand's depth limit stops it.
        _loaded[key] = {element, xml ? xml->size() : 0, ++_uses};
        // The local pointer still holds the new element, so it can't be dropped in this call.
        LetGoOfUnheld();
        return element;
    }

    Element Parse(std::string_view xml, const std::string& file, int depth = 0) {
        const Element root = ReadXml(xml, file);
        Definitions local;
        // Definitions are taken out before expansion, so their place in the file doesn't matter.
        // They serve this file alone: an included file is parsed with its own.
        TakeDefinitions(*root, local);
        return Expand(*root, local, {}, depth);
    }

private:
    using Attribute = TemplateElement::Attribute;

    static constexpr int MaxDepth = 100;
    // The depth limit alone doesn't bound the size. Twenty frames that each hold the next one
    // twice stay shallow, yet would make over a million elements.
    static constexpr int MaxElements = 200'000;
    static constexpr std::string_view LandscapeSuffix = ".landscape";

    // Separate maps, so a style and a frame may share a name.
    struct Definitions {
        std::map<std::string, Element, std::less<>> styles, frames;
    };

    TemplateLoader() : _revision(Resources::Revision()) {
        std::vector<std::string> files = Resources::List("themes");
        files.insert(files.begin(), "theme.xml");
        for (const std::string& file : files) {
            // All theme files fill the same definitions, so a name used in two of them is an
            // error. A missing file is skipped.
            if (const auto xml = Resources::Read(file)) TakeDefinitions(*ReadXml(*xml, file), _theme);
        }
    }

    static Element ReadXml(std::string_view xml, const std::string& file) {
        std::vector<size_t> lineEnds;
        for (size_t at = 0; (at = xml.find('\n', at)) != xml.npos; ++at) lineEnds.push_back(at);
        const auto lineOf = [&](size_t offset) {
            return static_cast<int>(std::ranges::lower_bound(lineEnds, offset) - lineEnds.begin()) + 1;
        };

        pugi::xml_document document;
        if (const auto result = document.load_buffer(xml.data(), xml.size()); !result) {
            throw TemplateError(fmt::format("{}:{}: {}", file, lineOf(result.offset), result.description()));
        }

        // The lambda receives itself as `self`, since it can't refer to its own name while being
        // defined.
        const auto convert = [&](const auto& self, pugi::xml_node node, int depth) -> Element {
            const auto element = std::make_shared<TemplateElement>();
            element->_tag = node.name();
            element->_file = file;
            element->_line = lineOf(node.offset_debug());
            // pugixml returns the first text child here, so text that follows a child element
            // isn't included.
            element->_text = node.child_value();
            if (depth > MaxDepth) element->Fail("nested too deeply");
            for (const auto& attribute : node.attributes()) {
                element->_attributes.push_back({attribute.name(), attribute.value()});
            }
            for (const auto& child : node.children()) {
                if (child.type() == pugi::node_element) element->_children.push_back(self(self, child, depth + 1));
            }
            return element;
        };
        return convert(convert, document.document_element(), 0);
    }

    // Looks at the root's direct children only. Taken definitions leave the tree, so no nodes are
    // built from them.
    static void TakeDefinitions(TemplateElement& root, Definitions& into) {
        std::erase_if(root._children, [&into](const Element& child) {
            const bool isFrame = child->_tag == "Frame";
            if (!isFrame && child->_tag != "Style") return false;

            // The name is removed, or a style would pass it on to elements and a frame would treat
            // it as a parameter.
            const auto name = Take(*child, "name");
            if (!name) child->Fail("needs a name");
            // Expand relies on this when it takes the frame's first child as the body.
            if (isFrame && child->_children.size() != 1) child->Fail("a frame holds exactly one element");
            const auto [entry, isNew] = (isFrame ? into.frames : into.styles).emplace(*name, child);
            if (!isNew) child->Fail(fmt::format("\"{}\" is already defined at {}", *name, entry->second->Where()));
            return true;
        });
    }

    // The file's own definitions come first, so they can replace a theme definition of the same
    // name. `kind` selects the styles or the frames.
    const TemplateElement* Definition(auto Definitions::*kind, std::string_view name, const Definitions& local) const {
        for (const Definitions* definitions : {&local, &_theme}) {
            const auto& named = definitions->*kind;
            if (const auto found = named.find(name); found != named.end()) return found->second.get();
        }
        return nullptr;
    }

    // The pointer goes stale as soon as an attribute is added to or removed from the element.
    static Attribute* FindAttribute(TemplateElement& element, std::string_view name) {
        const auto found = std::ranges::find(element._attributes, name, &Attribute::name);
        return found == element._attributes.end() ? nullptr : &*found;
    }

    // Removes the attribute and returns its plain value; a landscape value already folded into it
    // is lost.
    static std::optional<std::string> Take(TemplateElement& element, std::string_view name) {
        Attribute* attribute = FindAttribute(element, name);
        if (!attribute) return std::nullopt;
        std::string value = std::move(attribute->value);
        element._attributes.erase(element._attributes.begin() + (attribute - element._attributes.data()));
        return value;
    }

    // Copying an element copies just the pointers to its children, so they are copied one by one
    // here. Without that, filling in one use of a frame would change its definition.
    static Element Copy(const TemplateElement& element) {
        const auto copy = std::make_shared<TemplateElement>(element);
        for (Element& child : copy->_children) child = Copy(*child);
        return copy;
    }

    // Adds the attributes of the element's styles that it does not have itself. A style's attribute may go unread.
    void ApplyStyles(TemplateElement& element, const Definitions& local, int depth) const {
        const auto names = Take(element, "style");
        if (!names) return;
        if (depth > MaxDepth) element.Fail("styles refer to each other");

        auto words = Ascii::Words(*names);
        // Attributes already present win, so going backwards gives the last style named
        // precedence: in "base big", a size set by both comes from "big".
        std::ranges::reverse(words);
        for (const std::string_view name : words) {
            const TemplateElement* found = Definition(&Definitions::styles, name, local);
            if (!found) element.Fail(fmt::format("unknown style \"{}\"", name));
            TemplateElement style = *found;
            // The style's own styles are worked into a copy first, so what it says itself wins
            // over what it refers to.
            ApplyStyles(style, local, depth + 1);
            for (Attribute& attribute : style._attributes) {
                attribute.used = true;
                if (!FindAttribute(element, attribute.name)) element._attributes.push_back(attribute);
            }
        }
    }

    // Turns "x.landscape" into the other value of "x".
    static void FoldLandscape(TemplateElement& element, TemplateElement* defaults) {
        // Goes through a copy, because the loop adds and removes attributes of the element.
        for (const Attribute& attribute : std::vector(element._attributes)) {
            if (!attribute.name.ends_with(LandscapeSuffix)) continue;
            const std::string name = attribute.name.substr(0, attribute.name.size() - LandscapeSuffix.size());
            // A use may give the landscape value alone. If the frame has width 200 by default and
            // the use sets only width.landscape to 300, the width becomes 200, or 300 in
            // landscape.
            if (const Attribute* fallback = defaults ? FindAttribute(*defaults, name) : nullptr) {
                if (!FindAttribute(element, name)) element._attributes.push_back(*fallback);
            }
            // Looked up again, since push_back may have moved the attributes.
            Attribute* plain = FindAttribute(element, name);
            if (!plain) element.Fail(fmt::format("{} needs {} beside it", attribute.name, name));
            plain->landscape = attribute.value;
            Take(element, attribute.name);
        }
    }

    // Replaces $name and ${name} with parameter values. For "${size}px" with size 12, start is 2,
    // end is 6 and next is 7, which leaves "12px". A name that isn't a parameter stays as written,
    // dollar included.
    static std::string Substitute(std::string_view text, TemplateElement& parameters, bool landscape) {
        constexpr std::string_view NameLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
        std::string result;
        for (size_t dollar; (dollar = text.find('$')) != text.npos;) {
            const size_t braces = text.substr(dollar + 1).starts_with('{') ? 1 : 0;
            const size_t start = dollar + 1 + braces;
            const size_t end = std::min(text.find_first_not_of(NameLetters, start), text.size());
            const size_t next = std::min(end + braces, text.size());

            const Attribute* parameter = FindAttribute(parameters, text.substr(start, end - start));
            result += text.substr(0, parameter ? dollar : next);
            if (parameter) result += landscape ? parameter->landscape.value_or(parameter->value) : parameter->value;
            text.remove_prefix(next);
        }
        return result += text;
    }

    static void FillParameters(TemplateElement& element, TemplateElement& parameters) {
        for (Attribute& attribute : std::exchange(element._attributes, {})) {
            if (attribute.value.find('$') != std::string::npos) {
                // Has to come before the next line, which overwrites the text that both
                // substitutions start from.
                const std::string landscape = Substitute(attribute.value, parameters, true);
                attribute.value = Substitute(attribute.value, parameters, false);
                // Stored only when it differs, so an attribute that is the same both ways doesn't
                // make the node follow the orientation.
                if (landscape != attribute.value) attribute.landscape = landscape;
                // An attribute that comes out empty both ways is dropped and counts as absent, so
                // a parameter with an empty default can stand for an optional attribute.
                if (attribute.value.empty() && landscape.empty()) continue;
            }
            element._attributes.push_back(std::move(attribute));
        }
        for (const Element& child : element._children) FillParameters(*child, parameters);
    }

    // Puts the use's children where the frame has <Content/>. Those that stay in `content` found no place.
    static void FillContent(TemplateElement& element, std::multimap<std::string, Element>& content) {
        // The list is rebuilt in order, so the content lands exactly where its placeholder stood.
        // A placeholder without matching content disappears.
        for (const Element& child : std::exchange(element._children, {})) {
            if (child->_tag != "Content") {
                FillContent(*child, content);
                element._children.push_back(child);
                continue;
            }
            // A placeholder without a name matches the children without "into", as both use the
            // empty key.
            const auto [first, last] = content.equal_range(Take(*child, "name").value_or(""));
            for (auto entry = first; entry != last; ++entry) {
                // A place inside another frame hands its content on to that frame.
                if (const Attribute* into = FindAttribute(*child, "into")) entry->second->_attributes.push_back(*into);
                element._children.push_back(entry->second);
            }
            // Content is placed once; a second placeholder with the same name finds nothing.
            content.erase(first, last);
        }
    }

    // The body becomes the element that `use` asked for.
    static void Merge(TemplateElement& body, TemplateElement& use) {
        // Errors found later then point to where the frame or include was used.
        body._file = use._file;
        body._line = use._line;
        for (const Attribute& attribute : use._attributes) {
            Attribute* own = FindAttribute(body, attribute.name);
            if (!own) {
                body._attributes.push_back(attribute);
            } else if (attribute.name == "class") {
                // Classes add up, so the element gets the components of both. Other attributes are
                // replaced whole, landscape value included.
                own->value += " " + attribute.value;
            } else {
                *own = attribute;
            }
        }

        // A multimap keeps equal keys in insertion order, so children bound for one place stay in
        // their written order.
        std::multimap<std::string, Element> content;
        for (const Element& child : use._children) content.emplace(Take(*child, "into").value_or(""), child);
        FillContent(body, content);
        for (const auto& [place, child] : content) {
            // Leftovers for a named place are an error; the others are appended to the body
            // itself.
            if (!place.empty()) child->Fail(fmt::format("<{}> has no place called \"{}\"", use._tag, place));
            body._children.push_back(child);
        }
    }

    // `entered` holds the frames that this element is already the root of, whose names now mean components.
    Element Expand(const TemplateElement& source, const Definitions& local, std::set<std::string> entered, int depth) {
        // Only an outermost call resets the count. Includes come in at a greater depth, so they
        // count towards the template that holds them.
        if (depth == 0) _elementCount = 0;
        if (depth > MaxDepth || ++_elementCount > MaxElements) source.Fail("frames or includes hold each other");
        const auto element = std::make_shared<TemplateElement>(source);
        ApplyStyles(*element, local, 0);

        const TemplateElement* frame = Definition(&Definitions::frames, element->_tag, local);
        // insert reports false on the second meeting. A frame "Button" whose body is itself a
        // Button element is thus expanded once, and the inner tag then means the component.
        if (frame && entered.insert(element->_tag).second) {
            TemplateElement parameters = *frame;
            FoldLandscape(parameters, nullptr);
            FoldLandscape(*element, &parameters);
            // What the use gives replaces the parameter's default and is then taken off the
            // element, so Merge doesn't also put it on the body. Attributes that aren't parameters
            // stay and do reach the body.
            for (Attribute& parameter : parameters._attributes) {
                if (const Attribute* given = FindAttribute(*element, parameter.name)) parameter = *given;
                Take(*element, parameter.name);
            }

            const Element body = Copy(*frame->_children.front());
            FillParameters(*body, parameters);
            // These children still belong to the source, and Merge removes "into" from them.
            for (Element& child : element->_children) child = Copy(*child);
            // The root's own landscape values are folded later, and would replace the ones given here.
            for (const Attribute& given : element->_attributes) {
                if (given.landscape) Take(*body, given.name + std::string(LandscapeSuffix));
            }
            Merge(*body, *element);
            // The body is expanded in turn, as it may have styles of its own or be another frame
            // or an include.
            return Expand(*body, local, std::move(entered), depth + 1);
        }

        FoldLandscape(*element, nullptr);
        // Children start with an empty set: a frame used further inside its own body is expanded
        // again, until a limit stops it.
        for (Element& child : element->_children) child = Expand(*child, local, {}, depth + 1);
        if (element->_tag != "Include") return element;

        const std::string path = Take(*element, "src").value_or("");
        const Element included = Load(path, depth + 1);
        if (!included) element->Fail(fmt::format("cannot include \"{}\"", path));
        // The loaded element is shared with later uses, so it is copied before merging. Its own
        // file's definitions were already applied in Load, so it isn't expanded again.
        const Element body = Copy(*included);
        Merge(*body, *element);
        return body;
    }

    // A template that nothing holds is kept parsed for the next window that opens it, within a budget counted in
    // bytes of XML: a player meets hundreds of windows over a long game, and most of them once in a while. The ones
    // met longest ago are read again when they are next opened.
    void LetGoOfUnheld() {
        std::vector<std::unordered_map<std::string, Loaded>::iterator> unheld;
        size_t bytes = 0;
        for (auto entry = _loaded.begin(); entry != _loaded.end(); ++entry) {
            // A count of 1 means that only this map holds the element. Missing files have a count
            // of 0, so they are passed over and stay remembered.
            if (entry->second.element.use_count() != 1) continue;
            unheld.push_back(entry);
            bytes += entry->second.bytes;
        }
        if (bytes <= UnheldBudget) return;
        // Least recently used first. Erasing from an unordered_map leaves the iterators to other
        // entries valid.
        std::ranges::sort(unheld, {}, [](const auto& entry) { return entry->second.lastUse; });
        for (const auto& entry : unheld) {
            // Stops as soon as the rest fits: of three unheld entries of 100 KiB each, just the
            // oldest goes, as 200 KiB is within the 256 KiB budget.
            if (bytes <= UnheldBudget) break;
            bytes -= entry->second.bytes;
            _loaded.erase(entry);
        }
    }

    static constexpr size_t UnheldBudget = 256 << 10;

    struct Loaded {
        // Null for a file that doesn't exist.
        Element element;
        size_t bytes = 0;
        uint64_t lastUse = 0;
    };

    int _revision;
    int _elementCount = 0;
    Definitions _theme;
    std::unordered_map<std::string, Loaded> _loaded;
    // Grows with each Load and serves as the clock for lastUse.
    uint64_t _uses = 0;
};

Template Template::Find(std::string_view path) {
    // With or without the extension, a path leads to the same entry.
    if (path.ends_with(".xml")) path.remove_suffix(4);
    Template found;
    found._root = TemplateLoader::Current().Load(path);
    // Without a slash, rfind gives npos and adding 1 wraps to 0, so the whole path is the name.
    found._name = path.substr(path.rfind('/') + 1);
    return found;
}

Template Template::Load(std::string_view path) {
    Template found = Find(path);
    if (!found) throw TemplateError(fmt::format("{}.xml: there is no such template", path));
    return found;
}

Template Template::Parse(std::string_view xml, std::string_view name) {
    Template parsed;
    parsed._name = name;
    // The result isn't kept by the loader, and the name stands in for the file in error messages.
    parsed._root = TemplateLoader::Current().Parse(xml, parsed._name);
    return parsed;
}

bool ParseAttribute(std::string_view text, Template& value) {
    value = Template::Find(text);
    // A missing template makes the attribute invalid, so the error names the element that refers
    // to it.
    return static_cast<bool>(value);
}

}  // namespace Kavro
