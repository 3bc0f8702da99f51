// The airship race: its record's opponents and early end, the commands that keep it, and the model's own rules for
// the places, the final reward and the league.
#include <pugixml.hpp>

#include "core/Constants.h"
#include "core/CountBounds.h"
#include "core/json/JsonHelper.h"
#include "progress/SessionTest.h"
#include "tournaments/TOEvents.h"
#include "tournaments/airships/TOACommands.h"
#include "tournaments/airships/TOAManager.h"
#include "tournaments/airships/TOAWindows.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

using namespace testing;

constexpr std::int64_t Day = 24 * 3600;

ManifestEntry Entry(const std::string& id, std::int64_t from, std::int64_t till) {
    pugi::xml_document document;
    const std::string xml =
        "<entry id=\"" + id +
        "\" bundleId=\"toa\" type=\"tournament_offer_airships\" version=\"1\" url=\"http://x/toa\">" +
        "<distribution type=\"fixed\" audience=\"all\" from=\"" + std::to_string(from * 1000) + "\" till=\"" +
        std::to_string(till * 1000) + "\"/></entry>";
    document.load_string(xml.c_str());
    ManifestEntry entry;
    entry.InitFromXml(document.first_child());
    return entry;
}

std::shared_ptr<TOAConfig> Config(int earlyCompletion = 3600) {
    auto config = std::make_shared<TOAConfig>();
    JsonHelper::Populate(R"({"_takeRewardSeconds":86400,"_withLeagues":true,"_propellerProbability":12,
        "_earlyCompletionTimeout":)" +
                             std::to_string(earlyCompletion) +
                             R"(,"_leagues":[{"_uid":0,"_promoteFromPlace":2,"_demoteFromPlace":0,"_rewards":[
            {"_id":"Gold","_placeFrom":1,"_placeTo":1,"_rewards":["Item=ruby=30"]},
            {"_id":"Booby","_placeFrom":11,"_placeTo":20,"_rewards":["Item=ruby=1"]}]},
            {"_uid":1,"_promoteFromPlace":2,"_demoteFromPlace":4,"_rewards":[
            {"_id":"Gold","_placeFrom":1,"_placeTo":1,"_rewards":["Item=ruby=60"]}]}],
        "_scoreRewards":[{"_id":1,"_score":10,"_rewards":["Item=ruby=10"]},
                         {"_id":2,"_score":30,"_rewards":["Item=ruby=20"]}]})",
                         *config);
    return config;
}

TEST(AirshipRaceState, OpponentsAreRememberedOnTheirFirstShowing) {
    TOAStateData state("toa_1", ManifestEntry(), 0);
    EXPECT_EQ(state.SelectedAirship, -1);
    EXPECT_EQ(state.GetAirshipInd("a"), -1);
    EXPECT_EQ(state.GetOpponentSeenScore("a"), 0);
    state.SetOpponentSeenScore("a", 12);
    state.SetOpponentSeenScore("a", 14);
    ASSERT_TRUE(state.Opponents);
    ASSERT_EQ(state.Opponents->size(), 1u);
    EXPECT_EQ(state.GetOpponentSeenScore("a"), 14);
    EXPECT_EQ(state.GetAirshipInd("a"), -1);
}

class AirshipRace : public SessionTest {
protected:
    AirshipRace() {
        _now = TimeHelper::NowTotalSeconds();
        Progress().LeagueAirships = 1;
        EXPECT_TRUE(Run(SpawnTOACommand(Entry("toa_1", _now - Day, _now + 3 * Day), _config)));
        _state = Progress().OffersState.GetActiveOffer<TOAStateData>("toa_1");
        _model = std::make_shared<TOAModel>(session, _config, _state, OfferResourcesConfig());
    }

    void Download(const char* board) {
        TournamentData data(12, 3);
        data.JsonData = board;
        _model->OnEvent(TOLeadeboardDownloaded{"toa_1", std::move(data)});
    }

    std::int64_t _now;
    std::shared_ptr<TOAConfig> _config = Config();
    std::shared_ptr<TOAStateData> _state;
    std::shared_ptr<TOAModel> _model;
    SentAnalytics _analytics;
};

