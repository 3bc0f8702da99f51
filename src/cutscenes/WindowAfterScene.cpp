/*
 * Answers from the session's CutsceneManager; without one, no scene is pending.
 */
#include "cutscenes/WindowAfterScene.h"

#include "cutscenes/CutsceneManager.h"
#include "session/GameSession.h"

namespace Kavro::WindowAfterScene {

bool IsScenePending(GameSession& session) {
    const auto* scenes = session.Managers.TryGet<CutsceneManager>();
    return scenes && scenes->IsBusy();
}

}  // namespace Kavro::WindowAfterScene
