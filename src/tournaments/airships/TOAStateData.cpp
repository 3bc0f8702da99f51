/*
 * Stores the state of an airship race and answers questions about it: when it ends, what each
 * opponent last looked like and which rewards are taken. The optional lists are created on first
 * write, and the readers treat a missing list as empty. Config values come in only through
 * UpdateEarlyCompletionExpireTime, which stores the early end that GetExpireTime later uses.
 */
#include "tournaments/airships/TOAStateData.h"

#include <algorithm>

#include "core/json/JsonFields.h"
#include "core/json/JsonTypes.h"
#include "progress/offers/OffersState.h"

namespace Kavro {

namespace {
const JsonSubclass<TOAStateData, OfferStateBase> toaStateType("TOAStateData");
}  // namespace

void TOAConfig::Describe(JsonFields& fields) {
    // The base fields are described first. The strings are the JSON keys, so renaming a member
    // must leave them as they are for existing data to load.
    TOConfigBase::Describe(fields);
    fields.Add("_propellerProbability", _propellerProbability);
    fields.Add("_earlyCompletionTimeout", _earlyCompletionTimeout);
}

void TOAStateData::OpponentInfo::Describe(JsonFields& fields) {
    fields.Add("UserInternalId", UserInternalId);
    fields.Add("AirshipInd", AirshipInd);
    fields.Add("SeenScore", SeenScore);
}

void TOAStateData::Describe(JsonFields& fields) {
    TOStateDataBase::Describe(fields);
    fields.Add("SelectedAirship", SelectedAirship);
    fields.Add("IsPremiumAirshipSelected", IsPremiumAirshipSelected);
    fields.Add("SelectedAirshipNameKey", SelectedAirshipNameKey);
    fields.Add("EarlyCompletionExpireTime", EarlyCompletionExpireTime);
    fields.Add("GainedPersonalRewards", GainedPersonalRewards);
    fields.Add("Opponents", Opponents);
}

std::int64_t TOAStateData::GetExpireTime() const {
    const std::int64_t expiry = TOStateDataBase::GetExpireTime();
    // Airship 0 is a real choice, so the test is >= 0. With a normal end of 1000 and an early end
    // of 700, a race without an airship ends at 700, and one with an airship at 1000.
    if (SelectedAirship >= 0) return expiry;
    return EarlyCompletionExpireTime > 0 ? EarlyCompletionExpireTime : expiry;
}

int TOAStateData::GetAirshipInd(std::string_view userInternalId) const {
    // The result is -1 both for an unknown opponent and for one of whom only a score is stored.
    if (!Opponents) return -1;
    const auto found = std::ranges::find(*Opponents, userInternalId, &OpponentInfo::UserInternalId);
    return found == Opponents->end() ? -1 : found->AirshipInd;
}

int TOAStateData::GetOpponentSeenScore(std::string_view userInternalId) const {
    if (!Opponents) return 0;
    const auto found = std::ranges::find(*Opponents, userInternalId, &OpponentInfo::UserInternalId);
    return found == Opponents->end() ? 0 : found->SeenScore;
}

void TOAStateData::SetOpponentSeenScore(std::string_view userInternalId, int score) {
    if (!Opponents) Opponents.emplace();
    const auto found = std::ranges::find(*Opponents, userInternalId, &OpponentInfo::UserInternalId);
    if (found != Opponents->end()) {
        found->SeenScore = score;
        return;
    }
    // The new entry has no airship yet; the -1 lets the leaderboard still assign one.
    Opponents->push_back({std::string(userInternalId), -1, score});
}

bool TOAStateData::IsPersonalRewardTaken(int rewardId) const {
    return GainedPersonalRewards && std::ranges::find(*GainedPersonalRewards, rewardId) != GainedPersonalRewards->end();
}

void TOAStateData::SetPersonalRewardTaken(int rewardId) {
    if (!GainedPersonalRewards) GainedPersonalRewards.emplace();
    // Appends without looking for the id first; a repeated id does not change what
    // IsPersonalRewardTaken answers.
    GainedPersonalRewards->push_back(rewardId);
}

void TOAStateData::UpdateEarlyCompletionExpireTime(const TOAConfig& config) {
    if (!IsStarted() || config.EarlyCompletionTimeout() < 1) return;
    // With an end at 10000, 2000 seconds for taking rewards and a timeout of 500, the early end is
    // 7500.
    EarlyCompletionExpireTime = Manifest.Till() - static_cast<std::int64_t>(config.TakeRewardSeconds()) -
                                static_cast<std::int64_t>(config.EarlyCompletionTimeout());
}

std::vector<std::shared_ptr<TOAStateData>> GetActiveTOAs(const OffersState& offers) {
    return offers.GetActiveOffers<TOAStateData>();
}

std::shared_ptr<TOAStateData> FindTOAOffer(const OffersState& offers, std::string_view id) {
    for (const auto& offer : offers.WithId(id)) {
        // Offers of other kinds may share the id, so those that are not airship races are skipped.
        if (auto race = std::dynamic_pointer_cast<TOAStateData>(offer)) return race;
    }
    return nullptr;
}

}  // namespace Kavro
