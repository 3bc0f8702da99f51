// Marathons: stages that follow the clock, levels counted in the current stage only, the progress rewards and the
// special reward, and the way to the end.
#include <algorithm>

#include "core/files/FileStorageUtils.h"
#include "core/json/JsonHelper.h"
#include "core/time/TimeHelper.h"
#include "events/Marathon.h"
#include "events/MarathonCommands.h"
#include "events/MarathonQueueActions.h"
#include "events/SEChecks.h"
#include "events/SECommands.h"
#include "events/SEManager.h"
#include "events/SETownMarathon.h"
#include "match3/engine/level/LevelResult.h"
#include "match3/mechanics/pets/MateData.h"
#include "progress/PlayerProgress.h"
#include "progress/SessionTest.h"
#include "progress/offers/OffersState.h"
#include "progress/offers/SESyncData.h"
#include "server/bundles/LoadableContentManager.h"
#include "server/manifest/ManifestManager.h"
#include "support/ExpectedErrors.h"
#include "support/ManifestEntries.h"
#include "town/levels/LevelResultSteps.h"
#include "ui/queues/ActionQueueManagers.h"

namespace Kavro {
namespace {

using namespace testing;

constexpr std::int64_t Hour = 3600;
// The three stages' times together.
constexpr std::int64_t WholeMarathon = 3 * Hour + Hour / 2;

ManifestEntry Entry(const std::string& id, std::int64_t fromSeconds = 0) {
    return ReadManifestEntry("<entry id=\"" + id + "\" bundleId=\"" + id +
                             "\" type=\"special_event_marathon\" version=\"1\" url=\"http://x/mr\"><distribution "
                             "type=\"float\" from=\"" +
                             std::to_string(fromSeconds * 1000) + "\" till=\"4102444800000\"/></entry>");
}

std::shared_ptr<SEMarathonConfig> Config() {
    auto config = std::make_shared<SEMarathonConfig>();
    JsonHelper::Populate(R"({"id":"mr","eventType":1,
        "MarathonStages":[
            {"Stages":[{"_lastLevelIndex":3,"_rewards":["Item=ruby=10"]},{"_lastLevelIndex":4}],"DurationSec":3600},
            {"Stages":[{"_lastLevelIndex":2,"_rewards":["Item=ruby=7"]}],"DurationSec":7200},
            {"Stages":[{"_lastLevelIndex":1}],"DurationSec":1800}],
        "MarathonRewards":[{"_levelIndex":5,"_rewards":["Item=ruby=50"]},{"_levelIndex":2,"_rewards":["Item=ruby=20"]}],
        "SpecialReward":{"_rewards":["Item=ruby=3"]}})",
                         *config);
    return config;
}

class Marathons : public SessionTest {
protected:
    struct Manager : SEManager {
        using SEManager::SEManager;
        void Put(std::shared_ptr<SEBaseModel> model) { PushModel(std::move(model)); }
    };

    Marathons() {
        session.Managers.Add(std::make_unique<ManifestManager>(session));
        session.Managers.Add(std::make_unique<LoadableContentManager>());
        manager = &session.Managers.Add(std::make_unique<Manager>(session));

        EXPECT_TRUE(Run(SpawnSeCommand(Entry("mr"), Config())));
        auto repository = std::make_shared<SERepository>(Entry("mr"), Config(), OfferResourcesConfig());
        repository->LevelsData = std::shared_ptr<const Match3LevelsData>(&data.Match3Levels(), [](auto*) {});
        OfferResourcesConfig resources(std::vector<OfferGenerationConfig>{OfferGenerationConfig()});
        resources.Initialize(0);
        state = Progress().OffersState.GetActiveOffer<SEStateMarathon>("mr");
        model = std::make_shared<SEMarathonModel>(session, repository, state, resources);
        manager->Put(model);
    }

    bool Finish(int level, Match3GameResult result = Match3GameResult::PlayerWin) {
        return Run(FinishMarathonMatch3Command(LevelInfo(level, "mr", 0), result, nullptr, model));
    }

