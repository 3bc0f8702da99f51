// Exchanges the progress with the save service: each exchange uploads it, and the service answers that it kept it,
// that its own copy should replace it, or that it failed. At most one exchange every five minutes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/events/GlobalEventManager.h"
#include "core/managers/ManagersHub.h"
#include "core/states/FSM.h"
#include "core/utils/Version.h"
#include "platform/base/Enum.h"
#include "progress/PlayerProgress.h"
#include "progress/levels/LevelEvents.h"

namespace Kavro {

class GameData;
class GameSession;
struct ServerResponce;
struct ServerErrorResponce;

KAVRO_ENUM(SaviourState, Local, Restored, ObsoleteClient, ObsoleteServer)

class PlayerProgressSaviourManager : public IManager,
                                     public ISubscriber<OnGameStateEnterEvent>,
                                     public ISubscriber<PlayerProgressChangedEvent>,
                                     public ISubscriber<OnMatch3GameResultEvent> {
public:
    static constexpr std::int64_t TimeoutSeconds = 300;

    // What the windows know, which this tier can't reach. The app fills them in.
    struct Hooks {
        // The restore window, whose button restarts the game, or the one that asks for an update.
        std::function<void(GameSession&, SaviourState)> ShowWindow;
        // A save of the older client, as a save of this one; nothing when it can't be converted. Without it such a
        // save is not taken.
        std::function<bool(std::string_view text)> IsOlderClientSave = [](std::string_view) { return false; };
        std::function<std::optional<std::string>(const std::string& text, const GameData&)> ConvertOlderClientSave;
    };
    static Hooks& Plugged();

    explicit PlayerProgressSaviourManager(GameSession& session);

    void OnEvent(const OnGameStateEnterEvent& e) override;
    void OnEvent(const PlayerProgressChangedEvent& e) override;
    void OnEvent(const OnMatch3GameResultEvent& e) override;

    void Initialize();
    void SaveOrRestoreProgress();
    bool SavedToServer() const;
    SaviourState State() const { return _usingProgressState; }
    void Dispose() override;

private:
    bool MayExchange() const { return _isInited && _usingProgressState == SaviourState::Local && !_startTimer; }
    void OnPause(bool paused);
    void OnReply(const ServerResponce& reply);
    void OnError(const ServerErrorResponce& error);
    void Restore(const std::string& data);

    SaviourState _usingProgressState = SaviourState::Local;
    GameSession* _session;
    std::optional<bool> _isPaused;
    bool _isInited = false;
    bool _startTimer = false;
    std::int64_t _endTimeoutTime = 0;
    Version _minSupportedVersion;
};

}  // namespace Kavro
