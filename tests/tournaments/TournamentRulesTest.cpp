// The league rules of a tournament's configuration, and the commands that carry a tournament from its spawn through
// joining to its completion or expiry.
#include <pugixml.hpp>

#include "core/json/JsonHelper.h"
#include "progress/SessionTest.h"
#include "tournaments/TOCommands.h"
#include "tournaments/TOEvents.h"
#include "tournaments/TOHelper.h"
#include "tournaments/TOM3Manager.h"
#include "tournaments/TOManager.h"
#include "tournaments/TOModelBase.h"
#include "tournaments/TOStateDataBase.h"

namespace Kavro {
namespace {

using namespace testing;

// In seconds, the unit of the clock these tests read; Entry turns it into the manifest's
// milliseconds.
constexpr std::int64_t Day = 24 * 3600;

// Builds a manifest entry by way of its XML, so that a test's entry passes through the same
// InitFromXml parsing as a manifest's. The times come in as seconds and are written as
// milliseconds, hence the factor of 1000 on both.
ManifestEntry Entry(const std::string& id, std::int64_t from, std::int64_t till, const char* distribution = "fixed") {
    pugi::xml_document document;
    const std::string xml = "<entry id=\"" + id + "\" bundleId=\"to\" type=\"tournament_offer_colors\" version=\"1\" " +
                            "url=\"http://x/to\"><distribution type=\"" + distribution + "\" audience=\"all\" from=\"" +
                            std::to_string(from * 1000) + "\" till=\"" + std::to_string(till * 1000) + "\"/></entry>";
    document.load_string(xml.c_str());
    ManifestEntry entry;
    // The node belongs to the local document, so the entry is filled while that document still
    // lives.
    entry.InitFromXml(document.first_child());
    return entry;
}

// Three leagues; the middle one promotes 1-5 and demotes from 26.
std::shared_ptr<TOConfig> Config(bool withLeagues = true, int promote = 5, int demote = 26) {
    auto config = std::make_shared<TOConfig>();
    std::string leagues;
    for (int uid = 1; uid <= 3; ++uid) {
        if (!leagues.empty()) leagues += ",";
        // All three leagues get the same two thresholds. That the lowest league never demotes and
        // the top one never promotes therefore can't come from the numbers here: it has to come
        // from the league's position in the list.
        leagues += "{\"_uid\":" + std::to_string(uid) + ",\"_promoteFromPlace\":" + std::to_string(promote) +
                   ",\"_demoteFromPlace\":" + std::to_string(demote) + R"(,"_rewards":[
            {"_id":"Gold","_placeFrom":1,"_placeTo":1,"_rewards":["Item=ruby=30"]},
            {"_id":"Wood","_placeFrom":4,"_placeTo":10,"_rewards":["Item=ruby=5"]},
            {"_id":"Initial","_placeFrom":0,"_placeTo":0,"_rewards":["Item=ruby=2"]}]})";
    }
    // The score steps stand out of order on purpose (600, 100, 300), so that a test can see them
    // come back sorted. The entry score is 10, and the 86400 seconds for taking rewards are one
    // Day, which the flow test below counts back from the end of the entry.
    JsonHelper::Populate(R"({"_takeRewardSeconds":86400,"_initRewardScore":10,"_withLeagues":)" +
                             std::string(withLeagues ? "true" : "false") + R"(,"_tournamentType":"Color",
        "_color":"RED","_scoreRewards":[{"_id":3,"_score":600},{"_id":1,"_score":100},{"_id":2,"_score":300}],
        "_leagues":[)" + leagues +
                             "]}",
                         *config);
    return config;
}

