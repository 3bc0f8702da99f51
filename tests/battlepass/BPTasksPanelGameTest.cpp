// The pass window's tasks, opened from the town's icon as a player opens them: each new day's tasks fill each shown
// panel once.
#include <chrono>
#include <map>
#include <optional>

#include "app/GameTest.h"
#include "battlepass/BPCommands.h"
#include "battlepass/BPManager.h"
#include "battlepass/BPModel.h"
#include "battlepass/ui/BPTasksPanel.h"
#include "battlepass/ui/BPWindows.h"
#include "platform/draw/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/scene/Stage.h"
#include "playtest/TownDriver.h"
#include "progress/commands/CommandProcessor.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

// Drives the real game through the town icon into the pass window, then checks what the panels and
// slots do against the model's state. One test counts each panel's event deliveries and refills
// separately while days pass, and compares both with the number of events published. The other
// completes a task by command before the window opens, then follows that task's coin node from its
// card to the score bar. Both poll with timed waits, since windows, refills and flights take
// several frames.
class BPTasksPanelInGame : public GameTest {};

// Counts publications independently of the panels, so the test needs no fixed number of updates
// per day.
struct UpdatesCounted : ISubscriber<BPTasksUpdatedEvent> {
    UpdatesCounted() { Subscribe(); }
    void OnEvent(const BPTasksUpdatedEvent&) override { ++published; }
    int published = 0;
};

TEST_F(BPTasksPanelInGame, EachDaysTasksFillEachShownPanelOnce) {
    BootToThePassIcon(game);
    game.Tap("bpIcon/button");
    game.WaitForWindow("BPMainUI");
    game.Wait(1);
    game.Tap("tasksTab");
    game.Wait(1);

    auto* window = UiManager::GetUI<BPMainUI>();
    ASSERT_NE(window, nullptr);
    std::vector<BPTasksPanel*> panels;
    for (BPTasksPanel* panel : window->GetNode().GetAllInChildren<BPTasksPanel>()) panels.push_back(panel);
    ASSERT_FALSE(panels.empty());
    const auto shown = [](const BPTasksPanel* panel) { return panel->IsActiveAndEnabled(); };
    // With every panel hidden, all expected counts would be 0 and the test would pass without
    // checking anything.
    ASSERT_TRUE(std::ranges::any_of(panels, shown));

    const auto model = game.Session().Managers.Get<BPManager>().AllModels().front();
    std::map<const BPTasksPanel*, int> heard, refills;
    for (BPTasksPanel* panel : panels) panel->Refilled.Add(panel, [&refills, panel] { ++refills[panel]; });
    // Sees deliveries to all subscribers; the cast drops those that are not panels, such as the
    // counter below.
    GlobalEventManager::DeliveryObserver = [&](const SubscriberBase& subscriber, const std::type_info& event) {
        if (event == typeid(BPTasksUpdatedEvent)) {
            if (const auto* panel = dynamic_cast<const BPTasksPanel*>(&subscriber)) ++heard[panel];
        }
        return true;
    };
    // Four days in a row, each with its updates, as the pass makes them when the day turns.
    const UpdatesCounted updates;
    for (int day = 1; day <= 4; ++day) {
        const int before = model->TypedState()->Day;
        game.Skip(std::chrono::hours(24));
        game.WaitUntil([&] { return model->TypedState()->Day != before; }, "the day's tasks");
        game.Wait(0.5f);
        // The counters are never reset, so totals are compared: by day 3 at least 3 updates are
        // out, and if 4 were published, a shown panel must have 4 deliveries and 4 refills, a
        // hidden one 0. This holds only while no panel changes between shown and hidden during the
        // loop.
        ASSERT_GE(updates.published, day);
        for (const BPTasksPanel* panel : panels) {
            const int expected = shown(panel) ? updates.published : 0;
            EXPECT_EQ(heard[panel], expected) << "day " << day;
            EXPECT_EQ(refills[panel], expected) << "day " << day;
        }
    }
    // The observer refers to the local map, so it is cleared before that map goes away.
    GlobalEventManager::DeliveryObserver = nullptr;
}

