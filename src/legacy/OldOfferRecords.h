// The progress that an offer of the old save keeps for itself, read either from the JSON text of its "customDataStr"
// or from the attributes of its "customData" block. The offer kinds convert these records into their states.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/utils/OrderedMap.h"
#include "tournaments/airships/TOAStateData.h"

namespace Kavro {

class XmlElement;

// Cryptex.
struct COAirData {
    // The keys of its JSON text.
    struct AirDataStruct {
        int levelProgress = 0;
        bool welcomeSceneSeen = false;
        bool puzzlePieceRewardAvailable = false;
    };

    int LevelProgress = 0;
    bool WelcomeSceneSeen = false;
    bool PuzzlePieceRewardAvailable = false;

    static std::unique_ptr<COAirData> Parse(const XmlElement& offer);
};

// Lantern.
struct LOAirData {
    bool WelcomeSceneSeen = false;
    int Stage = 0;
    int LastSeenStage = 0;

    static std::unique_ptr<LOAirData> Parse(const XmlElement& offer);
};

// Casket. Throws for a level list that holds something other than whole numbers.
struct MCOAirData {
    bool WelcomeSceneSeen = false;
    bool PuzzlePieceRewardAvailable = false;
    std::vector<int> CasketLevelSeen;
    std::vector<int> HousesLoses;

    static std::unique_ptr<MCOAirData> Parse(const XmlElement& offer);
    static std::vector<int> StringToIntArray(std::string_view value, std::string_view separator);
};

// Strongbox.
struct SBOAirData {
    bool WelcomePopupSeen = false;
    int CollectedRubies = 0;
    int FullTimesShown = 0;
    std::string CohortOffer;

    static std::unique_ptr<SBOAirData> Parse(const XmlElement& offer);
};

// What every tournament keeps.
struct ToBaseAirData {
    struct TOBaseAirDataStruct {
        int score = 0;
        int lastSeenScore = 0;
        bool initRewardTaken = false;
        bool finishRewardTaken = false;
        int internalUserID = 0;
        int leaderboardID = 0;
        bool lastChance = false;
        bool resultsSeen = false;
        bool leagueChangeSeen = false;
        int lastPlaceSeen = 0;
        bool profileSeen = false;
        bool puzzlePieceRewardAvailable = false;
    };

    void InitFromBaseDataStruct(const TOBaseAirDataStruct& data);

    int Score = 0;
    int LastSeenScore = 0;
    bool InitRewardTaken = false;
    bool FinishRewardTaken = false;
    int InternalUserId = 0;
    int LeaderboardId = 0;
    bool LastChance = true;
    bool ResultsSeen = false;
    bool LeagueChangeSeen = false;
    int LastPlaceSeen = 0;
    bool ProfileSeen = false;
    bool PuzzlePieceRewardAvailable = false;
};

// Colour and bonus tournaments.
struct TOAirData : ToBaseAirData {
    static std::unique_ptr<TOAirData> Parse(const XmlElement& offer);
};

// Airship tournament.
struct TOAAirData : ToBaseAirData {
    struct TOAAirDataStruct {
        int airshipId = 0;
        bool welcomeSceneSeen = false;
        bool tutorialSeen = false;
        std::optional<std::string> localLeaderboard;
        std::optional<std::vector<std::string>> scoreRewardsReceived;
    };

    void InitFromDataStructure(const TOAAirDataStruct& data);
    static std::unique_ptr<TOAAirData> Parse(const XmlElement& offer);

    int AirshipId = 0;
    bool WelcomeSceneSeen = false;
    bool TutorialSeen = false;
    // The opponent's leaderboard id is text, as the race's own state keeps it; the airship is as the old save numbers
    // it.
    std::vector<TOAStateData::OpponentInfo> OpponentInfos;
    std::vector<int> ScoreRewardsReceived;
};

// Medal tournament.
struct TOMAirData : ToBaseAirData {
    struct TOMAirDataStruct {
        bool playButtonPressed = false;
        bool infoSeen = false;
        int lastSeenIconScore = 0;
        std::optional<std::string> levelsPlayedData;
        std::optional<std::string> levelsInPlayData;
        std::optional<std::string> medalsSeenData;
        std::optional<std::string> blockedLevelsData;
    };

    void InitFromDataStructure(const TOMAirDataStruct& data);
    // Level text to count, in the order the old save lists them; throws for an entry without a count or a level listed
    // twice.
    static OrderedMap<std::string, int> ParseLevelData(std::string_view text);
    static std::unique_ptr<TOMAirData> Parse(const XmlElement& offer);

    bool PlayButtonPressed = false;
    bool InfoSeen = false;
    int LastSeenIconScore = 0;
    OrderedMap<std::string, int> LevelsPlayed;
    OrderedMap<std::string, int> LevelsInPlay;
    OrderedMap<std::string, int> MedalsSeen;
    OrderedMap<std::string, int> BlockedLevels;
    // Counted from 0; absent when the offer has no custom block.
    std::optional<std::vector<int>> TakenGoals;
};

// Train race. The old attribute names spell "Csene".
struct TROAirData {
    bool WelcomeSceneSeen = false;
    bool FirstStationSceneSeen = false;
    bool LastStationSceneSeen = false;
    bool TutorialComplete = false;
    bool BoobyGiftReceived = false;
    int Score = 0;
    int IterationIndex = 0;
    int LastSeenScore = 0;
    int InternalUserID = 0;
    int LeaderboardID = 0;

    static std::unique_ptr<TROAirData> Parse(const XmlElement& offer);
};

}  // namespace Kavro