TEST_F(AirshipRace, ARaceWithoutAnAirshipEndsEarly) {
    ASSERT_TRUE(_state);
    EXPECT_EQ(_state->LeagueStartedWith, 1);
    const std::int64_t till = _state->Manifest.Till();
    _state->UpdateEarlyCompletionExpireTime(*_config);
    EXPECT_EQ(_state->EarlyCompletionExpireTime, till - Day - 3600);
    EXPECT_EQ(_state->GetExpireTime(), till - Day - 3600);
    EXPECT_EQ(_model->ResultStateStartTimestamp(), till - Day - 3600);

    // Not yet: and never while the choice is in front.
    EXPECT_EQ(Refusal(FinishExpiredTOACommand("toa_1", _model->ResultStateStartTimestamp(), false)),
              RequirementCheckResult::OfferIsNotYetExpired);
    Skip(2 * Day - 3600 + 1);
    EXPECT_EQ(Refusal(FinishExpiredTOACommand("toa_1", _model->ResultStateStartTimestamp(), true)),
              RequirementCheckResult::OfferIsNotYetExpired);

    // Choosing an airship in time brings the normal end back.
    EXPECT_TRUE(Run(JoinTOACommand("toa_1", 2, "Sprout", false)));
    EXPECT_EQ(_state->GetExpireTime(), till);
    EXPECT_EQ(_model->ResultStateStartTimestamp(), till - Day);
    EXPECT_EQ(Refusal(FinishExpiredTOACommand("toa_1", _model->ResultStateStartTimestamp(), false)),
              RequirementCheckResult::OfferIsNotYetExpired);
    EXPECT_THAT(_analytics.Values("airshipSelected", "value"), ElementsAre("2"));
    EXPECT_THAT(_analytics.Values("tournamentEnter", "league"), ElementsAre("1"));
    EXPECT_EQ(Refusal(JoinTOACommand("toa_1", 3, "Tide", false)), RequirementCheckResult::TOIsAlreadyJoined);
}

// Until the early end is set the race ends as usual: it is neither in its results period nor expired.
TEST_F(AirshipRace, ARaceWhoseEarlyEndIsNotSetYetRunsToItsUsualEnd) {
    ASSERT_EQ(_state->EarlyCompletionExpireTime, 0);
    EXPECT_EQ(_model->ResultStateStartTimestamp(), _state->Manifest.Till() - Day);
    EXPECT_EQ(_model->GetTOFlowState(), TOProgressState::INIT);
    EXPECT_FALSE(_model->IsResultsPeriod());
    EXPECT_EQ(Refusal(FinishExpiredTOACommand("toa_1", _model->ResultStateStartTimestamp(), false)),
              RequirementCheckResult::OfferIsNotYetExpired);
}

TEST_F(AirshipRace, AnUnjoinedRaceExpiresAtItsEarlyEnd) {
    _state->UpdateEarlyCompletionExpireTime(*_config);
    Skip(2 * Day - 3600 + 1);
    EXPECT_TRUE(Run(FinishExpiredTOACommand("toa_1", _model->ResultStateStartTimestamp(), false)));
    EXPECT_EQ(_state->FinishReason, OfferFinishReason::Expired);
}

TEST_F(AirshipRace, OpponentsGetAFreeAirshipWhileOneIsLeft) {
    _state->SelectedAirship = 2;
    _state->Opponents = std::vector<TOAStateData::OpponentInfo>{{"a", 0, 0}, {"b", 3, 0}};
    EXPECT_TRUE(Run(TOASelectAirshipForNotUserCommand("toa_1", "c", 0, 4)));
    EXPECT_EQ(_state->GetAirshipInd("c"), 1);
    // All four taken: one of them is shared.
    EXPECT_TRUE(Run(TOASelectAirshipForNotUserCommand("toa_1", "d", 0, 4)));
    EXPECT_THAT(_state->GetAirshipInd("d"), AllOf(Ge(0), Lt(4)));

    // Until the server has given the player an id, only "-1" is the player's own row.
    EXPECT_TRUE(Run(TOASetSeenScoreCommand("toa_1", "-1", 7)));
    EXPECT_TRUE(Run(TOASetSeenScoreCommand("toa_1", "e", 5)));
    EXPECT_EQ(_state->SeenScore, 7);
    EXPECT_EQ(_state->GetOpponentSeenScore("e"), 5);
    EXPECT_EQ(_state->GetAirshipInd("e"), -1);
}

