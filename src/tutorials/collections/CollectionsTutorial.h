// Leads to the collections tab, fills the first collection and has the player assemble it.
#pragma once

#include "tutorials/framework/BaseTutorial.h"

namespace Kavro {

// It starts at most once in a session.
class CollectionsTutorial final : public BaseTutorial,
                                  public ISubscriber<UICreatedEvent>,
                                  public ISubscriber<OnGameStateEnterEvent> {
public:
    explicit CollectionsTutorial(GameSession& gameSession);

    void OnEvent(const UICreatedEvent& e) override;
    void OnEvent(const OnGameStateEnterEvent& e) override;

private:
    void TryToStartTutorial();
};

}  // namespace Kavro
