// The lantern offer's configuration, its spawn and scenes, and the lantern level across the levels played.
#include "core/json/JsonHelper.h"
#include "match3/engine/level/BaseM3Context.h"
#include "offers/lantern/LOManager.h"
#include "offers/lantern/LOOffer.h"
#include "progress/SessionTest.h"
#include "progress/analytics/LevelAnalytics.h"
#include "progress/offers/OfferCommands.h"
#include "server/bundles/LoadableContentManager.h"
#include "server/manifest/ManifestManager.h"
#include "support/ManifestEntries.h"

namespace Kavro {
namespace {

using namespace testing;

ManifestEntry Entry(const std::string& id) {
    return OfferEntry(id, "lo", "lantern_offer", "float", "duration=\"86400\"");
}

// The requirements text is pasted into a JSON array as it stands, so a caller passes a JSON string
// with its quotes, and no argument leaves the array empty. Each reward entry repeats the one below
// and adds one thing: Silver adds 3 moves to Bronze's blast, and Gold adds a star. GetNewItem
// relies on that.
std::shared_ptr<LOConfig> Config(const std::string& requirements = "") {
    auto config = std::make_shared<LOConfig>();
    JsonHelper::Populate(R"({"_requirements":[)" + requirements + R"(],"_levelRewards":[
        {"_level":1,"_boosters":["Item=blast=1"]},
        {"_level":2,"_boosters":["Item=blast=1"],"_movesAdded":3},
        {"_level":3,"_boosters":["Item=blast=1","Item=star=1"],"_movesAdded":3}]})",
                         *config);
    return config;
}

// A town level, which lets the lantern act, and an event's, which does not.
class TownLevel : public Match3::SandboxM3Context {
public:
    TownLevel() : SandboxM3Context(Kavro::LevelInfo(4, "saga", 1), {}, nullptr, 1, 1) {}
    // Answers true for the lantern's type alone. The lantern's commands accept a level only
    // through this answer.
    bool IsOfferActiveInMatch3Context(OfferType type) const override { return type == OfferType::LO; }
};

// The constructor spawns lo_1, so each test begins with that offer active at Bronze and can use
// its id at once.
class LanternOffer : public SessionTest {
protected:
    LanternOffer() { EXPECT_TRUE(Run(SpawnLOCommand(Entry("lo_1"), Config()))); }

    // Looks the state up anew on each call and dereferences it unchecked, so lo_1 has to be an
    // active offer. The reference is to the live state: tests also set a lantern level through it,
    // without a command.
    LOStateData& State() { return *Progress().OffersState.GetActiveOffer<LOStateData>("lo_1"); }
    int Level() { return static_cast<int>(State().CurrentLOLevel); }
    // No command tells of a loss. The start alone has to lower the lantern and the win has to
    // raise it again, so a loss is a start that no win follows.
    void Play(bool won) {
        Run(LOMatch3StartedCommand("lo_1", town));
        if (won) Run(LOMatch3WinCommand("lo_1", town));
    }

    TownLevel town;
    // A plain sandbox context without the override above, which is what makes the lantern's
    // commands refuse it.
    Match3::SandboxM3Context eventLevel{LevelInfo(1, "se_1", 1), {}, nullptr, 1, 1};
};

// Asking for no lantern at all gives no reward, while asking for a real one whose entry is absent
// throws. Callers can therefore test the result for None and NoLanternStarted but must have
// checked the config for the rest.
TEST_F(LanternOffer, ALanternLevelGrantsItsRewardsAndTheConfigNeedsAllThree) {
    const auto config = Config();
    EXPECT_EQ(config->Problem(data), "");
    EXPECT_FALSE(config->GetLevelReward(LOLevel::None));
    EXPECT_FALSE(config->GetLevelReward(NoLanternStarted));
    EXPECT_THAT(config->GetLevelReward(LOLevel::Gold)->GetBoosters(),
                ElementsAre(Reward(RewardType::Item, "blast", 1), Reward(RewardType::Item, "star", 1)));
    EXPECT_EQ(config->GetLevelReward(LOLevel::Silver)->MovesAdded(), 3);

    // Gold's entry is the last of the three, so this takes away Gold alone, and the problem text
    // has to name it.
    config->_levelRewards.pop_back();
    EXPECT_THAT(config->Problem(data), HasSubstr("Gold"));
    EXPECT_THROW(config->GetLevelReward(LOLevel::Gold), std::out_of_range);
}

