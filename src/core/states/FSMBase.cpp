/*
 * Moves a sequence from step to step, exiting the old one before entering the new, and keeps steps
 * that were left until the next Update.
 */
#include "core/states/FSMBase.h"

#include <utility>

namespace Kavro {

void FSMBase::SetState(std::shared_ptr<IState> state) {
    if (!state || _isDisposed) return;

    if (const auto previous = _state) {
        _exited.push_back(previous);
        previous->OnExit();
    }
    _state = state;
    state->OnEnter();
}

void FSMBase::Update() {
    _exited.clear();
    if (const auto state = _state) state->OnUpdate();
}

void FSMBase::FixedUpdate() {
    if (const auto state = _state) state->OnFixedUpdate();
}

void FSMBase::Dispose() {
    // Set first, so a SetState made from the last step's OnExit is ignored.
    _isDisposed = true;
    // The step is still the current one while it exits.
    if (const auto last = _state) {
        _exited.push_back(last);
        last->OnExit();
    }
    // A second Dispose then finds no step to exit.
    _state = nullptr;
}

}  // namespace Kavro
