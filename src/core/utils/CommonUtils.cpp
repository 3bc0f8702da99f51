/*
 * Gathers stateless helpers for finding versions, hashing, splitting and tidying text, rounding,
 * and rough lengths in years and months. ToReadableString builds on AddSpacesToSentence and
 * FirstCharToUpper, which work on code points so that letters of several bytes stay whole.
 * SemiNumericComparer orders texts by the digits in them before it looks at the letters.
 */
#include "core/utils/CommonUtils.h"

#include <cmath>
#include <iterator>

#include "core/utils/Strings.h"
#include "platform/device/Regex.h"
#include "platform/device/Unicode.h"
#include "platform/storage/Digest.h"

namespace Kavro {
namespace {

// The pattern has to capture the version in its first group.
std::optional<Version> ExtractVersion(const Regex& pattern, std::string_view text) {
    const std::vector<std::string> groups = pattern.Match(text);
    return groups.empty() ? std::nullopt : Version::TryParse(groups[1]);
}

int WholePeriods(std::int64_t seconds, double daysInPeriod) {
    constexpr std::int64_t secondsInDay = 86400;
    // Drops the part of a day first, then divides by the average length: 365 days are 0 years of
    // 365.2425 days, and 366 days are 1.
    return static_cast<int>(static_cast<double>(seconds / secondsInDay) / daysInPeriod);
}

std::optional<int> NumberOfDigits(std::string_view text) {
    std::string digits;
    std::ranges::copy_if(text, std::back_inserter(digits), [](char c) { return c >= '0' && c <= '9'; });
    return Parsing::TryInt(digits);
}

}  // namespace

namespace CommonUtils {

Version GetVersion(std::string_view text) {
    return Version::Parse(text);
}

// Both look for their key alone, so that no other version in the document can hide it.

std::optional<Version> ExtractPPVersion(std::string_view playerProgressJson) {
    static const Regex pattern(R"re("CurrentClientVersion":\s*"(\d+\.\d+\.\d+)")re");
    return ExtractVersion(pattern, playerProgressJson);
}

std::optional<Version> ExtractGDVersion(std::string_view gd) {
    static const Regex pattern(R"re("MinClientVersion","Value":"(\d+\.\d+\.\d+)")re");
    return ExtractVersion(pattern, gd);
}

std::string GetMD5OfString(std::string_view text) {
    return Digest::Md5(text);
}

std::int32_t GetTextHash(std::string_view text) {
    const std::u16string units = Unicode::ToUtf16(text);

    std::uint32_t lanes[] = {5381, 5381};
    // Even and odd UTF-16 units feed separate lanes, and a zero unit ends the text. The lanes are
    // unsigned because the products are meant to wrap, which would be undefined for signed
    // numbers. For "ab" the lanes become 177604 and 177607.
    for (std::size_t i = 0; i < units.size() && units[i] != 0; ++i) lanes[i % 2] = (lanes[i % 2] * 33) ^ units[i];
    return static_cast<std::int32_t>(lanes[0] + lanes[1] * 1566083941u);
}

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
    // Spaces go before the split, also those inside a piece: "a b,c" gives "ab" and "c". A
    // separator that contains a space therefore finds no match.
    return Strings::SplitNonEmpty(Strings::Replace(text, " ", ""), separator);
}

std::vector<std::string> Split(std::string_view text, char separator) {
    return Split(text, {&separator, 1});
}

std::string AddSpacesToSentence(std::string_view text) {
    if (Strings::IsBlank(text)) return "";

    std::u32string spaced;
    char32_t previous = ' ';
    for (const char32_t c : Unicode::Decode(text)) {
        if (Unicode::IsUpper(c) && previous != ' ' && !Unicode::IsUpper(previous)) spaced += ' ';
        spaced += previous = c;
    }
    return Unicode::Encode(spaced);
}

std::string FirstCharToUpper(std::string_view input) {
    std::u32string text = Unicode::Decode(Unicode::ToLower(input));
    if (!text.empty()) text[0] = Unicode::ToUpper(text[0]);
    return Unicode::Encode(text);
}

std::string ToReadableString(std::string_view text) {
    std::vector<std::string> words = Strings::Split(Strings::Replace(AddSpacesToSentence(text), "_", " "), " ");
    for (std::string& word : words) word = FirstCharToUpper(word);
    // An underscore before a capital leaves two spaces: "gold_Coin" becomes "gold_ Coin", then
    // "gold  Coin". This last step brings it to "Gold Coin".
    return Strings::Replace(Strings::Join(words, " "), "  ", " ");
}

std::string ReplaceZWSP(std::string_view text) {
    return Strings::Replace(text, "&zwsp;", "\u200B");
}

std::vector<int> IntToSeperateDigits(int val) {
    std::vector<int> digits;
    // Digits come off lowest first, so each goes in at the front: 507 gives 5, 0, 7. Zero and
    // negative numbers give an empty list.
    for (; val > 0; val /= 10) digits.insert(digits.begin(), val % 10);
    return digits;
}

float RoundToCeilRemValue(float orig, float f) {
    const float remainder = std::fmod(orig, f);
    // The tolerance keeps a tiny float remainder from adding a whole step. With a step of 5, 7
    // goes up to 10 and 10 stays.
    return std::abs(remainder) > 0.0001f ? orig - remainder + f : orig - remainder;
}

float RoundToFloorRemValue(float orig, float f) {
    return orig - std::fmod(orig, f);
}

int GetYears(std::int64_t seconds) {
    return WholePeriods(seconds, 365.2425);
}

int GetMonths(std::int64_t seconds) {
    return WholePeriods(seconds, 30.436875);
}

}  // namespace CommonUtils

int SemiNumericComparer::Compare(std::string_view s1, std::string_view s2) {
    const std::optional<int> n1 = NumberOfDigits(s1);
    const std::optional<int> n2 = NumberOfDigits(s2);
    // Numbers decide alone: "item2" comes before "item10", and "a1" equals "b1". Texts with a
    // number come before those without one.
    if (n1 && n2) return (*n1 > *n2) - (*n1 < *n2);
    if (n1) return -1;
    if (n2) return 1;
    return std::clamp(Unicode::ToLower(s1).compare(Unicode::ToLower(s2)), -1, 1);
}

}  // namespace Kavro
