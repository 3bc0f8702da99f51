// The A/B tests that the player has entered, each with the variant that was drawn.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace Kavro {

class JsonFields;

struct ABTestState {
    bool IsFinished() const { return TimeFinished > 0; }
    bool IsActive() const { return !IsFinished(); }

    void Describe(JsonFields& fields);

    std::string Id;
    std::string Variant;
    std::int64_t TimeStarted = 0;
    std::int64_t TimeFinished = 0;
};

class ABTestsState {
public:
    const ABTestState* GetABState(std::string_view id) const;
    bool ABTestExists(std::string_view id) const { return GetABState(id) != nullptr; }
    bool ABTestIsFinished(std::string_view testId) const;
    std::deque<ABTestState> GetABTestsStatesForCheat() const { return _states; }

    const ABTestState& StartABTest(std::string id, std::string variant);
    /// Null, with an error, for a test that was never entered.
    const ABTestState* FinishABTest(std::string_view id);

    void Describe(JsonFields& fields);

private:
    std::deque<ABTestState> _states;
};

}  // namespace Kavro
