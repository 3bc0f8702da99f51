/*
 * Keeps a list of the living expectations, which the constructors join and the destructor leaves;
 * Claim offers an error line to them all, and those with a matching text store it for the
 * destructor to check.
 */
#include "support/ExpectedErrors.h"

#include <gmock/gmock.h>

namespace Kavro {
namespace {
std::vector<ExpectedErrors*> living;
}

ExpectedErrors::ExpectedErrors(std::initializer_list<std::string> texts) : _texts(texts) {
    living.push_back(this);
}

ExpectedErrors::ExpectedErrors(AnyOf, std::initializer_list<std::string> texts) : _texts(texts), _needsEach(false) {
    living.push_back(this);
}

ExpectedErrors::ExpectedErrors(MayAppear, std::initializer_list<std::string> texts)
    : _texts(texts), _needsEach(false), _needsOne(false) {
    living.push_back(this);
}

ExpectedErrors::~ExpectedErrors() {
    std::erase(living, this);
    if (!_needsOne) return;
    if (!_needsEach) {
        EXPECT_FALSE(_lines.empty()) << "None of the expected error lines appeared";
        return;
    }
    for (const std::string& text : _texts) EXPECT_THAT(_lines, testing::Contains(testing::HasSubstr(text)));
}

bool ExpectedErrors::Claim(std::string_view line) {
    bool claimed = false;
    for (ExpectedErrors* expected : living) {
        if (std::ranges::any_of(expected->_texts, [line](auto& text) { return line.find(text) != line.npos; })) {
            // The search goes on after a match: where two expectations overlap, both keep the
            // line, so neither fails for want of it.
            expected->_lines.emplace_back(line);
            claimed = true;
        }
    }
    return claimed;
}

}  // namespace Kavro
