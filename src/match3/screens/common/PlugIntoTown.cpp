/*
 * Fills the town's shared hooks with functions that open the level's windows, so that callers need
 * only the hooks. Calling it again just sets the same functions anew.
 */
#include "match3/screens/common/PlugIntoTown.h"

#include "match3/screens/briefing/BriefingPopupAction.h"
#include "match3/screens/help/MechanicTutorialUI.h"
#include "town/screen/LevelScreenHooks.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

void PlugScreensIntoTown() {
    LevelScreenHooks& hooks = LevelScreenHooks::Instance();
    hooks.QueueBriefing = [](GameSession& session, const std::string& buildingId, bool immediate) {
        immediate ? QueueInTown<BriefingImmediatePopupAction>(session, buildingId)
                  : QueueInTown<BriefingPopupAction>(session, buildingId);
    };
    // Matches BriefingPopupAction and its subclasses, so the immediate action counts only if it
    // derives from that class.
    hooks.IsBriefing = [](const BaseQueueAction& step) {
        return dynamic_cast<const BriefingPopupAction*>(&step) != nullptr;
    };
    hooks.ShowMechanicsHelp = [](GameSession& session) {
        UiManager::GetOrCreateUi<MechanicTutorialUI>(session).Initialize();
    };
}

}  // namespace Kavro