// GetNewItem tells what a lantern has that the one below lacks. Bronze has nothing below it, so
// its own blast is new; Silver has the same blast, so its 3 moves are; Gold has the same blast and
// moves, so the star is.
TEST_F(LanternOffer, EachLanternAddsOneItemToTheOneBelow) {
    const auto config = Config();
    EXPECT_EQ(config->GetNewItem(LOLevel::Bronze).Booster, Reward(RewardType::Item, "blast", 1));
    EXPECT_EQ(config->GetNewItem(LOLevel::Silver).Moves, 3);
    EXPECT_EQ(config->GetNewItem(LOLevel::Gold).Booster, Reward(RewardType::Item, "star", 1));

    // Moves first, then a booster.
    config->_levelRewards[0] = {._level = LOLevel::Bronze, ._boosters = {}, ._movesAdded = 2};
    // Both lanterns now have 2 moves, which cancel out, and Silver's blast is the one thing left.
    config->_levelRewards[1] = {._level = LOLevel::Silver, ._boosters = {"Item=blast=1"}, ._movesAdded = 2};
    EXPECT_EQ(config->GetNewItem(LOLevel::Bronze).Moves, 2);
    EXPECT_EQ(config->GetNewItem(LOLevel::Silver).Booster, Reward(RewardType::Item, "blast", 1));

    // Over Bronze's bare moves this Silver adds a blast and a star. The answer has room for one
    // new item, so two are an error of the configuration and throw.
    config->_levelRewards[1]._boosters = {"Item=blast=1", "Item=star=1"};
    EXPECT_THROW(config->GetNewItem(LOLevel::Silver), std::logic_error);
}

TEST_F(LanternOffer, AnOfferSpawnsOnceWithItsRequirementsMetAndStartsAtBronze) {
    EXPECT_EQ(State().CurrentLOLevel, LOLevel::Bronze);
    EXPECT_EQ(State().LastSeenInBriefingLOLevel, LOLevel::None);
    // The constructor has already spawned lo_1, so the same id is turned down even with a good
    // config.
    EXPECT_EQ(Refusal(SpawnLOCommand(Entry("lo_1"), Config())), RequirementCheckResult::OfferWasSpawnedBefore);
    EXPECT_NE(Refusal(SpawnLOCommand(Entry("lo_2"), Config(R"("CompletedLevelsCountRequirement:value=500")"))),
              RequirementCheckResult::Ok);
}

// The two scenes exclude each other for one offer. The repeat is refused until the welcome has
// been seen, and the welcome cannot be seen twice.
TEST_F(LanternOffer, TheWelcomePlaysForTheFirstOfferAndTheRepeatOnceForEachLater) {
    EXPECT_EQ(Refusal(LOWelcomeRepeatSceneSeenCommand("lo_1")), RequirementCheckResult::WelcomeSceneIsNotSeen);
    ASSERT_TRUE(Run(LOWelcomeSceneSeenCommand("lo_1")));
    // Seeing the welcome marks the repeat as seen too; without that, the first offer would play
    // both scenes one after the other.
    EXPECT_TRUE(State().WelcomeRepeatSceneSeen);
    EXPECT_EQ(Refusal(LOWelcomeSceneSeenCommand("lo_1")), RequirementCheckResult::WelcomeSceneIsAlreadySeen);

    // The later offer takes its repeat without a welcome of its own, so the welcome seen with lo_1
    // still counts for lo_2.
    ASSERT_TRUE(Run(SpawnLOCommand(Entry("lo_2"), Config())));
    EXPECT_TRUE(Run(LOWelcomeRepeatSceneSeenCommand("lo_2")));
    EXPECT_EQ(Refusal(LOWelcomeRepeatSceneSeenCommand("lo_2")),
              RequirementCheckResult::WelcomeRepeatSceneIsAlreadySeen);
}

TEST_F(LanternOffer, AWinRaisesTheLanternAndALossLowersIt) {
    struct Case {
        std::vector<bool> wins;
        int level;
    };
    // Levels as numbers: 1 is Bronze, 2 Silver, 3 Gold and -1 NoLanternStarted. The third case
    // runs 1, 2, 3 and back to 2. After two losses a single win gives 1, not 0.
    const Case cases[] = {
        {{true, true}, 3},         // Bronze to Gold in two wins
        {{true, true, true}, 3},   // and no higher
        {{true, true, false}, 2},  // a loss at Gold leaves Silver
        {{true, true, false, true}, 3},
        {{false, false}, -1},  // two losses from Bronze: a level started without a lantern
        {{false, false, false}, -1},
        {{false, false, true}, 1},  // and a win brings Bronze back
    };
    for (const Case& c : cases) {
        // The cases share one offer, so each has to set the lantern back, or it would begin where
        // the last one ended.
        State().CurrentLOLevel = LOLevel::Bronze;
        for (const bool won : c.wins) Play(won);
        EXPECT_EQ(Level(), c.level) << testing::PrintToString(c.wins);
    }
}