TEST(TournamentLeagues, ThePlaceDecidesPromotionStayAndDemotion) {
    // Config makes only leagues 1 to 3, so the table's last row, league 9, raises this error. It
    // is announced before the table runs.
    ExpectedErrors unknown{"Uknown league uid: 9"};
    const auto config = Config();
    // Promotion up to place 10 and demotion from place 5 overlap on 5 to 10; place 7 lies in both
    // ranges and shows which one is asked first.
    const auto shifted = Config(true, 10, 5);
    const auto off = Config(false);
    struct Case {
        const TOConfig* Config;
        int League, Place;
        TOResultLeagueAction Action;
    };
    using enum TOResultLeagueAction;
    // The rows sit on the edges: with the default config, place 5 is the last to promote, 6 the
    // first to stay and 26 the first to demote, while -1 stands for an unknown place. In the top
    // league place 4 already gives NONE although promotion reaches to 5, so TOP3 has its own limit
    // of three. The raw pointers hold because the shared pointers above live to the end of the
    // test.
    for (const Case& c : std::vector<Case>{{config.get(), 2, 5, PROMOTE},
                                           {config.get(), 2, 6, NONE},
                                           {config.get(), 2, 26, DEMOTE},
                                           {config.get(), 2, -1, NONE},
                                           {config.get(), 1, 26, NONE},  // nobody falls out of the lowest league
                                           {config.get(), 1, 1, PROMOTE},
                                           {config.get(), 3, 1, TOP3},  // nor rises above the top one
                                           {config.get(), 3, 3, TOP3},
                                           {config.get(), 3, 4, NONE},
                                           {config.get(), 3, 30, DEMOTE},
                                           {shifted.get(), 2, 7, DEMOTE},  // both ranges: demotion wins
                                           {off.get(), 2, 1, NONE},
                                           {off.get(), 3, 1, NONE},
                                           {config.get(), 9, 1, NONE}}) {
        EXPECT_EQ(c.Config->GetLeagueResultAction(c.League, c.Place), c.Action) << c.League << " " << c.Place;
    }
    // Place rewards are found with leagues off too.
    EXPECT_EQ(off->GetLeagueResultReward(2, 1), TournamentRewardTypes::Gold);
    // The configured rewards cover place 1 and places 4 to 10. Place 5 falls into the second
    // range, place 2 into the gap between them, and -1 lies below both.
    EXPECT_EQ(config->GetLeagueResultReward(2, 5), TournamentRewardTypes::Wood);
    EXPECT_EQ(config->GetLeagueResultReward(2, 2), TournamentRewardTypes::NONE);
    EXPECT_EQ(config->GetLeagueResultReward(2, -1), TournamentRewardTypes::NONE);
}

TEST(TournamentLeagues, PersonalStepsAreReachedLowestFirst) {
    const auto config = Config();
    EXPECT_TRUE(config->GetPersonalScoreRewards(0).empty());
    std::vector<int> ids;
    // A score equal to a step reaches it: 300 gives the steps at 100 and 300 but not the one at
    // 600. The ids come in order of score, not in the order of the config, which begins with id 3.
    for (const auto* step : config->GetPersonalScoreRewards(300)) ids.push_back(step->Id());
    EXPECT_THAT(ids, ElementsAre(1, 2));
    EXPECT_EQ(config->GetScoreReward(3)->Score(), 600);
    // An id without a step gives null, so a caller has to check before using the result.
    EXPECT_EQ(config->GetScoreReward(4), nullptr);
}

// Runs the tournament commands against a session's progress. Tests spawn a tournament, then set
// fields of its state directly where the way there is not what they check, and read the outcome
// from the state, the progress and the analytics.
class TournamentCommands : public SessionTest {
protected:
    // Taken once per test. Skip moves the clock on while _now stays, so times worked out from it
    // keep their distance to the entry's start and end.
    TournamentCommands() { _now = TimeHelper::NowTotalSeconds(); }

    // The entry began a day ago and runs for six more. What comes back is the state held by the
    // progress, not a copy, so a test's changes to its fields are what the next command sees. An
    // id can be spawned only once per test.
    std::shared_ptr<TOStateData> Spawn(const std::string& id = "to_1") {
        EXPECT_TRUE(Run(SpawnTOCommand(Entry(id, _now - Day, _now + 6 * Day), _config)));
        return Progress().OffersState.GetActiveOffer<TOStateData>(id);
    }

    std::int64_t _now;
    std::shared_ptr<TOConfig> _config = Config();
    SentAnalytics _analytics;
};

