// Digests and Base64 over byte strings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Kavro::Digest {

// Both give lower-case hexadecimal digits.
std::string Md5(std::string_view bytes);
std::string Sha1(std::string_view bytes);

std::string ToBase64(std::string_view bytes);
// Nothing when the text is not Base64. Line breaks are allowed.
std::optional<std::string> FromBase64(std::string_view text);

}  // namespace Kavro::Digest
