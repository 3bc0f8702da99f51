#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "core/Constants.h"
#include "core/json/JsonHelper.h"
#include "core/time/TimeHelper.h"
#include "core/xml/Xml.h"
#include "gamedata/GameDataLoading.h"
#include "gamedata/ShippedGameData.h"
#include "gamedata/levels/LevelInfo.h"
#include "legacy/AirStateJsonToXmlConverter.h"
#include "legacy/AirToVelqorMigrateHelper.h"
#include "legacy/OldStateFromSave.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/PlayerProgress.h"
#include "progress/town/BuildingsHelper.h"
#include "support/ExpectedErrors.h"
#include "support/TestEnvironment.h"

namespace Kavro {
namespace {

namespace fs = std::filesystem;
using namespace testing;
namespace Migrate = AirToVelqorMigrateHelper;

const fs::path Fixtures = KAVRO_FIXTURES;
constexpr const char* SourceSaves[] = {"new", "mid-town", "late-town"};

std::string Read(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

const GameData& Data() {
    static const GameData data = ShippedGameData();
    // Each test starts with the process's values reset.
    GameDataLoading::InitializeConstants(data.Templates());
    return data;
}

std::unique_ptr<PlayerProgress> LoadSave(std::string_view name) {
    auto progress = PlayerProgress::Deserialize(Read(Fixtures / (std::string(name) + ".json")));
    EXPECT_TRUE(progress) << name;
    return progress;
}

// The time at which the save was made, so that what expires is judged as the game judged it.
void SetClockTo(const PlayerProgress& progress) {
    std::int64_t latest = 0;
    for (const QuestState& quest : progress.Quests.States) latest = std::max(latest, quest.ActivatedTime);
    if (latest > 0) TestClock().Set(WallTime(std::chrono::seconds(latest)));
}

std::string OldSave(const PlayerProgress& progress) {
    return AirStateJsonToXmlConverter::GetStateXML(OldStateFromSave(progress, Data()));
}

// The old user id is another device's, as it is for a player who changed phones.
std::unique_ptr<PlayerProgress> Migrated(const std::string& oldSave) {
    ExpectedErrors otherDevice{"Air user id != velqor user id"};
    const std::optional<std::string> json = Migrate::ConvertStateAirToVelqor(oldSave, Data());
    if (!json) return nullptr;
    return PlayerProgress::Deserialize(*json);
}

template <class T>
std::string Json(const T& value) {
    return JsonHelper::SerializeToString(value);
}

std::map<std::string, int> Counts(const PlayerProgress& progress) {
    std::map<std::string, int> counts;
    for (const ItemState& item : progress.Items.States) {
        if (item.Count > 0) counts[item.Id] = item.Count;
    }
    return counts;
}

std::map<std::string, int> CompletedQuests(const PlayerProgress& progress) {
    std::map<std::string, int> done;
    for (const BuildingState& building : progress.Buildings.States)
        done[building.Id] =
            progress.Quests.GetCompletedHouseQuestsCount(BuildingsHelper::GetAllBuildingQuests(Data(), building.Id));
    return done;
}

// Every field that both the save and the old save hold.
void ExpectSameProgress(const PlayerProgress& converted, const PlayerProgress& source) {
    EXPECT_EQ(converted.UserID, source.UserID);
    EXPECT_EQ(converted.SaveID, source.SaveID);
    EXPECT_EQ(converted.RegDate, source.RegDate);
    EXPECT_EQ(Counts(converted), Counts(source));
    for (const ItemState& item : source.Items.States)
        EXPECT_EQ(converted.Items.GetInfiniteTimeEnd(item.Id), item.InfiniteTimeEnd) << item.Id;
    EXPECT_EQ(converted.LivesState.GetFiniteLivesCount(), source.LivesState.GetFiniteLivesCount());
    EXPECT_EQ(converted.LivesState.GetInfiniteTimeEnd(), source.LivesState.GetInfiniteTimeEnd());
    EXPECT_EQ(Json(converted.BonusesState), Json(source.BonusesState));
    EXPECT_EQ(Json(converted.Buildings), Json(source.Buildings));
    EXPECT_EQ(CompletedQuests(converted), CompletedQuests(source));
    EXPECT_EQ(converted.Match3Levels.NextLevelId, source.Match3Levels.NextLevelId);
    EXPECT_EQ(converted.Match3Levels.NextEasyLevelId, source.Match3Levels.NextEasyLevelId);
    EXPECT_EQ(converted.Match3Levels.SagaLoopsLevelIndex, source.Match3Levels.SagaLoopsLevelIndex);
    EXPECT_EQ(converted.Match3Levels.SagaLoopsFinished, source.Match3Levels.SagaLoopsFinished);
    EXPECT_EQ(Json(converted.M3WinsState), Json(source.M3WinsState));
    EXPECT_EQ(Json(converted.PrizePieceState), Json(source.PrizePieceState));
    EXPECT_EQ(Json(converted.DailyBonusState), Json(source.DailyBonusState));
    EXPECT_EQ(Json(converted.SettingsState), Json(source.SettingsState));
    EXPECT_EQ(Json(converted.AvatarsState), Json(source.AvatarsState));
    EXPECT_EQ(Json(converted.MatesState.Seen), Json(source.MatesState.Seen));
    // The old save keeps a price only once something was paid for.
    for (const auto& [type, price] : source.OrangesState.ItemPrices)
        EXPECT_FLOAT_EQ(converted.OrangesState.GetUsdPrice(type), price) << type;
    EXPECT_EQ(converted.PuzzlesState.GetIsUnlocked(), source.PuzzlesState.GetIsUnlocked());
    EXPECT_EQ(converted.PuzzlesState.ActivePuzzleId, source.PuzzlesState.ActivePuzzleId);
    EXPECT_EQ(Json(converted.PuzzlesState.GetPuzzlesStates()), Json(source.PuzzlesState.GetPuzzlesStates()));
    EXPECT_EQ(converted.SessionsState.InGameTime, source.SessionsState.InGameTime);
    EXPECT_EQ(Json(converted.SessionsState.GetLastSessions()), Json(source.SessionsState.GetLastSessions()));
    EXPECT_EQ(converted.ProfileState.GetNickname().value_or(""), source.ProfileState.GetNickname().value_or(""));
    EXPECT_EQ(converted.League, source.League);
    EXPECT_EQ(converted.FacebookID.value_or(""), source.FacebookID.value_or(""));

    std::vector<std::string> sourceCharges, convertedCharges;
    for (const Charge& charge : source.ChargesState.Charges) sourceCharges.push_back(charge.Id);
    for (const Charge& charge : converted.ChargesState.Charges) convertedCharges.push_back(charge.Id);
    EXPECT_EQ(convertedCharges, sourceCharges);

    ASSERT_EQ(converted.PaymentsState.PayLogs.size(), source.PaymentsState.GetCompletedPayLogs().size());
    auto log = converted.PaymentsState.PayLogs.begin();
    for (const PayLog* sourceLog : source.PaymentsState.GetCompletedPayLogs()) {
        EXPECT_EQ(log->Timestamp, sourceLog->Timestamp);
        EXPECT_EQ(log->ProductId, sourceLog->ProductId);
        EXPECT_FLOAT_EQ(log->Usd, sourceLog->Usd);
        // Marked as carried over, and kept so by the save.
        EXPECT_EQ(log->LocalValidationStatus, PayLogValidationStatus::Migrated);
        EXPECT_EQ(log->ServerValidationStatus, PayLogValidationStatus::Migrated);
        ++log;
    }

    const TutorialsState &a = converted.TutorialsState, &b = source.TutorialsState;
    const bool TutorialsState::*flags[] = {
        &TutorialsState::IntroTutorialCompleted,
        &TutorialsState::IntroBriefingTutorialCompleted,
        &TutorialsState::IntroShowQuestTutorialCompleted,
        &TutorialsState::UnlockBlastTutorialCompleted,
        &TutorialsState::UnlockStarTutorialCompleted,
        &TutorialsState::UnlockLightningTutorialCompleted,
        &TutorialsState::TrickHummerTutorialCompleted,
        &TutorialsState::TrickBombTutorialCompleted,
        &TutorialsState::TrickColorTutorialCompleted,
        &TutorialsState::TrickGloveTutorialCompleted,
        &TutorialsState::PrizePieceTutorialCompleted,
        &TutorialsState::UnlockMateTutorialCompleted,
        &TutorialsState::TOAMatch3TutorialCompleted,
        &TutorialsState::TROMatch3TutorialCompleted,
        &TutorialsState::CollectionsTutorialCompleted,
        &TutorialsState::BPTutorialCompleted,
        &TutorialsState::SEBlockersBriefingTutorialCompleted,
        &TutorialsState::TOMLeaderboardTutorialCompleted,
    };
    for (std::size_t i = 0; i < std::size(flags); ++i) EXPECT_EQ(a.*flags[i], b.*flags[i]) << "flag " << i;
    for (const auto& preview : Data().Templates().GetMatch3MechanicPreviewTemplates())
        EXPECT_EQ(a.IsMatch3MechanicTutorialComplete(preview.Id), b.IsMatch3MechanicTutorialComplete(preview.Id))
            << preview.Id;
}

TEST(OldSaveFixtures, AreWhatTheWriterMakesOfTheirSourceSaves) {
    for (const char* name : SourceSaves) {
        const auto source = LoadSave(name);
        SetClockTo(*source);
        const std::string oldSave = OldSave(*source);
        const fs::path fixture = Fixtures / (std::string(name) + ".mxml");
        if (std::getenv("KAVRO_WRITE_FIXTURES")) std::ofstream(fixture, std::ios::binary) << oldSave;
        EXPECT_EQ(Read(fixture), oldSave) << name << ": run with KAVRO_WRITE_FIXTURES=1 to remake the fixture";
        EXPECT_TRUE(Migrate::IsAirFormat(oldSave));
        EXPECT_TRUE(oldSave.ends_with("</State>"));
    }
}

TEST(OldSaveFixtures, ConvertWithEveryItemBuildingLevelAndFlagOfTheirSource) {
    for (const char* name : SourceSaves) {
        SCOPED_TRACE(name);
        const auto source = LoadSave(name);
        SetClockTo(*source);
        const auto converted = Migrated(Read(Fixtures / (std::string(name) + ".mxml")));
        ASSERT_TRUE(converted);
        ExpectSameProgress(*converted, *source);
        EXPECT_FALSE(PlayerPrefs::HasKey(Migrate::FailedMigrationVersionKey));
    }
}

// The late town's old save with loose pieces beside its puzzles: three pieces of their own, an old puzzle item of two,
// and a second unfinished puzzle of four behind the active one. Each is counted once.
TEST(OldSaveFixtures, LoosePiecesAreCountedOnceBesideThePuzzles) {
    const auto source = LoadSave("late-town");
    SetClockTo(*source);
    const auto converted = Migrated(Read(Fixtures / "loose-pieces.mxml"));
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->Items.GetItemCount("puzzlePiece"), source->Items.GetItemCount("puzzlePiece") + 3 + 2 + 4);
    EXPECT_EQ(converted->PuzzlesState.ActivePuzzleId, "puzzle_1");
    EXPECT_EQ(converted->PuzzlesState.ActivePuzzleAssembledPiecesCount, 6);
    // The old puzzle item is no item of its own.
    EXPECT_EQ(converted->Items.GetItemCount("puzzle_box"), 0);
}

TEST(OldSaveFixtures, SurviveTheRoundTripUnchanged) {
    for (const char* name : SourceSaves) {
        SCOPED_TRACE(name);
        const auto source = LoadSave(name);
        SetClockTo(*source);
        const std::string oldSave = OldSave(*source);
        const auto once = Migrated(oldSave);
        ASSERT_TRUE(once);
        const auto twice = Migrated(OldSave(*once));
        ASSERT_TRUE(twice);
        ExpectSameProgress(*twice, *source);
        // Once converted, the order of the items is the old save's, and further round trips change nothing at all.
        EXPECT_EQ(OldSave(*twice), OldSave(*once));
    }
}

// A house keeps the level it was given, in each form the older client wrote it: "gameID" first, then
// "loopedGameFullID" once the chain has run out; an id that reads as no level leaves the house without one.
TEST(OldSaveHouses, KeepTheLevelAssignedInEachFormTheOlderClientWrote) {
    struct Case {
        const char* Attributes;
        std::optional<LevelInfo> Level;
    };
    const Case cases[] = {
        {R"(gameID="saga:120")", LevelInfo(120, "saga", 0)},
        {R"(gameID="easy:3" loopedGameFullID="saga_loop1:5")", LevelInfo(3, "easy", 0)},
        {R"(gameID="saga:x" loopedGameFullID="saga_loop3:120")", LevelInfo(120, 3, "saga", 0, 0)},
        {R"(gameID="saga:0" loopedGameFullID="loop:7")", std::nullopt},
    };
    std::string oldSave = Read(Fixtures / "mid-town.mxml");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::size_t house = oldSave.find(fmt::format("<House index=\"{}\" ", i + 1));
        const std::size_t gameId = oldSave.find(R"(gameID="")", house);
        ASSERT_NE(house, std::string::npos);
        oldSave.replace(gameId, std::string_view(R"(gameID="")").size(), cases[i].Attributes);
    }