// A league's and a score step's rewards are handed out as they stand: a count no reward may have refuses the
// tournament, at its edge it spawns.
TEST_F(TournamentCommands, ARewardNoTournamentMayGiveRefusesItsConfig) {
    // One reward goes into the only league and one into the only score step, so each case can
    // spoil either place and leave the other valid.
    const auto config = [](const std::string& league, const std::string& step) {
        auto made = std::make_shared<TOConfig>();
        JsonHelper::Populate(R"({"_withLeagues":true,"_tournamentType":"Color","_color":"RED",)"
                             R"("_scoreRewards":[{"_id":1,"_score":100,"_rewards":[")" +
                                 step + R"("]}],"_leagues":[{"_uid":1,"_rewards":[{"_id":"Gold","_rewards":[")" +
                                 league + R"("]}]}]})",
                             *made);
        return made;
    };
    // The third value is a part of the expected message. It shows that the message says where the
    // reward stands, such as league 1 or the step of score 100, or what is wrong with it.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"Item=ruby=-30", "Item=ruby=1", "league 1: the reward \"Item=ruby=-30\""},
        {"Item=ruby=2147483647", "Item=ruby=1", "the count of ruby is 2147483647"},
        {"Item=ruby=1", "InfiniteLives=0=-900", "the score step 100: "},
        {"Item=ruby=1", "Item=ruby", "can't be read"},
    };
    for (const auto& [league, step, why] : cases)
        EXPECT_THAT(config(league, step)->Problem(data), HasSubstr(why)) << league << " " << step;
    // An empty text means that the config has no problem; these are the largest values that should
    // still pass.
    EXPECT_EQ(config("Item=ruby=100000000", "InfiniteLives=0=31622400")->Problem(data), "");
    // The config the other tests spawn from must pass the same check, or their spawns would be
    // refused for a reason that has nothing to do with them.
    EXPECT_EQ(Config()->Problem(data), "");
}

TEST_F(TournamentCommands, ATournamentIsJoinedWithTheEntryScoreAndCompletedOnce) {
    // Set before the spawn, because the spawn copies the player's league into LeagueStartedWith.
    Progress().League = 2;
    const auto state = Spawn();
    EXPECT_EQ(state->LeagueStartedWith, 2);
    EXPECT_TRUE(state->IsStarted());
    EXPECT_EQ(state->SeenPlace, -1);
    EXPECT_FALSE(state->IsJoinedOnServer());

    // Spawned once per id, also after it has finished.
    EXPECT_EQ(Refusal(SpawnTOCommand(Entry("to_1", _now - Day, _now + Day), _config)),
              RequirementCheckResult::OfferWasSpawnedBefore);
    // This id is new, so only the time can refuse it: the entry starts ten seconds from now.
    EXPECT_EQ(Refusal(SpawnTOCommand(Entry("to_2", _now + 10, _now + Day), _config)),
              RequirementCheckResult::DistributionTimeNotSuitable);

    const std::vector<Reward> initial{Reward(RewardType::Item, "ruby", 2)};
    EXPECT_EQ(Refusal(CompleteTOCommand("to_1", {}, TOResultLeagueAction::NONE, 1)),
              RequirementCheckResult::TOIsNotJoined);
    // One point short of the entry score of 10; the next try, with exactly 10, is accepted.
    state->Score = 9;
    EXPECT_EQ(Refusal(JoinTOCommand("to_1", 10, initial)), RequirementCheckResult::TONotEnoughtScoreForJoin);
    state->Score = 10;
    // The base for both later counts: joining adds 2 and completing adds 30, which makes 32 in the
    // end. A reward paid twice by a repeated command would show here.
    const int rubies = Count("ruby");
    EXPECT_TRUE(Run(JoinTOCommand("to_1", 10, initial)));
    EXPECT_EQ(Refusal(JoinTOCommand("to_1", 10, initial)), RequirementCheckResult::TOIsAlreadyJoined);
    EXPECT_EQ(Count("ruby"), rubies + 2);
    EXPECT_THAT(_analytics.Values("tournamentEnter", "league"), ElementsAre("2"));
    // No board has been assigned at the moment of joining, so the event carries -1.
    EXPECT_THAT(_analytics.Values("tournamentEnter", "leaderboard"), ElementsAre("-1"));

    // The server's ids are kept once.
    EXPECT_TRUE(Run(SetToLeaderboardCommand("to_1", 41, 7, "a", "b", "c", "d")));
    EXPECT_EQ(Refusal(SetToLeaderboardCommand("to_1", 42, 8, "a", "b", "c", "d")),
              RequirementCheckResult::TOLeaderBoardIdAlreadySet);
    // The refused second call, with 42 and 8, must leave the ids of the first in place.
    EXPECT_EQ(state->InternalUserID, 41);
    EXPECT_THAT(_analytics.Values("leaderboardAssigned", "leaderboard_id"), ElementsAre("7"));

    // Set up before the command runs, as it can only collect events sent after it starts
    // listening.
    Heard<TOCompletedEvent> completed;
    EXPECT_TRUE(
        Run(CompleteTOCommand("to_1", {Reward(RewardType::Item, "ruby", 30)}, TOResultLeagueAction::PROMOTE, 1)));
    // The finished tournament is no longer an active offer, and that is the answer even though it
    // had been joined. The league therefore moves once, from 2 to 3.
    EXPECT_EQ(Refusal(CompleteTOCommand("to_1", {}, TOResultLeagueAction::PROMOTE, 1)),
              RequirementCheckResult::OfferIsNotActive);
    EXPECT_EQ(Progress().League, 3);
    // The tournament's kind moves its own league only; the medal league stays as it was.
    EXPECT_EQ(Progress().LeagueMedals, 0);
    EXPECT_EQ(state->Place, 1);
    EXPECT_TRUE(state->FinishRewardTaken);
    EXPECT_EQ(state->FinishReason, OfferFinishReason::Applied);
    EXPECT_EQ(Count("ruby"), rubies + 32);
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_THAT(_analytics.Values("tournamentPromotion", "value"), ElementsAre("3"));
    EXPECT_THAT(_analytics.Values("tournamentFinished", "score"), ElementsAre("10"));
}

