// Damage done to a file's text as a damaged disk or a hostile sender might do it, repeatable by its seed.
// HARROWMIRE_MUTATIONS=200 in the environment asks the tests that use it for that many mutations instead of a few.
#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/random/Random.h"
#include "core/utils/Parsing.h"

namespace Kavro {

inline int MutationCount(int fallback = 3) {
    const char* wanted = std::getenv("HARROWMIRE_MUTATIONS");
    return Parsing::TryInt(wanted ? wanted : "").value_or(fallback);
}

class Mutator {
public:
    Mutator(std::string text, int seed) : _text(std::move(text)), _random(seed + 1) {}

    // Noise mostly ends at the parser. The other two leave a well-formed file that says absurd things.
    std::string Mutate(int seed) {
        switch (seed % 3) {
            case 0: Replace(Pick(_text.size()), 1, std::string(1, static_cast<char>(Pick(256)))); break;
            case 1: ReplaceWords("0123456789", {"0", "1", "7", "99", "65536", "16777216"}, 12); break;
            case 2: ReplaceWords("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_", {"x"}, 2); break;
        }
        return _text;
    }

    // What was changed, a line each: some text before, then [old -> new].
    std::string Changes;

protected:
    std::size_t Pick(std::size_t count) { return _random.NextRange(0, static_cast<int>(count)) % count; }

    void ReplaceWords(const char* letters, const std::vector<std::string>& substitutes, int count) {
        for (int word = 0; word < count; ++word) {
            const std::size_t inside = _text.find_first_of(letters, Pick(_text.size()));
            if (inside == std::string::npos) continue;

            const std::size_t start = _text.find_last_not_of(letters, inside) + 1;
            const std::size_t length = _text.find_first_not_of(letters, inside) - start;
            Replace(start, length, substitutes[Pick(substitutes.size())]);
        }
    }

    void Replace(std::size_t start, std::size_t length, const std::string& substitute) {
        const std::size_t lead = std::min<std::size_t>(start, 40);
        Changes +=
            fmt::format("{}[{} -> {}]\n", _text.substr(start - lead, lead), _text.substr(start, length), substitute);
        _text.replace(start, length, substitute);
    }

    std::string _text;
    SplitmixRandom _random;
};

}  // namespace Kavro
