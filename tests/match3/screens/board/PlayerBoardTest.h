// Board tests with a player: design data, an inventory, boosters and a pet, and a bare HUD that notes what it is told.
#pragma once

#include <optional>

#include "match3/engine/level/LevelScreen.h"
#include "match3/mechanics/pets/MateData.h"
#include "match3/support/BoardTest.h"
#include "platform/base/Clock.h"
#include "session/GameSession.h"

namespace Kavro::Match3 {

class TestScreen : public LevelScreen {
public:
    static constexpr Vec3 GoalIconPos{80, 900, 0};

    TestScreen();

    Node* GetFlightLayer() override { return _canvas.Get(); }
    Vec3 GetTaskIconPos(const LevelTaskProgressBase&) const override { return GoalIconPos; }
    ChargingMateLinker* GetMateView() override { return _mateView; }
    Vec3 GetPrizePieceStartPos() const override;
    Node* GetPrizePieceTarget() override { return _prizePanel.Get(); }

    void OnChipCollected(const LevelTaskProgressBase&) override { ++Landings; }
    void ShowBuyTrick(TrickId trickId) override { OfferedTrick = trickId; }
    void ShowTrickHint(TrickId trickId) override { HintedTrick = trickId; }
    void HideTrickHint() override { HintedTrick.reset(); }
    void Close() override;

    int Landings = 0;
    std::optional<TrickId> OfferedTrick;
    std::optional<TrickId> HintedTrick;

private:
    Handle<Node> _canvas;
    Handle<Node> _prizePanel;
    ChargingMateLinker* _mateView = nullptr;
};

class PlayerBoardTest : public BoardTest {
protected:
    PlayerBoardTest();
    ~PlayerBoardTest() override;

    // What the player takes into the levels that are loaded from now on, with the present seed.
    void Bring(std::vector<BoosterId> boosters, std::shared_ptr<MateData> mate = nullptr);

    PlayerProgress& Progress() { return _session.PlayerProgress(); }
    const GameData& Data() const { return _session.GameData; }
    void SetItems(std::string_view itemId, int count);
    void RestoreBuildings(int count, int levelsEach = 0);

    static TestScreen& Hud() { return static_cast<TestScreen&>(*Core().Screen); }
    static int CountBonuses(BonusType type);

    ManualClock clock;

private:
    GameSession _session;
};

}  // namespace Kavro::Match3