// The refused start matters as much as the refused win: were it let through, playing an event
// level would cost the player a lantern.
TEST_F(LanternOffer, AnEventLevelLeavesTheLanternAlone) {
    EXPECT_EQ(Refusal(LOMatch3StartedCommand("lo_1", eventLevel)),
              RequirementCheckResult::OfferIsNotValidInMatch3Context);
    EXPECT_EQ(Refusal(LOMatch3WinCommand("lo_1", eventLevel)), RequirementCheckResult::OfferIsNotValidInMatch3Context);
    EXPECT_EQ(Level(), 1);
}

TEST_F(LanternOffer, TheBriefingsLanternIsStoredAsShownAndSaved) {
    ASSERT_TRUE(Run(LOSetLastSeenLevelCommand("lo_1", NoLanternStarted)));
    EXPECT_EQ(static_cast<int>(State().LastSeenInBriefingLOLevel), -1);
    ASSERT_TRUE(Run(LOSetLastSeenLevelCommand("lo_1", LOLevel::Silver)));
    // The two fields are given different values, Silver as last seen and -1 as current, so that a
    // save which mixed them up or lost the negative one would show.
    State().CurrentLOLevel = NoLanternStarted;

    const auto restored = PlayerProgress::Deserialize(Progress().Serialize());
    const auto state = restored->OffersState.GetActiveOffer<LOStateData>("lo_1");
    ASSERT_TRUE(state);
    EXPECT_EQ(state->LastSeenInBriefingLOLevel, LOLevel::Silver);
    EXPECT_EQ(static_cast<int>(state->CurrentLOLevel), -1);
}

}  // namespace
}  // namespace Kavro

namespace Kavro {
namespace {

// The lantern's reports beside a level's own, while its manager lives.
class LanternReports : public LanternOffer {
protected:
    // The base constructor has already spawned lo_1, so the manager meets an offer that is there
    // before it. The analytics member is built before this body runs and is thus in place when the
    // managers are added.
    LanternReports() {
        session.Managers.Add(std::make_unique<ManifestManager>(session));
        session.Managers.Add(std::make_unique<LoadableContentManager>());
        session.Managers.Add(std::make_unique<LOManager>(session));
    }

    // "id lantern_stage", for the lantern's events only.
    std::vector<std::string> Sent() { return _analytics.Take("lantern", "lantern_stage"); }

private:
    SentAnalytics _analytics;
};

TEST_F(LanternReports, TheLanternStageIsReportedAtTheStartAndTheEnd) {
    const LevelInfo level(4, 1, "saga", 1, 0);
    AnalyticsHelper::OnPlayClicked(Progress(), 1, level, {}, std::nullopt);
    // Not yet joined.
    EXPECT_THAT(Sent(), IsEmpty());

    // The offer has to be started before the next click: the same click above, with lo_1 spawned
    // but not started, sent nothing.
    ASSERT_TRUE(Run(StartOfferCommand("lo_1")));
    State().CurrentLOLevel = LOLevel::Silver;
    AnalyticsHelper::OnPlayClicked(Progress(), 1, level, {}, std::nullopt);
    // A start without a win lowers the lantern, yet the win, loss and extra turns reported after
    // it all carry 2, the stage that the level was begun with.
    Run(LOMatch3StartedCommand("lo_1", town));
    AnalyticsHelper::OnLevelWon(Progress(), level, {.Context = &town});
    AnalyticsHelper::OnLevelLose(Progress(), level, {.Context = &town}, false);
    AnalyticsHelper::OnLevelPurchase(Progress(), {.Context = &town}, true);
    // A win in the event's level sends no lantern event, so five calls after the start of the
    // offer leave four reports.
    AnalyticsHelper::OnLevelWon(Progress(), level, {.Context = &eventLevel});
    EXPECT_THAT(Sent(),
                ElementsAre("lanternLevelStart 2", "lanternLevelWin 2", "lanternLevelLoss 2", "lanternExtraTurns 2"));
}

}  // namespace
}  // namespace Kavro

namespace Kavro {
namespace {

// The lantern's decorators of the briefing and the defeat live while a lantern is active, and its icon stays out of a
// special event's town.
TEST_F(LanternReports, TheDecoratorsLastWhileALanternIsActive) {
    LOManager& manager = session.Managers.Get<LOManager>();
    EXPECT_THAT(manager.Decorators(), SizeIs(2));
    EXPECT_THAT(manager.GetAllModelsForState(OfferPanelState::Se), IsEmpty());

    // The manager is kept as it is, so it has to drop both decorators in answer to the command
    // itself.
    ASSERT_TRUE(Run(FinishDeletedOfferCommand("lo_1", OfferFinishReason::Expired)));
    EXPECT_THAT(manager.Decorators(), IsEmpty());
}

}  // namespace
}  // namespace Kavro
