// The saved state of the two rewards for coming back: the daily bonus and the gift after a long absence.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Kavro {

class JsonFields;

struct DailyBonusState {
    /// The number of the current day, which changes at midnight on the device's clock.
    static std::int64_t Today();

    void Describe(JsonFields& fields);

    /// The index of the next bonus within the cycle.
    int Day = 0;
    /// The index of the cycle; -1 before the first.
    int DailyBonusTemplate = -1;
    /// The local day number from which the next bonus may be taken.
    std::int64_t NextDailyBonusDay = 0;
    /// Set by the very first bonus, which is a special one.
    bool AlternativeBonusTaken = false;
};

/// A return visit has two halves, the gift and the easier levels. Its template id stays until both are done.
class ReturnVisitState {
public:
    bool HasPendingReward() const { return _hasPendingReward; }
    bool HasPendingLevelsEasing() const { return _hasPendingLevelsEasing; }
    const std::optional<std::string>& PendingReturnVisitTemplateId() const { return _pendingReturnVisitTemplateId; }

    void SetPendingReturnVisit(std::string templateId);
    void ClearPendingReturnVisit() { *this = {}; }
    void CompletePendingReward();
    void CompletePendingLevelsEasing();

    void Describe(JsonFields& fields);

private:
    std::optional<std::string> _pendingReturnVisitTemplateId;
    bool _hasPendingReward = false;
    bool _hasPendingLevelsEasing = false;
};

}  // namespace Kavro
