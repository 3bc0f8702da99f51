// Throws the running game away and starts it again within the same process, as after a restored save.
#pragma once

#include "core/states/FSM.h"

namespace Kavro {

class ResetGameState : public GameStateBase {
public:
    using GameStateBase::GameStateBase;

private:
    void OnEnter() override;
};

}  // namespace Kavro
