// Owns the scripted tutorials of a game session.
#pragma once

#include <memory>
#include <vector>

#include "core/scene/SingletonMonobeh.h"

namespace Kavro {

class BaseTutorial;
class GameSession;

class TutorialManager final : public SingletonMonobeh<TutorialManager> {
public:
    TutorialManager();
    ~TutorialManager() override;

    // Builds every tutorial from the flags as they are now. The progress must be loaded.
    void Initialize(GameSession& gameSession);
    // Leaves every step through its exit, and builds the tutorials again.
    void AbortTutorials();
    // For a game reset. No step's exit runs: the windows and the town are about to go, and the save must not change.
    void Dispose();

private:
    void Update() override;
    void FixedUpdate() override;

    GameSession* _gameSession = nullptr;
    std::vector<std::unique_ptr<BaseTutorial>> _tutorials;
};

}  // namespace Kavro