TEST_F(TournamentCommands, ADemotionLowersTheLeagueAndTheTop3KeepsIt) {
    Progress().League = 3;
    for (const auto& [id, action, league] :
         {std::tuple{"to_a", TOResultLeagueAction::TOP3, 3}, std::tuple{"to_b", TOResultLeagueAction::DEMOTE, 2}}) {
        // Stands in for JoinTOCommand: completing asks for a joined tournament and would otherwise
        // be refused with TOIsNotJoined.
        Spawn(id)->InitRewardTaken = true;
        // Both cases pass place 30, so the league follows the action handed in and is not worked
        // out again from the place.
        EXPECT_TRUE(Run(CompleteTOCommand(id, {}, action, 30)));
        EXPECT_EQ(Progress().League, league);
    }
    EXPECT_THAT(_analytics.Values("tournamentDemontion", "value"), ElementsAre("2"));
    EXPECT_TRUE(_analytics.Values("tournamentPromotion", "value").empty());
}

// Each result moves the player's league one step; two tournaments that promote side by side stop at the ladder's top,
// and two that demote at its foot.
TEST_F(TournamentCommands, EachResultMovesTheLeagueOneStepWithinTheLadder) {
    const TOLeagueBounds ladder{1, 4};
    Progress().League = 3;
    // All five spawn while the league is 3, so they share the same starting league and differ only
    // in when they complete.
    for (const char* id : {"to_a", "to_b", "to_c", "to_d", "to_e"}) Spawn(id)->InitRewardTaken = true;
    EXPECT_TRUE(Run(CompleteTOCommand("to_a", {}, TOResultLeagueAction::PROMOTE, 1, ladder)));
    EXPECT_EQ(Progress().League, 4);
    EXPECT_TRUE(Run(CompleteTOCommand("to_b", {}, TOResultLeagueAction::PROMOTE, 1, ladder)));
    EXPECT_EQ(Progress().League, 4);
    // A promotion at the top still sends its event, with the league the player stays in.
    EXPECT_THAT(_analytics.Values("tournamentPromotion", "value"), ElementsAre("4", "4"));

    for (const char* id : {"to_c", "to_d", "to_e"})
        EXPECT_TRUE(Run(CompleteTOCommand(id, {}, TOResultLeagueAction::DEMOTE, 30, ladder)));
    EXPECT_EQ(Progress().League, 1);
    // Each step counts from the player's league at that moment: 4 to 3, 3 to 2, 2 to 1. Counted
    // from the league the tournaments started with, 3, each would have given 2.
    EXPECT_THAT(_analytics.Values("tournamentDemontion", "value"), ElementsAre("3", "2", "1"));
}

