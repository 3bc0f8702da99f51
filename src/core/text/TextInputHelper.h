// The rules for text that players type: nicknames, clan names and chat. Main thread only.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace Kavro {

namespace TextInputHelper {

// A character is valid when the game's fonts can draw it.
bool AreValidChar(char32_t c);
bool AreValidChars(std::string_view str);
std::string RemoveInvalidChars(std::string_view str, bool allowWhitespace = true);
// Shortens each run of white space to its first character.
std::string RemoveExtraWhitespace(std::string_view str);

}  // namespace TextInputHelper

namespace BadWordsData {

// Read from the shipped list on first use.
const std::set<std::string>& GetBadWords();
void FreeCachedData();

}  // namespace BadWordsData

// A bad word is found in any letter case, spelt out with separators between its letters, and next to digits; it is not
// found inside a longer word.
namespace BadWordsHelper {

std::string RemoveBadWords(std::string_view source);
bool ContainsBadWords(std::string_view str);

}  // namespace BadWordsHelper
}  // namespace Kavro
