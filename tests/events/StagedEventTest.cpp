// Staged events: how stages divide the chain, what a finished level does to the event, the roll-back and its
// equivalence for a level that never finished, and the keys that open blockers.
#include "core/json/JsonHelper.h"
#include "events/SECommands.h"
#include "events/SEDecorators.h"
#include "events/SEManager.h"
#include "events/SETownIcon.h"
#include "gamedata/levels/Match3LevelsData.h"
#include "match3/engine/level/LevelResult.h"
#include "match3/mechanics/pets/MateData.h"
#include "platform/base/TypeName.h"
#include "progress/SessionTest.h"
#include "server/bundles/LoadableContentManager.h"
#include "server/manifest/ManifestManager.h"
#include "support/ManifestEntries.h"
#include "town/levels/LevelResultSteps.h"
#include "ui/queues/ActionQueueManagers.h"

namespace Kavro {
namespace {

using namespace testing;

ManifestEntry Entry(const std::string& id, std::string_view distribution = "fixed") {
    return OfferEntry(id, id, "special_event_staged_default", std::string(distribution));
}

std::shared_ptr<SEConfig> Config(StagedSEType kind, const std::string& stages) {
    auto config = std::make_shared<SEConfig>();
    JsonHelper::Populate(R"({"id":"se","eventType":0,"AssociatedHouseId":"no_such_house","StagedSEType":)" +
                             std::to_string(static_cast<int>(kind)) +
                             R"(,"KeysRewardForRegularSagaLevels":2,"KeysRewardForHardSagaLevels":5,"Stages":)" +
                             stages + "}",
                         *config);
    return config;
}

const char* ThreeStages = R"([{"_lastLevelIndex":2,"_rewards":["Item=ruby=10"]},
                              {"_lastLevelIndex":4,"_rewards":["Item=ruby=20"]},
                              {"_lastLevelIndex":5,"_rewards":["Item=ruby=30"]}])";

class StagedEvent : public SessionTest {
protected:
    struct Manager : SEManager {
        using SEManager::SEManager;
        void Put(std::shared_ptr<SEModel> model) { PushModel(std::move(model)); }
        void Offer(std::shared_ptr<SERepository> repository) { HoldRepository(std::move(repository)); }
        using SEManager::AddModel;
    };

    StagedEvent() {
        session.Managers.Add(std::make_unique<ManifestManager>(session));
        session.Managers.Add(std::make_unique<LoadableContentManager>());
        manager = &session.Managers.Add(std::make_unique<Manager>(session));
    }

    // The shipped chain stands in for the event's level set.
    std::shared_ptr<SEModel> Spawn(const std::string& id, const std::shared_ptr<SEConfig>& config) {
        if (config->StagedSEType == StagedSEType::Blockers) {
            // Its building is still under the spell, so the event is given by hand.
            EXPECT_EQ(Refusal(SpawnSeCommand(Entry(id), config)), RequirementCheckResult::BuildingIsNotDisenchanted);
            auto state = std::make_shared<SEStateBlockers>(id, Entry(id));
            Progress().OffersState.AddOffer(state, true);
            state->Start();
        } else {
            EXPECT_TRUE(Run(SpawnSeCommand(Entry(id), config)));
        }
        auto repository = std::make_shared<SERepository>(Entry(id), config, OfferResourcesConfig());
        repository->LevelsData = std::shared_ptr<const Match3LevelsData>(&data.Match3Levels(), [](auto*) {});
        auto state = Progress().OffersState.GetActiveOffer<SEStateDefault>(id);
        OfferResourcesConfig resources(std::vector<OfferGenerationConfig>{OfferGenerationConfig()});
        resources.Initialize(0);
        auto model = std::make_shared<SEModel>(session, repository, state, resources);
        manager->Put(model);
        return model;
    }

    bool Finish(const std::shared_ptr<SEModel>& model, int level, Match3GameResult result) {
        return Run(FinishSEMatch3Command(LevelInfo(level, model->OfferId(), 0), result, nullptr, model));
    }

    Manager* manager;
};

