// Turns every shell over once after each move of the player.
#pragma once

#include <vector>

namespace Kavro::Match3 {

class ChipModelShell;
class LogicProcessBase;

class ShellManager {
public:
    void OnShellCreated(ChipModelShell* shell) { _allShells.push_back(shell); }
    void OnShellRemoved(ChipModelShell* shell) { std::erase(_allShells, shell); }
    void OnMoveMade() { _moveMade = true; }

    bool CheckNeedCloseShells() const { return _moveMade && !_allShells.empty(); }
    LogicProcessBase* GetShellsToggleProcess();

private:
    std::vector<ChipModelShell*> _allShells;
    bool _moveMade = false;
};

}  // namespace Kavro::Match3
