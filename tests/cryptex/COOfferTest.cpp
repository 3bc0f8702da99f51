// The cryptex offer: its stages, the spawn and join, the pay of each stage on the wins that reach it, and its end by
// completion or expiry.
#include "core/json/JsonHelper.h"
#include "core/time/TimeHelper.h"
#include "match3/engine/level/BaseM3Context.h"
#include "offers/cryptex/COManager.h"
#include "progress/PlayerProgress.h"
#include "progress/SessionTest.h"
#include "progress/analytics/LevelAnalytics.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/offers/OfferCommands.h"
#include "server/bundles/LoadableContentManager.h"
#include "server/manifest/ManifestManager.h"
#include "support/ManifestEntries.h"
#include "ui/queues/ActionQueueManagers.h"

namespace Kavro {
namespace {

using namespace testing;

// till is in milliseconds, and its default lies decades ahead, so an offer runs out only in a test
// that passes its own end.
ManifestEntry Entry(const std::string& id, std::int64_t tillMs = 4102444800000) {
    return ReadManifestEntry("<entry id=\"" + id + "\" bundleId=\"co\" type=\"cryptex_offer\" version=\"1\" " +
                             "url=\"http://x/co\"><distribution type=\"fixed\" from=\"0\" till=\"" +
                             std::to_string(tillMs) + "\" duration=\"0\"/></entry>");
}

// Stages at 2, 6 and 12 won levels; the second gives a puzzle piece, with rubies when no piece is needed.
std::shared_ptr<COConfig> Config(const std::string& stages = R"([
        {"_level":2,"_rewards":["Item=ruby=20"]},
        {"_level":6,"_rewards":["Item=ruby=40","PuzzlePiece=0=1"],"_backupRewardForPuzzlePiece":"Item=ruby=15"},
        {"_level":12,"_rewards":["Item=ruby=100"]}])") {
    auto config = std::make_shared<COConfig>();
    JsonHelper::Populate(R"({"_collectionActiveItem":0,"_rewards":)" + stages + "}", *config);
    return config;
}

// A level in which the cryptex counts: it answers yes for OfferType::CO and no for other offers,
// so ApplyCORewardCommand accepts a win in it.
class TownLevel : public Match3::SandboxM3Context {
public:
    TownLevel() : SandboxM3Context(Kavro::LevelInfo(4, "saga", 1), {}, nullptr, 1, 1) {}
    bool IsOfferActiveInMatch3Context(OfferType type) const override { return type == OfferType::CO; }
};

// Starts each test with co_1 spawned and joined, and runs commands against the session's progress.
// A test that needs another cryptex must first end co_1, since a second one is refused while one
// is active.
class CryptexOffer : public SessionTest {
protected:
    CryptexOffer() {
        // config is declared below, yet ready here, because member initialisers run before the
        // constructor's body. EXPECT is used since ASSERT can't return from a constructor.
        EXPECT_TRUE(Run(SpawnCOCommand(Entry("co_1"), config)));
        EXPECT_TRUE(Run(JoinCOCommand("co_1")));
    }
    // The queue is a singleton and outlives the test; scenes left in it would be counted by the
    // next.
    ~CryptexOffer() override { TownActionQueueManager::Instance().ClearActions(); }

    std::shared_ptr<COStateData> State() { return Progress().OffersState.GetActiveOffer<COStateData>("co_1"); }
    bool Win(const Match3::BaseM3Context& level) { return Run(ApplyCORewardCommand(session, level, config)); }

    std::shared_ptr<COConfig> config = Config();
    TownLevel town;
    // Has no override, so the cryptex is not active in it and its wins are refused.
    Match3::SandboxM3Context eventLevel{LevelInfo(1, "se_1", 1), {}, nullptr, 1, 1};
};

TEST(CryptexConfig, StagesAreCountedByTheirLevels) {
    const auto config = Config();
    EXPECT_EQ(config->Stages(), 3);
    EXPECT_EQ(config->TotalLevels(), 12);
    // Stages are numbered from zero, and one whose level is already reached is no longer next: at
    // 2 the first has gone, at 1 all three are ahead.
    EXPECT_THAT(config->NextStages(2), ElementsAre(1, 2));
    EXPECT_THAT(config->NextStages(1), ElementsAre(0, 1, 2));
    EXPECT_THAT(config->NextStages(12), IsEmpty());
    // Without stages there are no levels to count, whether the list is missing or empty.
    EXPECT_EQ(COConfig().TotalLevels(), 0);
    EXPECT_EQ(Config("[]")->TotalLevels(), 0);
    EXPECT_FALSE(Config("[]")->Problem({}).empty());
}

