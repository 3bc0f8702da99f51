/*
 * Converts text between UTF-8, UTF-32 and UTF-16, and classifies and maps characters through GLib.
 * Decoding rests on TakeFirst, which takes at least one byte at each call and gives U+FFFD for a
 * bad one, so the loops built on it end on any input.
 */
#include "platform/device/Unicode.h"

#include <glib.h>

namespace Kavro::Unicode {
namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

// Takes the first code point off a text that is not empty.
char32_t TakeFirst(std::string_view& text) {
    const auto lead = static_cast<unsigned char>(text.front());
    // GLib reports a bad or unfinished sequence as a value that is no code point, which
    // g_unichar_validate then refuses.
    const char32_t c = lead < 0x80 ? lead : g_utf8_get_char_validated(text.data(), static_cast<gssize>(text.size()));
    const bool isValid = lead < 0x80 || g_unichar_validate(c);

    // A bad sequence costs one byte, not its claimed length: E2 82 41 reads as U+FFFD, U+FFFD,
    // 'A'.
    text.remove_prefix(isValid ? g_utf8_skip[lead] : 1);
    return isValid ? c : ReplacementCharacter;
}

std::string MapCodePoints(std::string_view text, char32_t (*map)(char32_t)) {
    std::u32string codePoints = Decode(text);
    for (char32_t& c : codePoints) c = map(c);
    return Encode(codePoints);
}

}  // namespace

bool IsValid(std::string_view text) {
    // GLib refuses a zero byte here, though Decode takes one as an ordinary character.
    return text.empty() || g_utf8_validate_len(text.data(), text.size(), nullptr);
}

std::string MakeValid(std::string_view text) {
    return Encode(Decode(text));
}

std::u32string Decode(std::string_view text) {
    std::u32string codePoints;
    while (!text.empty()) codePoints += TakeFirst(text);
    return codePoints;
}

std::string Encode(std::u32string_view codePoints) {
    std::string text;
    for (const char32_t c : codePoints) text += Encode(c);
    return text;
}

std::string Encode(char32_t codePoint) {
    char bytes[6];
    return {bytes, static_cast<std::size_t>(g_unichar_to_utf8(codePoint, bytes))};
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string units;
    for (const char32_t c : Decode(text)) {
        if (c < 0x10000) {
            units += static_cast<char16_t>(c);
        } else {
            // U+1F600 less 0x10000 is 0xF600, which gives D83D and DE00. The subtraction leaves
            // the low ten bits alone, so the second unit masks `c` itself.
            units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        }
    }
    return units;
}

int Length(std::string_view text) {
    return static_cast<int>(Decode(text).size());
}

std::string Truncate(std::string_view text, int count) {
    std::string_view rest = text;
    // Only the cut is found by decoding; bad bytes before it are copied unchanged. A count of zero
    // or less gives an empty text.
    for (int i = 0; i < count && !rest.empty(); ++i) TakeFirst(rest);
    return std::string(text.substr(0, text.size() - rest.size()));
}

bool IsWhiteSpace(char32_t c) {
    constexpr char32_t nextLine = 0x85;
    // GLib's test leaves out the vertical tab and U+0085.
    return c == '\v' || c == nextLine || g_unichar_isspace(c);
}

bool IsUpper(char32_t c) {
    return g_unichar_isupper(c);
}
bool IsLetter(char32_t c) {
    return g_unichar_isalpha(c);
}
bool IsDigit(char32_t c) {
    return g_unichar_isdigit(c);
}

char32_t ToLower(char32_t c) {
    return g_unichar_tolower(c);
}
char32_t ToUpper(char32_t c) {
    return g_unichar_toupper(c);
}
std::string ToLower(std::string_view text) {
    return MapCodePoints(text, ToLower);
}
std::string ToUpper(std::string_view text) {
    return MapCodePoints(text, ToUpper);
}

std::string_view Trim(std::string_view text) {
    for (std::string_view rest = text; !rest.empty() && IsWhiteSpace(TakeFirst(rest));) text = rest;

    while (!text.empty()) {
        const char* start = g_utf8_find_prev_char(text.data(), text.data() + text.size());
        if (!start) break;

        std::string_view last(start, text.data() + text.size());
        // Decoding from the step back must reach the very end. In a space followed by a stray 0x80
        // it does not, so trimming stops there.
        if (!IsWhiteSpace(TakeFirst(last)) || !last.empty()) break;
        text = {text.data(), start};
    }
    return text;
}

}  // namespace Kavro::Unicode
