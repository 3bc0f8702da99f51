// The HUD of a running level. It has no rules of its own: the board tells it of every change. One set of widgets serves
// both orientations, so turning or resizing the screen changes nothing but their places.
#pragma once

#include "match3/engine/level/Match3Events.h"
#include "match3/mechanics/pets/ChargingMateLinker.h"
#include "match3/screens/hud/Match3TaskPanel.h"
#include "match3/screens/hud/TrickPanel.h"
#include "town/prize/PrizePieceWindows.h"
#include "ui/windows/UiBase.h"

namespace Kavro {

namespace Match3 {
class TurnsManager;
}

class Match3MainUI : public UiBase,
                     public ISubscriber<Match3::TurnCountChangedEvent>,
                     public ISubscriber<Match3::Match3InputEnableEvent>,
                     public ISubscriber<Match3::Match3StartedEvent> {
public:
    // Once for each level. `mate` may be null.
    void Initialize(const Match3::TurnsManager& turnsManager, const Match3::LevelTasksProgress& levelTasksProgress,
                    const Match3::MateData* mate);

    void EnableInput(bool enable) { _blocker->SetActive(!enable); }
    bool IsInputEnabled() const { return !_blocker->IsActiveSelf(); }

    void SelectTrick(TrickId trickId);
    void DeselectTrick();

    Match3TaskPanel& GetTaskPanel() const { return *_currentTaskPanel; }
    Match3TrickPanel& GetTrickPanel() const { return *_trickPanel; }
    // A special event's HUD may have none.
    PrizePiecePanel* GetPrizePiecePanel() const { return _prizePiecePanel.Get(); }
    Match3::ChargingMateLinker* MateLinker() const { return _mateLinker.Get(); }
    Node& FlightLayer() const { return *_flightLayer; }
    Vec3 GetMovesIconPosition() const { return _movesCount->GetNode().WorldPosition(); }

    // For the tutorial to point at.
    Node& TasksLocator() const { return _tasksButton->GetNode(); }
    Node& TurnsLocator() const { return *_movesCount->GetNode().Parent(); }

    bool IsMainScreen() const override { return true; }

    void OnEvent(const Match3::TurnCountChangedEvent&) override { ShowMoves(); }
    void OnEvent(const Match3::Match3InputEnableEvent& e) override { EnableInput(e.IsEnabled); }
    void OnEvent(const Match3::Match3StartedEvent&) override { EnableInput(true); }

private:
    void OnHide() override;
    void OnOrientationChange(MobileOrientation) override;
    void HandleDeviceExitButton() override;

    void ShowMoves();
    void InitMate(const Match3::MateData* mate);

    Ref<Node> _blocker{this, "blocker"};
    Ref<Label> _movesCount{this, "movesCount"};
    Ref<Match3TaskPanel> _tasksPanelMultiple{this, "goals"};
    Ref<Match3TaskPanel> _tasksPanelSingle{this, "singleGoal"};
    Ref<UniversalButton> _tasksButton{this, "goalsButton"};
    Ref<Match3TrickPanel> _trickPanel{this, "tricks"};
    Ref<TrickDescriptionPanel> _trickDescriptionPanel{this, "trickDescription"};
    Ref<PrizePiecePanel> _prizePiecePanel{this, "prize", RefNeed::Optional};
    Ref<UniversalButton> _settings{this, "settingsButton"};
    Ref<Node> _catLocator{this, "mateLocator"};
    Ref<Node> _flightLayer{this, "flights"};

    const Match3::TurnsManager* _turnsManager = nullptr;
    Handle<Match3TaskPanel> _currentTaskPanel;
    Handle<Match3::ChargingMateLinker> _mateLinker;
};

}  // namespace Kavro
