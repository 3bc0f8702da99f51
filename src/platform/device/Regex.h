// Regular expressions that run in linear time and constant stack, whatever text they are given.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace re2 {
class RE2;
}

namespace Kavro {

class Regex {
public:
    // Throws std::invalid_argument for a bad pattern. There are no back-references or look-arounds.
    explicit Regex(std::string_view pattern);

    // Whether the pattern occurs anywhere in the text.
    bool IsMatch(std::string_view text) const;
    // The first occurrence followed by its groups, or nothing. A group that took no part is empty.
    std::vector<std::string> Match(std::string_view text) const;
    // Replaces every occurrence; "\1" in the replacement stands for the first group.
    std::string Replace(std::string_view text, std::string_view replacement) const;

private:
    std::shared_ptr<const re2::RE2> _compiled;
};

}  // namespace Kavro
