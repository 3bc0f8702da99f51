/*
 * Tells whether a cutscene's window is open, for the queue steps.
 */
#include "offers/OfferQueueSteps.h"

#include "cutscenes/window/CutsceneUI.h"

namespace Kavro {

bool IsCutsceneShown() {
    return UiManager::GetUI<CutsceneUI>() != nullptr;
}

}  // namespace Kavro
