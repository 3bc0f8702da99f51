// The save manager of the web build: the progress lives on the remote progress store, and is uploaded whole, as
// Base64 of its JSON, whenever it has changed and the game is not paused, and at the end of every won or lost level.
#pragma once

#include <optional>

#include "core/events/GlobalEventManager.h"
#include "core/scheduling/RetryBackoff.h"
#include "progress/levels/LevelEvents.h"
#include "progress/save/PlayerProgressSaveLocalManager.h"

namespace Kavro {

class IProgressSession;

// One upload at a time; a change made meanwhile goes with the next one, in the first frame after the reply. A failed
// upload is tried again, first 2 s after it and then twice as long each time, up to 64 s, so that a failing store is
// not asked back to back.
class PlayerProgressSaveRemoteManager final : public IPlayerProgressSaveManager,
                                              public ISubscriber<PlayerProgressChangedEvent>,
                                              public ISubscriber<OnMatch3GameResultEvent> {
public:
    explicit PlayerProgressSaveRemoteManager(IProgressSession& session);

    // Starts an upload unless one is under way. The answer is always false, since the store has it only once the
    // reply has come.
    bool SavePlayerProgress() override;
    void SaveProgress();

    bool IsSavingInProcess() const { return _isSavingInProcess; }

    void OnEvent(const PlayerProgressChangedEvent& e) override;
    void OnEvent(const OnMatch3GameResultEvent& e) override;
    void Dispose() override;

private:
    void OnUpdate();
    void OnAppPause(bool isPaused);

    IProgressSession* _session;
    std::optional<bool> _isPaused;
    bool _isPlayerProgressChanged = false;
    bool _isSavingInProcess = false;
    // On unscaled time.
    RetryBackoff _retry{2, 64};
};

}  // namespace Kavro
