// Plays the cutscenes that are asked for on the bus, one after another, and calls each requester back.
#pragma once

#include <deque>

#include "core/events/GlobalEventManager.h"
#include "core/managers/ManagersHub.h"
#include "cutscenes/CutsceneEvents.h"
#include "cutscenes/play/CutscenePlayer.h"

namespace Kavro {

class CutsceneUI;
class GameSession;

class CutsceneManager : public IManager,
                        public ISubscriber<StartCutsceneEvent>,
                        public ISubscriber<InterruptCutsceneEvent> {
public:
    explicit CutsceneManager(GameSession& gameSession);

    // Closes the window at once; no completion runs.
    void Dispose() override;

    void OnEvent(const StartCutsceneEvent& e) override;
    void OnEvent(const InterruptCutsceneEvent&) override { _player.SkipAll(); }

    // A scene plays or waits, or its requester has not been called back yet.
    bool IsBusy() const { return !_requests.empty(); }

private:
    void PlayScene();
    void OnCutsceneFinished();
    void CompleteInNextFrame();

    GameSession& _gameSession;
    CutscenePlayer _player;
    Handle<CutsceneUI> _cutsceneUI;
    // The first is being played, until its completion has run.
    std::deque<StartCutsceneEvent> _requests;
};

}  // namespace Kavro
