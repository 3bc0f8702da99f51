/*
 * Ties the shell to its manager and its view. Joining a chip registers the shell for toggling and
 * leaving it takes the shell off the list, so the manager does not keep a removed shell. The
 * animator is set from the stored state.
 */
#include "match3/mechanics/shells/ChipModelShell.h"

#include "match3/mechanics/shells/ShellManager.h"
#include "platform/motion/Animator.h"
#include "platform/templates/Template.h"

namespace Kavro::Match3 {

namespace {

class ShellController final : public Animator {
public:
    void Open() { SetBool(OpenKey, true); }
    void Close() { SetBool(OpenKey, false); }

private:
    static constexpr const char* OpenKey = "open";
};

KAVRO_COMPONENT(ShellController);

}  // namespace

void ChipModelShell::OnAddedIntoChip() {
    Flagged::OnAddedIntoChip();
    Core().ShellManager->OnShellCreated(this);
}

void ChipModelShell::OnRemovedFromChip() {
    Flagged::OnRemovedFromChip();
    Core().ShellManager->OnShellRemoved(this);
}

void ChipModelShell::OnVisualCreated(SetVisualLevelParams params) {
    Flagged::OnVisualCreated(params);
    // A new view must be told the state, since a shell may be created open or closed.
    ShowState();
}

void ChipModelShell::ShowState() const {
    auto& controller = SceneObject->Require<ShellController>();
    _opened ? controller.Open() : controller.Close();
}

}  // namespace Kavro::Match3