TEST_F(AirshipRace, APersonalRewardIsPaidOnceAlsoAfterTheRace) {
    Heard<TOPersonalProgressRewardTakenEvent> taken;
    const int rubies = Count("ruby");
    EXPECT_TRUE(Run(TOAApplyPersonalRewardCommand("toa_1", _config, 2, {Reward(RewardType::Item, "ruby", 20)})));
    EXPECT_EQ(Refusal(TOAApplyPersonalRewardCommand("toa_1", _config, 2, {})),
              RequirementCheckResult::TOAPersonalRewardWasAlreadyTaken);
    _state->InitRewardTaken = true;
    EXPECT_TRUE(Run(CompleteTOACommand("toa_1", {}, TOResultLeagueAction::DEMOTE, 5)));
    EXPECT_EQ(Progress().LeagueAirships, 0);
    // A step that the configuration lacks is paid as given, at no index.
    EXPECT_TRUE(Run(TOAApplyPersonalRewardCommand("toa_1", _config, 9, {Reward(RewardType::Item, "ruby", 1)})));
    EXPECT_EQ(Count("ruby"), rubies + 21);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].RewardIndex, 1);
    EXPECT_EQ(taken[1].RewardIndex, -1);
    EXPECT_EQ(Refusal(TOAApplyPersonalRewardCommand("toa_2", _config, 1, {})), RequirementCheckResult::OfferNotExists);
}

TEST_F(AirshipRace, ADrawThatGaveNoItemIsTriedAgain) {
    EXPECT_EQ(RequirementChecks::TOACollectionRewardsAreNotGenerated(Progress(), "toa_1"), RequirementCheckResult::Ok);
    _state->CollectionRewards = std::vector<TOCollectionStateData>(3);
    EXPECT_EQ(RequirementChecks::TOACollectionRewardsAreNotGenerated(Progress(), "toa_1"), RequirementCheckResult::Ok);
    (*_state->CollectionRewards)[1].Rewards.push_back(Reward(RewardType::Item, "ruby", 1));
    EXPECT_EQ(RequirementChecks::TOACollectionRewardsAreNotGenerated(Progress(), "toa_1"),
              RequirementCheckResult::AlreadyGenerated);
}

TEST_F(AirshipRace, TheLongWelcomeComesFirstAndTheShortOneOncePerRace) {
    EXPECT_EQ(Refusal(TOAWelcomeRepeatSceneSeenCommand("toa_1")), RequirementCheckResult::WelcomeSceneIsNotSeen);
    EXPECT_TRUE(Run(TOAWelcomeSceneSeenCommand("toa_1")));
    EXPECT_EQ(Refusal(TOAWelcomeSceneSeenCommand("toa_1")), RequirementCheckResult::WelcomeSceneIsAlreadySeen);
    EXPECT_TRUE(Run(SpawnTOACommand(Entry("toa_2", _now - Day, _now + 3 * Day), _config)));
    EXPECT_TRUE(Run(TOAWelcomeRepeatSceneSeenCommand("toa_2")));
    EXPECT_EQ(Refusal(TOAWelcomeRepeatSceneSeenCommand("toa_2")),
              RequirementCheckResult::WelcomeRepeatSceneIsAlreadySeen);
    EXPECT_TRUE(Run(TOAInitialInfoSeenCommand("toa_2")));
    EXPECT_EQ(Refusal(TOAInitialInfoSeenCommand("toa_1")), RequirementCheckResult::TOAInitialInfoAlreadySeen);
}

// The welcome's scene may end after the race has ended and left the manager: its choice of airship then opens nothing.
TEST_F(AirshipRace, TheChoiceAndTheBoardOfARaceThatHasGoneOpenNothing) {
    UiManager::CurrentContext = UIContext::Town;
    EXPECT_NO_THROW(_model->ShowAirshipChoosePopup());
    EXPECT_FALSE(UiManager::GetUI<TOAAirshipChoosePopup>());
    // As after an airship chosen in the race's last moment.
    EXPECT_NO_THROW(_model->OpenLeaderboard(nullptr));
    EXPECT_FALSE(UiManager::GetUI<TOALeaderboardPopup>());
}