TEST(StagedEventConfig, StagesAreLaidOutByTheirLastLevels) {
    const auto config = Config(StagedSEType::Simple,
                               R"([{"_lastLevelIndex":12,"_rewards":["Item=ruby=7"],"_nextStageBlockerCost":4},
                                   {"_lastLevelIndex":5},{"_lastLevelIndex":20,"_rewards":["Item=ruby=3"]}])");
    const auto ranges = SEBaseConfig::GetStageRanges(config->Stages);
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_EQ(ranges[0].StartLevelIndex, 1);
    EXPECT_EQ(ranges[0].LastLevelIndex, 5);
    EXPECT_EQ(ranges[1].StartLevelIndex, 6);
    EXPECT_EQ(ranges[1].LastLevelIndex, 12);
    // A stage listed out of order keeps its own reward and cost in its place among the ranges.
    EXPECT_EQ(ranges[1].RewardsString, std::vector<std::string>{"Item=ruby=7"});
    EXPECT_EQ(ranges[1].NextStageBlockerCost, 4);
    EXPECT_EQ(ranges[1].StageIndex, 1);
    EXPECT_EQ(config->GetRewardOfLevel(12)->at(0).Count, 7);
    EXPECT_EQ(ranges[2].StartLevelIndex, 13);
    EXPECT_EQ(config->GetTotalLevelsCount(), 20);
    EXPECT_FALSE(config->GetRewardOfLevel(19));
    ASSERT_TRUE(config->GetRewardOfLevel(20));
    EXPECT_EQ(config->GetRewardOfLevel(20)->at(0).Count, 3);
}

// The event's levels count in the player's streaks as the town's do: a win after losses ends their count.
TEST_F(StagedEvent, AWinAfterLossesInARowEndsTheirCount) {
    const auto model = Spawn("se_a", Config(StagedSEType::Simple, ThreeStages));
    const Match3LevelsState& levels = Progress().Match3Levels;
    ASSERT_TRUE(Finish(model, 1, Match3GameResult::PlayerWin));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Finish(model, 2, Match3GameResult::PlayerLose));
    EXPECT_EQ(std::pair(levels.WinInRowCount, levels.LoseInRowCount), std::pair(0, 3));

    ASSERT_TRUE(Finish(model, 2, Match3GameResult::PlayerWin));
    EXPECT_EQ(std::pair(levels.WinInRowCount, levels.LoseInRowCount), std::pair(1, 0));
    EXPECT_EQ(levels.FinishLevelsCount, 5);
}

TEST_F(StagedEvent, OnlyTheNextLevelCountsAndAStageEndPaysItsReward) {
    const auto model = Spawn("se_a", Config(StagedSEType::Simple, ThreeStages));
    const SeLevelsProgress progress = model->GetProgressForRewardByLevelIndex(4);
    EXPECT_EQ(std::tuple(progress.LevelsCompleted, progress.LevelsRequired, progress.RewardLevel), std::tuple(2, 2, 1));

    const int rubies = Count("ruby");
    EXPECT_EQ(Refusal(FinishSEMatch3Command(LevelInfo(2, "se_a", 0), Match3GameResult::PlayerWin, nullptr, model)),
              RequirementCheckResult::FinishedLevelIsNotNextAfterLastWon);
    ASSERT_TRUE(Finish(model, 1, Match3GameResult::PlayerWin));
    EXPECT_EQ(Count("ruby"), rubies);
    ASSERT_TRUE(Finish(model, 2, Match3GameResult::PlayerWin));
    EXPECT_EQ(Count("ruby"), rubies + 10);
    EXPECT_EQ(model->GetLevelsComplete(), 2);

    // A loss in a plain event changes nothing of the event.
    ASSERT_TRUE(Finish(model, 3, Match3GameResult::PlayerLose));
    EXPECT_EQ(model->GetLevelsComplete(), 2);

    for (int level = 3; level <= 5; ++level) ASSERT_TRUE(Finish(model, level, Match3GameResult::PlayerWin));
    EXPECT_EQ(Count("ruby"), rubies + 60);
    ASSERT_TRUE(Run(CompleteSECommand("se_a", model->SEConfigBase())));
    EXPECT_EQ(model->State->FinishReason, OfferFinishReason::Success);
    EXPECT_THAT(Progress().OffersState.SEsProgressData, ElementsAre(Field(&SEProgressData::Progress, 5)));
}

