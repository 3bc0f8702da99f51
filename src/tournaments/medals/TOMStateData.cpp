/*
 * Counts the starts of each level between two wins and remembers which briefing was shown and
 * which score steps were paid. Every lookup goes through one linear search by HasEqualDataWith. An
 * entry is created by the first start or the first seen briefing, whichever comes first, and a win
 * erases it.
 */
#include "tournaments/medals/TOMStateData.h"

#include <algorithm>

#include "core/json/JsonFields.h"
#include "core/json/JsonTypes.h"
#include "progress/offers/OffersState.h"

namespace Kavro {

namespace {
const JsonSubclass<TOMStateData, OfferStateBase> tomStateType("TOMStateData");
}  // namespace

void TOMStateData::Describe(JsonFields& fields) {
    TOStateDataBase::Describe(fields);
    fields.Add("LevelsAttempts", LevelsAttempts);
    fields.Add("ScoreRewardsTaken", ScoreRewardsTaken);
}

bool TOMStateData::IsScoreRewardTaken(int scoreRewardId) const {
    // No list at all means that no step was taken yet.
    return ScoreRewardsTaken && std::ranges::find(*ScoreRewardsTaken, scoreRewardId) != ScoreRewardsTaken->end();
}

LevelAttemptsInfo* TOMStateData::GetLevelAttemptsInfo(const LevelInfo& level) {
    const auto found = std::ranges::find_if(LevelsAttempts, [&](const LevelAttemptsInfo& info) {
        return info.Level && info.Level->HasEqualDataWith(level);
    });
    // The pointer leads into LevelsAttempts, so adding or erasing an entry makes it invalid.
    return found == LevelsAttempts.end() ? nullptr : &*found;
}

const LevelAttemptsInfo* TOMStateData::GetLevelAttemptsInfo(const LevelInfo& level) const {
    return const_cast<TOMStateData*>(this)->GetLevelAttemptsInfo(level);
}

int TOMStateData::GetAttemptsByLevel(const LevelInfo* level) const {
    const LevelAttemptsInfo* info = level ? GetLevelAttemptsInfo(*level) : nullptr;
    return info ? info->Attempts : 0;
}

void TOMStateData::OnLevelStarted(const LevelInfo* level) {
    if (!level) return;
    // The first start creates the entry with 1, the second raises it to 2.
    if (LevelAttemptsInfo* info = GetLevelAttemptsInfo(*level))
        ++info->Attempts;
    else
        InitLevelAttemptsInfo(*level).Attempts = 1;
}

LevelAttemptsInfo& TOMStateData::InitLevelAttemptsInfo(const LevelInfo& level) {
    // No search for an existing entry is made here; both callers look first, which keeps one entry
    // per level.
    LevelAttemptsInfo& info = LevelsAttempts.emplace_back();
    info.Level = std::make_shared<LevelInfo>(level);
    return info;
}

void TOMStateData::OnLevelWin(const LevelInfo& level) {
    // The briefing state goes with the count, so after a win both getters answer as for a level
    // never started.
    std::erase_if(LevelsAttempts,
                  [&](const LevelAttemptsInfo& info) { return !info.Level || info.Level->HasEqualDataWith(level); });
}

void TOMStateData::SetLastBriefSeenState(const LevelInfo& level, BriefRewardState state) {
    LevelAttemptsInfo* info = GetLevelAttemptsInfo(level);
    (info ? *info : InitLevelAttemptsInfo(level)).LastSeenState = state;
}

BriefRewardState TOMStateData::GetLastBriefSeenState(const LevelInfo& level) const {
    const LevelAttemptsInfo* info = GetLevelAttemptsInfo(level);
    return info ? info->LastSeenState : BriefRewardState::None;
}

std::vector<std::shared_ptr<TOMStateData>> GetActiveTOMs(const OffersState& offers) {
    return offers.GetActiveOffers<TOMStateData>();
}

}  // namespace Kavro