    const auto converted = Migrated(oldSave);
    ASSERT_TRUE(converted);
    ASSERT_EQ(converted->Buildings.States.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].Attributes);
        const std::shared_ptr<LevelInfo>& level = converted->Buildings.States[i].Match3LevelInfo();
        ASSERT_EQ(level != nullptr, cases[i].Level.has_value());
        if (level) {
            EXPECT_TRUE(level->HasEqualDataWith(*cases[i].Level)) << Json(*level);
        }
    }
}

// A player who left the older client short of lives finds, at the first start of this one, the lives that refilled
// while away, and waits for the next one as long as the older client would have had him wait.
// The clan's last activity is a moment that has passed: one past any that is believed costs only itself, since every
// report of the sync would carry it and be refused.
TEST(OldSaveClans, KeepTheLastActivityOnlyWithinItsBound) {
    Data();
    const std::string fixture = Read(Fixtures / "new.mxml");
    const std::int64_t now = TimeHelper::NowTotalSeconds() * 1000;
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {now - 5000, now - 5000}, {4000000000000, 0}, {9223372036854775807, 0}, {-7, 0}};
    for (const auto& [activity, kept] : cases) {
        SCOPED_TRACE(activity);
        const std::string oldSave = std::regex_replace(
            fixture, std::regex(R"(<regDate>)"),
            fmt::format("<communityState><CommunityState><profileID>p1</profileID><lastCommunityActivity>{}"
                        "</lastCommunityActivity></CommunityState></communityState>\n<regDate>",
                        activity));
        const auto converted = Migrated(oldSave);
        ASSERT_TRUE(converted);
        EXPECT_EQ(converted->ClansState.UserId, "p1");
        EXPECT_EQ(converted->ClansState.LastClanActivity, kept);
    }
}

