// The daily bonus and the return visit, played through their windows.
#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>

#include "app/GameTest.h"
#include "core/time/TimeHelper.h"
#include "gamedata/levels/LevelInfo.h"
#include "platform/draw/Image.h"
#include "platform/storage/Files.h"
#include "playtest/ServicesHost.h"
#include "playtest/TownDriver.h"
#include "progress/player/ProfileCommands.h"
#include "town/dailybonus/DailyBonusUI.h"
#include "town/returnvisit/ReturnVisitManager.h"
#include "town/returnvisit/ReturnVisitRewardUI.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

namespace {

using namespace std::chrono_literals;

// No timed offers: a player past the first levels gets offer windows that open by themselves over the town, and these
// tests are about the windows of coming back. Made before the game, whose services read the calendar.
class CalendarWithoutOffers {
protected:
    CalendarWithoutOffers() {
        Files::WriteAtomic(_calendar, R"({"entries": []})");
        ServicesHost::UseCalendarFile(_calendar);
    }
    ~CalendarWithoutOffers() {
        ServicesHost::UseCalendarFile({});
        std::filesystem::remove(_calendar);
    }

private:
    std::filesystem::path _calendar =
        std::filesystem::temp_directory_path() / fmt::format("harrowmire-calendar-without-offers-{}.json", getpid());
};

class ComingBackTest : private CalendarWithoutOffers, public GameTest {
protected:
    ComingBackTest() {
        game.Boot({.Prepare = [](GameSession& session) {
            session.PlayerProgress().Buildings.FindBuildingState("1")->LevelNumber = 12;
        }});
    }

    DailyBonusUI& OpenDailyBonus() {
        DailyBonusUI& window = UiManager::GetOrCreateUi<DailyBonusUI>(game.Session());
        window.Initialize();
        return window;
    }

    void WaitUntilClosed(std::string_view window) {
        game.WaitUntil([&] { return !game.IsOpen(window); }, "the window to close");
    }

