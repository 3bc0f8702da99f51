/*
 * Builds one slot for each goal of the level and keeps its count, check mark and spark up to date.
 * The panel passes a progress change to the slot that holds the same task, and that slot reads the
 * new state from the task itself.
 */
#include "match3/screens/hud/Match3TaskPanel.h"

#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/level/BaseM3Context.h"
#include "match3/engine/level/M3Core.h"
#include "platform/scene/Routine.h"
#include "platform/templates/Template.h"

namespace Kavro {

KAVRO_COMPONENT(Match3TaskSlot);
KAVRO_COMPONENT(Match3TaskPanel);

void Match3TaskSlot::Initialize(const Match3::LevelTaskProgressBase& taskProgress) {
    // Not owned: the task must outlive the slot, which reads it again at every progress change.
    _taskProgress = &taskProgress;
    _icon->Show(Match3::Core().Context->GetIcon(taskProgress.GetTaskIconName()),
                BigOrStandard(taskProgress.GetIconSize()));
    // OnTaskProgressChanged returns early for a slot without a check mark, so the count of such a
    // slot is shown or hidden just here.
    _countText->GetNode().SetActive(!taskProgress.IsComplete() && HasGoalCount(taskProgress));
    OnTaskProgressChanged();
}

// A slot without a check mark keeps its count in view once the goal is done, so that something still marks the goal.
void Match3TaskSlot::OnTaskProgressChanged() {
    const bool isComplete = _taskProgress->IsComplete();
    _countText->SetText(std::to_string(_taskProgress->CurrentVisualAmount));
    if (!_completedIcon) return;

    _countText->GetNode().SetActive(!isComplete && HasGoalCount(*_taskProgress));
    _completedIcon->SetActive(isComplete);
}

void Match3TaskSlot::OnChipCollected() {
    if (!_sparkFx || _sparkFx->IsActiveSelf()) return;

    _sparkFx->SetActive(true);
    RunAfter(this, FX_DURATION, [this] { _sparkFx->SetActive(false); });
}

void Match3TaskPanel::Initialize(const Match3::LevelTasksProgress& levelTasksProgress) {
    // Clears the slots of an earlier call, which would otherwise stay beside the new ones.
    _tasksContainer->DestroyChildren();
    for (const auto& task : levelTasksProgress.Tasks())
        CopySlot<Match3TaskSlot>(*_slotTemplate, *_tasksContainer).Initialize(*task);
}

// Tasks are matched by address, so an equal copy of a task is not found and ends in the throw.
Match3TaskSlot& Match3TaskPanel::GetTaskSlot(const Match3::LevelTaskProgressBase& task) const {
    for (int i = 0; i < _tasksContainer->ChildCount(); ++i) {
        if (auto& slot = _tasksContainer->Child(i).Require<Match3TaskSlot>(); slot.Shows(task)) return slot;
    }
    throw std::logic_error("Trying to get position of icon of level task that not exists: " + task.TaskData.RawType);
}

}  // namespace Kavro