    // Opened and welcomed, the first stage's four levels won, two of the second's once its hour is over, and the
    // third's one: seven levels, which reach both progress rewards.
    void PlayPastBothRewards() {
        model->OnUpdateOffers();
        ASSERT_TRUE(Run(SeWelcomeSceneSeenCommand("mr")));
        for (int level = 1; level <= 4; ++level) ASSERT_TRUE(Finish(level));
        Skip(Hour + 1);
        model->OnUpdateOffers();
        ASSERT_TRUE(Finish(1));
        ASSERT_TRUE(Finish(2));
        Skip(2 * Hour);
        model->OnUpdateOffers();
        ASSERT_EQ(state->CurrentStage, 2);
        ASSERT_TRUE(Finish(1));
    }

    Manager* manager;
    std::shared_ptr<SEStateMarathon> state;
    std::shared_ptr<SEMarathonModel> model;
    SentAnalytics analytics;
};

// The marathon's levels count in the player's streaks as the town's do: a win after losses ends their count.
TEST_F(Marathons, AWinAfterLossesInARowEndsTheirCount) {
    model->OnUpdateOffers();
    ASSERT_TRUE(Run(SeWelcomeSceneSeenCommand("mr")));
    const Match3LevelsState& levels = Progress().Match3Levels;
    ASSERT_TRUE(Finish(1));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Finish(2, Match3GameResult::PlayerLose));
    EXPECT_EQ(std::pair(levels.WinInRowCount, levels.LoseInRowCount), std::pair(0, 3));

    ASSERT_TRUE(Finish(2));
    EXPECT_EQ(std::pair(levels.WinInRowCount, levels.LoseInRowCount), std::pair(1, 0));
    EXPECT_EQ(levels.FinishLevelsCount, 5);
}

TEST_F(Marathons, StagesFollowTheClockAndLevelsCountInTheirStage) {
    ASSERT_TRUE(state);
    model->OnUpdateOffers();
    ASSERT_TRUE(state->IsStarted());
    const std::int64_t start = state->StartedSec;
    EXPECT_EQ(state->CurrentStageStartTime, start);

    const int rubies = Count("ruby");
    EXPECT_FALSE(Finish(2));
    ASSERT_TRUE(Finish(1));
    ASSERT_TRUE(Finish(2, Match3GameResult::PlayerLose));
    ASSERT_TRUE(Finish(2));
    ASSERT_TRUE(Finish(3));
    EXPECT_EQ(Count("ruby"), rubies + 10);
    EXPECT_THAT(analytics.Values("marathonReward0", "stage"), ElementsAre("0"));
    EXPECT_EQ(model->GetLevelsComplete(), 3);

    Skip(Hour - 1);
    EXPECT_EQ(Refusal(UpdateMarathonStageCommand("mr")), RequirementCheckResult::MarathonStageTimeIsNotEnded);
    Skip(2);
    model->OnUpdateOffers();
    EXPECT_EQ(state->CurrentStage, 1);
    EXPECT_EQ(state->CurrentStageStartTime, start + Hour);
    EXPECT_THAT(analytics.Values("marathonStart", "stage"), ElementsAre("1"));
    // The stage's levels come after those of the stage before in the event's one level set.
    EXPECT_EQ(model->GetLevelsComplete(), 0);
    EXPECT_EQ(model->LevelIdInSet(1), 5);
    EXPECT_EQ(Refusal(UpdateMarathonStageCommand("mr")), RequirementCheckResult::MarathonStageTimeIsNotEnded);
}

// A bundle may give a stage no time of its own: the config still serves, and that stage is over as it begins.
TEST_F(Marathons, AStageWithoutTimeOfItsOwnIsNoFaultOfTheConfig) {
    const auto config = Config();
    config->MarathonStages[1].DurationSec = 0;
    EXPECT_EQ(config->Problem(data), "");
}

// A won level of the marathon counts for the pass with the level's pet.
TEST_F(Marathons, AWonLevelGoesToThePassWithItsPet) {
    const Match3::MateData* heard = nullptr;
    int wins = 0;
    LevelResultSteps::Add(LevelResultStage::BattlePass, "mate",
                          [&](const CommandContext&, const Match3::LevelResult& r) {
                              heard = r.Mate.get();
                              ++wins;
                          });
    model->OnUpdateOffers();
    const auto mate = std::make_shared<const Match3::MateData>(MateId::Cat, ChipColor::BLUE, 8);
    ASSERT_TRUE(
        Run(FinishMarathonMatch3Command(LevelInfo(1, "mr", 0), Match3GameResult::PlayerWin, nullptr, model, mate)));
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(heard, mate.get());
    ASSERT_TRUE(Finish(2));
    EXPECT_EQ(wins, 2);
    EXPECT_EQ(heard, nullptr);
}