// A collection or a premium airship that this game does not have is skipped, and the rest of its kind kept: the save
// would otherwise hold it, and the copies of the save that the game uploads would be refused.
TEST(OldSaveCollectionsAndAirships, KeepOnlyThoseThatTheGameHas) {
    Data();
    std::string oldSave = Read(Fixtures / "new.mxml");
    oldSave = std::regex_replace(oldSave, std::regex(R"(<b:Uints live=)"),
                                 R"(<b:Uints premium_airship_crown="1" premium_airship_gold="1" live=)");
    oldSave = std::regex_replace(oldSave, std::regex(R"(<collectionData>)"),
                                 R"(<collectionData>
<CollectionData uid="collection_99" seenNew="True" locked="False"/>
<CollectionData uid="season_lights" seenNew="True" locked="False"/>)");
    const auto converted = Migrated(oldSave);
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->OffersState.AvailablePremiumAirships, std::vector<std::string>{"premium_crown"});
    EXPECT_THAT(converted->CollectionsState.States, Not(Contains(Field(&CollectionState::Id, "collection_99"))));
    EXPECT_THAT(converted->CollectionsState.States,
                Contains(AllOf(Field(&CollectionState::Id, "season_lights"), Field(&CollectionState::Unlocked, true))));
}

TEST(OldSaveLives, RefillByTheTimeAwayAndKeepTheWaitForTheNextLife) {
    Data();  // sets the lives' limits from the design data
    const int max = Constants::MaxLives;
    const std::int64_t refill = Constants::SecondsForRefillOneLife;
    ASSERT_GE(max, 4);
    struct Case {
        int Lives;          // in the old save
        std::int64_t Away;  // since they last changed; negative for a time still to come
        int ExpectedLives;
        std::int64_t ToFull;  // until the lives are full; 0 when they are
    };
    const Case cases[] = {
        {2, refill / 3, 2, (max - 2) * refill - refill / 3},
        {2, refill + refill / 3, 3, (max - 2) * refill - refill - refill / 3},
        {1, 2 * refill + 7, 3, (max - 3) * refill - 7},
        {2, (max - 2) * refill - 10, max - 1, 10},
        {2, (max - 2) * refill, max, 0},
        {0, 100 * refill, max, 0},
        {max + 3, refill, max + 3, 0},
        // A clock of the older client's that was ahead counts as no time away.
        {2, -5 * refill, 2, (max - 2) * refill},
    };
    const std::string fixture = Read(Fixtures / "new.mxml");
    const std::int64_t now = TimeHelper::NowTotalSeconds();
    for (const Case& each : cases) {
        SCOPED_TRACE(fmt::format("{} lives, {} s away", each.Lives, each.Away));
        std::string oldSave = std::regex_replace(fixture, std::regex(R"(<b:Uints live="\d+")"),
                                                 fmt::format(R"(<b:Uints live="{}")", each.Lives));
        oldSave = std::regex_replace(oldSave, std::regex(R"(<liveUpdatedTime>\d+</liveUpdatedTime>)"),
                                     fmt::format("<liveUpdatedTime>{}</liveUpdatedTime>", now - each.Away));
        ASSERT_NE(oldSave.find(fmt::format(R"(live="{}")", each.Lives)), std::string::npos);

        const auto converted = Migrated(oldSave);
        ASSERT_TRUE(converted);
        const LivesState& lives = converted->LivesState;
        EXPECT_EQ(lives.GetFiniteLivesCount(), each.ExpectedLives);
        EXPECT_EQ(lives.IsInfiniteLives(), false);
        if (each.ToFull > 0) {
            EXPECT_EQ(lives.GetSecondsToRefillAllLives(), each.ToFull);
            EXPECT_EQ(lives.GetSecondsLeftToNextLife(), each.ToFull % refill);
        } else {
            EXPECT_LE(lives.GetSecondsToRefillAllLives(), 0);
            EXPECT_EQ(lives.GetSecondsLeftToNextLife(), -1);
        }

        // The save that the first start writes holds the same.
        const auto saved = PlayerProgress::Deserialize(Json(*converted));
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->LivesState.GetFiniteLivesCount(), each.ExpectedLives);
        EXPECT_EQ(saved->LivesState.GetSecondsToRefillAllLives(), lives.GetSecondsToRefillAllLives());
    }
}

}  // namespace
}  // namespace Kavro
