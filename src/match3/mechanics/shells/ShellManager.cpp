/*
 * Builds one toggle step for each registered shell and puts them under a common parent. A step
 * checks its shell again when it starts, flips the state, and shields the chip from hits until its
 * time is up.
 */
#include "match3/mechanics/shells/ShellManager.h"

#include "match3/engine/grid/Grid.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/mechanics/shells/ChipModelShell.h"

namespace Kavro::Match3 {

namespace {

class ToggleShell_LogicProcess final : public LogicProcessTimedBase {
public:
    // The chip is remembered apart from the shell, so that the check before the start can be made
    // without touching a shell that is gone.
    explicit ToggleShell_LogicProcess(ChipModelShell& shell)
        : LogicProcessTimedBase(Timings::ShellToggleDuration), _shell(shell), _chip(*shell.RootChip) {}

private:
    // An earlier link of the chain may have destroyed the shell.
    bool CheckPreconditions() override {
        // The chip must still carry a shell, stand in its own cell and not be frozen; a frozen
        // shell misses this turn and keeps its state.
        return _chip.Properties.HasShell && Core().Grid->GetChip(_chip.Pos) == &_chip && !_chip.States.Freezed.Exists();
    }

    void DoOnEnter() override {
        _shell.ToggleState();
        // The protection added here is taken off in DoOnExit, so the two must stay paired.
        _chip.States.ProtectedFromHit.Add();
    }

    void DoOnExit() override {
        _chip.States.ProtectedFromHit.Remove();
        RequestSettle();
    }

    VisualProcessBase* GetVisualProcess() override {
        return Cue([this] { _shell.ShowState(); });
    }

    ChipModelShell& _shell;
    Chip& _chip;
};

}  // namespace

LogicProcessBase* ShellManager::GetShellsToggleProcess() {
    // Clearing the flag here gives one toggle per move: a later settle without a new move finds
    // nothing to do.
    _moveMade = false;

    auto* toggles = New<EmptyProcess>();
    for (ChipModelShell* shell : _allShells) toggles->AddChildProcess(New<ToggleShell_LogicProcess>(*shell));
    return toggles;
}

}  // namespace Kavro::Match3
