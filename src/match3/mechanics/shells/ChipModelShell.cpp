#include "match3/mechanics/shells/ChipModelShell.h"

namespace Kavro::Match3 {

void ChipModelShell::OnAddedIntoChip() {
    Flagged::OnAddedIntoChip();
    //+ Core().ShellManager->OnShellCreated(this);
}

void ChipModelShell::OnRemovedFromChip() {
    Flagged::OnRemovedFromChip();
    //+ Core().ShellManager->OnShellRemoved(this);
}

void ChipModelShell::OnVisualCreated(SetVisualLevelParams params) {
    Flagged::OnVisualCreated(params);
    //+ the view's ShellController: Open() or Close(), by _opened
}

}  // namespace Kavro::Match3
