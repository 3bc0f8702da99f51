// In the first level with a pet: explains its gauge, then lights the chips that fill it.
#pragma once

#include "tutorials/framework/BaseTutorial.h"

namespace Kavro {

class Match3MateTutorial final : public BaseTutorial, public ISubscriber<OnGameStateEnterEvent> {
public:
    Match3MateTutorial(GameSession& gameSession, MateId mateId);

    void OnEvent(const OnGameStateEnterEvent& e) override;

private:
    MateId _mateId;
};

}  // namespace Kavro