// A player away while two stages ended comes back to the stage whose time it is now, not to the one after theirs.
TEST_F(Marathons, AwayForTwoStagesItGoesOnToTheStageOfNow) {
    model->OnUpdateOffers();
    ASSERT_TRUE(state->IsStarted());
    const std::int64_t start = state->StartedSec;
    Skip(3 * Hour + 1);
    model->OnUpdateOffers();
    EXPECT_EQ(state->CurrentStage, 2);
    EXPECT_EQ(state->CurrentStageStartTime, start + 3 * Hour);
    EXPECT_EQ(model->LevelIdInSet(1), 7);
    EXPECT_EQ(Refusal(UpdateMarathonStageCommand("mr")), RequirementCheckResult::MarathonIsAtLastStage);
    EXPECT_FALSE(state->IsPreCompleted());
}

// A saved stage that the configuration lacks (a damaged save's) draws no collection rewards for its parts; the
// marathon waits at it, as its other commands refuse such a stage.
TEST_F(Marathons, AStageThatTheConfigurationLacksDrawsNothing) {
    model->OnUpdateOffers();
    Progress().TutorialsState.CollectionsNewTutorialCompleted = true;
    state->CurrentStage = 1 << 30;
    state->StageCollections.reset();
    state->LevelsCollections.reset();
    ASSERT_TRUE(Run(SEMarathonGenerateCollectionRewardsCommand("mr")));
    ASSERT_TRUE(state->StageCollections);
    EXPECT_TRUE(state->StageCollections->empty());
}

TEST_F(Marathons, TheEndWaitsForTheOutroAndEveryRewardReached) {
    ASSERT_NO_FATAL_FAILURE(PlayPastBothRewards());
    model->OnUpdateOffers();
    EXPECT_EQ(state->PreCompleteReason, MarathonPreCompleteReason::Success);
    EXPECT_FALSE(state->IsSpecialRewardAvailable);

    EXPECT_EQ(Refusal(CompleteMarathonCommand("mr")), RequirementCheckResult::NotAllLevelsRewardsTaken);
    // Sorted by their level counts, the reward at 2 levels comes first.
    const int rubies = Count("ruby");
    ASSERT_TRUE(Run(TakeMarathonProgressRewardCommand("mr", 0, 2)));
    EXPECT_EQ(Refusal(TakeMarathonProgressRewardCommand("mr", 0, 2)),
              RequirementCheckResult::MarathonProgressRewardWasAlreadyTaken);
    ASSERT_TRUE(Run(TakeMarathonProgressRewardCommand("mr", 1, 5)));
    EXPECT_EQ(Count("ruby"), rubies + 70);
    EXPECT_EQ(Refusal(CompleteMarathonCommand("mr")), RequirementCheckResult::MarathonOutroSceneIsNotSeen);
    model->TryShowOutroCutscene(false, {});
    ASSERT_TRUE(Run(CompleteMarathonCommand("mr")));
    EXPECT_EQ(state->FinishReason, OfferFinishReason::Success);
    EXPECT_THAT(analytics.Values("marathonReward", "stage"), ElementsAre("0", "1"));
}

// The rewards are earned by the levels of every stage, so a marathon whose stage its configuration lost (or has not
// been given one yet) is still held to them, and still let through once they are taken.
TEST_F(Marathons, TheRewardsAreAskedForAtAStageTheConfigurationLacks) {
    ASSERT_NO_FATAL_FAILURE(PlayPastBothRewards());
    for (const int stage : {3, -1}) {
        state->CurrentStage = stage;
        state->RewardsTaken = std::vector<int>{0};
        EXPECT_EQ(RequirementChecks::CheckAllMararthonRewardsTaken(Progress(), session.Managers, "mr"),
                  RequirementCheckResult::NotAllLevelsRewardsTaken)
            << stage;
        state->RewardsTaken = std::vector<int>{0, 1};
        EXPECT_EQ(RequirementChecks::CheckAllMararthonRewardsTaken(Progress(), session.Managers, "mr"),
                  RequirementCheckResult::Ok)
            << stage;
    }
}

