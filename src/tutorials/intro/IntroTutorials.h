// The introduction: from a new player's first sight of the town to the first restored building.
#pragma once

#include "cutscenes/CutsceneEvents.h"
#include "tutorials/framework/BaseTutorial.h"

namespace Kavro {

class TownCore;

// The opening cutscene, and the tap on the first house.
class IntroTutorial final : public BaseTutorial, public ISubscriber<OnGameStateEnterEvent> {
public:
    explicit IntroTutorial(GameSession& gameSession);

    void OnEvent(const OnGameStateEnterEvent& e) override;
};

// After the first level: its cutscene, the tap on the bridge, and the bridge's restoration.
class IntroDisenchantTutorial final : public BaseTutorial,
                                      public ISubscriber<OnGameStateEnterEvent>,
                                      public ISubscriber<UICreatedEvent> {
public:
    explicit IntroDisenchantTutorial(GameSession& gameSession);

    void OnEvent(const OnGameStateEnterEvent& e) override;
    void OnEvent(const UICreatedEvent& e) override;

private:
    bool IsDue() const;
};

// The closing message.
class IntroDisenchantedTutorial final : public BaseTutorial,
                                        public ISubscriber<CutsceneFinishedEvent>,
                                        public ISubscriber<OnGameStateEnterEvent> {
public:
    explicit IntroDisenchantedTutorial(GameSession& gameSession);

    void OnEvent(const CutsceneFinishedEvent& e) override;
    void OnEvent(const OnGameStateEnterEvent& e) override;

private:
    // The town last entered, where the bridge stands that the note speaks of.
    Handle<TownCore> _townCore;
};

// The first level was left before it was won: back in the town the house is to be tapped again.
class IntroMatch3LoseTutorialState final : public BaseTutorialState,
                                           public ISubscriber<OnGameStateEnterEvent>,
                                           public ISubscriber<UICreatedEvent> {
public:
    using BaseTutorialState::BaseTutorialState;

    void OnEnter() override;
    void OnEvent(const OnGameStateEnterEvent& e) override;
    void OnEvent(const UICreatedEvent& e) override;
};

}  // namespace Kavro