// A done task's coin flies up to the score bar in sight, over the cards that lie between, and the points beside it
// hold still as it leaves; the bar counts them when it lands.
TEST_F(BPTasksPanelInGame, ADoneTasksCoinFliesInSightAndLeavesItsPointsStill) {
    BootToThePassIcon(game);
    GameSession& session = game.Session();
    const auto model = session.Managers.Get<BPManager>().AllModels().front();
    const auto task = model->DailyTasks().front();
    CommandProcessor& commands = session.CommandProcessor();
    ASSERT_TRUE(commands.Execute(BPAddTaskProgressCommand(model->OfferId(), task->Uid, task->Count, task->Count)));
    // Not asserted, because the command refuses when the last tab is already 0.
    commands.TryExecute(BPSetLastTabCommand(model->OfferId(), 0));
    // Completing a task leaves Score alone until its progress is collected, so this is the value
    // before the coin lands.
    const int score = model->TypedState()->Score;
    game.Tap("bpIcon/button");
    game.WaitForWindow("BPMainUI");

    const BPTaskSlotView* slot = nullptr;
    game.WaitUntil(
        [&] {
            for (const BPTaskSlotView* shown :
                 UiManager::GetUI<BPMainUI>()->GetNode().GetAllInChildren<BPTaskSlotView>())
                if (shown->IsActiveAndEnabled() && shown->Task() == task) slot = shown;
            return slot != nullptr;
        },
        "the done task's slot", 10);
    const Node& card = slot->GetNode();
    // A handle, because the coin's node goes away on landing; test it before each use.
    const Handle<const Node> coin = card.ById("coin");
    const Node& points = card.ById("pointsPill");
    Rect standing = ScreenRect(points);
    game.WaitUntil(
        [&] {
            // Keeps the last position from while the coin was still in the card, so the card's own
            // earlier movement does not count.
            if (coin && coin->IsDescendantOf(card)) standing = ScreenRect(points);
            return !coin || !coin->IsDescendantOf(card);
        },
        "the coin's leaving", 10);
    ASSERT_TRUE(coin);
    game.Wait(0.3f);
    ASSERT_TRUE(coin) << "the coin is still on its way";

    EXPECT_NEAR(ScreenRect(points).min.x, standing.min.x, 0.5f) << "the points hold still";
    const DrawList list(Stage::Root(), DrawList::Purpose::Drawing);
    // Later items are drawn on top. An empty optional means not found, which index 0 could not
    // express.
    std::optional<size_t> lastOfCard, coinDrawn;
    for (size_t i = 0; i < list.Items().size(); ++i) {
        const Node& drawn = list.Items()[i].graphic->GetNode();
        if (&drawn == &card || drawn.IsDescendantOf(card)) lastOfCard = i;
        if (&drawn == coin.Get()) coinDrawn = i;
    }
    ASSERT_TRUE(lastOfCard && coinDrawn);
    EXPECT_GT(*coinDrawn, *lastOfCard) << "the coin flies over the cards";

    // A turn of the screen meanwhile shows the bar in the other layout, and the coin goes on to it there.
    game.Resize(960, 640);
    game.Wait(0.1f);
    ASSERT_TRUE(coin);
    EXPECT_TRUE(coin->IsActiveInHierarchy());
    const Node& bar = UiManager::GetUI<BPMainUI>()->GetNode().ById("horizontalPanel").ById("progressBar").ById("coin");
    Vec2 last = ScreenRect(*coin).Center();
    game.WaitUntil(
        [&] {
            // Sampled on each poll, since the coin can no longer be measured once the wait ends.
            if (coin) last = ScreenRect(*coin).Center();
            return !coin;
        },
        "the coin's landing", 5);
    EXPECT_LT(glm::length(last - ScreenRect(bar).Center()), 10) << "the coin lands on the bar";
    game.WaitUntil([&] { return model->TypedState()->Score == score + task->Score; }, "the task's points", 5);
}

}  // namespace
}  // namespace Kavro
