// In the first level with a prize piece: points at the chip that holds it.
#pragma once

#include "tutorials/framework/BaseTutorial.h"

namespace Kavro {

class Match3PrizePieceTutorial final : public BaseTutorial, public ISubscriber<OnGameStateEnterEvent> {
public:
    explicit Match3PrizePieceTutorial(GameSession& gameSession);

    void OnEvent(const OnGameStateEnterEvent& e) override;
};

}  // namespace Kavro
