/*
 * Passes the town's requests on to a marathon's model, which is looked up through SEManager on
 * each call and not kept here.
 */
#include "events/SETownMarathon.h"

#include "events/Marathon.h"
#include "events/SEManager.h"
#include "session/GameSession.h"

namespace Kavro {

namespace {

// Null both without a manager and for an id that the manager does not find; the callers then do
// nothing.
std::shared_ptr<SEMarathonModel> Marathon(GameSession& session, const std::string& eventId) {
    auto* manager = session.Managers.TryGet<SEManager>();
    return manager ? manager->GetMarathonModel(eventId) : nullptr;
}

}  // namespace

// Null tells the town that no marathon brings a building.
BaseTownBuildingView* SETownMarathon::CreateTownBuilding() {
    auto* manager = _gameSession.Managers.TryGet<SEManager>();
    const auto model = manager ? manager->GetMarathonModelWithBuilding() : nullptr;
    return model ? model->GetTownBuilding() : nullptr;
}

void SETownMarathon::ShowCutsceneAndMarathonView(const std::string& eventId) {
    if (const auto model = Marathon(_gameSession, eventId)) model->ShowCutsceneAndMarathonView();
}

void SETownMarathon::MarathonShowViewAction(const std::string& eventId) {
    if (const auto model = Marathon(_gameSession, eventId)) model->MarathonShowViewAction();
}

}  // namespace Kavro
