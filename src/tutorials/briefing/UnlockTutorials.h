// Introduces the start boosters and the pets on a level's briefing, as they come unlocked.
#pragma once

#include "tutorials/framework/BaseTutorial.h"

namespace Kavro {

// One booster for each briefing.
class UnlockBoostersTutorial final : public BaseTutorial, public ISubscriber<UIShowEvent> {
public:
    explicit UnlockBoostersTutorial(GameSession& gameSession);

    void OnEvent(const UIShowEvent& e) override;
};

// Waits until no booster is left to introduce.
class UnlockMatesTutorial final : public BaseTutorial, public ISubscriber<UIShowEvent> {
public:
    explicit UnlockMatesTutorial(GameSession& gameSession);

    void OnEvent(const UIShowEvent& e) override;
};

}  // namespace Kavro