TEST_F(CryptexOffer, OnlyOneCryptexRunsAndEveryStageNeedsRewards) {
    // co_1 is both known and still active; the earlier spawn is the reason given, so that check
    // comes first.
    EXPECT_EQ(Refusal(SpawnCOCommand(Entry("co_1"), config)), RequirementCheckResult::OfferWasSpawnedBefore);
    EXPECT_EQ(Refusal(SpawnCOCommand(Entry("co_2"), config)), RequirementCheckResult::HasActiveOfferOfType);
    EXPECT_EQ(Refusal(JoinCOCommand("co_1")), RequirementCheckResult::OfferIsAlreadyStarted);
    ASSERT_TRUE(Run(DeactivateOfferCommand("co_1", false)));
    // co_1 has ended, so nothing but the blank reward list stands in the way. The refused spawn
    // does not use up the id: co_2 is accepted right after with a full config.
    EXPECT_EQ(Refusal(SpawnCOCommand(Entry("co_2"), Config(R"([{"_level":2,"_rewards":[]}])"))),
              RequirementCheckResult::CODoesNotHaveRewards);
    EXPECT_TRUE(Run(SpawnCOCommand(Entry("co_2"), config)));
}

TEST_F(CryptexOffer, TheWinsThatReachAStagePayItWithItsReason) {
    Progress().PuzzlesState.SetIsUnlocked(true);
    const int rubies = Count("ruby");
    // Rubies gained in total after each win, so paid[n - 1] belongs to win n. The second win
    // brings 20, the sixth 40 + 15 for 75, the twelfth 100 for 175; the wins between add nothing.
    std::vector<int> paid;
    for (int win = 1; win <= 12; ++win) {
        ASSERT_TRUE(Win(town));
        paid.push_back(Count("ruby") - rubies);
    }
    EXPECT_EQ(State()->LevelProgress, 12);
    EXPECT_EQ(paid[0], 0);
    EXPECT_EQ(paid[1], 20);
    EXPECT_EQ(paid[4], 20);
    // No puzzle needs a piece here, so the second stage pays its backup rubies in its place.
    EXPECT_EQ(paid[5], 75);
    EXPECT_EQ(paid[10], 75);
    EXPECT_EQ(paid[11], 175);

    EXPECT_EQ(COStageReason("co_1", 0).Reason, ItemChangeReasonType::CO2);
    EXPECT_EQ(COStageReason("co_1", 1).Segmentation, "6");
    EXPECT_EQ(COStageReason("co_1", 4).Reason, ItemChangeReasonType::CO12);
}

TEST_F(CryptexOffer, AnEventLevelNeitherCountsNorPays) {
    EXPECT_EQ(Refusal(ApplyCORewardCommand(session, eventLevel, config)),
              RequirementCheckResult::OfferIsNotValidInMatch3Context);
    EXPECT_EQ(State()->LevelProgress, 0);
}

TEST_F(CryptexOffer, APuzzlePieceNoLongerNeededPaysTheBackupInstead) {
    Progress().PuzzlesState.SetIsUnlocked(false);
    const std::vector<Reward> locked = GetCORewards(*config, *State(), 1, session.GameData, Progress());
    ASSERT_EQ(locked.size(), 1u);
    EXPECT_EQ(locked[0].Id, "ruby");
}

TEST_F(CryptexOffer, ACompletedCryptexFinishesWithItsWinSceneAndNoLongerExpires) {
    EXPECT_EQ(Refusal(CompleteCOCommand("co_1", config, session)), RequirementCheckResult::OfferIsNotCompleted);
    ASSERT_TRUE(Run(COCheatSetLevelCommand("co_1", 12)));
    EXPECT_EQ(Refusal(FinishExpiredCOCommand("co_1", config, OfferFinishReason::Expired, session)),
              RequirementCheckResult::OfferIsNotYetExpired);
    // Held from before the command, since State() looks among active offers alone.
    const auto state = State();
    ASSERT_TRUE(Run(CompleteCOCommand("co_1", config, session)));
    EXPECT_EQ(state->FinishReason, OfferFinishReason::Applied);
    const auto scenes = TownActionQueueManager::Instance().GetAllActions<COWinPopupAction>();
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0]->Cutscene(), "win");
}

