// After the introduction: the town's loop of quest, material, house and level, shown once.
#pragma once

#include "tutorials/framework/BaseTutorial.h"

namespace Kavro {

class TownCore;

// Points at the quest button. A player who turns to anything else is spared all four tutorials.
class IntroShowQuestTutorial final : public BaseTutorial,
                                     public ISubscriber<OnGameStateEnterEvent>,
                                     public ISubscriber<UIClosedEvent> {
public:
    explicit IntroShowQuestTutorial(GameSession& gameSession);

    void OnEvent(const OnGameStateEnterEvent& e) override;
    void OnEvent(const UIClosedEvent& e) override;
};

// Points at the first material that a house needs.
class IntroCollectMaterialTutorial final : public BaseTutorial, public ISubscriber<UICreatedEvent> {
public:
    explicit IntroCollectMaterialTutorial(GameSession& gameSession);

    void OnEvent(const UICreatedEvent& e) override;
};

// Points at the house whose levels give it.
class IntroFindMaterialTutorial final : public BaseTutorial,
                                        public ISubscriber<UIClosedEvent>,
                                        public ISubscriber<OnGameStateEnterEvent> {
public:
    explicit IntroFindMaterialTutorial(GameSession& gameSession);

    void OnEvent(const UIClosedEvent& e) override;
    void OnEvent(const OnGameStateEnterEvent& e) override;

private:
    void TryToStartTutorial();

    Handle<TownCore> _townCore;
};

// Points at the briefing's play button.
class IntroBriefingTutorial final : public BaseTutorial,
                                    public ISubscriber<UIShowEvent>,
                                    public ISubscriber<OnGameStateEnterEvent> {
public:
    explicit IntroBriefingTutorial(GameSession& gameSession);

    void OnEvent(const UIShowEvent& e) override;
    void OnEvent(const OnGameStateEnterEvent& e) override;

private:
    bool _hasEnteredTown = false;
};

// The collect step as a bare hint, with no veil, no words and no flag.
class CollectMaterialOnlyArrowTutorialState final : public BaseTutorialState, public ISubscriber<UIClosingEvent> {
public:
    using BaseTutorialState::BaseTutorialState;

    void OnEnter() override;
    void OnEvent(const UIClosingEvent& e) override;
};

}  // namespace Kavro
