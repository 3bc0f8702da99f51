// The pass window's tasks, opened from the town's icon as a player opens them: each new day's tasks fill each shown
// panel once.
#include <chrono>
#include <map>

#include "app/GameTest.h"
#include "battlepass/BPManager.h"
#include "battlepass/BPModel.h"
#include "battlepass/ui/BPTasksPanel.h"
#include "battlepass/ui/BPWindows.h"
#include "playtest/TownDriver.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

class BPTasksPanelInGame : public GameTest {};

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
    ASSERT_TRUE(std::ranges::any_of(panels, shown));

    const auto model = game.Session().Managers.Get<BPManager>().AllModels().front();
    std::map<const BPTasksPanel*, int> heard, refills;
    for (BPTasksPanel* panel : panels) panel->Refilled.Add(panel, [&refills, panel] { ++refills[panel]; });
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
        ASSERT_GE(updates.published, day);
        for (const BPTasksPanel* panel : panels) {
            const int expected = shown(panel) ? updates.published : 0;
            EXPECT_EQ(heard[panel], expected) << "day " << day;
            EXPECT_EQ(refills[panel], expected) << "day " << day;
        }
    }
    GlobalEventManager::DeliveryObserver = nullptr;
}

}  // namespace
}  // namespace Kavro
