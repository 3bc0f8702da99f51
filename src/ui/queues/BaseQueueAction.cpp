/*
 * Carries a step from Execute to Complete or Dispose, both of which end its event subscription.
 */
#include "ui/queues/BaseQueueAction.h"

namespace Kavro {

void BaseQueueAction::Execute(Action onCompleted) {
    const auto keepAlive = weak_from_this().lock();
    _onCompleted = std::move(onCompleted);
    Subscribe();
    if (!Guarded([this] { DoExecute(); })) Complete();
}

void BaseQueueAction::Complete() {
    const auto keepAlive = weak_from_this().lock();
    Unsubscribe();
    // The callback is emptied before it is called, so a repeated or nested Complete finds nothing
    // to run.
    if (const Action onCompleted = std::exchange(_onCompleted, {})) onCompleted();
}

void BaseQueueAction::Dispose() {
    Unsubscribe();
    _onCompleted = {};
}

}  // namespace Kavro