TEST_F(StagedEvent, ALevelKilledAfterItsStartRollsBackAsGivingUpDoes) {
    const auto given = Spawn("se_given", Config(StagedSEType::Rollback, ThreeStages));
    const auto killed = Spawn("se_killed", Config(StagedSEType::Rollback, ThreeStages));
    for (const auto& model : {given, killed}) {
        ASSERT_TRUE(Finish(model, 1, Match3GameResult::PlayerWin));
        ASSERT_TRUE(Finish(model, 2, Match3GameResult::PlayerWin));
        ASSERT_TRUE(Run(StartSEMatch3Command(std::make_shared<LevelInfo>(3, model->OfferId(), 0), {})));
        EXPECT_TRUE(model->RollBackState()->RollBackPending);
    }
    // One gives the level up; the other game is killed, and the next town entry finds the roll-back pending.
    ASSERT_TRUE(Finish(given, 3, Match3GameResult::PlayerExit));
    EXPECT_EQ(Refusal(RollBackSECommand("se_given")), RequirementCheckResult::SERollbackIsntPending);
    killed->OnTownEnter();

    for (const auto& model : {given, killed}) {
        const SEStateRollBack& state = *model->RollBackState();
        EXPECT_EQ(state.LevelsComplete, 0) << state.Id;
        EXPECT_EQ(state.RollbackLoopId, 1) << state.Id;
        EXPECT_EQ(state.MaxLevelsComplete, 2) << state.Id;
        EXPECT_FALSE(state.RollBackPending) << state.Id;
    }
    // The best progress stays, and the chain starts again at level 1.
    EXPECT_EQ(Progress().OffersState.SEsProgressData.front().Progress, 2);
    EXPECT_TRUE(Finish(killed, 1, Match3GameResult::PlayerWin));
    Spawn("se_plain", Config(StagedSEType::Simple, ThreeStages));
    EXPECT_EQ(Refusal(RollBackSECommand("se_plain")), RequirementCheckResult::SEDoesntHaveRollback);
}

TEST_F(StagedEvent, BlockersOpenForKeysLeftAfterTheEarlierCosts) {
    const auto model =
        Spawn("se_keys", Config(StagedSEType::Blockers, R"([{"_lastLevelIndex":1,"_nextStageBlockerCost":5},
                                                                        {"_lastLevelIndex":2,"_nextStageBlockerCost":8},
                                                                        {"_lastLevelIndex":3}])"));
    SEStateBlockers& state = *model->BlockersState();
    state.BlockerKeysCollected = 5;
    EXPECT_EQ(Refusal(SEUnblockNextCommand("se_keys")),
              RequirementCheckResult::SENotEnoughLevelsCompletedToUnblockNext);
    EXPECT_FALSE(model->SEHasLevelAvailableToPlay());
    ASSERT_TRUE(Finish(model, 1, Match3GameResult::PlayerWin));
    ASSERT_TRUE(model->TryUnblock());
    EXPECT_EQ(state.LastUnlockedStageInd, 1);

    state.BlockerKeysCollected = 11;
    EXPECT_EQ(model->GetCurrentBlockerKeysCount(), 6);
    EXPECT_EQ(model->GetNextBlockerCost(), 8);
    ASSERT_TRUE(Finish(model, 2, Match3GameResult::PlayerWin));
    EXPECT_EQ(Refusal(SEUnblockNextCommand("se_keys")), RequirementCheckResult::SENotEnoughKeysToUnblock);
    state.BlockerKeysCollected = 13;
    EXPECT_TRUE(model->TryUnblock());
    EXPECT_EQ(model->GetLastUnlockedBlockerLevelId(), 2);
    EXPECT_EQ(state.BlockerKeysCollected, 13);
}

// A saved stage below the first (a damaged save's) opens no more than the first stage does.
TEST_F(StagedEvent, ABlockerStageBelowTheFirstOpensWhatTheFirstDoes) {
    const auto model =
        Spawn("se_keys", Config(StagedSEType::Blockers, R"([{"_lastLevelIndex":1,"_nextStageBlockerCost":5},
                                                                        {"_lastLevelIndex":3}])"));
    model->BlockersState()->LastUnlockedStageInd = -4;
    EXPECT_EQ(model->GetNextBlockerCost(), 0);
    EXPECT_EQ(model->GetLevelBeforeNextBlocker(), 1);
}

