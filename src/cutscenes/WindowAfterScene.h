// For a queue step whose call may open its window later: after a scene that plays first, or a notice in its place.
// The step waits for whichever comes, and ends once nothing more can come.
#pragma once

#include "core/scheduling/MonoGameHelper.h"
#include "ui/queues/BaseQueueAction.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

class GameSession;

namespace WindowAfterScene {

// A scene plays, waits its turn, or has yet to call its requester back (who opens the next window then).
bool IsScenePending(GameSession& session);

// Ends the step now, or in the first frame after, in which no scene is pending and none of the windows is open. The
// step's own handler of a closed window may end it sooner.
template <class... Windows>
void CompleteWhenNoneComes(BaseQueueAction& step, Owner& watch, GameSession& session) {
    const auto nothingComes = [&session] { return !IsScenePending(session) && !(UiManager::GetUI<Windows>() || ...); };
    if (nothingComes()) return step.Complete();
    MonoGameHelper::AddOnUpdateListener(&watch, [&step, &watch, nothingComes] {
        if (!nothingComes()) return;
        watch.Renew();
        step.Complete();
    });
}

}  // namespace WindowAfterScene
}  // namespace Kavro
