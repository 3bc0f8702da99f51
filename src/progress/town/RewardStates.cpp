/*
 * Works out the local day number and tracks a return visit, whose two pending flags go up together
 * and come down one at a time; whichever half finishes last wipes the template id.
 */
#include "progress/town/RewardStates.h"

#include "core/json/JsonFields.h"
#include "core/time/TimeHelper.h"

namespace Kavro {

std::int64_t DailyBonusState::Today() {
    // Integer division drops the time of day. With a day of 86400 seconds, 172799 gives day 1 and
    // 172800 gives day 2.
    return TimeHelper::NowLocalTotalSeconds() / TimeHelper::DAY_IN_S;
}

void DailyBonusState::Describe(JsonFields& fields) {
    fields.Add("Day", Day);
    fields.Add("DailyBonusTemplate", DailyBonusTemplate);
    fields.Add("NextDailyBonusDay", NextDailyBonusDay);
    fields.Add("AlternativeBonusTaken", AlternativeBonusTaken);
}

void ReturnVisitState::SetPendingReturnVisit(std::string templateId) {
    _pendingReturnVisitTemplateId = std::move(templateId);
    _hasPendingReward = true;
    _hasPendingLevelsEasing = true;
}

void ReturnVisitState::CompletePendingReward() {
    _hasPendingReward = false;
    // Clearing resets the whole object, so it has to wait for the other half.
    if (!_hasPendingLevelsEasing) ClearPendingReturnVisit();
}

void ReturnVisitState::CompletePendingLevelsEasing() {
    _hasPendingLevelsEasing = false;
    if (!_hasPendingReward) ClearPendingReturnVisit();
}

void ReturnVisitState::Describe(JsonFields& fields) {
    fields.Add("_pendingReturnVisitTemplateId", _pendingReturnVisitTemplateId);
    fields.Add("_hasPendingReward", _hasPendingReward);
    fields.Add("_hasPendingLevelsEasing", _hasPendingLevelsEasing);
}

}  // namespace Kavro
