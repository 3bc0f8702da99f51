// How deep a JSON text nests, found before it is parsed: a parsed tree is copied and written by recursion, so a
// reader refuses a text that nests deeper than its own documents ever do.
#pragma once

#include <cstddef>
#include <string_view>

namespace Kavro {

// The most that the platform's and the game's readers take.
constexpr std::size_t MaxJsonDepth = 128;

// Whether no bracket of the text opens deeper than `maxDepth` (brackets inside strings do not count). A text that
// passes may still not be JSON.
bool JsonNestsWithin(std::string_view text, std::size_t maxDepth = MaxJsonDepth);

}  // namespace Kavro