TEST_F(Marathons, APlayerWhoTookPartWithFewLevelsGetsTheSpecialReward) {
    model->OnUpdateOffers();
    ASSERT_TRUE(Run(SeWelcomeSceneSeenCommand("mr")));
    ASSERT_TRUE(Finish(1));
    Skip(WholeMarathon + 1);
    model->OnUpdateOffers();
    EXPECT_EQ(state->PreCompleteReason, MarathonPreCompleteReason::Expired);
    ASSERT_TRUE(state->IsSpecialRewardAvailable);
    EXPECT_EQ(Refusal(CompleteMarathonCommand("mr")), RequirementCheckResult::SpecialRewardIsNotTaken);
    const int rubies = Count("ruby");
    ASSERT_TRUE(Run(TakeMarathonSpecialRewardCommand("mr")));
    EXPECT_EQ(Count("ruby"), rubies + 3);
}

TEST_F(Marathons, OneNeverOpenedEndsAsExpiredWithItsTime) {
    model->OnUpdateOffers();
    Skip(WholeMarathon + 1);
    model->OnUpdateOffers();
    EXPECT_TRUE(state->IsFinished());
    EXPECT_EQ(state->FinishReason, OfferFinishReason::Expired);
    EXPECT_FALSE(state->IsSpecialRewardAvailable);
}

// Rewards reached show in the order of their levels, whatever the configuration's order, and the marathon's view
// follows them; the view is queued once however often the town asks for it.
TEST_F(Marathons, RewardsReachedQueueByLevelThenTheView) {
    auto& queue = TownActionQueueManager::Instance();
    queue.ClearActions();
    ASSERT_NO_FATAL_FAILURE(PlayPastBothRewards());
    ASSERT_EQ(state->GetLevelsComplete(), 7);

    model->TryShowMarathonRewards();
    const auto rewards = queue.GetAllActions<MarathonRewardPopupAction>();
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards[0]->RewardIndex(), 0);
    EXPECT_EQ(rewards[0]->LevelId(), 2);
    EXPECT_EQ(rewards[1]->RewardIndex(), 1);
    EXPECT_EQ(rewards[1]->LevelId(), 5);
    EXPECT_GT(rewards[0]->GetInternalPriority(), rewards[1]->GetInternalPriority());
    EXPECT_EQ(queue.GetNextQueueAction(), rewards[0]);
    EXPECT_EQ(queue.GetAllActions<MarathonShowViewAction>().size(), 1u);
    model->MarathonShowViewAction();
    EXPECT_EQ(queue.GetAllActions<MarathonShowViewAction>().size(), 1u);

    // Once every reward is taken nothing more is queued.
    queue.ClearActions();
    ASSERT_TRUE(Run(TakeMarathonProgressRewardCommand("mr", 0, 2)));
    ASSERT_TRUE(Run(TakeMarathonProgressRewardCommand("mr", 1, 5)));
    model->TryShowMarathonRewards();
    EXPECT_TRUE(queue.IsIdle());
}

TEST_F(Marathons, TheSpecialRewardQueuesItsOwnPopup) {
    auto& queue = TownActionQueueManager::Instance();
    queue.ClearActions();
    model->OnUpdateOffers();
    ASSERT_TRUE(Run(SeWelcomeSceneSeenCommand("mr")));
    ASSERT_TRUE(Finish(1));
    Skip(WholeMarathon + 1);
    model->OnUpdateOffers();
    ASSERT_TRUE(state->IsSpecialRewardAvailable);
    model->TryShowMarathonRewards();
    const auto rewards = queue.GetAllActions<MarathonRewardPopupAction>();
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_TRUE(rewards[0]->IsSpecialReward());
    EXPECT_EQ(rewards[0]->RewardIndex(), -1);
    EXPECT_EQ(queue.GetAllActions<MarathonShowViewAction>().size(), 1u);
}