// Saves of earlier builds could hold a league past the top: the mend brings the player's league of the kind and the
// league of each running tournament within bounds, and touches nothing else.
TEST_F(TournamentCommands, ALeaguePastTheTopIsMendedToTheTop) {
    Progress().League = 7;
    Progress().LeagueMedals = 9;
    const auto past = Spawn("to_a");
    const auto within = Spawn("to_b");
    // Set by hand to a league within the bounds, as the spawn took place with the player's league
    // at 7. The mend has to leave this one alone.
    within->LeagueStartedWith = 2;
    const TOLeagueBounds bounds{1, 3};
    // The member pointer chooses which of the player's leagues is mended, and the list gives
    // bounds to each running tournament by its id.
    const MendTOLeaguesCommand mend(&PlayerProgress::League, bounds, {{"to_a", bounds}, {"to_b", bounds}});
    EXPECT_TRUE(Run(mend));
    EXPECT_EQ(Progress().League, 3);
    EXPECT_EQ(past->LeagueStartedWith, 3);
    EXPECT_EQ(within->LeagueStartedWith, 2);
    EXPECT_EQ(Progress().LeagueMedals, 9);  // another kind's league
    // With everything within bounds there is nothing left to mend, so the command refuses instead
    // of running without effect.
    EXPECT_EQ(Refusal(mend), RequirementCheckResult::IsAlreadyCompleted);

    Progress().League = 0;  // below the lowest
    // The same command object runs again, so it judges the progress at the time of the run and not
    // as it was when the command was made.
    EXPECT_TRUE(Run(mend));
    EXPECT_EQ(Progress().League, 1);
}

TEST_F(TournamentCommands, AnUnjoinedTournamentExpiresWithItsResultsPeriod) {
    const auto state = Spawn();
    // One day before the entry ends. Skipping five days and a second lands between the two times,
    // where an unjoined tournament has expired and a joined one has not.
    const std::int64_t resultsFrom = _now + 5 * Day;
    EXPECT_EQ(Refusal(FinishExpiredTOCommand("to_1", resultsFrom)), RequirementCheckResult::OfferIsNotYetExpired);
    Skip(5 * Day + 1);
    // A joined one waits for the end of its entry.
    state->InitRewardTaken = true;
    EXPECT_EQ(Refusal(FinishExpiredTOCommand("to_1", resultsFrom)), RequirementCheckResult::OfferIsNotYetExpired);
    state->InitRewardTaken = false;
    EXPECT_TRUE(Run(FinishExpiredTOCommand("to_1", resultsFrom)));
    EXPECT_EQ(state->FinishReason, OfferFinishReason::Expired);
}

TEST_F(TournamentCommands, TheBoardsBookkeepingRefusesWhatChangesNothing) {
    const auto state = Spawn();
    EXPECT_TRUE(Run(TOSetSeenGlobalScoreAndPlaceCommand("to_1", 40, 3)));
    EXPECT_EQ(Refusal(TOSetSeenGlobalScoreAndPlaceCommand("to_1", 40, 3)), RequirementCheckResult::ScoreDidNotChanged);
    // The score is the same and only the place differs, from 3 to 2: a change in either of the two
    // is enough to be accepted.
    EXPECT_TRUE(Run(TOSetSeenGlobalScoreAndPlaceCommand("to_1", 40, 2)));
    EXPECT_EQ(state->SeenPlace, 2);

    EXPECT_TRUE(Run(TOSetProfileSeenCommand("to_1")));
    EXPECT_EQ(Refusal(TOSetProfileSeenCommand("to_1")), RequirementCheckResult::ProfileIsAlreadySeen);

    // The starting league may change only until the player joins; after that the same command is
    // refused, whatever league it brings.
    EXPECT_TRUE(Run(ChangeTOLeagueStartedWithCommand("to_1", 2)));
    EXPECT_EQ(state->LeagueStartedWith, 2);
    state->InitRewardTaken = true;
    EXPECT_EQ(Refusal(ChangeTOLeagueStartedWithCommand("to_1", 3)), RequirementCheckResult::TOIsAlreadyJoined);

    // Five entries, in the order of the place kinds, once collections are open.
    Progress().OffersState.FindActiveOffer("to_1");
    const TOGenerateCollectionRewardsCommand generate("to_1", _config);
    // Whether collections are open depends on the session's data and progress, so the test asks
    // the command itself and checks the outcome that belongs to the answer: five entries made
    // once, or a refusal as locked.
    if (generate.CheckFast(Context())) {
        EXPECT_TRUE(Run(generate));
        EXPECT_EQ(state->CollectionRewards->size(), 5u);
        EXPECT_EQ(Refusal(generate), RequirementCheckResult::AlreadyGenerated);
    } else {
        EXPECT_EQ(Refusal(generate), RequirementCheckResult::IsLocked);
    }
}

