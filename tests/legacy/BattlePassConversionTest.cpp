// The battle pass of the older client's save: its score, gold pass, taken levels and welcome, and the progress of
// its drawn tasks.
#include <gmock/gmock.h>

#include "battlepass/BPStateData.h"
#include "core/xml/Xml.h"
#include "gamedata/GameData.h"
#include "legacy/offers/OfferConversions.h"
#include "progress/PlayerProgress.h"

namespace Kavro {
namespace {

using namespace testing;
using namespace AirToVelqorMigrateHelper;

// From equals the start of the default window in Pass, so a last update written as From plus some
// days is that many days into the pass.
constexpr std::int64_t From = 1767600000, Day = 86400;

// The task texts are JSON inside an attribute.
std::string Pass(std::string_view custom, std::string_view window = R"(from="1767600000" till="1770019200")") {
    // Both arguments are pasted in as raw attribute text: the window goes on the offer, the rest
    // on its fx:Object. Quotes inside a value must therefore be written as &quot;.
    return fmt::format(
        R"(<OfferData id="bp_7" type="battle_pass" {}><customData><fx:Object {}/></customData></OfferData>)", window,
        custom);
}

// Gives null when the conversion left the pass out; what the conversion throws goes on to the
// caller.
std::shared_ptr<BPStateData> Converted(PlayerProgress& progress, const std::string& xml) {
    ConvertBP(XmlElement::Parse(xml), progress, GameData());
    return progress.OffersState.GetOffer<BPStateData>("bp_7");
}

// The day is counted in whole days from the window's start: 3 days and 5 hours give day 3 of week
// 0, while 15 days give day 15 and, at 7 days a week, week 2.
TEST(BattlePassConversion, APassKeepsItsScoreGoldPassLevelsWelcomeAndDay) {
    PlayerProgress progress;
    const auto pass = Converted(
        progress, Pass(fmt::format(R"(welcome_scene_seen="true" score="340" seen_score="300" cohort="2" gold="true" )"
                                   R"(taken_rewards="silver_1,,gold_1, silver_2" try_get_locked_golden_reward="true" )"
                                   R"(discount_seen="false" last_daily_update="{}")",
                                   From + 3 * Day + 5 * 3600)));
    ASSERT_TRUE(pass);
    EXPECT_EQ(pass->Manifest.Type(), "battle_pass");
    EXPECT_EQ(pass->Manifest.BundleId(), "bp_7");
    EXPECT_EQ(pass->Score, 340);
    EXPECT_EQ(pass->SeenScore, 300);
    EXPECT_EQ(pass->Cohort, 2);
    EXPECT_TRUE(pass->GoldPassPurchased);
    EXPECT_TRUE(pass->GoldPassSceneSeen);
    EXPECT_FALSE(pass->GoldPassSaleOfferSeen);
    EXPECT_TRUE(pass->BPWelcomeSceneSeen);
    EXPECT_TRUE(pass->WindowWasOpened);
    EXPECT_EQ(pass->StartedSec, From);
    EXPECT_TRUE(progress.TutorialsState.BPTutorialCompleted);
    // The list is split at its commas and nothing else: the blank between two commas stays an
    // entry, and the space before silver_2 stays in its name.
    EXPECT_THAT(pass->TakenRewards(), ElementsAre("silver_1", "", "gold_1", " silver_2"));
    EXPECT_TRUE(pass->NewTasksSeen);
    EXPECT_TRUE(pass->UseNewTasksState);
    EXPECT_EQ(pass->Day, 3);
    EXPECT_EQ(pass->Week, 0);

    PlayerProgress later;
    const auto fortnight =
        Converted(later, Pass(fmt::format(R"(taken_rewards="" last_daily_update="{}")", From + 15 * Day)));
    EXPECT_EQ(fortnight->Day, 15);
    EXPECT_EQ(fortnight->Week, 2);
    EXPECT_FALSE(fortnight->BPWelcomeSceneSeen);
    // This pass has no welcome mark, and its start stays 0, where the first pass took the window's
    // start.
    EXPECT_EQ(fortnight->StartedSec, 0);
    EXPECT_FALSE(later.TutorialsState.BPTutorialCompleted);
    // Splitting an empty text still gives one entry, an empty one, so the list's size is not the
    // number of rewards taken.
    EXPECT_THAT(fortnight->TakenRewards(), ElementsAre(""));
}

// Four task attributes give three states, as the empty daily_1 adds none. Progress is read from a
// text ("4") or a number (7), and a word counts as 0. The parameter is the materials where there
// are any, else the house, else nothing.
TEST(BattlePassConversion, EachDrawnTaskKeepsItsPlaceProgressAndParameter) {
    PlayerProgress progress;
    const auto pass = Converted(
        progress,
        Pass(
            R"(cohort="2" taken_rewards="" )"
            R"(daily_0="{&quot;progress&quot;:&quot;4&quot;,&quot;seenProgress&quot;:2,&quot;materials&quot;:&quot;plank&quot;,&quot;targetHouseIDs&quot;:&quot;h1&quot;}" )"
            R"(daily_49="{&quot;progress&quot;:&quot;lots&quot;,&quot;targetHouseIDs&quot;:&quot;h3&quot;}" )"
            R"(weekly_3_5="{&quot;progress&quot;:7}" daily_1="")"));
    ASSERT_EQ(pass->TasksState.size(), 3u);
    const BPTaskStateData& first = pass->TasksState[0];
    EXPECT_EQ(first.Index, 0);
    EXPECT_FALSE(first.Weekly);
    EXPECT_EQ(first.Week, 0);
    EXPECT_EQ(first.Score, 4);
    EXPECT_EQ(first.SeenScore, 2);
    EXPECT_EQ(first.Parameter, "plank");
    EXPECT_EQ(pass->TasksState[1].Index, 49);
    EXPECT_EQ(pass->TasksState[1].Score, 0);
    EXPECT_EQ(pass->TasksState[1].Parameter, "h3");
    const BPTaskStateData& weekly = pass->TasksState[2];
    // The name weekly_3_5 gives week 3, but Index is not its 5: weekly tasks have a numbering of
    // their own.
    EXPECT_EQ(weekly.Index, 23);
    EXPECT_TRUE(weekly.Weekly);
    EXPECT_EQ(weekly.Week, 3);
    EXPECT_EQ(weekly.Score, 7);
    EXPECT_FALSE(weekly.Parameter);
    // The tasks' own JSON holds no cohort; each takes the 2 of its pass.
    for (const BPTaskStateData& task : pass->TasksState) EXPECT_EQ(task.Cohort, 2);
}

// A window that starts at 0 drops the pass quietly, with null. An offer without customData, or a
// task whose JSON is a list and not an object, throws instead.
TEST(BattlePassConversion, APassOutsideItsWindowIsLeftOutAndBrokenDataFailsTheConversion) {
    PlayerProgress progress;
    EXPECT_FALSE(Converted(progress, Pass(R"(taken_rewards="")", R"(from="0" till="1770019200")")));
    EXPECT_THROW(Converted(progress, R"(<OfferData id="bp_7" from="1767600000" till="1770019200"/>)"), std::exception);
    EXPECT_THROW(Converted(progress, Pass(R"(taken_rewards="" daily_0="[1,2]")")), std::exception);
}

}  // namespace
}  // namespace Kavro
