/*
 * Holds values from outside to ranges built from the design data, the shared count bounds and the
 * time given at construction. The public checks that can fail end in Within or Refuse, and Refuse
 * keeps only the first text, so one object can run through a whole reply and still name what broke
 * first. A later check that passes does not clear an earlier refusal. Checks joined with && or
 * early returns stop at the first failure. WholeProgress runs the single checks over a complete
 * save, testing the saga counters before it derives the building limit from them.
 */
#include "progress/checks/ReplyBounds.h"

#include <fmt/format.h>
#include <algorithm>

#include "core/Constants.h"
#include "core/json/JsonHelper.h"
#include "core/json/StoredFormatCheck.h"
#include "gamedata/GameData.h"
#include "gamedata/Reward.h"
#include "gamedata/levels/LevelInfo.h"
#include "gamedata/levels/Match3LevelsData.h"
#include "gamedata/templates/TownTemplates.h"
#include "progress/PlayerProgress.h"

namespace Kavro {

// The services count a round of the saga from the same number, which they read from the bounds' file.
static_assert(Constants::SkipFirstLevelsFromLoop == CountBounds::SagaLoopSkipsFirstLevels);

// Returns false so that a check can end in "return Refuse(...)" or "test || Refuse(...)". The text
// must not be empty, because Holds() reads an empty reason as no failure.
bool ReplyBounds::Refuse(std::string reason) {
    if (_reason.empty()) _reason = std::move(reason);
    return false;
}

// Both ends are allowed. Held with a value of 2, for example, leaves the reason "... is 2, outside
// 0..1".
bool ReplyBounds::Within(std::string_view what, std::int64_t value, std::int64_t low, std::int64_t high) {
    if (value >= low && value <= high) return true;
    return Refuse(fmt::format("{} is {}, outside {}..{}", what, value, low, high));
}

// Takes the key of the last entry, so it is the highest id only while the level set is kept in
// ascending order of id. An empty set gives 0, which leaves NextLevelId the range 0..1.
std::int64_t ReplyBounds::LastLevelId() const {
    const auto& levels = _gameData.Match3Levels().Levels;
    return levels.empty() ? 0 : levels.rbegin()->first;
}

// The size is made signed before the subtraction, so a set smaller than the skipped part gives a
// negative number that is raised to 0, not a huge unsigned one.
std::int64_t ReplyBounds::LoopLength() const {
    const auto size = static_cast<std::int64_t>(_gameData.Match3Levels().Levels.size());
    return std::max<std::int64_t>(size - Constants::SkipFirstLevelsFromLoop, 0);
}

bool ReplyBounds::Count(std::string_view what, std::int64_t count) {
    return Within(what, count, 0, MaxCount);
}

bool ReplyBounds::ItemCount(std::string_view itemId, std::int64_t count) {
    return Within(fmt::format("the count of {}", itemId), count, 0, MaxCount);
}

// -1 stands for no completed quest: with 5 quests the range is -1..4. With none, the upper end is
// raised from -1 to 0.
bool ReplyBounds::BuildingStage(const BuildingTemplate& building, std::int64_t stage) {
    // A building without quests (the first) is always reported at stage 0.
    return Within(fmt::format("the stage of building {}", building.Id), stage, -1,
                  std::max(building.GetTotalQuests() - 1, 0));
}

// The limit is meant to come from SagaLevelsWon, whose result is bounded, so adding 1 to it cannot
// overflow. With no level won the range is 0..1.
bool ReplyBounds::BuildingLevel(std::string_view buildingId, std::int64_t level, std::int64_t sagaLevelsWon) {
    return Within(fmt::format("the level of building {}", buildingId), level, 0, sagaLevelsWon + 1);
}

bool ReplyBounds::NextLevelId(std::int64_t id) {
    return Within("the next level", id, 0, LastLevelId() + 1);
}

// The farther of the two sets decides the limit. With a last saga level of 200 and a last easy
// level of 50, the highest number accepted is 989 + 200 + 1 = 1190.
bool ReplyBounds::OlderClientLevel(std::string_view what, std::int64_t number) {
    const auto& easy = _gameData.Match3EasyLevels().Levels;
    const std::int64_t last = std::max(LastLevelId(), easy.empty() ? std::int64_t{0} : easy.rbegin()->first);
    return Within(what, number, 0, OlderClientFirstLevel + last + 1);
}

bool ReplyBounds::AssembledPieces(std::int64_t count) {
    return Within("the assembled pieces", count, 0, CountBounds::PuzzlePieces);
}

bool ReplyBounds::Held(std::string_view what, std::int64_t value) {
    return Within(what, value, 0, 1);
}

bool ReplyBounds::Collection(std::string_view collectionId) {
    if (_gameData.Templates().HasCollectionTemplate(collectionId)) return true;
    return Refuse(fmt::format("{} is no collection of the game", collectionId));
}

bool ReplyBounds::Avatar(std::string_view avatarId) {
    if (_gameData.Templates().TryGetAvatarTemplate(avatarId)) return true;
    return Refuse(fmt::format("{} is no avatar of the game", avatarId));
}

// Only asks, and leaves no reason behind, so a caller can sort ids with it without failing the
// reply. PremiumAirship is the form that refuses.
bool ReplyBounds::IsPremiumAirship(std::string_view airshipId) {
    return std::ranges::find(CountBounds::PremiumAirships, airshipId) != CountBounds::PremiumAirships.end();
}

bool ReplyBounds::PremiumAirship(std::string_view airshipId) {
    return IsPremiumAirship(airshipId) || Refuse(fmt::format("{} is no airship of the game", airshipId));
}

// The upper end of the index is the loop's length itself, not one less. When the rounds fail, the
// index is not tested.
bool ReplyBounds::SagaLoops(std::int64_t finished, std::int64_t index) {
    return Within("the finished saga rounds", finished, 0, MaxSagaLoops) &&
           Within("the level of the saga round", index, 0, LoopLength());
}

bool ReplyBounds::AssignedLevel(std::string_view buildingId, const LevelInfo& level) {
    const std::string what = fmt::format("the level of building {}", buildingId);
    const bool easy = level.LevelGroup == Constants::EASY_GROUP_ID;
    const Match3LevelsData& set = easy ? _gameData.Match3EasyLevels() : _gameData.Match3Levels();
    // The group is tested as well as the id, because the saga set is also what any group other
    // than the easy one falls back to above: a matching id alone would let a foreign group
    // through.
    if (!Match3LevelsHelper::IsSagaGroup(level.LevelGroup) || !set.Levels.contains(level.LevelId))
        return Refuse(
            fmt::format("{} is {} {}, which the level set does not hold", what, level.LevelGroup, level.LevelId));
    // A level without a round is accepted as it is.
    return !level.Cycle || Within(what + "'s round", *level.Cycle, 0, MaxSagaLoops);
}

bool ReplyBounds::PastMoment(std::string_view what, std::int64_t seconds) {
    return Within(what, seconds, 0, _now + MaxClockAheadSeconds);
}

// The allowance is in seconds like the clock, so it is added before the scaling to milliseconds.
std::int64_t ReplyBounds::LatestPastMomentMilliseconds(std::int64_t nowSeconds) {
    return (nowSeconds + MaxClockAheadSeconds) * 1000;
}

bool ReplyBounds::PastMomentMilliseconds(std::string_view what, std::int64_t milliseconds) {
    return Within(what, milliseconds, 0, LatestPastMomentMilliseconds(_now));
}

// 0 and ends that have already passed are accepted; only the distance into the future is limited.
bool ReplyBounds::UnlimitedEnd(std::string_view what, std::int64_t end) {
    return Within(fmt::format("the unlimited time of {}", what), end, 0, _now + MaxUnlimitedSeconds);
}

bool ReplyBounds::UnlimitedSeconds(std::string_view what, std::int64_t seconds) {
    return Within(fmt::format("the unlimited seconds of {}", what), seconds, 0, MaxUnlimitedSeconds);
}

// For the two infinite types the count is a length in seconds, so it gets the limit for time and
// not MaxCount. For collections and avatars the count is tested first, and the id must exist even
// when the count is 0. Other types have only their count tested, not their id.
bool ReplyBounds::GrantedReward(const Reward& reward) {
    switch (reward.Type) {
        case RewardType::InfiniteLives: return UnlimitedSeconds("lives", reward.Count);
        case RewardType::InfiniteItem: return UnlimitedSeconds(reward.Id, reward.Count);
        case RewardType::Life: return Count("the lives granted", reward.Count);
        // What it opens or gives to own is the design data's: one that it lacks would be held and shown nowhere.
        case RewardType::UnlockCollection: return ItemCount(reward.Id, reward.Count) && Collection(reward.Id);
        case RewardType::PremiumAvatar: return ItemCount(reward.Id, reward.Count) && Avatar(reward.Id);
        default: return ItemCount(reward.Id, reward.Count);
    }
}

// An item count of -5 passes here as taking five. A count of -5 for any other type falls through
// to GrantedReward, whose ranges start at 0, and is refused.
bool ReplyBounds::ChargedReward(const Reward& reward) {
    if (reward.Type == RewardType::Item && reward.Count < 0)
        return Within(fmt::format("the count of {} taken", reward.Id), reward.Count, -MaxCount, 0);
    return GrantedReward(reward);
}

// Adds the first pass, the full rounds, the current round and the easy levels. With last level
// 100, loop length 80, next level 101, 2 rounds and index 5, the saga part is 100 + 160 + 5 = 265.
// Next levels 0 and 1 both count as nothing won.
std::int64_t ReplyBounds::SagaLevelsWon(std::int64_t nextLevelId, std::int64_t loopsFinished,
                                        std::int64_t loopIndex) const {
    // Each operand is bounded first, so that no product or sum can overflow.
    const std::int64_t first = std::clamp<std::int64_t>(nextLevelId - 1, 0, LastLevelId());
    const std::int64_t loops = std::clamp<std::int64_t>(loopsFinished, 0, MaxSagaLoops);
    const std::int64_t index = std::clamp<std::int64_t>(loopIndex, 0, LoopLength());
    // The easy levels that a return after a long absence puts in place of saga levels count for the building too, and
    // move no saga counter: every one of their set, in as many rounds as the saga allows.
    const auto easy = static_cast<std::int64_t>(_gameData.Match3EasyLevels().Levels.size());
    return first + loops * LoopLength() + index + easy * MaxSagaLoops;
}

// Every field of the lives, as the services hold an uploaded progress to them: lives past the bound would overflow
// what the game adds to them.
bool ReplyBounds::Lives(const LivesState& lives) {
    // The lives go through JSON because the stored-format check works on a JSON value. An empty
    // answer from it means no breach.
    LivesState copy = lives;
    const std::string breach = StoredFormatCheck::Breach(
        JsonValue::Parse(JsonHelper::SerializeToStringNoFormatting(copy)), StoredFormats::LivesState, _now);
    return breach.empty() || Refuse("the lives: " + breach);
}

bool ReplyBounds::WholeProgress(const PlayerProgress& progress) {
    const Match3LevelsState& levels = progress.Match3Levels;
    // A negative number of finished rounds is read as 0 here, and SagaLevelsWon clamps it the same
    // way, so both agree on such a save.
    if (!NextLevelId(levels.NextLevelId) ||
        !SagaLoops(std::max(levels.SagaLoopsFinished, 0), levels.SagaLoopsLevelIndex))
        return false;
    const std::int64_t won = SagaLevelsWon(levels.NextLevelId, levels.SagaLoopsFinished, levels.SagaLoopsLevelIndex);
    for (const BuildingState& building : progress.Buildings.States) {
        if (!BuildingLevel(building.Id, building.LevelNumber, won)) return false;
    }
    for (const ItemState& item : progress.Items.States) {
        if (!ItemCount(item.Id, item.Count) || !UnlimitedEnd(item.Id, item.InfiniteTimeEnd)) return false;
    }
    if (!Lives(progress.LivesState)) return false;
    if (!PastMomentMilliseconds("the last clan activity", progress.ClansState.LastClanActivity)) return false;
    // A grant that waits in the copy would be paid on the next entry into the town.
    for (const Charge* charge : progress.ChargesState.GetCharges(ChargeStatus::Recieved)) {
        for (const Reward& reward : charge->Rewards) {
            if (!ChargedReward(reward)) return false;
        }
    }
    if (!AssembledPieces(progress.PuzzlesState.ActivePuzzleAssembledPiecesCount)) return false;
    for (const CollectionState& collection : progress.CollectionsState.States) {
        // Runs before the test below, so a negative count is refused here and cannot slip past
        // "CollectedTimes > 0" as if the collection were untouched.
        if (!Count(fmt::format("the times collection {} was collected", collection.Id), collection.CollectedTimes))
            return false;
        // Looking a collection up adds a locked entry, which holds nothing: one that is open or assembled is the
        // design data's.
        if ((collection.Unlocked || collection.CollectedTimes > 0) && !Collection(collection.Id)) return false;
    }
    // The list may be unset, which passes just as an empty one does.
    if (const auto& airships = progress.OffersState.AvailablePremiumAirships) {
        for (const std::string& airship : *airships) {
            if (!PremiumAirship(airship)) return false;
        }
    }
    return true;
}

}  // namespace Kavro