// A tournament run again under its id keeps the earlier, finished one in the list before it: what the boards and the
// profile last showed is asked of the running one.
TEST_F(TournamentCommands, TheSeenBookkeepingReadsTheRunningTournamentOfItsId) {
    const ManifestEntry entry = Entry("to_1", _now - Day, _now + 6 * Day);
    // Both states are made by hand, since SpawnTOCommand refuses an id that was spawned before.
    const auto earlier = std::make_shared<TOStateData>("to_1", entry, Progress().League);
    Progress().OffersState.AddOffer(earlier, true);
    // The two states are made to differ here: a command that looked at the earlier one would be
    // refused with ProfileIsAlreadySeen, while the running one has yet to see its profile.
    earlier->IsProfileScreenSeen = true;
    earlier->Finish(OfferFinishReason::Expired, 0);
    const auto running = std::make_shared<TOStateData>("to_1", entry, Progress().League);
    Progress().OffersState.AddOffer(running, true);
    running->Start();
    // The rest of the test means something only if the running state is the active one, so it
    // stops here otherwise.
    ASSERT_EQ(Progress().OffersState.GetActiveOffer<TOStateData>("to_1"), running);

    EXPECT_TRUE(Run(TOSetSeenGlobalScoreAndPlaceCommand("to_1", 40, 3)));
    // The refusal shows that the check reads the state the first run wrote to. Reading the earlier
    // one, it would find no such score and accept the same values again.
    EXPECT_EQ(Refusal(TOSetSeenGlobalScoreAndPlaceCommand("to_1", 40, 3)), RequirementCheckResult::ScoreDidNotChanged);
    EXPECT_TRUE(Run(TOSetSeenFriendsBoardScoreAndPlaceCommand("to_1", 7, 1)));
    EXPECT_EQ(Refusal(TOSetSeenFriendsBoardScoreAndPlaceCommand("to_1", 7, 1)),
              RequirementCheckResult::ScoreDidNotChanged);
    EXPECT_TRUE(Run(TOSetProfileSeenCommand("to_1")));
    EXPECT_TRUE(running->IsProfileScreenSeen);
}

}  // namespace
}  // namespace Kavro

namespace Kavro {
namespace {

// Puts a model over a state without any commands: tests set the state's fields, move the clock or
// hand in a board, and ask the model what follows from them.
class TournamentFlow : public SessionTest {
protected:
    TournamentFlow() {
        const std::int64_t now = TimeHelper::NowTotalSeconds();
        // The entry ends in four days and the config keeps the last 86400 seconds for results, so
        // the race lasts three days from now. The state starts in league 2, whose rewards the
        // model then looks up.
        _state = std::make_shared<TOStateData>("to_1", Entry("to_1", now - Day, now + 4 * Day), 2);
        Progress().OffersState.AddOffer(_state, true);
        _model = std::make_shared<TOModelBase>(session, _config, _state, OfferResourcesConfig());
    }

    // Hands the board straight to this model instead of publishing it. The 12 is the same id as
    // the player's row in FirstPlace.
    void Download(const char* board) {
        TournamentData data(12, 3);
        data.JsonData = board;
        _model->OnEvent(TOLeadeboardDownloaded{"to_1", std::move(data)});
    }

    // Initialised before the constructor's body runs, which passes it on to the model.
    std::shared_ptr<TOConfig> _config = Config();
    std::shared_ptr<TOStateData> _state;
    std::shared_ptr<TOModelBase> _model;
};

// The index counts from 0, so the player's row at index 0 is place 1.
constexpr char FirstPlace[] = R"({"leaderboard": [{"internalId": "12", "name": "Me", "score": 0},
    {"internalId": "a", "name": "A", "score": 5}], "index": 0})";

