#include "legacy/LegacySyncData.h"

#include "core/Constants.h"
#include "core/json/JsonHelper.h"
#include "progress/collections/CollectionHelper.h"
#include "progress/items/BoosterHelper.h"
#include "progress/items/Consumables.h"

namespace Kavro {

void BPSyncData::Describe(JsonFields& fields) {
    fields.Add("score", score);
    fields.Add("gold", gold);
    fields.Add("takenRewards", takenRewards);
}

void PuzzleSyncData::Describe(JsonFields& fields) {
    fields.Add("id", id);
    fields.Add("offeredTimestamp", offeredTimestamp);
    fields.Add("offeredCount", offeredCount);
}

void PuzzlesSyncData::Describe(JsonFields& fields) {
    fields.Add("enabled", enabled);
    fields.Add("activeId", activeId);
    fields.Add("activeAssembled", activeAssembled);
    fields.Add("lastOfferedSeconds", lastOfferedSeconds);
    fields.Add("nextCycledPuzzleIndex", nextCycledPuzzleIndex);
    fields.Add("puzzles", puzzles, JsonForm::Array);
}

void LegacySyncData::Describe(JsonFields& fields) {
    fields.Add("houseStage", houseStage, JsonForm::Object);
    fields.Add("houseLevel", houseLevel, JsonForm::Object);
    fields.Add("houseGame", houseGame, JsonForm::Object);
    fields.Add("houseGameFullID", houseGameFullID, JsonForm::Object);
    fields.Add("houseLoopedGame", houseLoopedGame, JsonForm::Object);
    fields.Add("houseLoopedGameFullID", houseLoopedGameFullID, JsonForm::Object);
    fields.Add("materials", materials, JsonForm::Object);
    fields.Add("specialEvents", specialEvents, JsonForm::Object);
    fields.Add("battlePasses", battlePasses, JsonForm::Object);
    fields.Add("airships", airships, JsonForm::Object);
    fields.Add("avatars", avatars, JsonForm::Object);
    fields.Add("collections", collections, JsonForm::Object);
    fields.Add("infiniteItems", infiniteItems, JsonForm::Object);
    fields.Add("paylogs", paylogs, JsonForm::Object);
    fields.Add("puzzlesData", puzzlesData);
    fields.Add("lastAssignedLevel", lastAssignedLevel);
    fields.Add("lastVisitActionDate", lastVisitActionDate);
    fields.Add("lastAssignedSagaLoopLevelID", lastAssignedSagaLoopLevelID);
    fields.Add("sagaLoopsFinished", sagaLoopsFinished);
    fields.Add("clansProfileID", clansProfileID);
    fields.Add("lastCommunityActivity", lastCommunityActivity);
    fields.Add("collectionsTutorialPassed", collectionsTutorialPassed);
}

std::string LegacySyncData::Serialize() const {
    return JsonHelper::SerializeToStringNoFormatting(*this);
}

LegacySyncData LegacySyncData::Deserialize(std::string_view text) {
    return JsonHelper::Deserialize<LegacySyncData>(text);
}

namespace LegacySyncHelper {

bool IsSyncableInfiniteItem(std::string_view itemId) {
    return itemId == "live" || BoosterHelper::IsBooster(itemId) || MateHelper::IsMate(itemId);
}

bool IsSyncableCountItem(const GameData& gameData, std::string_view itemId) {
    return itemId == "ruby" || itemId == "puzzlePiece" || Constants::IsMaterial(itemId) ||
           BoosterHelper::IsBooster(itemId) || TrickHelper::IsTrick(itemId) ||
           CollectionHelper::IsCollectionElement(gameData, itemId);
}

bool IsOtherSyncableItem(std::string_view itemId) {
    return itemId == "material" || itemId == "collection" || itemId == "avatar";
}

bool IsSyncableItem(const GameData& gameData, std::string_view itemId) {
    return IsSyncableInfiniteItem(itemId) || IsSyncableCountItem(gameData, itemId) || IsOtherSyncableItem(itemId);
}

}  // namespace LegacySyncHelper
}  // namespace Kavro