// Each stage's map has its own welcome story, and a won level its story where the bundle names one.
TEST_F(Marathons, EachStageMapWelcomesOnce) {
    model->OnUpdateOffers();
    EXPECT_FALSE(model->IsLevelMapWelcomeCutsceneSeen());
    EXPECT_EQ(model->GetCutsceneName(SENoLevel, SENoLevel), "marathon_stage_intro_1");
    model->SetWelcomeCutsceneCompleted();
    EXPECT_TRUE(model->IsLevelMapWelcomeCutsceneSeen());
    EXPECT_EQ(model->GetCutsceneName(SENoLevel, SENoLevel), std::nullopt);
    EXPECT_EQ(model->GetCutsceneName(3, SENoLevel), "marathon_stage_level_win_1_3");
    Skip(Hour + 1);
    model->OnUpdateOffers();
    ASSERT_EQ(state->CurrentStage, 1);
    EXPECT_FALSE(model->IsLevelMapWelcomeCutsceneSeen());
    EXPECT_EQ(model->GetCutsceneName(SENoLevel, SENoLevel), "marathon_stage_intro_2");
}

// A marathon taken over from the older client comes without its stage; it takes the stage whose time it is now.
TEST_F(Marathons, AConvertedMarathonFindsTheStageOfItsTime) {
    // As the conversion leaves it: started, with its stage still to find, from an entry that began 100 s ago.
    const std::int64_t from = TimeHelper::NowTotalSeconds() - 100;
    model->OnUpdateOffers();
    state->SetManifest(Entry("mr", from));
    state->CurrentStage = -1;
    ASSERT_TRUE(Run(ValidateMarathonCommand(state, model->MarathonConfig())));
    EXPECT_EQ(state->CurrentStage, 0);
    EXPECT_EQ(state->CurrentStageStartTime, std::max(from, state->StartedSec));

    state->CurrentStage = -1;
    Skip(Hour);
    ASSERT_TRUE(Run(ValidateMarathonCommand(state, model->MarathonConfig())));
    EXPECT_EQ(state->CurrentStage, 1);
    EXPECT_EQ(state->CurrentStageStartTime, from + Hour);

    state->CurrentStage = -1;
    Skip(2 * Hour);
    ASSERT_TRUE(Run(ValidateMarathonCommand(state, model->MarathonConfig())));
    EXPECT_EQ(state->CurrentStage, 2);
    EXPECT_EQ(state->CurrentStageStartTime, from + 3 * Hour);

    // Past every stage's time it keeps no stage.
    state->CurrentStage = -1;
    Skip(Hour);
    ASSERT_TRUE(Run(ValidateMarathonCommand(state, model->MarathonConfig())));
    EXPECT_EQ(state->CurrentStage, -1);
    state->CurrentStage = 1;
    // Only once: a marathon that knows its stage is left alone.
    EXPECT_EQ(Refusal(ValidateMarathonCommand(state, model->MarathonConfig())),
              RequirementCheckResult::MarathonStateNotMigrated);
}

TEST_F(Marathons, TheOlderClientIsToldEachStagesLevelsAndEachRewardTaken) {
    EXPECT_EQ(state->GetCompletedLevelsForLegacySync(), "0");
    EXPECT_EQ(state->GetRewardsTakenForLegacySync(), "0");
    state->SetStageCompletedLevels(0, 4);
    state->SetStageCompletedLevels(2, 1);
    state->RewardsTaken = std::vector<int>{2, 0};
    EXPECT_EQ(state->GetCompletedLevelsForLegacySync(), "4,0,1");
    EXPECT_EQ(state->GetRewardsTakenForLegacySync(), "1,0,1");
}