TEST_F(TournamentFlow, TheFlowAndTheRewardFollowTheClockAndThePlace) {
    using enum TournamentRewardTypes;
    EXPECT_EQ(_model->GetTOFlowState(), TOProgressState::INIT);
    EXPECT_EQ(_model->GetRewardType(), NONE);
    // Exactly the entry score of the config: from here the initial reward is due, until
    // InitRewardTaken is set.
    _state->Score = 10;
    EXPECT_EQ(_model->GetRewardType(), Initial);
    EXPECT_THAT(_model->GetRewardByType(Initial), ElementsAre(Reward(RewardType::Item, "ruby", 2)));

    _state->InitRewardTaken = true;
    EXPECT_EQ(_model->GetTOFlowState(), TOProgressState::PROGRESS);
    EXPECT_EQ(_model->GetRewardType(), NONE);
    // The results begin strictly after the last day of the race.
    Skip(3 * Day);
    // Now the clock stands exactly one day before the entry's end, which still belongs to the
    // race; one second more and the results begin.
    EXPECT_EQ(_model->GetTOFlowState(), TOProgressState::PROGRESS);
    Skip(1);
    EXPECT_EQ(_model->GetTOFlowState(), TOProgressState::RESULTS);
    // Without a board the place is unknown, and no league rewards it.
    EXPECT_EQ(_model->GetPlayerLeaderboardPlace(), -1);
    EXPECT_EQ(_model->GetRewardType(), NONE);
    EXPECT_FALSE(_model->IsFinalLeaderboardRecieved);

    // The final board brings the place; the drawn collection item of that place is paid with it.
    _state->CollectionRewards = std::vector<TOCollectionStateData>(5);
    (*_state->CollectionRewards)[0].Rewards.push_back(Reward(RewardType::Item, "cloth", 1));
    // The player's row in the board holds 0 points and the other player's 5. The state's own score
    // is set well above both before the board arrives.
    _state->Score = 900;
    Download(FirstPlace);
    EXPECT_TRUE(_model->IsFinalLeaderboardRecieved);
    EXPECT_EQ(_model->GetPlayerLeaderboardPlace(), 1);
    EXPECT_EQ(_model->GetRewardType(), Gold);
    // The league's 30 rubies come first, then the cloth drawn for the first of the five place
    // kinds, which is Gold.
    EXPECT_THAT(_model->GetRewardByType(Gold),
                ElementsAre(Reward(RewardType::Item, "ruby", 30), Reward(RewardType::Item, "cloth", 1)));
}

// The tournament hears a board of the server once, however many events of its own it listens to.
TEST_F(TournamentFlow, AModelHearsEachDownloadedBoardOnce) {
    struct Counting : TOModel {
        using TOModel::TOModel;
        // Counts the calls and passes the board on unchanged, so the model goes on as it would
        // without the count.
        LeaderBoardData ProcessDownloadedLeaderboard(LeaderBoardData data) override {
            ++boards;
            return data;
        }
        int boards = 0;
    };
    const auto model = std::make_shared<Counting>(session, _config, _state, OfferResourcesConfig());
    TournamentData data(12, 3);
    data.JsonData = FirstPlace;
    // Published to every listener, unlike in Download, because the model's own subscriptions are
    // under test: subscribed to this event twice, it would count 2.
    GlobalEventManager::Publish(TOLeadeboardDownloaded{"to_1", std::move(data)});
    EXPECT_EQ(model->boards, 1);
    model->Dispose();
}

TEST(TournamentPlaces, EachPlaceHasItsWord) {
    // Wood ends at place 6 here, while the Wood reward in Config reaches to 10: the word comes
    // from the place alone and not from a tournament's reward ranges. Unknown places, 0 and -1,
    // get the last word too.
    const std::pair<int, const char*> cases[] = {{1, "gold"}, {2, "silver"}, {3, "bronze"}, {4, "wood"},
                                                 {6, "wood"}, {7, "booby"},  {0, "booby"},  {-1, "booby"}};
    for (const auto& [place, word] : cases) EXPECT_EQ(TOHelper::GetPlaceString(place), word) << place;
}

}  // namespace
}  // namespace Kavro

namespace Kavro {
namespace {

TEST(TournamentBonuses, EachKindCountsItsOwnBonuses) {
    using enum BonusType;
    // Each kind is asked about a bonus that counts and one that doesn't. The names differ between
    // the two enums: BOMB counts BLAST and CROSS counts STAR. ANY takes a bonus such as PETARD but
    // not NONE, the lack of one.
    const std::tuple<TOBonusType, BonusType, bool> cases[] = {
        {TOBonusType::BOMB, BLAST, true},          {TOBonusType::BOMB, STAR, false},
        {TOBonusType::CROSS, STAR, true},          {TOBonusType::CROSS, LIGHTNING, false},
        {TOBonusType::LIGHTNING, LIGHTNING, true}, {TOBonusType::LIGHTNING, PETARD, false},
        {TOBonusType::ANY, PETARD, true},          {TOBonusType::ANY, NONE, false}};
    for (const auto& [kind, bonus, counts] : cases)
        EXPECT_EQ(TOM3Manager::IsBonusType(kind, bonus), counts) << EnumName(kind) << " " << EnumName(bonus);
}

}  // namespace
}  // namespace Kavro