// A stage's rewards are handed out as they stand, and its blocker's cost is taken: counts no reward or price may
// have refuse the event, at their edge it starts.
TEST_F(StagedEvent, AStageWithACountNoRewardOrPriceHasRefusesTheEvent) {
    const std::pair<const char*, const char*> cases[] = {
        {R"([{"_lastLevelIndex":2,"_rewards":["Item=ruby=-10"]}])", "the count of ruby is -10"},
        {R"([{"_lastLevelIndex":2,"_rewards":["Item=ruby=2147483647"]}])", "the count of ruby is 2147483647"},
        {R"([{"_lastLevelIndex":2,"_rewards":["InfiniteLives=0=-900"]}])", "the unlimited seconds of lives"},
        {R"([{"_lastLevelIndex":2,"_rewards":["Item=ruby"]}])", "can't be read"},
        {R"([{"_lastLevelIndex":1,"_nextStageBlockerCost":-5},{"_lastLevelIndex":2}])", "the blocker's cost is -5"},
    };
    for (const auto& [stages, why] : cases)
        EXPECT_THAT(Config(StagedSEType::Blockers, stages)->Problem(data), HasSubstr(why)) << stages;
    EXPECT_EQ(Config(StagedSEType::Blockers, R"([{"_lastLevelIndex":1,"_nextStageBlockerCost":100000000,)"
                                             R"("_rewards":["Item=ruby=100000000"]},{"_lastLevelIndex":2}])")
                  ->Problem(data),
              "");
}

// A level set without a level of the chain would leave the player stuck before it.
TEST_F(StagedEvent, AnEventWhoseLevelSetLacksALevelDoesNotStart) {
    const auto shipped = std::shared_ptr<const Match3LevelsData>(&data.Match3Levels(), [](auto*) {});
    const int missing = shipped->Levels.rbegin()->first + 1;
    const auto config = Config(StagedSEType::Simple, R"([{"_lastLevelIndex":)" + std::to_string(missing) + "}]");
    OfferResourcesConfig resources(std::vector<OfferGenerationConfig>{OfferGenerationConfig()});
    resources.Initialize(0);
    auto repository = std::make_shared<SERepository>(Entry("se_gap"), config, resources);
    repository->LevelsData = shipped;
    manager->Offer(repository);

    manager->TrySpawnAnySe();
    EXPECT_FALSE(Progress().OffersState.OfferStateExists("se_gap"));
    // Once the event is there, as from an older bundle, it gets no model.
    auto state = std::make_shared<SEStateDefault>("se_gap", Entry("se_gap"));
    Progress().OffersState.AddOffer(state, true);
    manager->AddModel(state);
    manager->TrySpawnAnySe();
    EXPECT_EQ(manager->GetModel("se_gap"), nullptr);
}

TEST_F(StagedEvent, TheWelcomeSceneIsMarkedOnce) {
    const auto model = Spawn("se_w", Config(StagedSEType::Simple, ThreeStages));
    EXPECT_FALSE(model->IsLevelMapWelcomeCutsceneSeen());
    model->SetWelcomeCutsceneCompleted();
    EXPECT_TRUE(model->IsLevelMapWelcomeCutsceneSeen());
    EXPECT_EQ(Refusal(SeWelcomeSceneSeenCommand("se_w")), RequirementCheckResult::WelcomeSceneIsAlreadySeen);
    EXPECT_EQ(model->GetCutsceneName(SENoLevel, SENoLevel), std::nullopt);
    EXPECT_EQ(model->GetCutsceneName(5, SENoLevel), "outro");
    EXPECT_EQ(model->GetCutsceneName(3, SENoLevel), "level_win_3");
}

}  // namespace
}  // namespace Kavro

