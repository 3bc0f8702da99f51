// An offer that runs out while the welcome scene of its town step plays, in the whole game.
#pragma once

#include <string_view>

#include "core/time/TimeHelper.h"
#include "cutscenes/window/CutsceneUI.h"
#include "offers/BaseOfferModel.h"
#include "playtest/GameDriver.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

// Waits for the welcome that the queued `Step` plays, ends the offer meanwhile, and skips the scene until the step is
// neither running nor waiting in the town's queue.
template <class Step>
void EndDuringWelcome(GameDriver& game, BaseOfferModel& model, std::string_view welcome) {
    game.WaitClearing([] { return UiManager::GetUI<CutsceneUI>() != nullptr; }, welcome, 30, {"CutsceneUI"});
    model.State->FinishedSec = TimeHelper::NowTotalSeconds();
    game.WaitUntil(
        [&] {
            if (game.FindControl("CutsceneUI/skipButton")) game.Tap("CutsceneUI/skipButton");
            const auto& queue = TownActionQueueManager::Instance();
            return !UiManager::GetUI<CutsceneUI>() && !dynamic_cast<Step*>(queue.CurrentAction()) &&
                   !queue.HasAction<Step>();
        },
        "the step to end", 30);
}

}  // namespace Kavro
