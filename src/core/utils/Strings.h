// Everyday operations on UTF-8 text. Letter case and character classes are in platform/device/Unicode.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Kavro::Strings {

std::string_view Trim(std::string_view text);
// Empty, or nothing but white space.
bool IsBlank(std::string_view text);
bool Contains(std::string_view text, std::string_view part);

// Every piece, empty ones included. The views point into `text`.
std::vector<std::string_view> SplitView(std::string_view text, std::string_view separator);
std::vector<std::string> Split(std::string_view text, std::string_view separator);
std::vector<std::string> SplitNonEmpty(std::string_view text, std::string_view separator);
std::string Join(const std::vector<std::string>& pieces, std::string_view separator);

// Replaces every occurrence, left to right. An empty `from` changes nothing.
std::string Replace(std::string_view text, std::string_view from, std::string_view to);

// "True" or "False", as logs and the servers spell them.
constexpr std::string_view FromBool(bool value) {
    return value ? "True" : "False";
}

}  // namespace Kavro::Strings