// Its lists are saved as one text, an entry a line, and its stages as an object keyed by the stage number; states saved
// in the earlier forms, with arrays, or with the stages as key and value pairs, still read.
TEST_F(Marathons, ItsListsAreSavedAsTextAndItsStagesAsAnObjectAndTheEarlierFormsStillRead) {
    state->SetStageCompletedLevels(10, 1);
    state->SetStageCompletedLevels(2, 4);
    state->StageWelcomeCutscenesSeen = std::vector<int>{0, 2};
    state->RewardsTaken = std::vector<int>{1};
    const JsonValue saved = JsonValue::Parse(JsonHelper::SerializeToString(*state));
    EXPECT_EQ(saved["StageWelcomeCutscenesSeen"].AsString(), "0\n2");
    EXPECT_EQ(saved["RewardsTaken"].AsString(), "1");
    EXPECT_EQ(saved["LevelsCompleteInStage"].ToJson(), R"({"2":4,"10":1})");

    SEStateMarathon earlier("mr", ManifestEntry());
    JsonHelper::Populate(R"({"LevelsCompleteInStage":{"0":3,"10":1},"StageWelcomeCutscenesSeen":[0,2],
        "RewardsTaken":[1]})",
                         earlier);
    EXPECT_EQ(earlier.LevelsCompleteInStage, (std::map<int, int>{{0, 3}, {10, 1}}));
    EXPECT_EQ(earlier.StageWelcomeCutscenesSeen, (std::vector<int>{0, 2}));
    EXPECT_EQ(earlier.RewardsTaken, (std::vector<int>{1}));
    EXPECT_EQ(earlier.GetCompletedLevelsForLegacySync(), "3,0,0,0,0,0,0,0,0,0,1");

    SEStateMarathon pairs("mr", ManifestEntry());
    JsonHelper::Populate(R"({"LevelsCompleteInStage":[{"Key":2,"Value":4},{"Key":10,"Value":1}]})", pairs);
    EXPECT_EQ(pairs.LevelsCompleteInStage, (std::map<int, int>{{2, 4}, {10, 1}}));
    EXPECT_EQ(JsonValue::Parse(JsonHelper::SerializeToString(pairs))["LevelsCompleteInStage"].ToJson(),
              R"({"2":4,"10":1})");
}

// A whole save of an earlier build, with the stages' counts as key and value pairs, loads them, and is written back
// with them as an object.
TEST(MarathonSave, AnEarlierSaveWithTheStagesAsPairsLoadsAndIsWrittenAsAnObject) {
    const std::optional<std::string> text =
        FileStorageUtils::LoadTextFile((std::filesystem::path(KAVRO_SAVES) / "MarathonStagesAsPairs.json").string());
    ASSERT_TRUE(text);
    const std::unique_ptr<PlayerProgress> progress = PlayerProgress::Deserialize(*text);
    ASSERT_TRUE(progress);
    const auto marathon = progress->OffersState.GetOffer<SEStateMarathon>("mr_1");
    ASSERT_TRUE(marathon);
    EXPECT_EQ(marathon->LevelsCompleteInStage, (std::map<int, int>{{0, 4}, {1, 2}}));
    EXPECT_EQ(marathon->GetLevelsComplete(), 6);
    EXPECT_EQ(marathon->CurrentStage, 1);

    const std::string written = progress->Serialize();
    const auto reread = PlayerProgress::Deserialize(written);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->OffersState.GetOffer<SEStateMarathon>("mr_1")->LevelsCompleteInStage,
              marathon->LevelsCompleteInStage);
    EXPECT_NE(written.find("\"LevelsCompleteInStage\": {"), std::string::npos) << written;
}

// A damaged save or sync can name a stage or reward far beyond any marathon; that one is dropped, so the text for the
// older client stays as short as the marathon is, and the rest of the state reads.
TEST_F(Marathons, AStageOrRewardBeyondAnyMarathonCostsOnlyItself) {
    SEStateMarathon damaged("mr", ManifestEntry());
    JsonHelper::Populate(R"({"LevelsCompleteInStage":[{"Key":0,"Value":3},{"Key":2000000000,"Value":1},
        {"Key":-4,"Value":2}],"RewardsTaken":"1\n2000000000\n-1","StageWelcomeCutscenesSeen":"0\n2147483647"})",
                         damaged);
    EXPECT_EQ(damaged.LevelsCompleteInStage, (std::map<int, int>{{0, 3}}));
    EXPECT_EQ(damaged.RewardsTaken, (std::vector<int>{1}));
    EXPECT_EQ(damaged.StageWelcomeCutscenesSeen, (std::vector<int>{0}));
    EXPECT_EQ(damaged.GetCompletedLevelsForLegacySync(), "3");
    EXPECT_EQ(damaged.GetRewardsTakenForLegacySync(), "0,1");

    // Held in memory by any other way, the texts still stop at the most a marathon can have.
    damaged.SetStageCompletedLevels(2000000000, 1);
    damaged.RewardsTaken->push_back(2000000000);
    const auto commas = [](const std::string& text) { return std::ranges::count(text, ','); };
    EXPECT_EQ(commas(damaged.GetCompletedLevelsForLegacySync()), SEStateMarathon::MaxPositions - 1);
    EXPECT_EQ(commas(damaged.GetRewardsTakenForLegacySync()), SEStateMarathon::MaxPositions - 1);

    // A sync of more positions than that is refused before it changes anything.
    SEStateMarathon synced("mr", ManifestEntry());
    OffersState offers;
    std::string longText = "0";
    for (int k = 0; k < SEStateMarathon::MaxPositions; ++k) longText += ",1";
    for (const bool levels : {true, false}) {
        SESyncData data;
        (levels ? data.marathonLevels : data.marathonRewards) = longText;
        EXPECT_THROW(synced.Sync(data, 0, offers), std::invalid_argument) << levels;
    }
    EXPECT_FALSE(synced.LevelsCompleteInStage);
    EXPECT_FALSE(synced.RewardsTaken);
}