    void ComeBackAfter(std::chrono::seconds absence) {
        game.Session().CommandProcessor().Execute(
            SetLastSessionsListCommand({TimeHelper::Now()}, TimeHelper::NowTotalSeconds()));
        game.Quit();
        game.Skip(absence);
        game.Boot();
    }
};

TEST_F(ComingBackTest, TheDailyBonusIsPaidOnceAndOnlyWhenItIsTaken) {
    OpenDailyBonus();
    game.Tap("DailyBonusUI/closeButton");
    WaitUntilClosed("DailyBonusUI");
    EXPECT_EQ(Progress().DailyBonusState.Day, 0);

    const Node& hands = OpenDailyBonus().GetNode().ById("arrows");
    game.Tap("popupButton");
    game.Tap("spinButton");
    game.Wait(1);
    game.PressKey(Key::Back);
    game.Wait(4);
    EXPECT_FALSE(Progress().LivesState.IsInfiniteLives());
    EXPECT_FLOAT_EQ(hands.Rotation(), -160) << "the fifth slot holds the unlimited lives";

    game.Tap(Vec2(hands.WorldPosition()));
    EXPECT_TRUE(Progress().LivesState.IsInfiniteLives());
    game.Wait(2);
    game.PressKey(Key::Back);
    WaitUntilClosed("DailyBonusUI");

    // As from an icon that has outlived its bonus.
    OpenDailyBonus();
    EXPECT_FALSE(game.IsOpen("DailyBonusUI"));
    EXPECT_EQ(Progress().DailyBonusState.Day, 1);
}

// Spun, the window cannot be closed until the reward is taken: its close button stays in place and takes no taps.
// Once the day's gift is taken only the veil closes it. A skipped opening leaves the greyed spin no fade either way,
// and the won slot alone lights up, in white.
TEST_F(ComingBackTest, TheSpunDailyBonusClosesOnlyByItsVeilOnceItsGiftIsTaken) {
    const Node& window = OpenDailyBonus().GetNode();
    const Node& hands = window.ById("arrows");
    const Node& close = window.ById("closeButton");
    game.Tap("popupButton");
    game.Tap("spinButton");
    EXPECT_EQ(window.ById("spinDisabled").Alpha(), 1);
    EXPECT_TRUE(close.IsActiveInHierarchy());
    EXPECT_EQ(game.FindControl("DailyBonusUI/closeButton"), nullptr);

    game.Wait(3.2f);
    int lit = 0;
    for (const Node* slot : window.ById("slots").Children()) {
        const Node* glow = slot->FindById("glow");
        if (!glow || !glow->IsActiveSelf()) continue;
        ++lit;
        const Color color = glow->Require<Image>().GetColor();
        EXPECT_EQ(Color(color.r, color.g, color.b), Color::White()) << slot->Name();
    }
    EXPECT_EQ(lit, 1);

    game.Wait(3);
    game.Tap(Vec2(hands.WorldPosition()));
    ASSERT_TRUE(Progress().LivesState.IsInfiniteLives());
    game.Wait(2);
    EXPECT_TRUE(close.IsActiveInHierarchy());
    EXPECT_EQ(game.FindControl("DailyBonusUI/closeButton"), nullptr);
    game.Tap(Vec2(hands.WorldPosition()));
    game.Wait(0.5f);
    EXPECT_TRUE(game.IsOpen("DailyBonusUI")) << "a tap on the message";
    game.Tap(Vec2(4, 4));
    WaitUntilClosed("DailyBonusUI");
}

TEST_F(ComingBackTest, TheIconReturnsAtMidnightAndAMissedDayStartsTheCycleAgain) {
    game.Skip(std::chrono::seconds(TimeHelper::SecondsLeftToNextDay()) - 1min);

    for (const auto& [pause, day] : {std::pair{0min, 1}, {2min, 2}, {48h, 1}}) {
        game.Skip(pause);
        game.Tap("dailyBonusIcon/button");
        const Node& hands = UiManager::GetUI<DailyBonusUI>()->GetNode().ById("arrows");
        game.Tap("popupButton");
        game.Tap("spinButton");
        game.Wait(6);
        game.Tap(Vec2(hands.WorldPosition()));
        game.Wait(2);
        game.PressKey(Key::Back);
        WaitUntilClosed("DailyBonusUI");

        EXPECT_EQ(Progress().DailyBonusState.Day, day);
        EXPECT_EQ(game.FindControl("dailyBonusIcon/button"), nullptr);
    }
}

TEST_F(ComingBackTest, ALongAbsenceBringsOneGiftHoweverItsWindowIsClosed) {
    ComeBackAfter(6 * 24h);
    EXPECT_EQ(game.Session().Managers.Get<ReturnVisitManager>().GetReturnVisitType(), "none");

    const int rubies = Progress().Items.GetItemCount("ruby");
    ComeBackAfter(8 * 24h);
    game.WaitForWindow("ReturnVisitRewardUI");

    // Each gift in its big icon, with its amount as a player reads it: a bare number, or the duration in words.
    std::vector<std::pair<std::string, std::string>> gifts;
    const Node& slotTemplate = UiManager::GetUI<ReturnVisitRewardUI>()->GetNode().ById("slotTemplate");
    for (const Node* slot : slotTemplate.Parent()->Children()) {
        if (!slot->IsActiveSelf()) continue;
        gifts.emplace_back(slot->ById("icon").Require<Image>().GetSprite().Name(),
                           slot->ById("value").Require<Label>().Text());
    }
    const std::vector<std::pair<std::string, std::string>> shown{
        {"items/ruby", "20"}, {"items/unlimited_lives_icon_big", "1 hour"}, {"items/blast", "2"}};
    EXPECT_EQ(gifts, shown);

    auto& manager = game.Session().Managers.Get<ReturnVisitManager>();
    EXPECT_EQ(manager.GetReturnVisitType(), "seven_days");
    manager.TryApplyPendingReturnVisitReward();
    EXPECT_EQ(TownActionQueueManager::Instance().GetAllActions<ReturnVisitRewardPopupQueueAction>().size(), 1u);

    game.Wait(1);
    game.PressKey(Key::Back);
    WaitUntilClosed("ReturnVisitRewardUI");
    const ReturnVisitTemplate& week = *game.Session().GameData.Templates().GetReturnVisitTemplate("after_a_week");
    EXPECT_EQ(Progress().Items.GetItemCount("ruby"),
              rubies + Reward::GetTotalAmountOfItemsInList(week.Rewards, "ruby"));
    EXPECT_FALSE(Progress().ReturnVisitState.HasPendingReward());
    EXPECT_TRUE(Progress().ReturnVisitState.HasPendingLevelsEasing());

    OpenFromBuilding(game, "1", "BriefingUI");
    EXPECT_EQ(Progress().Buildings.GetMatch3Level("1")->LevelGroup, "easy");
}

// The gift waits for the town: an event's map, which shares the town's queue, does not bring it.
TEST_F(ComingBackTest, TheGiftOfAReturnComesInTheTownOnly) {
    class EventMapState final : public GameStateBase, public ITownQueueState {
        using GameStateBase::GameStateBase;
    };
    EventMapState map(game.Session());
    const auto giftsWaiting = [] {
        return TownActionQueueManager::Instance().GetAllActions<ReturnVisitRewardPopupQueueAction>().size();
    };

    Progress().ReturnVisitState.SetPendingReturnVisit("after_a_week");
    GlobalEventManager::Publish(OnGameStateEnterEvent{&map});
    EXPECT_EQ(giftsWaiting(), 0u);
    GlobalEventManager::Publish(OnGameStateEnterEvent{game.Session().FSM.CheatGetCurrentState()});
    EXPECT_EQ(giftsWaiting(), 1u);
}

TEST_F(ComingBackTest, AVisitThatHasLeftTheDesignDataIsDropped) {
    Progress().ReturnVisitState.SetPendingReturnVisit("withdrawn");
    ComeBackAfter(1h);
    game.Wait(1);

    EXPECT_FALSE(game.IsOpen("ReturnVisitRewardUI"));
    EXPECT_FALSE(Progress().ReturnVisitState.PendingReturnVisitTemplateId());
}

}  // namespace

}  // namespace Kavro
