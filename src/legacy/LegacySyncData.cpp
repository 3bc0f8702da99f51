/*
 * Turns the sync record into JSON and back, and judges whether a received record may be merged
 * into the progress. The Describe methods tie each field to its JSON key, and Serialize and
 * Deserialize work through JsonHelper on that description. Deserialize first refuses an object
 * that shares no key with the record. IsBelievable then holds the parsed values against the
 * bounds, the design data and the player's progress, using AssignedLevel to reduce the different
 * ways of naming a building's level to one. The helpers at the end decide which item ids take
 * part, and IsBelievable uses them to pass over the rest.
 */
#include "legacy/LegacySyncData.h"

#include <fmt/format.h>
#include <algorithm>

#include "core/Constants.h"
#include "core/json/JsonHelper.h"
#include "core/utils/CommonUtils.h"
#include "core/utils/Parsing.h"
#include "gamedata/GameData.h"
#include "gamedata/TemplatesData.h"
#include "gamedata/templates/TownTemplates.h"
#include "legacy/AirshipsHelper.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/ReplyBounds.h"
#include "progress/collections/CollectionHelper.h"
#include "progress/items/BoosterHelper.h"
#include "progress/items/Consumables.h"

namespace Kavro {

// The quoted names are the keys of the exchanged JSON: a member can be renamed freely, but a
// changed string no longer matches what the other side sends.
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

// RecordKeys derives its list from what is described here, so a new plain field joins the check in
// Deserialize by itself, while a new optional one must also be filled there.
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

namespace {

// The keys of a record that holds every field.
std::vector<std::string> RecordKeys() {
    // Serializing a default record and reading back its top-level keys keeps the list in step with
    // Describe, with no second list to maintain.
    LegacySyncData whole;
    // The optionals are filled because an empty one has no value to write, and its key would be
    // missing from the list; a reply holding only that field would then be refused. The optional
    // activeId needs no such step, since keys of nested objects aren't collected.
    whole.materials.emplace();
    whole.collections.emplace();
    whole.infiniteItems.emplace();
    whole.paylogs.emplace();
    whole.clansProfileID.emplace();
    const JsonValue written = JsonValue::Parse(whole.Serialize());
    std::vector<std::string> keys;
    for (const JsonValue::Member& member : written.AsObject()) keys.push_back(member.Key);
    return keys;
}

}  // namespace

LegacySyncData LegacySyncData::Deserialize(std::string_view text) {
    // An object that names none of the record's fields is the answer to some other question: read as a record it would
    // hold nothing but defaults, and the items that the report sent would count as taken by a server that never saw
    // them.
    static const std::vector<std::string> keys = RecordKeys();
    // One known key is enough: {"sagaLoopsFinished":2} passes and leaves the other fields at their
    // defaults, while {} and {"error":1} throw. The text is parsed here only for this check and
    // again below for the record; a document that isn't an object goes straight on to that second
    // step.
    const JsonValue document = JsonValue::Parse(text);
    if (document.IsObject() && std::ranges::none_of(keys, [&](const std::string& key) { return document.Find(key); }))
        throw JsonException("the reply names none of the sync record's fields");
    return JsonHelper::Deserialize<LegacySyncData>(text);
}

namespace {

// Subtracting this constant gives a level's index from 0, and subtracting one less gives its id
// from 1. With F for the constant, the older client's level F + 4 has index 4 and id 5. Both forms
// are used below, so the offsets can't be exchanged.
constexpr std::int64_t OlderClientFirstLevel = ReplyBounds::OlderClientFirstLevel;

// The older client's looped level, "cycle_id" in its numbers: the cycle and its id, when both are whole numbers.
std::optional<std::pair<std::int64_t, std::int64_t>> LoopedLevel(const std::string& text) {
    // "3_40" gives cycle 3 and id 40. Pieces after the second are ignored, and an id of 0 is still
    // returned, which is why the callers test for it.
    const std::vector<std::string> pieces = CommonUtils::Split(text, "_");
    if (pieces.size() < 2) return std::nullopt;
    const auto cycle = Parsing::TryLong(pieces[0]);
    const auto id = Parsing::TryLong(pieces[1]);
    if (!cycle || !id) return std::nullopt;
    return std::pair(*cycle, *id);
}

}  // namespace

std::optional<LevelInfo> LegacySyncData::AssignedLevel(const std::string& buildingId) const {
    // A full id that isn't empty settles the answer: if it can't be converted, the result is none
    // and the looped forms aren't tried.
    if (const auto found = houseGameFullID.find(buildingId); found != houseGameFullID.end() && !found->second.empty())
        return Match3LevelsHelper::ConvertFullIDToLevelInfo(found->second);
    // Here, unlike above, an id that can't be converted falls through to the numbers below.
    if (const auto found = houseLoopedGameFullID.find(buildingId); found != houseLoopedGameFullID.end()) {
        if (auto level = Match3LevelsHelper::ConvertFullIDToLevelInfo(found->second)) return level;
    }
    if (const auto found = houseLoopedGame.find(buildingId); found != houseLoopedGame.end()) {
        const auto looped = LoopedLevel(found->second);
        // An id of 0 counts as no looped level. With F for the older client's first level, cycle 3
        // and id F + 4 become "saga_loop3:4".
        if (looped && looped->second != 0)
            return Match3LevelsHelper::ConvertFullIDToLevelInfo(
                fmt::format("saga_loop{}:{}", looped->first, looped->second - OlderClientFirstLevel));
    }
    return std::nullopt;
}

// Stops at the first refused value, so the reason left in the bounds belongs to that one. The
// saga's numbers are checked before the buildings because the count of levels won, which limits a
// building's level, is computed from them.
bool LegacySyncData::IsBelievable(ReplyBounds& bounds, const GameData& gameData, const PlayerProgress& progress) const {
    const TemplatesData& templates = gameData.Templates();
    if (materials) {
        // An id that isn't syncable by count is passed over whatever its number, and doesn't make
        // the reply unbelievable.
        for (const auto& [id, agreed] : *materials) {
            if (LegacySyncHelper::IsSyncableCountItem(gameData, id) && !bounds.ItemCount(id, agreed)) return false;
        }
    }
    if (infiniteItems) {
        for (const auto& [id, end] : *infiniteItems) {
            if (LegacySyncHelper::IsSyncableInfiniteItem(id) && !bounds.UnlimitedEnd(id, end)) return false;
        }
    }

    // The saga as it stands once the merge has moved it forward.
    const Match3LevelsState& levels = progress.Match3Levels;
    // Numbers below the older client's first level tell nothing (the merge keeps the larger), but none is negative.
    if (lastAssignedLevel < 0) return bounds.Refuse(fmt::format("the last assigned level is {}", lastAssignedLevel));
    // The older client's first level becomes id 1. A smaller number, such as the default 0 of a
    // reply without this field, skips the check.
    if (lastAssignedLevel >= OlderClientFirstLevel &&
        !bounds.NextLevelId(std::int64_t{lastAssignedLevel} - (OlderClientFirstLevel - 1)))
        return false;
    if (!bounds.SagaLoops(sagaLoopsFinished, lastAssignedSagaLoopLevelID)) return false;
    // Takes the larger of the player's own number and the reply's for each part, as the merge
    // does, so that a building level earned by levels that this same reply brings isn't refused.
    // If the player's next level id is 40 and the reply's works out as 50, 50 counts; a reply
    // without a level gives a number no larger than 0 here, and 40 stands.
    const std::int64_t won = bounds.SagaLevelsWon(
        std::max<std::int64_t>(levels.NextLevelId, std::int64_t{lastAssignedLevel} - (OlderClientFirstLevel - 1)),
        std::max(levels.GetSagaLoopsFinishedForLegacySync(), sagaLoopsFinished),
        std::max(levels.SagaLoopsLevelIndex, lastAssignedSagaLoopLevelID));

    for (const auto& [id, stage] : houseStage) {
        const auto& buildings = templates.GetAllBuildingsTemplates();
        const auto building = std::ranges::find(buildings, id, &BuildingTemplate::Id);
        if (building != buildings.end() && !bounds.BuildingStage(*building, stage)) return false;
    }
    for (const auto& [id, level] : houseGame) {
        if (!bounds.OlderClientLevel("the level of building " + id, level)) return false;
    }
    // A building that the progress doesn't have is skipped together with its looped and assigned
    // levels.
    for (const auto& [id, level] : houseLevel) {
        const auto* building = progress.Buildings.FindBuildingState(id);
        if (!building) continue;
        if (!bounds.BuildingLevel(id, level, won)) return false;
        // The looped numbers are checked even when a full id takes precedence in AssignedLevel.
        // The id is counted from 1 here, while AssignedLevel builds its text with the index from
        // 0.
        if (const auto found = houseLoopedGame.find(id); found != houseLoopedGame.end()) {
            const auto looped = LoopedLevel(found->second);
            if (looped && looped->second != 0 &&
                !(bounds.Count("the round of a looped level", looped->first) &&
                  bounds.NextLevelId(looped->second - (OlderClientFirstLevel - 1))))
                return false;
        }
        // The level that the player's own building holds, sent back as it was reported, is no news from outside,
        // even once the level set no longer has it: the briefing gives such a building another.
        const std::optional<LevelInfo> assigned = AssignedLevel(id);
        const auto& own = building->Match3LevelInfo();
        if (assigned && !(own && own->HasEqualDataWith(*assigned)) && !bounds.AssignedLevel(id, *assigned))
            return false;
    }

    for (const auto& [id, record] : specialEvents) {
        const std::string what = "special event " + id;
        if (!bounds.Count(what + "'s level", record.level) || !bounds.Count(what + "'s top level", record.maxLevel) ||
            !bounds.PastMoment(what + "'s change", record.customTime) ||
            !bounds.Count(what + "'s keys", record.blockersKeys) ||
            !bounds.Count(what + "'s stage", record.blockersStage))
            return false;
        // The stage levels are one comma-separated text. Pieces that aren't whole numbers are
        // passed over: "5,x,12" checks 5 and 12, and an absent text checks nothing.
        for (const std::string& piece : CommonUtils::Split(record.marathonLevels.value_or(""), ",")) {
            const auto count = Parsing::TryLong(piece);
            if (count && !bounds.Count(what + "'s stage levels", *count)) return false;
        }
    }
    for (const auto& [id, record] : battlePasses) {
        if (!bounds.Count("the score of battle pass " + id, record.score)) return false;
    }
    // The merge opens each collection that the reply names.
    if (collections) {
        for (const auto& [id, times] : *collections) {
            if (!bounds.Count("the times collection " + id + " was collected", times) || !bounds.Collection(id))
                return false;
        }
    }
    if (paylogs) {
        for (const auto& [key, usd] : *paylogs) {
            // The range is written as a negated "inside" test so that NaN is refused too: every
            // comparison with NaN is false, and a test for "below 0 or above the maximum" would
            // let it through.
            if (!(usd >= 0 && usd <= static_cast<double>(ReplyBounds::MaxCount)))
                return bounds.Refuse(fmt::format("payment {} is {} USD", key, usd));
        }
    }
    // What was bought is sent as held, 1, under the older client's id of an airship that the game offers.
    for (const auto& [id, held] : airships) {
        // The id is converted before the lookup, while the check of the held value names it as it
        // was sent.
        if (!bounds.Held("airship " + id, held) || !bounds.PremiumAirship(AirshipsHelper::ConvertItemIdAirToVelqor(id)))
            return false;
    }
    // An avatar that the design data lacks would be one that the player holds and no window shows.
    for (const auto& [key, held] : avatars) {
        if (!bounds.Held(key, held)) return false;
        // A key that is nothing but "avatar_" gives an empty id; its held value has been checked,
        // but there is no avatar to look up.
        const std::string id = LegacySyncHelper::AvatarId(key);
        if (!id.empty() && !bounds.Avatar(id)) return false;
    }
    // These two dates are in milliseconds, while the special event and puzzle times go through
    // PastMoment, so the two checks can't be swapped.
    if (!bounds.PastMomentMilliseconds("the last visit", lastVisitActionDate) ||
        !bounds.PastMomentMilliseconds("the last clan activity", lastCommunityActivity))
        return false;

    const PuzzlesSyncData& puzzles = puzzlesData;
    // With puzzles not enabled, as in a reply without puzzle data, the remaining puzzle fields
    // aren't judged.
    if (puzzles.enabled) {
        if (!bounds.AssembledPieces(puzzles.activeAssembled) ||
            !bounds.Count("the next cycled puzzle", puzzles.nextCycledPuzzleIndex) ||
            !bounds.PastMoment("the last puzzle offer", puzzles.lastOfferedSeconds))
            return false;
        for (const PuzzleSyncData& puzzle : puzzles.puzzles) {
            if (!bounds.Count("the offers of puzzle " + puzzle.id, puzzle.offeredCount) ||
                !bounds.PastMoment("the offer of puzzle " + puzzle.id, puzzle.offeredTimestamp))
                return false;
        }
    }
    return true;
}

namespace LegacySyncHelper {

bool IsSyncableInfiniteItem(std::string_view itemId) {
    return itemId == "live" || BoosterHelper::IsBooster(itemId) || MateHelper::IsMate(itemId);
}

// A booster is accepted here and by IsSyncableInfiniteItem, so the same id can have a count in
// materials and an end time in infiniteItems. The game data is needed only to recognise collection
// elements.
bool IsSyncableCountItem(const GameData& gameData, std::string_view itemId) {
    return itemId == "ruby" || itemId == "puzzlePiece" || Constants::IsMaterial(itemId) ||
           BoosterHelper::IsBooster(itemId) || TrickHelper::IsTrick(itemId) ||
           CollectionHelper::IsCollectionElement(gameData, itemId);
}

// Matches these three words whole: "avatar" is accepted, "avatar_7" is not.
bool IsOtherSyncableItem(std::string_view itemId) {
    return itemId == "material" || itemId == "collection" || itemId == "avatar";
}

bool IsSyncableItem(const GameData& gameData, std::string_view itemId) {
    return IsSyncableInfiniteItem(itemId) || IsSyncableCountItem(gameData, itemId) || IsOtherSyncableItem(itemId);
}

std::string AvatarId(std::string_view key) {
    std::string id(key);
    // Searches from the start after each removal, so an "avatar_" formed by joining the remaining
    // halves goes as well: "avaavatar_tar_7" becomes "avatar_7" and then "7". The 7 passed to
    // erase is the length of "avatar_" and must change with it; each pass shortens the text, so
    // the loop ends.
    for (std::size_t at = id.find("avatar_"); at != std::string::npos; at = id.find("avatar_")) id.erase(at, 7);
    return id;
}

}  // namespace LegacySyncHelper
}  // namespace Kavro
