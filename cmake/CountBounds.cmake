# The bounds of every count that the game, its tools and the local services believe live in one data file,
# assets/Data/count-bounds.json. They are turned into constants here, at configure time, so that the game and the
# services (which include nothing of the game) compile the same numbers, and an edit of the file moves both. The header
# is made into the build's own include folder, as core/CountBounds.h: the lowest tier, which every part can include.

set(KAVRO_COUNT_BOUNDS_FILE ${CMAKE_SOURCE_DIR}/assets/Data/count-bounds.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KAVRO_COUNT_BOUNDS_FILE})
file(READ ${KAVRO_COUNT_BOUNDS_FILE} count_bounds_json)

set(count_bounds_lines "")
foreach(bound MaxCount MaxUnlimitedSeconds MaxClockAheadSeconds MaxSagaLoops SagaLoopSkipsFirstLevels PuzzlePieces)
    string(JSON value ERROR_VARIABLE error GET "${count_bounds_json}" ${bound})
    if(error OR NOT value MATCHES "^[0-9]+$")
        message(FATAL_ERROR "${KAVRO_COUNT_BOUNDS_FILE}: \"${bound}\" must be a whole number of 0 or more")
    endif()
    string(APPEND count_bounds_lines "inline constexpr std::int64_t ${bound} = ${value};\n")
endforeach()

# The premium airships that a player may own, by this client's ids: the airship choice window offers each of them,
# and an id from outside (a sync answer, a save handed back or converted, an upload) that is not among them is no
# airship of the game.
string(JSON airship_count ERROR_VARIABLE error LENGTH "${count_bounds_json}" PremiumAirships)
if(error OR airship_count EQUAL 0)
    message(FATAL_ERROR "${KAVRO_COUNT_BOUNDS_FILE}: \"PremiumAirships\" must be a list of ids")
endif()
set(airship_ids "")
set(separator "")
math(EXPR last_airship "${airship_count} - 1")
foreach(index RANGE ${last_airship})
    string(JSON id ERROR_VARIABLE error GET "${count_bounds_json}" PremiumAirships ${index})
    if(error OR NOT id MATCHES "^[A-Za-z0-9_]+$")
        message(FATAL_ERROR "${KAVRO_COUNT_BOUNDS_FILE}: \"PremiumAirships\" holds an id that is not a plain name")
    endif()
    string(APPEND airship_ids "${separator}\"${id}\"")
    set(separator ", ")
endforeach()
string(APPEND count_bounds_lines
       "inline constexpr std::array<std::string_view, ${airship_count}> PremiumAirships{${airship_ids}};\n")

file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/core/CountBounds.h CONTENT
"// Made by the build from assets/Data/count-bounds.json: edit that file, not this one.
//
// The most that the game, its tools and the local services believe of each kind of count. MaxCount bounds one item,
// one count of progress and one reward; the unlimited times and the moments already passed lie within their seconds
// from now; MaxSagaLoops bounds the finished rounds of the saga, each of which plays the saga's levels but the first
// SagaLoopSkipsFirstLevels; a puzzle holds PuzzlePieces pieces, and no more are assembled in it. PremiumAirships are
// the ids of the premium airships that a player may own, as this client names them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace Kavro::CountBounds {

@count_bounds_lines@
}  // namespace Kavro::CountBounds
" @ONLY)
include_directories(${CMAKE_BINARY_DIR}/generated)
