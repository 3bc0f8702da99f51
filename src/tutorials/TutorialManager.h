// Owns the scripted tutorials of a game session.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/scene/SingletonMonobeh.h"

namespace Kavro {

class BaseTutorial;
class GameSession;

class TutorialManager final : public SingletonMonobeh<TutorialManager> {
public:
    using Make = std::function<std::unique_ptr<BaseTutorial>(GameSession&)>;

    TutorialManager();
    ~TutorialManager() override;

    // A live feature's tutorial, under its name in the fixed order, where it hears each event. Throws for a name that
    // the order lacks or that has a tutorial already. Lasts until the game is reset.
    static void AddTutorial(std::string_view name, Make make);

    // Builds every tutorial from the flags as they are now. The progress must be loaded.
    void Initialize(GameSession& gameSession);
    // Leaves every step through its exit, and builds the tutorials again.
    void AbortTutorials();
    // For a game reset. No step's exit runs: the windows and the town are about to go, and the save must not change.
    void Dispose();

    // In the order in which they hear each event.
    const std::vector<std::unique_ptr<BaseTutorial>>& Made() const { return _tutorials; }

private:
    void Update() override;
    void FixedUpdate() override;

    GameSession* _gameSession = nullptr;
    std::vector<std::unique_ptr<BaseTutorial>> _tutorials;
};

}  // namespace Kavro
