/*
 * Moves the amounts of goals and answers questions about the whole set of them. A counted change
 * reaches a goal through a step, which calls AmountChanged and then VisualAmountChanged; the
 * second also notices completion and tells the screen. The set owns its goals and stores no total:
 * AmountLeft sums them anew, and the win, near-win and hint answers build on that sum.
 */
#include "match3/engine/goals/LevelTasksProgress.h"

#include <algorithm>
#include <stdexcept>

#include "core/text/UILocalizedTextData.h"
#include "gamedata/levels/ILevelStructure.h"
#include "gamedata/texts/LevelTextIds.h"
#include "match3/engine/level/LevelScreen.h"
#include "match3/engine/level/M3Core.h"

namespace Kavro::Match3 {

void LevelTaskProgressBase::Initialize(int amount) {
    CurrentAmount = CurrentVisualAmount = InitialAmount = amount;
}

void LevelTaskProgressBase::AmountChanged(int delta) {
    // The floor drops any excess: 1 with a delta of -3 becomes 0, so a later +1 gives 1.
    CurrentAmount = std::max(CurrentAmount + delta, 0);
}

void LevelTaskProgressBase::VisualAmountChanged(int delta) {
    CurrentVisualAmount = std::max(CurrentVisualAmount + delta, 0);
    CheckTaskCompleted();
    // Goals can exist without a running level, so IsMatch3 is asked before Core() is touched.
    if (M3Core::IsMatch3() && Core().Screen) Core().Screen->OnTaskProgressChanged(*this);
}

void LevelTaskProgressBase::CheckTaskCompleted() {
    // The flag takes the new state before the hook runs, so OnTaskCompleted fires on the change to
    // complete and not on later calls while the goal stays complete.
    const bool wasCompleted = std::exchange(_wasCompleted, IsComplete());
    if (_wasCompleted && !wasCompleted) OnTaskCompleted();
}

UILocalizedTextData LevelTaskProgressBase::GetTaskActionText() const {
    return UILocalizedTextData(_look->ActionTextId);
}

UILocalizedTextData LevelTaskProgressBase::GetTaskProgressTextOnDefeat() const {
    return UILocalizedTextData::CreateConstReplace1SimpleIdText(TextId::MessagesPopupDefeatYouCompletedQuestOnlyOn,
                                                                "{0}", std::to_string(GetProgressPercents()));
}

int LevelTaskProgressBase::GetProgressPercents() const {
    // Rounds down: 10 left of 30 gives 20 * 100 / 30 = 66. A goal grown past its initial amount
    // gives 0.
    return InitialAmount > 0 ? std::max(InitialAmount - CurrentAmount, 0) * 100 / InitialAmount : 0;
}

Chip* LevelTaskProgressBase::GetTrickHintTargetChip(TrickId) const {
    // A goal whose CanShowTrickHint can answer true has to override this too.
    throw std::logic_error("CanShowTrickHummerHint is true, but GetTrickHintTargetChip is not implemented");
}

void LevelTaskProgressBase::Count(int delta) {
    Start<ChangeLevelTaskValueImmediate_LogicProcess>(this, delta);
}

void ChangeLevelTaskValueImmediate_LogicProcess::DoOnEnter() {
    _task->AmountChanged(_delta);
    _task->VisualAmountChanged(_delta);
}

LevelTasksProgress::LevelTasksProgress(const ILevelStructure& level) {
    for (const LevelTaskData& data : level.GetLevelTasksData()) {
        _tasks.push_back(LevelTaskProgressBase::CreateLevelTaskProgress(level, data));
    }
}

std::vector<LevelTaskProgressBase*> LevelTasksProgress::GetTasksOfType(LevelTaskType type) const {
    std::vector<LevelTaskProgressBase*> tasks;
    for (const auto& task : _tasks) {
        if (task->Type() == type) tasks.push_back(task.get());
    }
    return tasks;
}

LevelTaskProgressBase* LevelTasksProgress::FindTask(LevelTaskType type) const {
    const auto found = std::ranges::find(_tasks, type, &LevelTaskProgressBase::Type);
    return found != _tasks.end() ? found->get() : nullptr;
}

LevelTaskProgressBase& LevelTasksProgress::GetIncompleteTask() const {
    const auto found = std::ranges::find_if_not(_tasks, &LevelTaskProgressBase::IsComplete);
    if (found == _tasks.end()) throw std::logic_error("Trying get incomplete task, when all completed");
    return **found;
}

int LevelTasksProgress::AmountLeft() const {
    int left = 0;
    for (const auto& task : _tasks) left += std::max(task->CurrentAmount, 0);
    return left;
}

bool LevelTasksProgress::IaAlmostCompleted() const {
    int total = 0;
    for (const auto& task : _tasks) total += task->InitialAmount;
    // Strictly under a tenth: of a total of 50, 4 left passes (40 < 50) and 5 does not. The first
    // test lets small levels pass with one unit left.
    return AmountLeft() < 2 || AmountLeft() * 10 < total;
}

void LevelTasksProgress::SetAllTasksCount(int count) {
    for (const auto& task : _tasks) {
        // Both amounts get the same delta, so a gap for elements in flight survives: logic 5 and
        // shown 7, set to 1, become 1 and 3.
        Start<ChangeLevelTaskValueImmediate_LogicProcess>(task.get(), count - task->CurrentAmount);
    }
}

bool LevelTasksProgress::OnChipModelDestroyed(ChipModelBase& model) {
    bool isCollected = false;
    // The |= does not short-circuit, so goals after the first collector still hear the report.
    for (const auto& task : _tasks) isCollected |= task->OnChipModelDestroyed(model);
    return isCollected;
}

bool LevelTasksProgress::CanShowTrickHint(TrickId trickId) const {
    return AmountLeft() <= 1 &&
           std::ranges::any_of(_tasks, [&](const auto& task) { return task->CanShowTrickHint(trickId); });
}

Chip* LevelTasksProgress::GetTrickHintTargetChip(TrickId trickId) const {
    for (const auto& task : _tasks) {
        if (task->CanShowTrickHint(trickId)) return task->GetTrickHintTargetChip(trickId);
    }
    return nullptr;
}

}  // namespace Kavro::Match3
