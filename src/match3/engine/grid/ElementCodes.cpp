/*
 * Sorts element codes into stone families and turns a code into its level by its place in an
 * ordered list, throwing for a code outside that list.
 */
#include "match3/engine/grid/ElementCodes.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <span>
#include <stdexcept>

#include "match3/engine/chips/Chip.h"

namespace Kavro::Match3::Common {
namespace {

// The order carries the meaning: the codes have gaps, so the level is the place in this list,
// counted from 1. STONE_3_TYPE is 13, stands at index 2 and yields 3.
constexpr std::array<int, 5> StonesByLevel{STONE_1_TYPE, STONE_2_TYPE, STONE_3_TYPE, STONE_4_TYPE, STONE_5_TYPE};

int LevelOf(int type, std::span<const int> codesByLevel, const char* decoder) {
    const auto found = std::ranges::find(codesByLevel, type);
    if (found == codesByLevel.end()) throw std::invalid_argument(fmt::format("{}: invalid type: {}", decoder, type));
    return static_cast<int>(found - codesByLevel.begin()) + 1;
}

}  // namespace

bool IsStoneType(int type) {
    return std::ranges::count(StonesByLevel, type) > 0;
}

bool IsColorStoneType(int type) {
    // The colour stones lie in two runs, 37 to 43 and 56 to 62. The codes between them belong to
    // other elements, so one wide range would take those in.
    return (type >= STONE_RED && type <= STONE_PINK) || (type >= STONE_RED_2 && type <= STONE_PINK_2);
}

int GetStoneLevel(int type) {
    return LevelOf(type, StonesByLevel, "GetStoneLevel");
}

int GetBlackStoneLevel(int type) {
    static constexpr int codes[] = {BLACK_STONE_1_TYPE, BLACK_STONE_2_TYPE};
    return LevelOf(type, codes, "GetBlackStoneLevel");
}

int GetSpiderWebMetalLevel(int type) {
    static constexpr int codes[] = {SPIDERWEB_METAL_1_TYPE, SPIDERWEB_METAL_2_TYPE};
    return LevelOf(type, codes, "GetSpiderWebMetalLevel");
}

int GetCogwheelLevel(int type) {
    static constexpr int codes[] = {COGWHEEL_TYPE_1, COGWHEEL_TYPE_2};
    return LevelOf(type, codes, "GetCogwheelLevel");
}

int GetExtraMovesLevel(int type) {
    static constexpr int codes[] = {EXTRA_MOVES_1, EXTRA_MOVES_2, EXTRA_MOVES_3, EXTRA_MOVES_4, EXTRA_MOVES_5};
    return LevelOf(type, codes, "GetExtraMovesLevel");
}

bool ChipIsHourglass(const Chip& chip) {
    return chip.Properties.HasHourglass;
}

}  // namespace Kavro::Match3::Common