TEST_F(CryptexOffer, AnExpiredCryptexShowsItsLoseSceneOnlyWhenJoinedAndSoonAfter) {
    struct Case {
        bool joined;
        std::int64_t lateSeconds;
        bool scene;
    };
    // 43300 seconds is 100 more than twelve hours, too late for the scene; 60 is soon enough, but
    // not for a player who never joined.
    for (const Case& c : {Case{true, 60, true}, Case{true, 43300, false}, Case{false, 60, false}}) {
        TownActionQueueManager::Instance().ClearActions();
        // Ends co_1 from the fixture and whatever the last round left, as a spawn is refused while
        // a cryptex is active.
        for (const auto& state : Progress().OffersState.GetActiveOffers<COStateData>())
            Run(DeactivateOfferCommand(state->Id, false));
        // A spawned id can't be used again, so each round has its own: co_60j, co_43300j and
        // co_60.
        const std::string id = "co_" + std::to_string(c.lateSeconds) + (c.joined ? "j" : "");
        const std::int64_t till = TimeHelper::NowTotalSeconds() + 10;
        ASSERT_TRUE(Run(SpawnCOCommand(Entry(id, till * 1000), config)));
        if (c.joined) {
            ASSERT_TRUE(Run(JoinCOCommand(id)));
        }
        // The first 10 seconds reach till, the rest is the lateness.
        Skip(10 + c.lateSeconds);
        ASSERT_TRUE(Run(FinishExpiredCOCommand(id, config, OfferFinishReason::Expired, session)));
        EXPECT_EQ(TownActionQueueManager::Instance().HasAction<COLosePopupAction>(), c.scene) << id;
    }
}

TEST_F(CryptexOffer, TheWelcomeSceneComesOnceAcrossCryptexesAndTheRepeatOncePerCryptex) {
    EXPECT_EQ(Refusal(COWelcomeRepeatSceneSeenCommand("co_1")), RequirementCheckResult::WelcomeSceneIsNotSeen);
    // Seeing the first scene marks the repeat as seen for this cryptex too. The first mark sits in
    // OffersState, shared between cryptexes, the repeat's in the offer's own state.
    ASSERT_TRUE(Run(COWelcomeSceneSeenCommand("co_1")));
    EXPECT_TRUE(Progress().OffersState.COTutorialSceneSeen);
    EXPECT_TRUE(State()->WelcomeRepeatSceneSeen);
    EXPECT_EQ(Refusal(COWelcomeSceneSeenCommand("co_1")), RequirementCheckResult::WelcomeSceneIsAlreadySeen);
    EXPECT_EQ(Refusal(COWelcomeRepeatSceneSeenCommand("co_1")),
              RequirementCheckResult::WelcomeRepeatSceneIsAlreadySeen);
}

TEST_F(CryptexOffer, TheProgressAndTheDrawnItemsSurviveASave) {
    Progress().TutorialsState.CollectionsNewTutorialCompleted = true;
    ASSERT_TRUE(Run(COGenerateCollectionRewardsCommand("co_1", config)));
    EXPECT_EQ(Refusal(COGenerateCollectionRewardsCommand("co_1", config)), RequirementCheckResult::AlreadyGenerated);
    ASSERT_TRUE(Win(town));
    // Reads the save back into a progress of its own, so the checks below see what was written,
    // not what is still in memory.
    const auto reloaded = PlayerProgress::Deserialize(Progress().Serialize());
    const auto state = reloaded->OffersState.GetActiveOffer<COStateData>("co_1");
    ASSERT_TRUE(state);
    EXPECT_EQ(state->LevelProgress, 1);
    ASSERT_TRUE(state->CollectionStates);
    EXPECT_EQ(state->CollectionStates->size(), 3u);
}

}  // namespace
}  // namespace Kavro

namespace Kavro {
namespace {

// The cryptex's reports beside a level's own, while its manager lives.
class CryptexReports : public CryptexOffer {
protected:
    // CryptexOffer's constructor has run by now, so COManager is built on a session where co_1 is
    // already joined.
    CryptexReports() {
        session.Managers.Add(std::make_unique<ManifestManager>(session));
        session.Managers.Add(std::make_unique<LoadableContentManager>());
        session.Managers.Add(std::make_unique<COManager>(session));
    }

    // "id number", for the cryptex's level events only.
    std::vector<std::string> Sent() { return _analytics.Take("cryptexLevel", "number"); }

private:
    SentAnalytics _analytics;
};

TEST_F(CryptexReports, TheNextRingIsReportedAtTheStartAndAtAWinThatCounts) {
    const LevelInfo level(4, 1, "saga", 1, 0);
    ASSERT_TRUE(Run(COCheatSetLevelCommand("co_1", 3)));
    AnalyticsHelper::OnPlayClicked(Progress(), 1, level, {}, std::nullopt);
    AnalyticsHelper::OnLevelWon(Progress(), level, {.Context = &town});
    // The win in eventLevel leaves no report: two events are expected for three calls. Start and
    // win carry the same number, as no reward command has moved the progress between them.
    AnalyticsHelper::OnLevelWon(Progress(), level, {.Context = &eventLevel});
    EXPECT_THAT(Sent(), ElementsAre("cryptexLevelStart 4", "cryptexLevelWin 4"));
}

}  // namespace
}  // namespace Kavro
