// The steps of the town's queue that give a building its level and open the briefing.
#pragma once

#include <string>

#include "match3/screens/briefing/BriefingUI.h"
#include "ui/queues/BaseQueueAction.h"

namespace Kavro {

class BriefingPopupAction : public WindowQueueAction<BriefingUI> {
public:
    BriefingPopupAction(GameSession& gameSession, std::string buildingId)
        : WindowQueueAction(gameSession), _buildingId(std::move(buildingId)) {}

    int GetPriority() const override { return QueueActionPriority::Briefing; }

private:
    void DoExecute() override;

    std::string _buildingId;
};

// Overtakes the popups of offers and tournaments.
class BriefingImmediatePopupAction : public BriefingPopupAction {
public:
    using BriefingPopupAction::BriefingPopupAction;

    int GetPriority() const override { return QueueActionPriority::TownImmediatePopup; }
};

}  // namespace Kavro
