/*
 * Reads versions from dotted text and writes them back. TryParse is the one reader, and the two
 * throwing forms differ only in their message.
 */
#include "core/utils/Version.h"

#include <fmt/format.h>
#include <array>
#include <stdexcept>

#include "core/utils/Parsing.h"
#include "core/utils/Strings.h"

namespace Kavro {

std::optional<Version> Version::TryParse(std::string_view text) {
    std::array numbers = {Absent, Absent, Absent, Absent};
    const std::vector<std::string_view> pieces = Strings::SplitView(text, ".");
    if (pieces.size() < 2 || pieces.size() > numbers.size()) return std::nullopt;

    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // A piece that is no number becomes Absent, which is -1, so this one test refuses both
        // "1.x" and "1.-2". Absent in a parsed version thus always means that the text had no such
        // piece.
        numbers[i] = Parsing::TryInt(pieces[i]).value_or(Absent);
        if (numbers[i] < 0) return std::nullopt;
    }
    return Version(numbers[0], numbers[1], numbers[2], numbers[3]);
}

Version Version::Parse(std::string_view text) {
    if (const auto version = TryParse(text)) return *version;
    throw std::invalid_argument(fmt::format("Can't parse: {} to version!", text));
}

// Leaves out absent components, so "1.2" comes back as "1.2" and stays distinct from "1.2.0".
std::string Version::ToString() const {
    std::string text = fmt::format("{}.{}", Major, Minor);
    if (Build != Absent) text += fmt::format(".{}", Build);
    if (Revision != Absent) text += fmt::format(".{}", Revision);
    return text;
}

Version Version::FromCell(std::string_view text) {
    if (const auto version = TryParse(text)) return *version;
    throw std::invalid_argument(fmt::format("JsonCustomConverterVersion.Serialize: invalid version format: {}", text));
}

}  // namespace Kavro
