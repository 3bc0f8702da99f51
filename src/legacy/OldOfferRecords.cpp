/*
 * Turns one offer element of the old save into a typed record, by one of two routes. The cryptex
 * and the tournaments go through FromCustomText, which parses the JSON text, lets a lambda fill
 * the record and answers any standard exception with a log entry and null. The lantern, casket,
 * strongbox and train race read attributes of the block that CustomBlock finds; they have no such
 * catch, so an exception there reaches the caller. The medal tournament uses both routes, taking
 * its goals from the block.
 */
#include "legacy/OldOfferRecords.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/json/JsonValue.h"
#include "core/log/GameLogger.h"
#include "core/utils/CommonUtils.h"
#include "core/xml/Xml.h"
#include "core/xml/XmlUtils.h"
#include "legacy/MigrationReading.h"

namespace Kavro {
namespace {

using Json = nlohmann::json;

// The block sits two levels down, in "fx:Object" inside "customData". The result can test false
// when the offer has no such block, and TOMAirData::Parse relies on that.
XmlElement CustomBlock(const XmlElement& offer) {
    return MigrationReading::Below(MigrationReading::Below(offer, "customData"), "fx:Object");
}

// A key fills the field of the same name; a value of another type fails the read.
template <class T>
void Read(const Json& json, const char* key, T& field) {
    // A missing key and an explicit null are treated alike: the field keeps the default it came
    // with.
    const auto found = json.find(key);
    if (found != json.end() && !found->is_null()) field = found->get<T>();
}

// Being more specialised than the overload above, this one is chosen for optional fields, and the
// JSON value is read as the inner type. The field stays empty when the key is missing or null,
// which keeps an absent list apart from an empty one.
template <class T>
void Read(const Json& json, const char* key, std::optional<T>& field) {
    const auto found = json.find(key);
    if (found != json.end() && !found->is_null()) field = found->get<T>();
}

Json ParseObject(const std::string& text) {
    // The bounds are checked before the parser sees the text, so the order of these two lines
    // matters.
    JsonValue::CheckBounds(text);
    Json json = Json::parse(text);
    // Valid JSON such as [1,2] has to be refused here: looking up a key in something that isn't an
    // object finds nothing, and the record would come out full of defaults as if it had been read.
    if (!json.is_object()) throw std::invalid_argument("not a JSON object");
    return json;
}

ToBaseAirData::TOBaseAirDataStruct ReadBase(const Json& json) {
    ToBaseAirData::TOBaseAirDataStruct data;
    Read(json, "score", data.score);
    Read(json, "lastSeenScore", data.lastSeenScore);
    Read(json, "initRewardTaken", data.initRewardTaken);
    Read(json, "finishRewardTaken", data.finishRewardTaken);
    Read(json, "internalUserID", data.internalUserID);
    Read(json, "leaderboardID", data.leaderboardID);
    Read(json, "lastChance", data.lastChance);
    Read(json, "resultsSeen", data.resultsSeen);
    Read(json, "leagueChangeSeen", data.leagueChangeSeen);
    Read(json, "lastPlaceSeen", data.lastPlaceSeen);
    Read(json, "profileSeen", data.profileSeen);
    Read(json, "puzzlePieceRewardAvailable", data.puzzlePieceRewardAvailable);
    return data;
}

// Makes the record from "customDataStr", or logs why not and gives null: a bad text costs this offer alone.
template <class Record, class Fill>
std::unique_ptr<Record> FromCustomText(const XmlElement& offer, std::string_view className, Fill fill) {
    const std::string text = XmlUtils::GetAttributeString(offer, "customDataStr");
    try {
        // An offer without the text is not an error: it is read as an empty object and gives a
        // record with default values, not null.
        const Json json = text.empty() ? Json::object() : ParseObject(text);
        auto record = std::make_unique<Record>();
        // The fill runs inside the try, so a bad number or list entry found while converting is
        // handled like bad JSON. The half-filled record is freed and never reaches the caller.
        fill(*record, json);
        return record;
    } catch (const std::exception& error) {
        GameLogger::LogError(
            fmt::format("[{0}] Can't init from customDataStr '{1}'. Exception '{2}'", className, text, error.what()),
            LogTag::Migrate);
        // Callers have to test for null before they use the record.
        return nullptr;
    }
}

// For numbers that must be whole: bad text throws. Level counts use GetIntSafe instead.
int StrictInt(std::string_view text) {
    return CommonUtils::GetInt(text);
}

}  // namespace

std::unique_ptr<COAirData> COAirData::Parse(const XmlElement& offer) {
    return FromCustomText<COAirData>(offer, "COAirData", [](COAirData& record, const Json& json) {
        AirDataStruct data;
        Read(json, "levelProgress", data.levelProgress);
        Read(json, "welcomeSceneSeen", data.welcomeSceneSeen);
        Read(json, "puzzlePieceRewardAvailable", data.puzzlePieceRewardAvailable);
        record.LevelProgress = data.levelProgress;
        record.WelcomeSceneSeen = data.welcomeSceneSeen;
        record.PuzzlePieceRewardAvailable = data.puzzlePieceRewardAvailable;
    });
}

void ToBaseAirData::InitFromBaseDataStruct(const TOBaseAirDataStruct& data) {
    Score = data.score;
    LastSeenScore = data.lastSeenScore;
    InitRewardTaken = data.initRewardTaken;
    FinishRewardTaken = data.finishRewardTaken;
    InternalUserId = data.internalUserID;
    LeaderboardId = data.leaderboardID;
    // The record's own default is true but the data struct's is false, so a save without the
    // "lastChance" key ends with false after this copy.
    LastChance = data.lastChance;
    ResultsSeen = data.resultsSeen;
    LeagueChangeSeen = data.leagueChangeSeen;
    LastPlaceSeen = data.lastPlaceSeen;
    ProfileSeen = data.profileSeen;
    PuzzlePieceRewardAvailable = data.puzzlePieceRewardAvailable;
}

std::unique_ptr<TOAirData> TOAirData::Parse(const XmlElement& offer) {
    return FromCustomText<TOAirData>(
        offer, "TOAirData", [](TOAirData& record, const Json& json) { record.InitFromBaseDataStruct(ReadBase(json)); });
}

void TOAAirData::InitFromDataStructure(const TOAAirDataStruct& data) {
    AirshipId = data.airshipId;
    WelcomeSceneSeen = data.welcomeSceneSeen;
    TutorialSeen = data.tutorialSeen;
    // Cleared first, so a second call replaces the opponents and doesn't append to them.
    OpponentInfos.clear();
    if (data.localLeaderboard) {
        for (const std::string& entry : CommonUtils::Split(*data.localLeaderboard, ",")) {
            const std::vector<std::string> pieces = CommonUtils::Split(entry, "|");
            // Must come before the pieces are indexed, since the last one used is number 3. For
            // "u7|120|x|5" the opponent gets the id "u7", the score 120 and the airship 5; the
            // third piece is not kept. One short entry fails the whole record.
            if (pieces.size() < 4) throw std::invalid_argument("An opponent needs four pieces: " + entry);
            TOAStateData::OpponentInfo opponent;
            opponent.UserInternalId = pieces[0];
            opponent.SeenScore = StrictInt(pieces[1]);
            opponent.AirshipInd = StrictInt(pieces[3]);
            OpponentInfos.push_back(std::move(opponent));
        }
    }
    ScoreRewardsReceived.clear();
    if (data.scoreRewardsReceived) {
        // The JSON holds these numbers as strings: ["100","250"] becomes 100 and 250.
        for (const std::string& reward : *data.scoreRewardsReceived) ScoreRewardsReceived.push_back(StrictInt(reward));
    }
}

std::unique_ptr<TOAAirData> TOAAirData::Parse(const XmlElement& offer) {
    return FromCustomText<TOAAirData>(offer, "TOAAirData", [](TOAAirData& record, const Json& json) {
        record.InitFromBaseDataStruct(ReadBase(json));
        TOAAirDataStruct data;
        Read(json, "airshipId", data.airshipId);
        Read(json, "welcomeSceneSeen", data.welcomeSceneSeen);
        Read(json, "tutorialSeen", data.tutorialSeen);
        Read(json, "localLeaderboard", data.localLeaderboard);
        Read(json, "scoreRewardsReceived", data.scoreRewardsReceived);
        record.InitFromDataStructure(data);
    });
}

// Splits by comma and then by bar: "12|3,7|1" gives level "12" with 3 and level "7" with 1. Pieces
// after the second are ignored.
OrderedMap<std::string, int> TOMAirData::ParseLevelData(std::string_view text) {
    OrderedMap<std::string, int> levels;
    for (const std::string& entry : CommonUtils::Split(text, ",")) {
        const std::vector<std::string> pieces = CommonUtils::Split(entry, "|");
        if (pieces.size() < 2) throw std::invalid_argument("A level needs its count: " + entry);
        // The insertion reports false when the level is already in the map, which is how a
        // duplicate is noticed; the first count is never overwritten.
        if (!levels.emplace(pieces[0], CommonUtils::GetIntSafe(pieces[1])).second)
            throw std::invalid_argument("A level listed twice: " + pieces[0]);
    }
    return levels;
}

void TOMAirData::InitFromDataStructure(const TOMAirDataStruct& data) {
    LastSeenIconScore = data.lastSeenIconScore;
    PlayButtonPressed = data.playButtonPressed;
    InfoSeen = data.infoSeen;
    // An absent list is parsed as empty text, so both cases take the same path.
    LevelsPlayed = ParseLevelData(data.levelsPlayedData.value_or(""));
    LevelsInPlay = ParseLevelData(data.levelsInPlayData.value_or(""));
    MedalsSeen = ParseLevelData(data.medalsSeenData.value_or(""));
    BlockedLevels = ParseLevelData(data.blockedLevelsData.value_or(""));
}

std::unique_ptr<TOMAirData> TOMAirData::Parse(const XmlElement& offer) {
    // Capturing the offer by reference is sound because the lambda is called before FromCustomText
    // returns.
    return FromCustomText<TOMAirData>(offer, "TOMAirData", [&offer](TOMAirData& record, const Json& json) {
        record.InitFromBaseDataStruct(ReadBase(json));
        TOMAirDataStruct data;
        Read(json, "playButtonPressed", data.playButtonPressed);
        Read(json, "infoSeen", data.infoSeen);
        Read(json, "lastSeenIconScore", data.lastSeenIconScore);
        Read(json, "levelsPlayedData", data.levelsPlayedData);
        Read(json, "levelsInPlayData", data.levelsInPlayData);
        Read(json, "medalsSeenData", data.medalsSeenData);
        Read(json, "blockedLevelsData", data.blockedLevelsData);
        record.InitFromDataStructure(data);
        // The goals are in the attribute block, not in the JSON. Without the block TakenGoals
        // stays unset, which differs from an empty list.
        if (const XmlElement block = CustomBlock(offer)) {
            std::vector<int> goals;
            // The save counts goals from 1 and the record from 0, so "1,3" becomes 0 and 2.
            for (const std::string& piece : CommonUtils::Split(XmlUtils::GetAttributeString(block, "taken_goals"), ","))
                goals.push_back(StrictInt(piece) - 1);
            record.TakenGoals = std::move(goals);
        }
    });
}

// Doesn't use FromCustomText, so it never returns null.
std::unique_ptr<LOAirData> LOAirData::Parse(const XmlElement& offer) {
    const XmlElement block = CustomBlock(offer);
    auto record = std::make_unique<LOAirData>();
    record->WelcomeSceneSeen = XmlUtils::GetAttributeBool(block, "welcomeSceneSeen");
    record->Stage = XmlUtils::GetAttributeInt(block, "stage");
    record->LastSeenStage = XmlUtils::GetAttributeInt(block, "lastSeenStage");
    return record;
}

// Keeps the order and any repeated numbers: "4,0,4" with a comma gives 4, 0, 4. The first piece
// that isn't a number throws, and the numbers read so far are lost.
std::vector<int> MCOAirData::StringToIntArray(std::string_view value, std::string_view separator) {
    std::vector<int> numbers;
    for (const std::string& piece : CommonUtils::Split(value, separator)) numbers.push_back(StrictInt(piece));
    return numbers;
}

std::unique_ptr<MCOAirData> MCOAirData::Parse(const XmlElement& offer) {
    const XmlElement block = CustomBlock(offer);
    auto record = std::make_unique<MCOAirData>();
    record->WelcomeSceneSeen = XmlUtils::GetAttributeBool(block, "welcomeSceneSeen");
    record->PuzzlePieceRewardAvailable = XmlUtils::GetAttributeBool(block, "puzzlePieceRewardAvailable");
    // A bad number in either list passes out of Parse as an exception, so unlike the JSON records
    // this one needs a caller that handles it.
    record->CasketLevelSeen = StringToIntArray(XmlUtils::GetAttributeString(block, "casketLevelSeen"), ",");
    record->HousesLoses = StringToIntArray(XmlUtils::GetAttributeString(block, "housesLoses"), ",");
    return record;
}

std::unique_ptr<SBOAirData> SBOAirData::Parse(const XmlElement& offer) {
    const XmlElement block = CustomBlock(offer);
    auto record = std::make_unique<SBOAirData>();
    record->WelcomePopupSeen = XmlUtils::GetAttributeBool(block, "welcomePopupSeen");
    record->CollectedRubies = XmlUtils::GetAttributeInt(block, "collectedRubies");
    record->FullTimesShown = XmlUtils::GetAttributeInt(block, "fullTimesShown");
    record->CohortOffer = XmlUtils::GetAttributeString(block, "cohortOffer");
    return record;
}

std::unique_ptr<TROAirData> TROAirData::Parse(const XmlElement& offer) {
    const XmlElement block = CustomBlock(offer);
    auto record = std::make_unique<TROAirData>();
    // These three keys must keep the save's spelling; with a corrected one the lookup would miss
    // the attribute.
    record->WelcomeSceneSeen = XmlUtils::GetAttributeBool(block, "welcomeCseneSeen");
    record->FirstStationSceneSeen = XmlUtils::GetAttributeBool(block, "firstStationCseneSeen");
    record->LastStationSceneSeen = XmlUtils::GetAttributeBool(block, "lastStationCseneSeen");
    record->TutorialComplete = XmlUtils::GetAttributeBool(block, "tutorialComplete");
    record->BoobyGiftReceived = XmlUtils::GetAttributeBool(block, "boobyGiftReceived");
    record->Score = XmlUtils::GetAttributeInt(block, "score");
    // Here the key and the field differ in name: "iteration" fills IterationIndex.
    record->IterationIndex = XmlUtils::GetAttributeInt(block, "iteration");
    record->LastSeenScore = XmlUtils::GetAttributeInt(block, "lastSeenScore");
    record->InternalUserID = XmlUtils::GetAttributeInt(block, "internalUserID");
    record->LeaderboardID = XmlUtils::GetAttributeInt(block, "leaderboardID");
    return record;
}

}  // namespace Kavro