// A present reached on a board that stays open as its race leaves the manager: the board is given back its input.
TEST_F(AirshipRace, APresentOfARaceThatHasGoneOpensNothing) {
    _state->Score = 15;
    bool noneDue = false;
    EXPECT_NO_THROW(_model->TryShowPersonalRewardUI(nullptr, nullptr, [&noneDue] { noneDue = true; }));
    EXPECT_TRUE(noneDue);
    EXPECT_FALSE(UiManager::GetUI<TOAPersonalRewardUI>());
}

// An airship owned on the older client reaches the choice under the id its save and sync are read into, and the choice
// offers exactly the premium airships that a sync, a save handed back or an upload may name as owned.
TEST_F(AirshipRace, APremiumAirshipIsOfferedByTheIdThatWhatThePlayerOwnsHolds) {
    std::vector<std::string> offered;
    for (const TOAAirshipChoosePopup::AirshipInfo& info : TOAAirshipChoosePopup::Airships) {
        if (!info.IsPremium()) continue;
        EXPECT_TRUE(info.PremiumId.starts_with(Constants::PremiumAirshipVelqorItemIdStartWith)) << info.PremiumId;
        EXPECT_FALSE(info.PremiumId.starts_with(Constants::PremiumAirshipAirItemIdStartWith)) << info.PremiumId;
        offered.push_back(info.PremiumId);
    }
    EXPECT_THAT(offered, UnorderedElementsAreArray(CountBounds::PremiumAirships));
}

constexpr char TiedBoard[] = R"({"leaderboard": [{"internalId": "a", "name": "A", "score": 20},
    {"internalId": "12", "name": "Me", "score": 0}, {"internalId": "c", "name": "C", "score": 5},
    {"internalId": "b", "name": "B", "score": 5}], "index": 1})";

TEST_F(AirshipRace, ThePlayerComesFirstAmongEqualsAndANothingScoreIsABooby) {
    _state->InitRewardTaken = true;
    _state->SelectedAirship = 1;
    EXPECT_EQ(_model->GetRewardType(), TournamentRewardTypes::Booby);
    EXPECT_FALSE(_model->HaveAnyPrizes());
    Download(TiedBoard);
    _state->Score = 20;
    _model->UpdatePlacesLocally(false);
    const auto& rows = *_model->LeaderBoard()->Leaderboard;
    EXPECT_EQ(rows[1]->Place, 1);
    EXPECT_EQ(rows[0]->Place, 2);
    // Unlike a tournament's board, the race shares no place: equal opponents keep the order they were sent in.
    EXPECT_EQ(rows[2]->Place, 3);
    EXPECT_EQ(rows[3]->Place, 4);
    // Two steps reached, none taken.
    EXPECT_TRUE(_model->HaveAnyPrizes());
    // First in the top league: a champion, who stays.
    EXPECT_EQ(_model->GetLeagueResultAction(), TOResultLeagueAction::TOP3);
}

// A reply that sends the player's own row alone, without the board around it.
constexpr char OwnRowOnly[] = R"({"me": {"internalId": "12", "name": "Me", "score": 3}, "index": 40})";

TEST_F(AirshipRace, AWonLevelGivesThePlayersOwnRowItsScoreAlsoWithoutABoard) {
    _state->InitRewardTaken = true;
    _state->SelectedAirship = 1;
    Download(OwnRowOnly);
    ASSERT_TRUE(_model->LeaderBoard() && _model->LeaderBoard()->Me);
    _state->Score = 9;
    _model->UpdatePlacesLocally(false);
    EXPECT_EQ(_model->LeaderBoard()->Me->Score, 9);
}

constexpr char EmptyBoard[] = R"({"leaderboard": [{"internalId": "a", "name": "A", "score": 0},
    {"internalId": "12", "name": "Me", "score": 0}], "index": 1})";

TEST_F(AirshipRace, ABoardWithoutPointsMovesNoLeague) {
    _state->InitRewardTaken = true;
    EXPECT_EQ(_model->GetLeagueResultAction(), TOResultLeagueAction::NONE);
    Download(EmptyBoard);
    EXPECT_EQ(_model->GetLeagueResultAction(), TOResultLeagueAction::NONE);
}

}  // namespace
}  // namespace Kavro
