// The game's first level: one given swap, the goal, the move limit, and then the player plays it out.
#pragma once

#include "tutorials/framework/BaseTutorial.h"

namespace Kavro {

class Match3BasicTutorial final : public BaseTutorial, public ISubscriber<OnGameStateEnterEvent> {
public:
    explicit Match3BasicTutorial(GameSession& gameSession);

    void OnEvent(const OnGameStateEnterEvent& e) override;
};

}  // namespace Kavro
