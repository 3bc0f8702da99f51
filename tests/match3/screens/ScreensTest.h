// Whole-game tests of the level's windows, on a few small levels of their own.
#pragma once

#include <string>

#include "app/GameTest.h"
#include "match3/engine/level/M3Core.h"
#include "platform/draw/Label.h"
#include "playtest/LevelDriver.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

class ScreensTest : public GameTest {
protected:
    // Restless has three colours, one of which hardly ever comes: its chains do not end.
    // Goals has a goal of each icon size; Narrow is seven columns wide.
    enum Level { Short = 40, Endless, Hard, Bombed, Restless, Goals, Narrow };

    // A continue costs 10 rubies at first, and the prize piece stays away unless a test brings it.
    void Boot();
    void Brief(Level level);
    void Start(Level level);

    int Count(std::string_view itemId) { return Progress().Items.GetItemCount(itemId); }
    void SetCount(std::string_view itemId, int count);
    int Lives() { return Progress().LivesState.GetCurrentLives(); }
    void SetLives(int count);

    template <class Window>
    static Node& Part(std::string_view id) {
        auto* window = UiManager::GetUI<Window>();
        if (!window) throw std::runtime_error("The window with " + std::string(id) + " is not open");
        return window->GetNode().ById(id);
    }

    static const std::string& TextOf(const Node& node) { return node.GetInChildren<Label>()->Text(); }

    std::string building;
};

// The same for tests that run in portrait and in landscape.
class TurnedScreensTest : public ScreensTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override;
};

}  // namespace Kavro
