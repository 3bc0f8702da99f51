// The older client's tournaments: the id tells the kind, and each kind brings its own part of the record over.
#include <gmock/gmock.h>

#include "core/xml/Xml.h"
#include "gamedata/GameData.h"
#include "legacy/offers/OfferConversions.h"
#include "platform/base/Clock.h"
#include "progress/PlayerProgress.h"
#include "tournaments/TOStateDataBase.h"
#include "tournaments/airships/TOAStateData.h"
#include "tournaments/medals/TOMStateData.h"

namespace Kavro {
namespace {

using namespace testing;
using namespace AirToVelqorMigrateHelper;

// Noon on 5 January 2026, the test clock's start, in epoch seconds.
constexpr std::int64_t Now = 1767614400;

// The window runs 100 seconds either side of Now, so the offer is open when the test clock starts,
// and the non-zero lastVisit is what a converted offer later shows as WindowWasOpened. The custom
// text is JSON inside a single-quoted attribute, so it must hold no single quote itself. The block
// is a run of XML attributes, and without one the customData element is left out altogether.
XmlElement Offer(const std::string& id, std::string_view custom, std::string_view block = {}) {
    const std::string extra = block.empty() ? "" : fmt::format("<customData><fx:Object {}/></customData>", block);
    return XmlElement::Parse(fmt::format(
        R"(<OfferData type="tournament_offer" id="{}" from="{}" till="{}" duration="0" lastVisit="5" customDataStr='{}'>{}</OfferData>)",
        id, Now - 100, Now + 100, custom, extra));
}

// The first id holds both Medals and Bonuses and must come out as a medal tournament, so the medal
// kind has to win over the bonus kind. The last id names no kind, and its record is dropped rather
// than stored under a default one.
TEST(TournamentConversion, TheIdTellsTheKind) {
    ManualClock clock;
    PlayerProgress progress;
    // The three leagues differ so that a mix-up shows: the medal tournament must start with 1, the
    // airship race with 3, and neither with the general 2.
    progress.League = 2;
    progress.LeagueMedals = 1;
    progress.LeagueAirships = 3;
    for (const char* id : {"SB_TOMedals_Bonuses_1", "SB_TOAirships_2", "SB_TO_Bonuses_3", "SB_TO_Colors_4", "SB_TO_5"})
        ConvertTournament(Offer(id, R"({"score":12,"lastSeenScore":7,"initRewardTaken":true})"), progress, GameData());

    const auto medals = progress.OffersState.GetOffer<TOMStateData>("SB_TOMedals_Bonuses_1");
    ASSERT_TRUE(medals);
    EXPECT_EQ(medals->Manifest.Type(), "tournament_offer_medals");
    EXPECT_EQ(medals->LeagueStartedWith, 1);
    const auto race = progress.OffersState.GetOffer<TOAStateData>("SB_TOAirships_2");
    ASSERT_TRUE(race);
    EXPECT_EQ(race->LeagueStartedWith, 3);
    const auto bonuses = progress.OffersState.GetOffer<TOStateData>("SB_TO_Bonuses_3");
    ASSERT_TRUE(bonuses);
    EXPECT_EQ(bonuses->Manifest.Type(), "tournament_offer_bonuses");
    EXPECT_EQ(bonuses->Score, 12);
    EXPECT_EQ(bonuses->SeenScore, 7);
    EXPECT_TRUE(bonuses->InitRewardTaken);
    EXPECT_TRUE(bonuses->WindowWasOpened);
    EXPECT_EQ(progress.OffersState.GetOffer<TOStateData>("SB_TO_Colors_4")->Manifest.Type(), "tournament_offer_colors");
    EXPECT_FALSE(progress.OffersState.FindOffer("SB_TO_5"));
}

TEST(TournamentConversion, AMedalTournamentKeepsItsTriesAndTheMedalsSeen) {
    ManualClock clock;
    PlayerProgress progress;
    // Each entry reads group:level|value, with commas between entries. The tries and the medals
    // seen are separate lists joined by level, and the goals taken come from the XML block instead
    // of the JSON.
    ConvertTournament(
        Offer("SB_TOMedals_1", R"({"levelsPlayedData":"saga_loop2:15|3,easy:3|1","medalsSeenData":"easy:3|2"})",
              R"(taken_goals="1,3")"),
        progress, GameData());
    const auto medals = progress.OffersState.GetOffer<TOMStateData>("SB_TOMedals_1");
    ASSERT_TRUE(medals);
    // The old group text carries the loop: saga_loop2:15 becomes level 15 of group saga in loop 2,
    // while easy:3 has no loop.
    const LevelInfo looped(15, 2, "saga", 0, 0), easy(3, "easy", 0);
    EXPECT_EQ(medals->GetAttemptsByLevel(&looped), 3);
    EXPECT_EQ(medals->GetAttemptsByLevel(&easy), 1);
    // The old medals count from 0 for gold.
    EXPECT_EQ(medals->GetLastBriefSeenState(easy), BriefRewardState::Bronze);
    // The looped level has tries but no entry among the medals seen, so it stays at None.
    EXPECT_EQ(medals->GetLastBriefSeenState(looped), BriefRewardState::None);
    // A medal the game has no name for costs the medal seen, not the tries.
    PlayerProgress damaged;
    // The medal here is the largest 32-bit int, so shifting it by even one before checking its
    // range would overflow.
    ConvertTournament(Offer("SB_TOMedals_1", R"({"levelsPlayedData":"easy:3|4","medalsSeenData":"easy:3|2147483647"})"),
                      damaged, GameData());
    const auto kept = damaged.OffersState.GetOffer<TOMStateData>("SB_TOMedals_1");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->GetAttemptsByLevel(&easy), 4);
    EXPECT_EQ(kept->LevelsAttempts.at(0).LastSeenState, BriefRewardState::None);
    // Goals are numbered from 1 in the old record and from 0 here, so "1,3" becomes 0 and 2.
    EXPECT_THAT(*medals->ScoreRewardsTaken, ElementsAre(0, 2));
    // The tries keep the order of the old save.
    ASSERT_EQ(medals->LevelsAttempts.size(), 2u);
    // Sorting by group name would put easy first, so this order shows that the list was not
    // rearranged.
    EXPECT_EQ(medals->LevelsAttempts[0].Level->LevelGroup, "saga");
    EXPECT_EQ(medals->LevelsAttempts[1].Level->LevelGroup, "easy");
}

TEST(TournamentConversion, AnAirshipRaceKeepsItsShipAndItsOpponentsButNotThePlayer) {
    ManualClock clock;
    PlayerProgress progress;
    // A leaderboard entry holds the id first, the score second and the airship last, split by
    // bars. The entry with id 11 matches internalUserID and is the player's own, so two of the
    // three remain as opponents.
    ConvertTournament(
        Offer(
            "SB_TOAirships_1",
            R"({"internalUserID":11,"airshipId":5,"localLeaderboard":"11|20|x|3, u12|30|y|4, 007|5|z|2","scoreRewardsReceived":["1","2"],"welcomeSceneSeen":true})"),
        progress, GameData());
    ConvertTournament(Offer("SB_TOAirships_2", R"({"airshipId":1001,"initRewardTaken":true})"), progress, GameData());
    ConvertTournament(Offer("SB_TOAirships_3", R"({"airshipId":-1,"initRewardTaken":true})"), progress, GameData());

    const auto race = progress.OffersState.GetOffer<TOAStateData>("SB_TOAirships_1");
    ASSERT_TRUE(race);
    // Ordinary airships shift from counting from 1 to counting from 0, so 5 is selected as 4,
    // while the name key keeps the old number as text. The opponents' ships shift too: u12's 4
    // becomes 3.
    EXPECT_EQ(race->SelectedAirship, 4);
    EXPECT_EQ(race->SelectedAirshipNameKey, "5");
    EXPECT_FALSE(race->IsPremiumAirshipSelected);
    ASSERT_TRUE(race->Opponents);
    // The leaderboard's ids are texts: one that is no number, or begins with 0, comes over as it was written.
    ASSERT_EQ(race->Opponents->size(), 2u);
    EXPECT_EQ((*race->Opponents)[0].UserInternalId, "u12");
    EXPECT_EQ((*race->Opponents)[0].AirshipInd, 3);
    EXPECT_EQ((*race->Opponents)[0].SeenScore, 30);
    EXPECT_EQ((*race->Opponents)[1].UserInternalId, "007");
    // Unlike the medal tournament's goals, these rewards keep their numbers; only the type
    // changes, from text to int.
    EXPECT_THAT(*race->GainedPersonalRewards, ElementsAre(1, 2));
    // The welcome flag belongs to the player's shared offers state, not to the one race.
    EXPECT_TRUE(progress.OffersState.TOAWelcomeSceneSeen);
    EXPECT_FALSE(progress.OffersState.TOAInitialInfoSeen);

    // A premium airship's id is no index, so 1001 comes over without the shift by one.
    const auto premium = progress.OffersState.GetOffer<TOAStateData>("SB_TOAirships_2");
    EXPECT_EQ(premium->SelectedAirship, 1001);
    EXPECT_TRUE(premium->IsPremiumAirshipSelected);
    // Without an airship the race was never joined.
    EXPECT_FALSE(progress.OffersState.GetOffer<TOAStateData>("SB_TOAirships_3")->InitRewardTaken);
}

}  // namespace
}  // namespace Kavro
