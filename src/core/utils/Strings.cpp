/*
 * Text helpers in which both owning splits and Replace rest on SplitView, so its treatment of
 * empty pieces and empty separators decides their results too.
 */
#include "core/utils/Strings.h"

#include <fmt/format.h>

#include "platform/device/Unicode.h"

namespace Kavro::Strings {

std::string_view Trim(std::string_view text) {
    return Unicode::Trim(text);
}

bool IsBlank(std::string_view text) {
    return Trim(text).empty();
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// "a,,b" split at "," gives "a", "" and "b"; an empty text gives one empty piece, so the result
// always has an element.
std::vector<std::string_view> SplitView(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    // An empty separator would be found at position 0 without end, so it skips the loop.
    while (!separator.empty()) {
        const std::size_t end = text.find(separator);
        if (end == std::string_view::npos) break;

        pieces.push_back(text.substr(0, end));
        text.remove_prefix(end + separator.size());
    }
    pieces.push_back(text);
    return pieces;
}

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
    const std::vector<std::string_view> pieces = SplitView(text, separator);
    return {pieces.begin(), pieces.end()};
}

std::vector<std::string> SplitNonEmpty(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces = Split(text, separator);
    std::erase(pieces, "");
    return pieces;
}

std::string Join(const std::vector<std::string>& pieces, std::string_view separator) {
    return fmt::to_string(fmt::join(pieces, separator));
}

// Inserted text is not searched again, so replacing "a" with "aa" ends.
std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    return fmt::to_string(fmt::join(SplitView(text, from), to));
}

}  // namespace Kavro::Strings
