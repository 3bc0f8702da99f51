// What the town-queue steps of every tournament kind share.
#pragma once

#include "core/scheduling/MonoGameHelper.h"
#include "platform/base/Owner.h"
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

}  // namespace Kavro::TOQueueSteps
