/*
 * Reads the goals of a level from its XML. Parse finds the "completeEvent" element and decides
 * whether it is the single goal itself or a wrapper around several "event" elements; the
 * constructor then reads each goal in the same way. Malformed input surfaces as an exception, so a
 * caller gets either the complete list or nothing.
 */
#include "gamedata/levels/LevelTaskData.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <stdexcept>

#include "core/xml/Xml.h"

namespace Kavro {

namespace {

// In the order of LevelTaskType.
constexpr std::array<std::string_view, 20> Aliases = {"pieceRemoved",
                                                      "iceRemoved",
                                                      "colorPieceRemoved",
                                                      "lineRemoved",
                                                      "arrowGathered",
                                                      "tileRemoved",
                                                      "ingredientRemoved",
                                                      "bonusRemoved",
                                                      "spiderwebRemoved",
                                                      "gumRemoved",
                                                      "spreadJam",
                                                      "undertileRelease",
                                                      "owlRelease",
                                                      "unbreakableStoneRemoved",
                                                      "road",
                                                      "toadRemoved",
                                                      "plate",
                                                      "dice",
                                                      "flower",
                                                      "fish"};

// Only absence is an error: an attribute that is present but empty is returned as an empty string.
std::string RequiredAttribute(const XmlElement& node, std::string_view name) {
    const auto value = node.Attribute(name);
    if (!value) throw XmlException(fmt::format("The element '{}' of a goal has no '{}'", node.Name(), name));
    return std::string(*value);
}

}  // namespace

// Type is worked out from RawType, which relies on RawType being declared before it: members are
// initialised in the order of their declaration, whatever order is written here.
LevelTaskData::LevelTaskData(const XmlElement& node)
    : RawType(RequiredAttribute(node, "type")), Type(GetTypeByAlias(RawType)) {
    for (const XmlElement& parameter : node.Child("parameters").Children("param")) {
        const std::string name = RequiredAttribute(parameter, "name");
        // Inserting does not replace an existing entry, so a second "amount" is noticed here and
        // throws, instead of one of the two values winning unseen.
        if (!Parameters.emplace(name, RequiredAttribute(parameter, "value")).second) {
            throw XmlException(fmt::format("The goal '{}' gives '{}' twice", RawType, name));
        }
    }
}

std::vector<LevelTaskData> LevelTaskData::Parse(const XmlElement& root) {
    const XmlElement completeEvent = root.Child("completeEvent");
    if (!completeEvent) throw XmlException("The level has no completeEvent");
    // Without the "multiTask" type the completeEvent carries the type and parameters of the only
    // goal, and the result has one entry.
    if (!IsMultiTask(RequiredAttribute(completeEvent, "type"))) return {LevelTaskData(completeEvent)};

    std::vector<LevelTaskData> tasks;
    // A "multiTask" without any "event" gives an empty list, not an error.
    for (const XmlElement& event : completeEvent.Children("event")) tasks.emplace_back(event);
    return tasks;
}

LevelTaskType LevelTaskData::GetTypeByAlias(std::string_view type) {
    const auto found = std::ranges::find(Aliases, type);
    if (found == Aliases.end()) throw std::invalid_argument(fmt::format("Uknown level task type: {}", type));
    // The position of the alias is the number of the enum value: "lineRemoved" stands at index 3,
    // which is REMOVE_LINE, and "plate" at 16, which is BOOK_SHELF. The two lists must therefore
    // change together; an entry added to the middle of just one shifts the meaning of all those
    // after it.
    return static_cast<LevelTaskType>(found - Aliases.begin());
}

}  // namespace Kavro
