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

file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/core/CountBounds.h CONTENT
"// Made by the build from assets/Data/count-bounds.json: edit that file, not this one.
//
// The most that the game, its tools and the local services believe of each kind of count. MaxCount bounds one item,
// one count of progress and one reward; the unlimited times and the moments already passed lie within their seconds
// from now; MaxSagaLoops bounds the finished rounds of the saga, each of which plays the saga's levels but the first
// SagaLoopSkipsFirstLevels; a puzzle holds PuzzlePieces pieces, and no more are assembled in it.
#pragma once

#include <cstdint>

namespace Kavro::CountBounds {

@count_bounds_lines@
}  // namespace Kavro::CountBounds
" @ONLY)
include_directories(${CMAKE_BINARY_DIR}/generated)
