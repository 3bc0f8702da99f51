// The medal tournament: the medal a level plays for by its starts, the points a medal is worth, the personal score
// steps, and the commands that keep its record.
#include <pugixml.hpp>

#include "core/json/JsonHelper.h"
#include "progress/SessionTest.h"
#include "tournaments/TOEvents.h"
#include "tournaments/medals/TOMCommands.h"
#include "tournaments/medals/TOMManager.h"
#include "tournaments/medals/TOMWindows.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

using namespace testing;

constexpr std::int64_t Day = 24 * 3600;

ManifestEntry Entry(const std::string& id, std::int64_t from, std::int64_t till) {
    pugi::xml_document document;
    const std::string xml = "<entry id=\"" + id +
                            "\" bundleId=\"tom\" type=\"tournament_offer_medals\" version=\"1\" " +
                            "url=\"http://x/tom\"><distribution type=\"fixed\" audience=\"all\" from=\"" +
                            std::to_string(from * 1000) + "\" till=\"" + std::to_string(till * 1000) + "\"/></entry>";
    document.load_string(xml.c_str());
    ManifestEntry entry;
    entry.InitFromXml(document.first_child());
    return entry;
}

std::shared_ptr<TOMConfig> Config() {
    auto config = std::make_shared<TOMConfig>();
    JsonHelper::Populate(std::string(R"({"_takeRewardSeconds":86400,"_initRewardScore":60,"_withLeagues":true,
        "_leagues":[{"_uid":0,"_promoteFromPlace":3,"_demoteFromPlace":0,"_rewards":[
            {"_id":"Gold","_placeFrom":1,"_placeTo":1,"_rewards":["Item=ruby=30"]},
            {"_id":"Initial","_placeFrom":0,"_placeTo":0,"_rewards":["Item=ruby=2"]}]}],
        "_scoreRewards":[{"_id":1,"_score":100,"_rewards":["Item=ruby=10"]},
                         {"_id":2,"_score":300,"_rewards":["Item=ruby=20"]},
                         {"_id":3,"_score":600,"_rewards":["Item=ruby=40"]}],
        "_medalWinRewards":[{"_id":"GoldMedal","_score":60},{"_id":"SilverMedal","_score":40},
                            {"_id":"BronzeMedal","_score":25},{"_id":"WoodMedal","_score":10}]})"),
                         *config);
    return config;
}

TEST(MedalTournamentState, EachLevelCountsItsStartsUntilItIsWon) {
    TOMStateData state;
    const LevelInfo level(12, "saga", 0), looped(12, 2, "saga", 0, 0), event(12, "se_ferry", 0);
    EXPECT_EQ(state.GetAttemptsByLevel(&level), 0);
    EXPECT_EQ(state.GetAttemptsByLevel(nullptr), 0);
    state.OnLevelStarted(&level);
    state.OnLevelStarted(&level);
    state.OnLevelStarted(&looped);
    state.OnLevelStarted(nullptr);
    EXPECT_EQ(state.GetAttemptsByLevel(&level), 2);
    EXPECT_EQ(state.GetAttemptsByLevel(&looped), 1);
    EXPECT_EQ(state.LevelsAttempts.size(), 2u);

    // A briefing seen before the first start keeps the count at nothing.
    state.SetLastBriefSeenState(event, BriefRewardState::Gold);
    EXPECT_EQ(state.GetAttemptsByLevel(&event), 0);
    EXPECT_EQ(state.GetLastBriefSeenState(event), BriefRewardState::Gold);

    state.OnLevelWin(level);
    EXPECT_EQ(state.GetAttemptsByLevel(&level), 0);
    EXPECT_EQ(state.GetAttemptsByLevel(&looped), 1);
    EXPECT_EQ(state.GetLastBriefSeenState(level), BriefRewardState::None);
}

