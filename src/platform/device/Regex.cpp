/*
 * Wraps an RE2 pattern that is compiled once, in the constructor; copies of a Regex share it, and
 * matching never changes it.
 */
#include "platform/device/Regex.h"

#include <re2/re2.h>
#include <stdexcept>

namespace Kavro {

// Quiet stops RE2 from logging a bad pattern, which is reported by the exception instead.
Regex::Regex(std::string_view pattern) : _compiled(std::make_shared<RE2>(pattern, RE2::Quiet)) {
    if (!_compiled->ok()) throw std::invalid_argument("Bad regular expression: " + _compiled->error());
}

bool Regex::IsMatch(std::string_view text) const {
    return RE2::PartialMatch(text, *_compiled);
}

std::vector<std::string> Regex::Match(std::string_view text) const {
    // Group 0 is the whole occurrence, so "(a)(b)" needs three places.
    const int count = 1 + _compiled->NumberOfCapturingGroups();
    std::vector<re2::StringPiece> groups(count);
    if (!_compiled->Match(text, 0, text.size(), RE2::UNANCHORED, groups.data(), count)) return {};

    std::vector<std::string> texts;
    for (const re2::StringPiece& group : groups) texts.emplace_back(group.begin(), group.end());
    return texts;
}

std::string Regex::Replace(std::string_view text, std::string_view replacement) const {
    // GlobalReplace edits in place, hence the copy.
    std::string result(text);
    RE2::GlobalReplace(&result, *_compiled, replacement);
    return result;
}

}  // namespace Kavro
