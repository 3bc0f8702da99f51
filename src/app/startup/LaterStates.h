// The states of the start-up chain between the player's progress and the town, in their order. Most do their work on
// entry and set the next one at once.
#pragma once

#include "core/states/FSM.h"

namespace Kavro {

class ProcessBundlesCacheState : public GameStateBase {
public:
    using GameStateBase::GameStateBase;

private:
    void OnEnter() override;
};

class SetLanguageState : public GameStateBase {
public:
    using GameStateBase::GameStateBase;

private:
    void OnEnter() override;
};

// Starts the tests that are due and finishes those that are over; on the way out it sets their switches.
class InitABTestsGameState : public GameStateBase {
public:
    using GameStateBase::GameStateBase;

private:
    void OnEnter() override;
    void OnExit() override;
};

class InitFacebookState : public GameStateBase {
public:
    using GameStateBase::GameStateBase;

private:
    void OnEnter() override;
};

// Gives the older client's server a moment to answer, in which the town's first pictures are decoded.
class InitialLegacySyncState : public GameStateBase {
public:
    using GameStateBase::GameStateBase;

private:
    void OnEnter() override;
    void OnUpdate() override;
    void NoteLoadingScreen(bool isLeaving);

    double _enterTime = 0;
    bool _isLoadingScreenNoted = false;
};

class LoadInitialGameState : public GameStateBase {
public:
    using GameStateBase::GameStateBase;

private:
    void OnEnter() override;
    void OnExit() override;
};

}  // namespace Kavro
