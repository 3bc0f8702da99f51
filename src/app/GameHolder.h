// The root object. It owns the session, starts it on the first state and passes the frame loop on to it.
#pragma once

#include <memory>

#include "platform/scene/Node.h"

namespace Kavro {

class GameSession;
class LogHandlerWithPrefixDefines;
class RedashLogger;

class GameHolder : public Component {
public:
    static constexpr char StartSceneName[] = "GameStarter";

    GameHolder();
    ~GameHolder() override;

    // Before the window opens, which takes a tenth of a second or more: meanwhile the loading screen's pictures begin
    // decoding, as they were at the last start, and the system's fonts are read.
    static void PrepareLaunch();
    // Loads the start scene. The session begins in the next frame.
    static void Launch();
    // Null before the session begins and during a reset.
    static GameSession* CurrentSession();
    // How many sessions this process has begun: a new number is a new game, even where its session takes the place
    // of the one before in memory.
    static int SessionsBegun();

    // Ends the session and removes the root object.
    void Dispose() { GetNode().Destroy(); }

private:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void Pause(bool paused);

    std::unique_ptr<LogHandlerWithPrefixDefines> _logHandler;
    std::unique_ptr<RedashLogger> _redashLogger;
    // Freed with this at the end of the frame, since a session is disposed from inside its own states.
    std::unique_ptr<GameSession> _gameSession;
    // In frame time: when the files beside the save that could not be written are tried again.
    double _nextSideFileRetry = 0;
};

}  // namespace Kavro
