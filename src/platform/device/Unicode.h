// Character classes, letter case and encodings. Every text in the game is UTF-8; bad bytes read as U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace Kavro::Unicode {

bool IsValid(std::string_view text);
std::string MakeValid(std::string_view text);

std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view codePoints);
std::string Encode(char32_t codePoint);
std::u16string ToUtf16(std::string_view text);

// The length in code points, which is what limits on text count.
int Length(std::string_view text);
// The first `count` code points.
std::string Truncate(std::string_view text, int count);

bool IsWhiteSpace(char32_t c);
bool IsUpper(char32_t c);
bool IsLetter(char32_t c);
bool IsDigit(char32_t c);

// Case is mapped one code point at a time and without the locale, so a text keeps its length everywhere.
char32_t ToLower(char32_t c);
char32_t ToUpper(char32_t c);
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);

std::string_view Trim(std::string_view text);

}  // namespace Kavro::Unicode
