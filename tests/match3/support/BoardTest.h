// The fixture of all board tests: a level from its picture (docs/levels.md), played without views.
//
//     Play(R"(
//         goal red 3
//         board
//         R R G R
//     )");
//     Swap({2, 0}, {3, 0});
//     EXPECT_TRUE(IsWon());
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bot/BoardProbe.h"
#include "core/events/GlobalEventManager.h"
#include "gamedata/levels/Match3LevelsData.h"
#include "match3/engine/chips/Chip.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/hits/HitCell.h"
#include "match3/engine/level/BaseM3Context.h"
#include "match3/engine/level/LevelServices.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/Match3Events.h"

namespace Kavro::Match3 {

inline void PrintTo(IPoint pos, std::ostream* out) {
    *out << pos.ToString();
}

// Keeps every event of one kind from its creation on.
template <class Event>
struct EventLog : ISubscriber<Event> {
    EventLog() { this->Subscribe(); }
    void OnEvent(const Event& event) override { Events.push_back(event); }

    std::vector<Event> Events;
};

class BoardTest : public ::testing::Test {
protected:
    ~BoardTest() override;

    // Builds the level in place of any earlier one, and does not start it. The source needs no "level" line; without a
    // goal it gets one that is never met.
    void Load(const std::string& source);

    // Loads and starts the level, and lets it settle.
    void Play(const std::string& source);

    void Step(int frames = 1);

    // Runs until the board is at rest, fails the test on leftover states, and returns the frames that it took.
    int Settle();

    // With views on: settles, and gives the names of the views and effects that stood on the board on the way.
    std::set<std::string> SettleWatchingBoard();

    // The player's swap; it fails the test if the board would not allow it. Swap also settles.
    void BeginSwap(IPoint from, IPoint to);
    int Swap(IPoint from, IPoint to);

    // Makes the hinted move and settles.
    void MakeAnyMove();

    // Hits a cell as the hammer does, at no cost, and settles.
    void Hit(IPoint pos);

    // With views on: saves a picture of the screen as NAME.png in the folder $BOARD_SHOTS, if that is set.
    static void Screenshot(const std::string& name);

    static Chip* ChipAt(IPoint pos) { return Core().Grid->GetChip(pos); }

    // The lowest model of the class in a cell's chip, or null.
    template <class Model>
    static Model* ModelAt(IPoint pos) {
        return ChipAt(pos) ? ChipAt(pos)->FindModel<Model>() : nullptr;
    }

    static std::string Picture() { return BoardProbe::Picture(); }
    static int GoalLeft(size_t index = 0);
    static int MovesLeft();
    static int Draws();
    static Match3GameResult Result() { return BoardProbe::Result(); }
    static bool IsWon() { return Result() == Match3GameResult::PlayerWin; }

    // Set these before Load or Play.
    std::uint32_t seed = 1;
    bool withViews = false;
    std::shared_ptr<LevelServices> services;  // None: a bare board, with no player.
    std::shared_ptr<BaseM3Context> context;   // In place of a sandbox context with the seed above.

private:
    std::vector<Match3LevelsData> _levels;
};

}  // namespace Kavro::Match3
