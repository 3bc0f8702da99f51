// The small state machine on which a scripted sequence runs its steps. It logs and publishes nothing.
#pragma once

#include <memory>
#include <vector>

#include "core/events/GlobalEventManager.h"

namespace Kavro {

class FSMBase;

class IState : public SharedSubscriber<IState> {
public:
    explicit IState(FSMBase& fsm) : _fsm(fsm) {}

    virtual void OnEnter() {}
    virtual void OnUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void OnExit() {}

protected:
    FSMBase& _fsm;
};

class FSMBase {
public:
    virtual ~FSMBase() = default;

    bool HasState() const { return _state != nullptr; }
    // Ignored for null and once the machine is disposed.
    void SetState(std::shared_ptr<IState> state);
    void Update();
    void FixedUpdate();
    // Exits the current step and closes the machine for good.
    virtual void Dispose();

private:
    std::shared_ptr<IState> _state;
    // A step may move the machine on from one of its own callbacks, so it is freed no sooner than the next update.
    std::vector<std::shared_ptr<IState>> _exited;
    bool _isDisposed = false;
};

}  // namespace Kavro
