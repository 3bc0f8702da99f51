/*
 * Calls the event builders of AnalyticsHelper with a player's progress and compares the events
 * they send as lines of text. The fixture is itself the analytics manager: once plugged in, it
 * turns a dispatched event into a line, and Sent hands over the lines gathered so far and empties
 * the list. The intro tutorial starts as completed, which keeps the funnel events quiet until a
 * test takes the flag back. Many expectations spell out names, order and values of parameters, so
 * a rename or a reorder in a builder fails here.
 */
#include <gmock/gmock.h>

#include "core/managers/ManagersHub.h"
#include "gamedata/Reward.h"
#include "gamedata/ShippedGameData.h"
#include "gamedata/levels/LevelInfo.h"
#include "progress/PlayerProgress.h"
#include "progress/analytics/AnalyticsHelper.h"
#include "progress/analytics/LevelAnalytics.h"
#include "progress/items/ItemChangeReason.h"

namespace Kavro {
namespace {

using namespace testing;
using namespace AnalyticsHelper;

// Keeps each event as "id/filter key=value ...", without the random ids.
class EventBuilders : public Test, public IAnalyticsManager {
protected:
    EventBuilders() {
        PlugIn();
        _progress.TutorialsState.IntroTutorialCompleted = true;
    }

    // Call it once for a check: a second call with no events between returns an empty list. A bare
    // call drops the events of the set-up.
    std::vector<std::string> Sent() { return std::exchange(_sent, {}); }

    PlayerProgress _progress{"player"};

private:
    void Dispatch(AnalyticEventData& event, AnalyticsApiTypes filter) override {
        std::string line = fmt::format("{}/{}", event.EventId(), static_cast<int>(filter));
        for (const auto& [key, value] : event.Params()) {
            // These two appear by name without a value, so a line still proves that the event
            // carries them.
            line += key == "game_id" || key == "payload" ? " " + key : fmt::format(" {}={}", key, value.ToString());
        }
        _sent.push_back(line);
    }

