// The town's queue steps around a journey: the ferry's window, and the fly-over of a town on the first visit.
#pragma once

#include <string>

#include "town/travel/TravelWindows.h"
#include "ui/queues/BaseQueueAction.h"

namespace Kavro {

class TownCore;

class NewTownPopupAction : public WindowQueueAction<FerryPopup> {
public:
    // The main town's id is empty.
    NewTownPopupAction(GameSession& session, std::string townId)
        : WindowQueueAction(session), _townId(std::move(townId)) {}

    int GetPriority() const override { return QueueActionPriority::NewTown; }

private:
    void DoExecute() override;

    std::string _townId;
};

class NewTownOverviewAction : public BaseQueueAction {
public:
    NewTownOverviewAction(GameSession& session, TownCore& townCore);

    int GetPriority() const override { return QueueActionPriority::NewTownOverview; }
    bool CheckPrecondition() override { return static_cast<bool>(_townCore); }

private:
    void DoExecute() override;
    void Finish();

    Handle<TownCore> _townCore;
};

}  // namespace Kavro
