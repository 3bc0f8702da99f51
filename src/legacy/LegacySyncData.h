// What the game and the older client's state sync service send each other: one JSON object, and which items travel.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/levels/LevelInfo.h"

#include "core/utils/OrderedMap.h"
#include "progress/offers/SESyncData.h"

namespace Kavro {

class GameData;
class JsonFields;
class PlayerProgress;
class ReplyBounds;

struct BPSyncData {
    int score = 0;
    bool gold = false;
    std::string takenRewards;

    void Describe(JsonFields& fields);
};

struct PuzzleSyncData {
    std::string id;
    std::int64_t offeredTimestamp = 0;
    int offeredCount = 0;

    void Describe(JsonFields& fields);
};

struct PuzzlesSyncData {
    bool enabled = false;
    std::optional<std::string> activeId;
    int activeAssembled = 0;
    std::int64_t lastOfferedSeconds = 0;
    int nextCycledPuzzleIndex = 0;
    std::vector<PuzzleSyncData> puzzles;

    void Describe(JsonFields& fields);
};

struct LegacySyncData {
    OrderedMap<std::string, int> houseStage;
    OrderedMap<std::string, int> houseLevel;
    OrderedMap<std::string, int> houseGame;
    OrderedMap<std::string, std::string> houseGameFullID;
    OrderedMap<std::string, std::string> houseLoopedGame;
    OrderedMap<std::string, std::string> houseLoopedGameFullID;
    // Absent in a reply that holds no items: such a reply changes no count.
    std::optional<OrderedMap<std::string, int>> materials;
    OrderedMap<std::string, SESyncData> specialEvents;
    OrderedMap<std::string, BPSyncData> battlePasses;
    OrderedMap<std::string, int> airships;
    OrderedMap<std::string, int> avatars;
    std::optional<OrderedMap<std::string, int>> collections;
    std::optional<OrderedMap<std::string, std::int64_t>> infiniteItems;
    std::optional<OrderedMap<std::string, float>> paylogs;
    PuzzlesSyncData puzzlesData;
    int lastAssignedLevel = 0;
    std::int64_t lastVisitActionDate = 0;
    int lastAssignedSagaLoopLevelID = 0;
    int sagaLoopsFinished = 0;
    std::optional<std::string> clansProfileID;
    std::int64_t lastCommunityActivity = 0;
    bool collectionsTutorialPassed = false;

    void Describe(JsonFields& fields);

    // The level that a reply assigns to a building: its full id, else its looped level; none when it names none.
    std::optional<LevelInfo> AssignedLevel(const std::string& buildingId) const;
    // Whether every value that the merge would believe is one that the design data and the progress allow; the first
    // that is not is the bounds' reason. A collection, an avatar or an airship that the game does not have is such a
    // value; other ids that this client does not know (a building, an item) are left to the merge, which skips them.
    bool IsBelievable(ReplyBounds& bounds, const GameData& gameData, const PlayerProgress& progress) const;

    std::string Serialize() const;
    // Throws a JsonException for a text that is not such an object.
    static LegacySyncData Deserialize(std::string_view text);
};

namespace LegacySyncHelper {

bool IsSyncableInfiniteItem(std::string_view itemId);
bool IsSyncableCountItem(const GameData& gameData, std::string_view itemId);
bool IsOtherSyncableItem(std::string_view itemId);
bool IsSyncableItem(const GameData& gameData, std::string_view itemId);
// The avatar that a key of "avatars" names: the key without any "avatar_"; empty for none.
std::string AvatarId(std::string_view key);

}  // namespace LegacySyncHelper
}  // namespace Kavro
