/*
 * Cleans typed text by code point and finds or removes bad words in it. The cleaning functions
 * decode the text, filter it and encode it again. The bad-word functions share one search, which
 * compares stretches of whole words with a list that is loaded on first use and kept until
 * FreeCachedData.
 */
#include "core/text/TextInputHelper.h"

#include <algorithm>
#include <optional>

#include "core/files/FileStorageUtils.h"
#include "core/utils/Strings.h"
#include "platform/base/Reset.h"
#include "platform/device/Unicode.h"
#include "platform/text/TextLayout.h"

namespace Kavro {
namespace {

// Empty means not loaded yet; a loaded list without words is an empty set and is not read again.
std::optional<std::set<std::string>> badWords;

const ResetRegistration reset(ResetPhase::Services, BadWordsData::FreeCachedData);

// Left out when letters are compared with the list.
bool IsSkipped(char32_t c) {
    return c == '-' || c == '_' || c == '.' || c == ' ';
}

bool IsSeparator(char32_t c) {
    // A digit bounds a word but is not skipped, so in "a1b" the search tries "a", "a1b" and "b".
    return IsSkipped(c) || (c >= '0' && c <= '9');
}

// Each stretch, as it was typed, that starts a word, ends one and spells a bad word.
std::vector<std::string> FindBadWords(std::u32string_view text) {
    std::vector<std::string> found;
    for (std::size_t start = 0; start < text.size(); ++start) {
        // A stretch starts only at the first letter of a word, so "bad" is not found in "abad".
        if (IsSeparator(text[start]) || (start > 0 && !IsSeparator(text[start - 1]))) continue;

        std::string key;
        // Runs on past the end of the word, so that letters typed apart are joined: "b a d" gives
        // the key "bad", and the whole stretch is reported with its spaces.
        for (std::size_t at = start; at < text.size(); ++at) {
            if (IsSkipped(text[at])) continue;

            key += Unicode::Encode(Unicode::ToLower(text[at]));
            const bool endsWord = at + 1 == text.size() || IsSeparator(text[at + 1]);
            if (endsWord && BadWordsData::GetBadWords().contains(key))
                found.push_back(Unicode::Encode(text.substr(start, at + 1 - start)));
        }
    }
    return found;
}

}  // namespace

namespace TextInputHelper {

bool AreValidChar(char32_t c) {
    return TextLayout::HasGlyph(c);
}

std::string BoundName(std::string_view name, int maxLength) {
    // A code point takes four bytes at most: what lies far beyond can't reach the name, however much of it is dropped.
    const std::size_t length = static_cast<std::size_t>(std::max(maxLength, 0));
    std::u32string kept;
    for (const char32_t c : Unicode::Decode(name.substr(0, 16 * length))) {
        if (kept.size() == length) break;
        // Drops control characters and the replacement character U+FFFD. They do not count towards
        // the length: "ab", a line feed and "cd" bounded to 3 give "abc".
        if (c >= 0x20 && c != 0x7f && !(c >= 0x80 && c < 0xa0) && c != 0xfffd) kept += c;
    }
    return Unicode::Encode(kept);
}

bool AreValidChars(std::string_view str) {
    // True for empty text.
    return std::ranges::all_of(Unicode::Decode(str), AreValidChar);
}

std::string RemoveInvalidChars(std::string_view str, bool allowWhitespace) {
    std::u32string text = Unicode::Decode(str);
    // Allowed whitespace still needs a glyph to stay.
    std::erase_if(text, [=](char32_t c) { return !AreValidChar(c) || (!allowWhitespace && Unicode::IsWhiteSpace(c)); });
    return Unicode::Encode(text);
}

std::string RemoveExtraWhitespace(std::string_view str) {
    std::u32string text = Unicode::Decode(str);
    const auto bothWhite = [](char32_t a, char32_t b) { return Unicode::IsWhiteSpace(a) && Unicode::IsWhiteSpace(b); };
    // Keeps the first character of each run of whitespace, so a line feed followed by a space
    // stays a line feed. One at either end of the text remains.
    text.erase(std::unique(text.begin(), text.end(), bothWhite), text.end());
    return Unicode::Encode(text);
}

}  // namespace TextInputHelper

const std::set<std::string>& BadWordsData::GetBadWords() {
    // The reference that is returned holds only until FreeCachedData.
    if (!badWords) {
        const std::string list = LoadableResourceHelper::LoadPackagedText(Constants::BadWordsFileName);
        badWords.emplace();
        for (const std::string_view line : Strings::SplitView(list, "\n")) {
            // Entries are trimmed but not put in lower case, while the search builds lower-case
            // keys without hyphens, underscores, dots or spaces; an entry has to be written that
            // way to match.
            if (!Strings::IsBlank(line)) badWords->emplace(Strings::Trim(line));
        }
    }
    return *badWords;
}

void BadWordsData::FreeCachedData() {
    badWords.reset();
}

std::string BadWordsHelper::RemoveBadWords(std::string_view source) {
    const std::vector<std::string> found = FindBadWords(Unicode::Decode(source));

    std::string text(source);
    // Goes backwards because longer stretches from the same start are found later. If both "b" and
    // "b a d" were found, removing "b" first would leave nothing for the longer one to match.
    for (auto word = found.rbegin(); word != found.rend(); ++word) text = Strings::Replace(text, *word, "");
    return text;
}

bool BadWordsHelper::ContainsBadWords(std::string_view str) {
    return !FindBadWords(Unicode::Decode(str)).empty();
}

}  // namespace Kavro
