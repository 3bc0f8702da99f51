// Introduces clans once they open: raises the town's clan button above a veil, shows what clans are, asks for the
// player's name, and opens the clan window.
#pragma once

#include "clans/events/ClanEvents.h"
#include "core/states/FSM.h"
#include "tutorials/framework/BaseTutorial.h"
#include "tutorials/overlay/BaseTutorialUI.h"

namespace Kavro {

class ClansManager;

/// The bubble over the town's clan button.
class TutorialClansIconUI final : public BaseTutorialUI {
public:
    void Initialize(Node& icon);
};

class ClansTutorial final : public BaseTutorial,
                            public ISubscriber<OnGameStateEnterEvent>,
                            public ISubscriber<ClansUnlockedEvent> {
public:
    explicit ClansTutorial(GameSession& gameSession);

    void OnEvent(const OnGameStateEnterEvent& e) override;
    void OnEvent(const ClansUnlockedEvent& e) override;

private:
    void TryToStartTutorial();

    ClansManager* _clansManager = nullptr;
    bool _isTownState = false;
};

}  // namespace Kavro
