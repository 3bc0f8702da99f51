# Where each town's levels begin, in the main chain, lives in one data file, assets/levels/towns.json: a town's levels
# end where the next town's begin, and the last town's with the last level. The tests, the tuning tool, the playtest's
# drivers and the game read it, the C++ among them as constants made here at configure time (core/TownLevels.h), so
# that a level added inside a town moves every place that names where the town ends.

set(KAVRO_TOWN_LEVELS_FILE ${CMAKE_SOURCE_DIR}/assets/levels/towns.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KAVRO_TOWN_LEVELS_FILE})
file(READ ${KAVRO_TOWN_LEVELS_FILE} town_levels_json)

string(JSON town_count ERROR_VARIABLE error LENGTH "${town_levels_json}" FirstLevels)
if(error OR town_count EQUAL 0)
    message(FATAL_ERROR "${KAVRO_TOWN_LEVELS_FILE}: \"FirstLevels\" must be a list of level ids")
endif()
set(first_levels "")
set(separator "")
set(previous -1)
math(EXPR last_town "${town_count} - 1")
foreach(index RANGE ${last_town})
    string(JSON first ERROR_VARIABLE error GET "${town_levels_json}" FirstLevels ${index})
    if(error OR NOT first MATCHES "^[0-9]+$" OR NOT first GREATER previous OR (index EQUAL 0 AND NOT first EQUAL 0))
        message(FATAL_ERROR "${KAVRO_TOWN_LEVELS_FILE}: \"FirstLevels\" must begin at 0 and rise")
    endif()
    string(APPEND first_levels "${separator}${first}")
    set(separator ", ")
    set(previous ${first})
endforeach()

file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/core/TownLevels.h CONTENT
"// Made by the build from assets/levels/towns.json: edit that file, not this one.
//
// The id of the first level of each town in the main chain, in the order of the towns. A town's levels end where the
// next town's begin; the last town's end with the last level.
#pragma once

#include <array>
#include <cstddef>

namespace Kavro::TownLevels {

inline constexpr std::array<int, ${town_count}> FirstLevels{${first_levels}};

// The last level of a town that another follows (0 for the first).
constexpr int LastLevelOf(std::size_t town) {
    return FirstLevels.at(town + 1) - 1;
}

}  // namespace Kavro::TownLevels
" @ONLY)
