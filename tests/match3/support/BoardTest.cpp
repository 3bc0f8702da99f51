/*
 * Runs a match-3 level for a test in the one global M3Core. Load compiles the level text and
 * creates the core; Play also starts it and lets it come to rest. Swap, the hinted move and the
 * hammer hit act on that running core and end in Settle, which makes the checks for a board at
 * rest. The getters at the end read the same core, so they need a Load first.
 */
#include "match3/support/BoardTest.h"

#include "bot/LevelSource.h"
#include "core/random/Random.h"
#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/hints/HintManager.h"
#include "match3/engine/input/InputManager.h"
#include "match3/engine/level/TurnsManager.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/view/ResourceManager.h"
#include "match3/mechanics/settle/OnGridStableManagers.h"
#include "platform/scene/Stage.h"
#include "platform/window/Screen.h"

namespace Kavro::Match3 {

BoardTest::~BoardTest() {
    // This body runs before the members are destroyed, so the core goes while the compiled levels,
    // services and context still exist.
    if (M3Core::IsMatch3()) Core().Dispose();
    M3Core::FreeDisposed();
}

void BoardTest::Load(const std::string& source) {
    if (M3Core::IsMatch3()) Core().Dispose();
    // The flag is global, so it is written on each Load and a test without views does not inherit
    // it from an earlier one.
    Match3Constants::Match3WithVisual = withViews;
    if (withViews) Stage::LoadScene("Match3Scene");

    const bool hasGoal = source.find("goal ") != std::string::npos;
    _levels.push_back(CompileLevels((hasGoal ? "level 1\n" : "level 1\ngoal ice 999\n") + source));

    M3Core::Create(services, *_levels.back().GetLevelStructure(1),
                   context ? context
                           : std::make_shared<SandboxM3Context>(LevelInfo(1, "saga", 1), std::vector<BoosterId>{},
                                                                nullptr, seed, 1.0f));
}

void BoardTest::Play(const std::string& source) {
    Load(source);
    Core().ShowUiOnStart();
    Settle();
}

void BoardTest::Step(int frames) {
    for (int frame = 0; frame < frames; ++frame) BoardProbe::Step();
}

int BoardTest::Settle() {
    const int start = CurrentFrame();
    EXPECT_TRUE(BoardProbe::Settle()) << "The board does not come to rest:\n"
                                      << Picture() << ::testing::PrintToString(Core().OnGui());
    EXPECT_EQ(BoardProbe::FindLeftovers(), "") << Picture();
    return CurrentFrame() - start;
}

std::set<std::string> BoardTest::SettleWatchingBoard() {
    std::set<std::string> shown;
    // After 3000 frames the loop gives up, and the Settle below decides whether the board can come
    // to rest at all.
    for (int frame = 0; frame < 3000 && !BoardProbe::IsAtRest(); ++frame) {
        BoardProbe::Step();
        for (const Node* node : Core().ResourceManager->BoardRoot().Children()) {
            if (node->IsActiveSelf()) shown.insert(node->Name());
        }
    }
    Settle();
    return shown;
}

void BoardTest::BeginSwap(IPoint from, IPoint to) {
    ASSERT_EQ(CheckSwap(from, to), SwapCheck::Allowed) << Picture();
    Core().DoSwap(Core().Grid->GetCell(from), Core().Grid->GetCell(to), SwapReason::PLAYER);
}

int BoardTest::Swap(IPoint from, IPoint to) {
    BeginSwap(from, to);
    return Settle();
}

void BoardTest::MakeAnyMove() {
    const Hint* hint = Core().HintManager->GetHint();
    ASSERT_TRUE(hint) << "There is no move:\n" << Picture();
    Swap(hint->Move.Pos1, hint->Move.Pos2);
}

void BoardTest::Hit(IPoint pos) {
    Start<HitCell_LogicProcess>(Core().Grid->GetCell(pos), *New<HitReasonTrickHammer>(HitReasonBase::HitId(), pos));
    Core().OnGridStableManagers->OnTrickUsed();
    Settle();
}

void BoardTest::Screenshot(const std::string& name) {
    if (const char* folder = std::getenv("BOARD_SHOTS")) {
        EXPECT_TRUE(Screen::SaveScreenshot(fmt::format("{}/{}.png", folder, name)));
    }
}

int BoardTest::GoalLeft(size_t index) {
    return Core().LevelTasksProgress->Tasks().at(index)->CurrentAmount;
}

int BoardTest::MovesLeft() {
    return Core().TurnsManager->Turns;
}

int BoardTest::Draws() {
    // Comparing the generator's cycle before and after a call shows whether that call drew a
    // random number.
    return static_cast<int>(Core().Random->GetCycle());
}

}  // namespace Kavro::Match3