class MedalTournament : public SessionTest {
protected:
    MedalTournament() {
        _now = TimeHelper::NowTotalSeconds();
        Progress().LeagueMedals = 0;
        EXPECT_TRUE(Run(SpawnTOMCommand(Entry("tom_1", _now - Day, _now + 3 * Day), _config)));
        _state = Progress().OffersState.GetActiveOffer<TOMStateData>("tom_1");
        _model = std::make_shared<TOMModel>(session, _config, _state, OfferResourcesConfig());
    }

    ~MedalTournament() override { TOMModel::LevelCompletedBefore = {}; }

    std::int64_t _now;
    std::shared_ptr<TOMConfig> _config = Config();
    std::shared_ptr<TOMStateData> _state;
    std::shared_ptr<TOMModel> _model;
    SentAnalytics _analytics;
};

TEST_F(MedalTournament, TheMedalFallsWithEachStartOnceTheWindowWasOpened) {
    const LevelInfo level(12, "saga", 0);
    ASSERT_TRUE(_state);
    EXPECT_TRUE(_state->IsStarted());
    // Nothing is at stake before the player has seen what the tournament is.
    EXPECT_EQ(_model->GetMedalType(level), TournamentMedalTypes::None);
    _state->WindowWasOpened = true;
    for (const auto medal :
         {TournamentMedalTypes::GoldMedal, TournamentMedalTypes::SilverMedal, TournamentMedalTypes::BronzeMedal,
          TournamentMedalTypes::WoodMedal, TournamentMedalTypes::WoodMedal}) {
        EXPECT_EQ(_model->GetMedalType(level), medal) << _state->GetAttemptsByLevel(&level);
        _state->OnLevelStarted(&level);
    }
    // A level won before a special event rolled back earns nothing again.
    TOMModel::LevelCompletedBefore = [](const GameSession&, const LevelInfo& info) { return info.LevelId == 12; };
    EXPECT_TRUE(_model->IsLevelCompleteBefore(level));
    EXPECT_EQ(_model->GetMedalType(level), TournamentMedalTypes::None);
    EXPECT_EQ(_model->GetMedalType(LevelInfo(13, "saga", 0)), TournamentMedalTypes::GoldMedal);
}

TEST_F(MedalTournament, PersonalStepsArePaidOnceFromTheSeenScore) {
    _state->InitRewardTaken = true;
    _state->Score = 350;
    // Only what the board has shown counts.
    EXPECT_TRUE(_model->GetAvailablePersonalScoreRewards().empty());
    _state->SeenScore = 350;
    auto steps = _model->GetAvailablePersonalScoreRewards();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0]->Id(), 1);
    EXPECT_EQ(steps[1]->Id(), 2);

    Heard<TOPersonalProgressRewardTakenEvent> taken;
    const int rubies = Count("ruby");
    EXPECT_TRUE(Run(TakeTOMProgressRewardCommand("tom_1", _config, 2)));
    EXPECT_EQ(Refusal(TakeTOMProgressRewardCommand("tom_1", _config, 2)),
              RequirementCheckResult::TOProgressRewardWasAlreadyTaken);
    EXPECT_EQ(Count("ruby"), rubies + 20);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].RewardIndex, 1);
    EXPECT_THAT(_analytics.Values("personalRewardGiven", "value"), ElementsAre("2"));
    steps = _model->GetAvailablePersonalScoreRewards();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0]->Id(), 1);

    // The steps can give what the tournament promises, and nothing else.
    EXPECT_TRUE(_model->CanGiveReward("ruby", data, Progress()));
    EXPECT_FALSE(_model->CanGiveReward("blast", data, Progress()));
}

TEST_F(MedalTournament, CompletingMovesTheMedalLeagueAlone) {
    Progress().League = 1;
    _state->Score = 60;
    EXPECT_TRUE(Run(JoinTOMCommand("tom_1", 60, {})));
    EXPECT_TRUE(Run(CompleteTOMCommand("tom_1", {}, TOResultLeagueAction::PROMOTE, 2)));
    EXPECT_EQ(Progress().LeagueMedals, 1);
    EXPECT_EQ(Progress().League, 1);
    EXPECT_THAT(_analytics.Values("tournamentPromotion", "value"), ElementsAre("1"));
    // After the end no step is paid, nor a start counted.
    EXPECT_EQ(Refusal(TakeTOMProgressRewardCommand("tom_1", _config, 1)), RequirementCheckResult::OfferIsNotStarted);
    EXPECT_EQ(Refusal(TOMAddLevelAttemptCommand("tom_1", LevelInfo(12, "saga", 0))),
              RequirementCheckResult::OfferIsNotActive);
}

