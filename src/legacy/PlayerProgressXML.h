// The older client's state as a typed record that reads and writes a subset of its save document.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/utils/Version.h"

namespace Kavro {

// A version inside an XML element: its text is the version's, empty for none.
struct VersionXml {
    std::optional<Kavro::Version> Version;

    std::string Text() const { return Version ? Version->ToString() : std::string(); }
    // The empty text is no version; any other text that is not a version throws std::invalid_argument.
    void SetText(std::string_view text) {
        Version = text.empty() ? std::nullopt : std::optional(Kavro::Version::Parse(text));
    }
};

struct AbTestData {
    std::optional<std::string> id, group;
    bool enabled = false, finished = false;
};

struct OrangeState {
    std::optional<std::string> type;
    std::uint32_t value = 0;
};

struct HouseState {
    std::uint32_t index = 0, charmedLevel = 0, level = 0;
    std::optional<std::string> gameID;
};

struct LevelStatistic {
    std::optional<std::string> id;
    int looses = 0;
};

// Unlike the other records, its two flags are child elements.
struct SettingsState {
    bool Music = false, Sound = false;
};

struct BoosterState {
    std::optional<std::string> type;
    bool added = false, shown = false;
    int infiniteEnding = 0, infiniteInGame = 0;
};

struct OfferDataStateXML {
    std::optional<std::string> id;
    int activatedSec = 0, finishedSec = 0, durationSec = 0;
    std::optional<std::string> customDataStr;
};

struct SpecialEventData {
    std::optional<std::string> eventID;
    double promo = 0;
    int startedTime = 0;
    bool completed = false;
    int customTime = 0;
};

struct PuzzleStateXML {
    std::optional<std::string> name;
    // One flag a piece, each written as an "int" element.
    std::optional<std::vector<int>> pieces;
};

struct PuzzleDataState {
    bool enabled = false;
    float bundleChance = 0;
    bool bundleActive = false;
    int bundleRarity = 0, bundlesWon = 0;
    bool rarityDemotionSeen = false, firstHintShown = false, rarityDemotedInAdvance = false;
};

// An absent text or list is left out of the document, and reads back absent.
struct PlayerProgressXML {
    int userID = 0;
    VersionXml initVersion, currentVersion;
    std::uint32_t abtest = 0;
    std::optional<std::vector<AbTestData>> abTestData;
    std::uint32_t regDate = 0;
    std::optional<std::vector<OrangeState>> oranges;
    std::uint32_t realSpent = 0, realSpentLast = 0, realSpentTimes = 0, realSpentDate = 0, nextLevel = 0;
    int streakSaga = 0, streakGlobal = 0;
    std::optional<std::string> lastNotWinGameFullId, lastNotWinGameGroupId;
    int lastNotWinLevelId = 0;
    bool tutorialPassed = false;
    std::uint32_t tutorialTownLeft = 0;
    bool tutorialBriefPassed = false;
    std::uint32_t tutorialBriefLeft = 0;
    bool tutorialPuzzlesPassed = false;
    std::optional<std::vector<HouseState>> houses;
    std::optional<std::vector<LevelStatistic>> levelStatistic;
    std::optional<std::vector<SettingsState>> settings;
    std::optional<std::vector<BoosterState>> boosters;
    int infiniteEnergyTime = 0, infiniteEnergyTimeInGame = 0;
    std::uint32_t liveUpdatedTime = 0;
    std::optional<std::vector<OfferDataStateXML>> offersData;
    bool localNotificationsInstalled = false;
    int askRateTime = 0;
    std::uint32_t syncIndex = 0, nextDailyGiftDay = 0, dailyGiftIndex = 0, lastAssignedSagaLoopLevelID = 0,
                  sagaLoopsFinished = 0, disenchantedHousesCount = 0;
    bool googleGameService = false;
    std::optional<std::vector<SpecialEventData>> specialEventsData;
    std::uint32_t livesGrabbedIWatchTimestamp = 0;
    int timeLapse = 0;
    std::uint32_t timeInGame = 0;
    double lastVisitActionDate = 0, discountBlockage = 0;
    std::optional<std::string> lastSessions;
    int difficultyPoint = 0, lastStoryLevelFailCount = 0, inactivityBoostUsedCount = 0, storyLevelMovesAdjustment = 0,
        league = 0;
    double neighborhoodID = 0, neighborhoodJoinRequest = 0;
    std::optional<std::vector<PuzzleStateXML>> puzzles;
    std::optional<std::vector<PuzzleDataState>> puzzlesData;
    bool puzzlesLastChanceShow = false;

    // An indented document with the root "State".
    std::string Serialize() const;
    // Throws an XmlException for a text that is not such a document or a value that does not read as its field.
    static PlayerProgressXML Deserialize(std::string_view text);
};

}  // namespace Kavro