// The developers' panel sets a stage's levels, the total with them, and starts a stage again with its story.
TEST_F(Marathons, TheDevelopersPanelCommandsSetAndResetAStage) {
    EXPECT_EQ(Refusal(MarathonLevelsCompletedCheatCommand("mr", 0, 3)), RequirementCheckResult::OfferIsNotStarted);
    model->OnUpdateOffers();
    ASSERT_TRUE(Run(MarathonLevelsCompletedCheatCommand("mr", 0, 3)));
    ASSERT_TRUE(Run(MarathonLevelsCompletedCheatCommand("mr", 1, 2)));
    EXPECT_EQ(state->LevelsComplete, 5);
    model->SetWelcomeCutsceneCompleted();
    ASSERT_TRUE(model->IsLevelMapWelcomeCutsceneSeen());
    ASSERT_TRUE(Run(MarathonResetStageCheatCommand("mr", 0)));
    EXPECT_EQ(state->GetStageCompletedLevels(0), 0);
    EXPECT_EQ(state->LevelsComplete, 2);
    EXPECT_FALSE(model->IsLevelMapWelcomeCutsceneSeen());
}

// The town shows the building of the first marathon whose configuration has one; a bundle that lacks the building's
// template leaves the town without it, with one log line however often the town asks.
TEST_F(Marathons, ABuildingItsBundleLacksLeavesTheTownWithoutOne) {
    auto config = Config();
    config->MapEntranceEnabled = true;
    auto repository = std::make_shared<SERepository>(Entry("mr"), config, OfferResourcesConfig());
    OfferResourcesConfig resources(std::vector<OfferGenerationConfig>{OfferGenerationConfig()});
    resources.Initialize(0);
    const auto withBuilding = std::make_shared<SEMarathonModel>(session, repository, state, resources);
    manager->Put(withBuilding);
    EXPECT_EQ(manager->GetMarathonModelWithBuilding(), withBuilding);

    const ExpectedErrors errors{"has no building template"};
    SETownMarathon town(session);
    EXPECT_EQ(town.CreateTownBuilding(), nullptr);
    EXPECT_EQ(town.CreateTownBuilding(), nullptr);
    EXPECT_THAT(errors.Lines(), SizeIs(1));
}

// A lost marathon level that was played on a bought life tells analytics the life is spent; a won one does not.
TEST_F(Marathons, ALostLevelOnABoughtLifeReportsTheLifeSpent) {
    model->OnUpdateOffers();
    for (const Match3GameResult result : {Match3GameResult::PlayerWin, Match3GameResult::PlayerLose}) {
        Progress().OrangesState.PayLivesCount = 1;
        const int level = state->GetStageCompletedLevels(0) + 1;
        ASSERT_TRUE(Run(StartSEMatch3Command(std::make_shared<LevelInfo>(level, "mr", 0), {})));
        ASSERT_TRUE(Progress().OrangesState.HasPendingPaidLife());
        const SentAnalytics sent;
        ASSERT_TRUE(Finish(level, result));
        EXPECT_EQ(sent.Values("itemSpend", "reason").size(), result == Match3GameResult::PlayerWin ? 0u : 1u)
            << EnumName(result);
    }
}

}  // namespace
}  // namespace Kavro
