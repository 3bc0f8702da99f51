// A version of two to four numbers, such as the client's, a save's or the design data's.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace Kavro {

struct Version {
    // An absent component ranks below 0, so 1.2 is older than 1.2.0.
    static constexpr int Absent = -1;

    constexpr Version() = default;
    constexpr Version(int major, int minor, int build = Absent, int revision = Absent)
        : Major(major), Minor(minor), Build(build), Revision(revision) {}

    static std::optional<Version> TryParse(std::string_view text);
    // Throws std::invalid_argument.
    static Version Parse(std::string_view text);
    std::string ToString() const;

    static Version FromCell(std::string_view text);
    std::string ToCell() const { return ToString(); }

    auto operator<=>(const Version&) const = default;

    int Major = 0;
    int Minor = 0;
    int Build = Absent;
    int Revision = Absent;
};

}  // namespace Kavro
