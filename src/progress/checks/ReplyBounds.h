// What a value that comes from outside (a server's reply, a save handed back, a grant) may be before the game believes
// it. Each kind of value is bounded here once, by the design data, for every reader of it: a reader runs its values
// through one ReplyBounds and refuses the whole reply when any of them does not hold.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/CountBounds.h"

namespace Kavro {

class GameData;
class LivesState;
class PlayerProgress;
struct BuildingTemplate;
struct LevelInfo;
struct Reward;

class ReplyBounds {
public:
    // The most of one item, one count of progress or one reward that the game believes: more than years of play can
    // bring, and far enough below the field's limit that the sums the game makes with it cannot overflow. The
    // numbers are the build's one copy of the bounds (CountBounds.h), which the local services share.
    static constexpr std::int64_t MaxCount = CountBounds::MaxCount;
    // The longest unlimited time that is believed, from now.
    static constexpr std::int64_t MaxUnlimitedSeconds = CountBounds::MaxUnlimitedSeconds;
    // How far a moment that has already passed may lie ahead of this device's clock: the player may have set the
    // clock forward, played, and set it back.
    static constexpr std::int64_t MaxClockAheadSeconds = CountBounds::MaxClockAheadSeconds;
    // Rounds of the saga that play can have finished.
    static constexpr std::int64_t MaxSagaLoops = CountBounds::MaxSagaLoops;

    ReplyBounds(const GameData& gameData, std::int64_t nowSeconds) : _gameData(gameData), _now(nowSeconds) {}

    // Each answers whether its value holds; the first that does not is kept as the reason.
    bool Count(std::string_view what, std::int64_t count);
    bool ItemCount(std::string_view itemId, std::int64_t count);
    // A building's completed quests less one, as the older client counts them: within the building's quests.
    bool BuildingStage(const BuildingTemplate& building, std::int64_t stage);
    // One more than the levels won in a building: no more than the saga and the easy levels can have given.
    bool BuildingLevel(std::string_view buildingId, std::int64_t level, std::int64_t sagaLevelsWon);
    // The next saga level: an id of the level set, or one past its last.
    bool NextLevelId(std::int64_t id);
    bool SagaLoops(std::int64_t finished, std::int64_t index);
    // The older client numbers the saga's levels from this one.
    static constexpr std::int64_t OlderClientFirstLevel = 989;
    // A level in the older client's numbers: 0 for none, else no further than one past the last of the saga and easy
    // sets.
    bool OlderClientLevel(std::string_view what, std::int64_t number);
    // The pieces assembled in the puzzle being put together: no more than a puzzle has.
    bool AssembledPieces(std::int64_t count);
    // Whether an item is held, as a report of what was bought tells it: 1, or 0 for not.
    bool Held(std::string_view what, std::int64_t value);
    // A collection that is opened or assembled, and an avatar owned: one of the design data.
    bool Collection(std::string_view collectionId);
    bool Avatar(std::string_view avatarId);
    // A premium airship owned, by this client's id: one of those that the airship choice offers.
    bool PremiumAirship(std::string_view airshipId);
    static bool IsPremiumAirship(std::string_view airshipId);
    // A level assigned to a building: a saga level of the set, in a round that play can reach.
    bool AssignedLevel(std::string_view buildingId, const LevelInfo& level);
    // A moment that has passed (whole seconds since the epoch, or milliseconds), and the end of an unlimited time.
    bool PastMoment(std::string_view what, std::int64_t seconds);
    bool PastMomentMilliseconds(std::string_view what, std::int64_t milliseconds);
    // The latest moment that has passed, in milliseconds since the epoch, that is believed at `nowSeconds`: for the
    // readers that check one such moment without the design data.
    static std::int64_t LatestPastMomentMilliseconds(std::int64_t nowSeconds);
    bool UnlimitedEnd(std::string_view what, std::int64_t end);
    bool UnlimitedSeconds(std::string_view what, std::int64_t seconds);
    // A reward that a grant brings: a count of its kind that is never below 0.
    bool GrantedReward(const Reward& reward);
    // A reward that a charge of the save service carries: as a grant, except that an item's count may be below 0,
    // which takes that many of the item (the item is held at 0).
    bool ChargedReward(const Reward& reward);
    // The lives of a progress, within what play can reach (LivesState's own bounds).
    bool Lives(const LivesState& lives);
    // A whole progress handed back in place of the player's own.
    bool WholeProgress(const PlayerProgress& progress);

    // Levels that a building can have won by a progress at that next level, rounds and index, in numbers that cannot
    // overflow.
    std::int64_t SagaLevelsWon(std::int64_t nextLevelId, std::int64_t loopsFinished, std::int64_t loopIndex) const;

    bool Holds() const { return _reason.empty(); }
    const std::string& Reason() const { return _reason; }
    bool Refuse(std::string reason);

private:
    bool Within(std::string_view what, std::int64_t value, std::int64_t low, std::int64_t high);
    std::int64_t LastLevelId() const;
    std::int64_t LoopLength() const;

    const GameData& _gameData;
    std::int64_t _now;
    std::string _reason;
};

}  // namespace Kavro