    std::vector<std::string> _sent;
};

TEST_F(EventBuilders, AWonLevelReportsWhatWasCountedSinceItsStart) {
    const LevelInfo level(4, 1, "saga", 2, 0);
    // Hit before the level starts, so it must not be reported: the play click begins the count
    // anew, and only ice shows up in the win.
    OnLevelBlockerHitted(AnalyticsVar::Wax);
    OnPlayClicked(_progress, 7, level, {BoosterId::BLAST}, LevelMate{MateId::Dog});
    OnLevelBlockerHitted(AnalyticsVar::Ice);
    OnLevelBonusBoxBoosterCreated(BoosterId::STAR);
    OnLevelWon(_progress, level, {.TurnsLeft = 3, .ExtraTurnPurchases = 1});

    const std::string identity = " group_id=saga_loop1 level_id=4 version=2 game_id";
    const std::string infinity = " ulive=0 ublast=0 ustar=0 ulightning=0";
    // The win sends five events: the level's own, one for the blocker, one for the booster and the
    // milestone, whose name counts from one, so level 4 gives level_5.
    EXPECT_THAT(
        Sent(),
        ElementsAre("levelStart/15" + identity + " mate_id=mate_2 house_id=7" + infinity + " adjustment=0",
                    "levelWin/15" + identity + " mate_id=mate_2 mate_used=0 adjustment=0 turns_left=3 ruby_spend=0" +
                        R"( help={"ExtraTurn":10,"Boosters":{"Blast":1},"_hasAnyField":true})" + infinity,
                    "levelWinBlocker/13" + identity + " blocker_id=ice amount=1",
                    "levelWinBooster/13" + identity + " booster_id=star amount=1 type=bonus_box", "level_5/2"));

    // Clears the counters of the level, so BlastUsed falls back to the default -2, while the level
    // number and the count of completed levels stay.
    OnLevelFinished();
    EXPECT_EQ(GetVarInt(AnalyticsVar::BlastUsed, -2), -2);
    EXPECT_EQ(GetVarInt(AnalyticsVar::LevelNumber), 4);
    EXPECT_EQ(GetVarInt(AnalyticsVar::LevelsCompleted), 1);
}

TEST_F(EventBuilders, ALevelLeftDuringTheIntroReportsItsGoalsAndTheFunnel) {
    const LevelInfo level(0, "saga", 1);
    OnPlayClicked(_progress, 1, level, {}, std::nullopt);
    // Drops the events of the play click, which was made with the intro still marked as completed.
    Sent();
    _progress.TutorialsState.IntroTutorialCompleted = false;
    // The lambda captures nothing, so it can live as long as the process owner does. What it adds
    // comes last in the event, as EndsWith checks below.
    LevelHooks().ExtendLevelEvent.Add(Owner::Process(),
                                      [](auto&, auto&, AnalyticEventData& event) { event.AddParam("loop_id", 3); });

    // A goal is its name, its amount and what is left of it. Done are (10 - 4) + (5 - 5) = 6 and
    // left are 4 + 5 = 9. The three chips give the shares 1/3 = 0.33333 and 2/3 = 0.66667, and the
    // colours without a number give 0.
    const LevelReport report{.Goals = {{"a", 10, 4}, {"b", 5, 5}}, .ChipsCreated = {1, 2}};
    OnLevelLose(_progress, level, report, true);
    OnLevelExited(_progress, level);
    SendLevelStatsEvent(report);

    EXPECT_THAT(
        Sent(),
        ElementsAre(AllOf(HasSubstr("reason=exit help= objective=multiTask objectives_full=6 objectives_left=9"),
                          EndsWith("loop_id=3")),
                    StartsWith("lossMatch3/13 house=0 level=0 assigned=-1 completed=0 [an]kvt_g_seed=0"),
                    StartsWith("leaveMatch3/13"),
                    EndsWith("red=0.33333 green=0.66667 blue=0 yellow=0 orange=0 emerald=0 pink=0 no_help=True")));
}

TEST_F(EventBuilders, TheEconomyKeepsItsWireNames) {
    const ItemChangeReason reason(ItemChangeReasonType::DailyGift);
    OnItemReceived(ShippedGameData(), _progress, {RewardType::Item, "ruby", 5}, reason);
    OnItemReceived(ShippedGameData(), _progress, {RewardType::UnlockCollection, "set_1", 1}, reason);
    // Spending is sent as a negative amount: 2 becomes -2, and the set goes out as the reason.
    OnCollectionItemSpent("item_1", "set_1", 2);
    // Adds no line with both flags false: the five calls here make four events.
    OnOfferShown(_progress, "offer", "a", false, false);
    OnConsumablesChanged(ShippedGameData(), _progress, true);

    EXPECT_THAT(Sent(),
                ElementsAre(AllOf(StartsWith("rubyPurchase/13 amount=5 game_id group_id="),
                                  HasSubstr("ruby_price=5 type=ruby usd_rating=0 mode=saga")),
                            StartsWith("itemPurchase/13 amount=0 "), "itemSpend/13 type=item_1 amount=-2 reason=set_1",
                            AllOf(StartsWith("init/13 bonus_blast=0"), HasSubstr("payLive_usd=0 ruby_usd=0"),
                                  EndsWith("usd_rating=0"))));
}

TEST_F(EventBuilders, TheTownFunnelFallsSilentAfterTheIntro) {
    ManagersHub managers;
    // With the intro completed, the click on a building sends nothing; the same click below does.
    OnBuildingClicked(managers, _progress, "9");
    EXPECT_THAT(Sent(), IsEmpty());

    _progress.TutorialsState.IntroTutorialCompleted = false;
    // The route is a variable and not an argument, and has to be set before the click that reports
    // it.
    SetVar(AnalyticsVar::Route, AnalyticsVar::RouteTutorial, true);
    OnBuildingClicked(managers, _progress, "9");
    // This one click makes the last three events. The middle one has the item number 2 inside its
    // id and goes out with filter 15, the other two with 13.
    OnDisenchantMaterialClicked(_progress, "3", 2);
    EXPECT_THAT(Sent(), ElementsAre(StartsWith("clickHouse/13 route=tutorial house=9 level=-1"),
                                    StartsWith("denyDisenchant/13"), "13_fishermans_house_item_2_searched/15",
                                    StartsWith("clockDisenchantFind/13")));
}

}  // namespace
}  // namespace Kavro
