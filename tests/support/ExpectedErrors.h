// An error line fails the running test, unless the test has said that it expects it.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Kavro {

// While it exists, error lines that contain one of the texts are allowed; each text must have appeared by its end.
//     ExpectedErrors errors{"Can't find asset"};
class ExpectedErrors {
public:
    ExpectedErrors(std::initializer_list<std::string> texts);
    // Allows the lines that contain one of the texts, and needs only one line in all by its end: for faults that show
    // in one of several ways.
    struct AnyOf {};
    ExpectedErrors(AnyOf, std::initializer_list<std::string> texts);
    // Allows the lines and needs none: for what only a slow machine shows.
    struct MayAppear {};
    ExpectedErrors(MayAppear, std::initializer_list<std::string> texts);
    ~ExpectedErrors();
    ExpectedErrors(const ExpectedErrors&) = delete;
    ExpectedErrors& operator=(const ExpectedErrors&) = delete;

    // The lines caught so far.
    const std::vector<std::string>& Lines() const { return _lines; }

    // Whether some living expectation covers the line.
    static bool Claim(std::string_view line);

private:
    std::vector<std::string> _texts;
    std::vector<std::string> _lines;
    bool _needsEach = true, _needsOne = true;
};

}  // namespace Kavro
