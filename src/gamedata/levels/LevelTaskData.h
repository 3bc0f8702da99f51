// The goals of a level, as its file states them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/utils/OrderedMap.h"
#include "platform/base/Enum.h"

namespace Kavro {

class XmlElement;

KAVRO_ENUM(LevelTaskType, REMOVE_PIECE, REMOVE_ICE, REMOVE_COLOR, REMOVE_LINE, REMOVE_ARROW, REMOVE_TILE,
           REMOVE_HOURGLASS, REMOVE_BONUS, REMOVE_SPIDERWEB, REMOVE_WAX, SPREAD_JAM, REMOVE_GOLDBAR, REMOVE_OWL,
           REMOVE_BLACK_STONE, ROAD, REMOVE_TOAD, BOOK_SHELF, DICE, FLOWER, FISH)

struct LevelTaskData {
    // The type as the file spells it.
    std::string RawType;
    LevelTaskType Type{};
    // "amount", and for some types "color", "length" or "bonusType".
    OrderedMap<std::string, std::string> Parameters;

    // One goal, from a "completeEvent" or an "event" element.
    explicit LevelTaskData(const XmlElement& node);

    // The goals of a level's element, in file order.
    static std::vector<LevelTaskData> Parse(const XmlElement& root);
    static LevelTaskType GetTypeByAlias(std::string_view type);
    static bool IsMultiTask(std::string_view type) { return type == "multiTask"; }
};

}  // namespace Kavro