namespace Kavro {
namespace {

TEST_F(StagedEvent, ARollBackEventTakesOnlyNewerProgressOfTheOtherClient) {
    const auto model = Spawn("se_sync", Config(StagedSEType::Rollback, ThreeStages));
    SEStateRollBack& state = *model->RollBackState();
    ASSERT_TRUE(Finish(model, 1, Match3GameResult::PlayerWin));
    ASSERT_TRUE(Finish(model, 2, Match3GameResult::PlayerWin));
    state.LastLevelChangeSeconds = 1000;

    // Just as old as the local one: nothing, not even the finish.
    state.Sync({.level = 5, .finished = true, .customTime = 1000}, 0, Progress().OffersState);
    EXPECT_EQ(state.LevelsComplete, 2);
    EXPECT_FALSE(state.IsFinished());

    // Newer, and rolled back over there.
    state.Sync({.level = 1, .customTime = 1001}, 0, Progress().OffersState);
    EXPECT_EQ(state.LevelsComplete, 0);
    EXPECT_EQ(state.MaxLevelsComplete, 2);
    EXPECT_EQ(state.RollbackLoopId, 1);
    EXPECT_TRUE(state.LevelFailedSceneSeen);
    EXPECT_EQ(Progress().OffersState.SEsProgressData.front().Progress, 2);
}

TEST_F(StagedEvent, AWonEventLevelCountsForTheTournamentsAndTheBattlePassInTheirOrder) {
    std::vector<std::string> seen;
    for (const LevelResultStage stage :
         {LevelResultStage::BattlePass, LevelResultStage::MedalTournaments, LevelResultStage::Tournaments}) {
        LevelResultSteps::Add(stage, EnumName(stage),
                              [&seen, stage](const CommandContext&, const Match3::LevelResult& r) {
                                  seen.push_back(EnumName(stage) + " " + r.LevelInfo.LevelGroup + " " +
                                                 std::to_string(r.LevelInfo.LevelId));
                              });
    }
    const auto model = Spawn("se_a", Config(StagedSEType::Simple, ThreeStages));
    ASSERT_TRUE(Finish(model, 1, Match3GameResult::PlayerLose));
    EXPECT_TRUE(seen.empty());
    ASSERT_TRUE(Finish(model, 1, Match3GameResult::PlayerWin));
    EXPECT_EQ(seen, (std::vector<std::string>{"Tournaments se_a 1", "MedalTournaments se_a 1", "BattlePass se_a 1"}));

    // The pet of the level goes with it, so that a pass task of winning with a pet counts the event's level.
    const Match3::MateData* heard = nullptr;
    LevelResultSteps::Add(LevelResultStage::BattlePass, "mate",
                          [&heard](const CommandContext&, const Match3::LevelResult& r) { heard = r.Mate.get(); });
    const auto mate = std::make_shared<const Match3::MateData>(MateId::Dog, ChipColor::RED, 10);
    ASSERT_TRUE(Run(
        FinishSEMatch3Command(LevelInfo(2, model->OfferId(), 0), Match3GameResult::PlayerWin, nullptr, model, mate)));
    EXPECT_EQ(heard, mate.get());
}

TEST_F(StagedEvent, TheMapTutorialOfARollBackEventIsRecordedOnceForThatEventOnly) {
    const auto simple = Spawn("se_a", Config(StagedSEType::Simple, ThreeStages));
    const auto rollBack = Spawn("se_b", Config(StagedSEType::Rollback, ThreeStages));
    EXPECT_EQ(Refusal(SetSERollBackMapTutorialCompletedCommand("se_a")), RequirementCheckResult::SEIsNotActive);
    EXPECT_EQ(Refusal(SetSERollBackMapTutorialCompletedCommand("se_c")), RequirementCheckResult::SEIsNotActive);
    EXPECT_TRUE(Run(SetSERollBackMapTutorialCompletedCommand("se_b")));
    EXPECT_TRUE(rollBack->RollBackState()->MapTutorialCompleted);
    EXPECT_EQ(Refusal(SetSERollBackMapTutorialCompletedCommand("se_b")),
              RequirementCheckResult::TutorialIsAlreadyCompleted);
}

// The older client's server may know more of an event than this save: its model takes that over as it is made, and
// an event the server knows nothing of is left as it was.
TEST_F(StagedEvent, ANewModelTakesOverTheOlderClientsNewerProgress) {
    static const SESyncData known{.level = 4, .customTime = 5};
    SESyncSource::Instance().Find = [](const ManagersHub&, const std::string& id) -> const SESyncData* {
        return id == "se_known" ? &known : nullptr;
    };
    const auto known_ = Spawn("se_known", Config(StagedSEType::Simple, ThreeStages));
    const auto unknown = Spawn("se_unknown", Config(StagedSEType::Simple, ThreeStages));
    SESyncSource::Instance().Find = nullptr;
    EXPECT_EQ(known_->StagedState()->LevelsComplete, 3);
    EXPECT_TRUE(known_->StagedState()->WelcomeSceneSeen);
    EXPECT_EQ(unknown->StagedState()->LevelsComplete, 0);
    EXPECT_EQ(Refusal(SEInitSyncCommand("se_known")), RequirementCheckResult::SESyncDataNotExists);
    EXPECT_EQ(Refusal(SEInitSyncCommand("se_none")), RequirementCheckResult::OfferNotExists);
}

// A lost event level that was played on a bought life tells analytics the life is spent, as a lost saga level does;
// a won one gives the life back and reports nothing.
TEST_F(StagedEvent, ALostLevelOnABoughtLifeReportsTheLifeSpent) {
    const auto model = Spawn("se_life", Config(StagedSEType::Simple, ThreeStages));
    for (const Match3GameResult result : {Match3GameResult::PlayerWin, Match3GameResult::PlayerLose}) {
        Progress().OrangesState.PayLivesCount = 1;
        const int level = model->GetLevelsComplete() + 1;
        ASSERT_TRUE(Run(StartSEMatch3Command(std::make_shared<LevelInfo>(level, "se_life", 0), {})));
        ASSERT_TRUE(Progress().OrangesState.HasPendingPaidLife());
        const SentAnalytics analytics;
        ASSERT_TRUE(Finish(model, level, result));
        EXPECT_EQ(analytics.Values("itemSpend", "reason").size(), result == Match3GameResult::PlayerWin ? 0u : 1u)
            << EnumName(result);
    }
}

TEST_F(StagedEvent, TheEventCommandsLogTheirIds) {
    const std::string name = "CommandName: Kavro.Game.Commands.";
    EXPECT_EQ(RollBackSECommand("se_r").Serialize(), name + "RollBackSECommand, offerId:se_r");
    EXPECT_EQ(SEFinishSagaMatch3Command(false, nullptr, "se_k").Serialize(),
              name + "SEFinishSagaMatch3Command, offerId:se_k");
    EXPECT_EQ(SEInitSyncCommand("se_s").Serialize(), name + "SEInitSyncCommand");
    // These two are written with no space after the colon.
    EXPECT_EQ(SESetLastSeenIsEnoughKeysCommand("se_b", true).Serialize(),
              "CommandName:Kavro.Game.Commands.SESetLastSeenIsEnoughKeysCommand, offerId:se_b, isEnoughKeys:True");
    EXPECT_EQ(SEUnblockNextCommand("se_b").Serialize(),
              "CommandName:Kavro.Game.Commands.SEUnblockNextCommand, offerId:se_b");
}

// The keys slots of the saga briefing and win windows belong to the blockers event that runs; once no event runs
// they go, and the next event's start brings them back for that event.
TEST_F(StagedEvent, TheKeysSlotsFollowTheBlockersEventThatRuns) {
    const auto names = [this] {
        std::vector<std::string> names;
        for (const auto& decorator : manager->Decorators()) names.push_back(TypeName(typeid(*decorator)));
        return names;
    };
    const auto briefingEvent = [this] {
        for (const auto& decorator : manager->Decorators())
            if (const auto* briefing = dynamic_cast<const SEBriefingDecorator*>(decorator.get()))
                return briefing->OfferId();
        return std::string();
    };
    const char* keys = R"([{"_lastLevelIndex":1,"_nextStageBlockerCost":5},{"_lastLevelIndex":2}])";
    // With no event yet, the pre-defeat and roll-back briefing slots are there from the start.
    EXPECT_THAT(names(), ElementsAre("SEPreDefeatUiDecorator", "SERollBackBriefingDecorator"));
    Spawn("se_first", Config(StagedSEType::Blockers, keys));
    EXPECT_THAT(names(), ElementsAre("SEPreDefeatUiDecorator", "SERollBackBriefingDecorator", "SEBriefingDecorator",
                                     "SEMatch3WinDecorator"));
    EXPECT_EQ(briefingEvent(), "se_first");

    ASSERT_TRUE(Run(FinishSeCommand("se_first", OfferFinishReason::Expired)));
    EXPECT_THAT(names(), IsEmpty());
    Spawn("se_next", Config(StagedSEType::Blockers, keys));
    EXPECT_EQ(briefingEvent(), "se_next");
}

// The step that tells the keys of the last level holds those its queueing found; one waits at a time, and running it
// sets the count back to 0.
TEST_F(StagedEvent, TheKeysStepTellsTheKeysItWasQueuedWith) {
    struct Told : ISubscriber<ShowSEBlockerKeysCollectedEvent> {
        Told() { Subscribe(); }
        void OnEvent(const ShowSEBlockerKeysCollectedEvent& e) override {
            Keys.emplace_back(e.OfferId, e.KeysCollected);
        }
        std::vector<std::pair<std::string, int>> Keys;
    } told;
    const auto model = Spawn("se_a", Config(StagedSEType::Simple, ThreeStages));
    auto& queue = TownActionQueueManager::Instance();
    model->KeysCollectedOnLastMatch3 = 3;
    model->OnUpdateOffers();
    model->KeysCollectedOnLastMatch3 = 5;
    model->OnUpdateOffers();
    const auto steps = queue.GetAllActions<SEShowLastCollectedKeysAction>();
    ASSERT_EQ(steps.size(), 1u);
    queue.ClearActions();
    steps.front()->Execute();
    EXPECT_EQ(told.Keys, (std::vector<std::pair<std::string, int>>{{"se_a", 3}}));
    EXPECT_EQ(model->KeysCollectedOnLastMatch3, 0);
}

}  // namespace
}  // namespace Kavro
