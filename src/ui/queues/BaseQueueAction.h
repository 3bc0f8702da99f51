// One step of an action queue: a popup, a tutorial, a camera move. It blocks its queue until it calls Complete().
#pragma once

#include <string>

#include "core/events/GlobalEventManager.h"
#include "platform/base/Callback.h"
#include "ui/queues/QueueActionPriority.h"
#include "ui/windows/UIEvents.h"

namespace Kavro {

class GameSession;

// Always held by shared_ptr. It hears the events that its class implements ISubscriber for only while it runs.
class BaseQueueAction : public SharedSubscriber<BaseQueueAction> {
public:
    explicit BaseQueueAction(GameSession& gameSession) : _gameSession(gameSession) {}

    // Runs the step, also without a queue. A step that throws is logged and completed.
    void Execute(Action onCompleted = {});
    // Only the first call after Execute counts.
    void Complete();
    // Stops the step from hearing anything and from completing.
    void Dispose();

    virtual int GetPriority() const { return QueueActionPriority::Default; }
    // Decides among equal priorities.
    virtual int GetInternalPriority() const { return 0; }
    // Steps of one group follow each other whatever else waits. Empty for none.
    virtual std::string GetGroupId() const { return {}; }
    // Tested just before the step would start; false skips it.
    virtual bool CheckPrecondition() { return true; }

protected:
    virtual void DoExecute() = 0;

    GameSession& _gameSession;

private:
    Action _onCompleted;
};

// The usual step: it opens a window in DoExecute, and is over when a window of that class closes.
template <class Window>
class WindowQueueAction : public BaseQueueAction, public ISubscriber<UIClosedEvent> {
public:
    using BaseQueueAction::BaseQueueAction;

    void OnEvent(const UIClosedEvent& e) override {
        if (e.As<Window>()) Complete();
    }
};

}  // namespace Kavro
