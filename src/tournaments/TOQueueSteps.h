// What the town-queue steps of every tournament kind share.
#pragma once

#include "core/scheduling/MonoGameHelper.h"
#include "platform/base/Owner.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/queues/BaseQueueAction.h"
#include "ui/windows/UiManager.h"

namespace Kavro::TOQueueSteps {

// Ends the step once no window of the class is open. A board can go without closing, when what holds it goes first,
// and the town's queue would wait for it for good.
template <class Window>
void CompleteWhenGone(BaseQueueAction& step, Owner& watch) {
    MonoGameHelper::AddOnUpdateListener(&watch, [&step, &watch] {
        if (UiManager::GetUI<Window>()) return;
        watch.Renew();
        step.Complete();
    });
}

// Queues a step of the class in place of those of it that wait in the town's queue. The one that runs now is not
// waiting and is left to end as it will: a step that could no longer complete would hold the queue for good.
template <class Step, class... Args>
void QueueInPlaceOfWaiting(Args&&... args) {
    TownActionQueueManager& queue = TownActionQueueManager::Instance();
    for (const auto& step : queue.GetAllActions<Step>()) {
        if (step.get() != queue.CurrentAction()) step->Dispose();
    }
    queue.RemoveAction<Step>();
    QueueInTown<Step>(std::forward<Args>(args)...);
}

}  // namespace Kavro::TOQueueSteps
