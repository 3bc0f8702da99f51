// Marathons: stages that follow the clock, levels counted in the current stage only, the progress rewards and the
// special reward, and the way to the end.
#include <pugixml.hpp>

#include "core/json/JsonHelper.h"
#include "events/Marathon.h"
#include "events/MarathonCommands.h"
#include "events/SECommands.h"
#include "events/SEManager.h"
#include "progress/SessionTest.h"
#include "server/bundles/LoadableContentManager.h"
#include "server/manifest/ManifestManager.h"

namespace Kavro {
namespace {

using namespace testing;

constexpr std::int64_t Hour = 3600;

ManifestEntry Entry(const std::string& id) {
    pugi::xml_document document;
    const std::string xml = "<entry id=\"" + id + "\" bundleId=\"" + id +
                            "\" type=\"special_event_marathon\" version=\"1\" url=\"http://x/mr\"><distribution "
                            "type=\"float\" from=\"0\" till=\"4102444800000\"/></entry>";
    document.load_string(xml.c_str());
    ManifestEntry entry;
    entry.InitFromXml(document.first_child());
    return entry;
}

std::shared_ptr<SEMarathonConfig> Config() {
    auto config = std::make_shared<SEMarathonConfig>();
    JsonHelper::Populate(R"({"id":"mr","eventType":1,
        "MarathonStages":[
            {"Stages":[{"_lastLevelIndex":3,"_rewards":["Item=ruby=10"]},{"_lastLevelIndex":4}],"DurationSec":3600},
            {"Stages":[{"_lastLevelIndex":2,"_rewards":["Item=ruby=7"]}],"DurationSec":7200}],
        "MarathonRewards":[{"_levelIndex":5,"_rewards":["Item=ruby=50"]},{"_levelIndex":2,"_rewards":["Item=ruby=20"]}],
        "SpecialReward":{"_rewards":["Item=ruby=3"]}})",
                         *config);
    return config;
}

class Marathons : public SessionTest {
protected:
    struct Manager : SEManager {
        using SEManager::SEManager;
        void Put(std::shared_ptr<SEBaseModel> model) { _models.push_back(std::move(model)); }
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

    Manager* manager;
    std::shared_ptr<SEStateMarathon> state;
    std::shared_ptr<SEMarathonModel> model;
    SentAnalytics analytics;
};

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
    EXPECT_EQ(Refusal(UpdateMarathonStageCommand("mr")), RequirementCheckResult::MarathonIsAtLastStage);
}

TEST_F(Marathons, TheEndWaitsForTheOutroAndEveryRewardReached) {
    model->OnUpdateOffers();
    ASSERT_TRUE(Run(SeWelcomeSceneSeenCommand("mr")));
    for (int level = 1; level <= 4; ++level) ASSERT_TRUE(Finish(level));
    Skip(Hour + 1);
    model->OnUpdateOffers();
    ASSERT_TRUE(Finish(1));
    ASSERT_TRUE(Finish(2));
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
    model->TryShowOutroCutscene();
    ASSERT_TRUE(Run(CompleteMarathonCommand("mr")));
    EXPECT_EQ(state->FinishReason, OfferFinishReason::Success);
    EXPECT_THAT(analytics.Values("marathonReward", "stage"), ElementsAre("0", "1"));
}

TEST_F(Marathons, APlayerWhoTookPartWithFewLevelsGetsTheSpecialReward) {
    model->OnUpdateOffers();
    ASSERT_TRUE(Run(SeWelcomeSceneSeenCommand("mr")));
    ASSERT_TRUE(Finish(1));
    Skip(3 * Hour + 1);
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
    Skip(3 * Hour + 1);
    model->OnUpdateOffers();
    EXPECT_TRUE(state->IsFinished());
    EXPECT_EQ(state->FinishReason, OfferFinishReason::Expired);
    EXPECT_FALSE(state->IsSpecialRewardAvailable);
}

}  // namespace
}  // namespace Kavro