TEST_F(MedalTournament, AnUnjoinedMedalTournamentExpiresWithItsResultsPeriod) {
    const std::int64_t resultsFrom = _model->ResultStateStartTimestamp();
    EXPECT_EQ(resultsFrom, _now + 2 * Day);
    EXPECT_EQ(Refusal(FinishExpiredTOMCommand("tom_1", resultsFrom)), RequirementCheckResult::OfferIsNotYetExpired);
    Skip(2 * Day + 1);
    EXPECT_TRUE(Run(FinishExpiredTOMCommand("tom_1", resultsFrom)));
    EXPECT_EQ(_state->FinishReason, OfferFinishReason::Expired);
}

TEST_F(MedalTournament, TheWelcomePlaysForTheFirstMedalTournamentOnly) {
    EXPECT_TRUE(Run(TOMWelcomeSceneSeenCommand("tom_1")));
    EXPECT_TRUE(_state->IsWelcomeScreenSeen);
    EXPECT_TRUE(Run(SpawnTOMCommand(Entry("tom_2", _now - Day, _now + 3 * Day), _config)));
    EXPECT_EQ(Refusal(TOMWelcomeSceneSeenCommand("tom_2")), RequirementCheckResult::WelcomeSceneIsAlreadySeen);
}

// A tap on a stale icon, or a step that outlived the tournament, opens no chest for a tournament the manager has let
// go.
TEST_F(MedalTournament, AModelThatLeftItsManagerOpensNoChest) {
    _model->CreateTounamentInitialRewardUi();
    _model->CreateTounamentResultRewardUi();
    EXPECT_FALSE(UiManager::GetUI<TOMRewardUI>());
}

// Entering the town looks at once for what the tournament has to show, as its regular update does: the points the last
// level brought wait in the town's queue from the first frame, not from the next update.
TEST_F(MedalTournament, EnteringTheTownQueuesThePointsTheLastLevelBrought) {
    auto& town = TownActionQueueManager::Instance();
    _model->OnTownEnter();
    EXPECT_TRUE(town.GetAllActions<TOMShowLastCollectedScoreAction>().empty());
    _model->AddScoreCollectedOnLastMatch3(40);
    _model->OnTownEnter();
    _model->OnTownEnter();
    EXPECT_EQ(town.GetAllActions<TOMShowLastCollectedScoreAction>().size(), 1u);
    // The tournament's first window leads the other steps of the tournament that wait with it.
    EXPECT_EQ(TOMSpawnedPopupAction(session, "tom_1").GetGroupId(), "tom_1");
}

// At the end the chest of the place opens before the board comes back, and the score steps before the board too.
TEST_F(MedalTournament, TheBoardWaitsBehindTheRewardsOfItsTournament) {
    const int board = TOMLeaderboardPopupAction(session, "tom_1", nullptr).GetPriority();
    EXPECT_EQ(board, 20);
    EXPECT_GT(TOMResultRewardPopupAction(session, "tom_1").GetPriority(), board);
    EXPECT_GT(TOMPersonalScoreRewardPopupAction(session, "tom_1", 1, {}, 1).GetPriority(), board);
}

TEST_F(MedalTournament, AStartIsCountedOnlyForATournamentThatTheGameRuns) {
    // The record alone, without its live model, cannot tell whether the level counts.
    EXPECT_EQ(Refusal(TOMAddLevelAttemptCommand("tom_1", LevelInfo(12, "saga", 0))),
              RequirementCheckResult::OfferNotExists);
}

}  // namespace
}  // namespace Kavro
