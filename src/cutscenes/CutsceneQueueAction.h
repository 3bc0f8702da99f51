// The queue step that plays a cutscene and holds the queue until it is over.
#pragma once

#include "cutscenes/CutsceneEvents.h"
#include "ui/queues/BaseQueueAction.h"

namespace Kavro {

class CutsceneQueueAction : public BaseQueueAction {
public:
    CutsceneQueueAction(GameSession& gameSession, StartCutsceneEvent request)
        : BaseQueueAction(gameSession), _request(std::move(request)) {}

    int GetPriority() const override { return QueueActionPriority::Cutscene; }

private:
    void DoExecute() override {
        StartCutsceneEvent start = _request;
        start.Completed = Callback<>(this, [this] {
            Guarded(_request.Completed);
            Complete();
        });
        GlobalEventManager::Publish(start);
    }

    StartCutsceneEvent _request;
};

}  // namespace Kavro
