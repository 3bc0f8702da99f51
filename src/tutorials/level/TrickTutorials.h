// On the level that unlocks a trick: points at its button, and lets the player use it once.
#pragma once

#include "tutorials/framework/BaseTutorial.h"

namespace Kavro {

class Match3TrickTutorial final : public BaseTutorial, public ISubscriber<OnGameStateEnterEvent> {
public:
    Match3TrickTutorial(GameSession& gameSession, TrickId trickId);

    void OnEvent(const OnGameStateEnterEvent& e) override;

private:
    TrickId _trickId;
};

}  // namespace Kavro
