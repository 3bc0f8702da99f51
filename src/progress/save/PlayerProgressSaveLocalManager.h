// Decides when the progress is written to the device.
#pragma once

#include "core/events/GlobalEventManager.h"
#include "core/managers/ManagersHub.h"
#include "progress/PlayerProgress.h"
#include "progress/levels/LevelEvents.h"

namespace Kavro {

class IProgressSession;

/// The key of the session's save manager, local or remote.
class IPlayerProgressSaveManager : public IManager {
public:
    /// Writes it now, and returns whether the device has it.
    virtual bool SavePlayerProgress() = 0;
};

/// Any number of commands in one frame make one write. A level's result, a pause and the end of the game do not wait
/// for a frame.
class PlayerProgressSaveLocalManager : public IPlayerProgressSaveManager,
                                       public ISubscriber<PlayerProgressChangedEvent>,
                                       public ISubscriber<OnMatch3GameResultEvent> {
public:
    explicit PlayerProgressSaveLocalManager(IProgressSession& session);

    /// Does nothing once the progress is locked. After a failure it is tried again, once a second.
    bool SavePlayerProgress() override;
    /// Writes a progress restored from the server in place of the session's. Returns whether the file now holds it.
    [[nodiscard]] bool SaveOverridenPlayerProgress(const PlayerProgress& playerProgress);

    void OnEvent(const PlayerProgressChangedEvent& e) override;
    void OnEvent(const OnMatch3GameResultEvent& e) override;
    void Dispose() override { SaveIfChanged(); }

private:
    void OnUpdate();
    void OnAppPause(bool isPaused);
    void SaveIfChanged();
    bool Write(const PlayerProgress& playerProgress);

    IProgressSession& _session;
    bool _isPaused = false;
    bool _isPlayerProgressChanged = false;
    bool _isSavingInProcess = false;
    /// The player has been told that the progress can't be saved.
    bool _isFailureTold = false;
    /// In frame time, which the player cannot set back.
    double _nextRetryTime = 0;
};

}  // namespace Kavro
