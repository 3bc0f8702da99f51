// The rules for text that players type: nicknames, clan names and chat. Main thread only.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace Kavro {

namespace TextInputHelper {

// The longest name that the profile window takes, in code points.
constexpr int MaxNameLength = 20;

// A character is valid when the game's fonts can draw it.
bool AreValidChar(char32_t c);
bool AreValidChars(std::string_view str);
std::string RemoveInvalidChars(std::string_view str, bool allowWhitespace = true);
// A name from outside (a save, an old save, a reply, a social network) cut to what the game's own forms take: no
// control characters, at most `maxLength` code points. Needs no fonts, so any thread may call it.
std::string BoundName(std::string_view name, int maxLength = MaxNameLength);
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
