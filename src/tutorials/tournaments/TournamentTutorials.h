// The tutorials of the competitions: in the first level of an airship race, the chips that carry propellers; on the
// medal tournament's leaderboard, what the board and its goals mean, before the board replays what changed.
#pragma once

#include "core/states/FSM.h"
#include "tutorials/framework/BaseTutorial.h"
#include "tutorials/overlay/BaseTutorialUI.h"
#include "ui/windows/UIEvents.h"

namespace Kavro {

class TutorialTOAMatch3UI final : public BaseTutorialUI {};

/// The bubble over the medal tournament's board.
class TutorialTOMLeaderboardUI final : public BaseTutorialUI {
public:
    void Initialize(const std::string& tomId);
};

class TOAMatch3Tutorial final : public BaseTutorial, public ISubscriber<OnGameStateEnterEvent> {
public:
    explicit TOAMatch3Tutorial(GameSession& gameSession);

    void OnEvent(const OnGameStateEnterEvent& e) override;
};

class TOMLeaderboardTutorial final : public BaseTutorial, public ISubscriber<UIShowEvent> {
public:
    explicit TOMLeaderboardTutorial(GameSession& gameSession);

    void OnEvent(const UIShowEvent& e) override;
};

}  // namespace Kavro
