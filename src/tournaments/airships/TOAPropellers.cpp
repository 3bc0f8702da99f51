/*
 * Listens for chips being born and for the level's start task being shown, and starts the matching
 * propeller process for each while the race is in progress.
 */
#include "tournaments/airships/TOAPropellers.h"

#include "match3/engine/level/M3Core.h"
#include "match3/engine/processes/Match3ProcessManager.h"
#include "match3/mechanics/marks/ChipMarks.h"
#include "match3/screens/hud/Match3StartTask.h"
#include "tournaments/airships/TOAManager.h"

namespace Kavro {

TOM3PropellersManager::TOM3PropellersManager(std::shared_ptr<TOAModel> model) : _toModel(std::move(model)) {
    Subscribe();
}

// Asked again at each event, so propellers stop as soon as the race leaves PROGRESS.
bool TOM3PropellersManager::CanSpawnPropellers() const {
    return _toModel && _toModel->GetTOFlowState() == TOProgressState::PROGRESS &&
           _toModel->TypedConfig().PropellerProbability() > 0;
}

void TOM3PropellersManager::OnEvent(const Match3::Match3ChipBorningEvent& e) {
    if (!e.Chip || !CanSpawnPropellers()) return;
    // The chance is kept in percent and this process takes a fraction: 25 becomes 0.25. The
    // process for the whole field gets the percent value unchanged.
    Match3::Core().ProcessManager->StartLogicProcess(Match3::New<Match3::PlacePropeller_LogicProcess>(
        e.Chip, false, _toModel->TypedConfig().PropellerProbability() / 100));
}

void TOM3PropellersManager::OnEvent(const UIShowEvent& e) {
    if (!e.As<Match3StartTask>() || !CanSpawnPropellers()) return;
    Match3::Core().ProcessManager->StartLogicProcess(
        Match3::New<Match3::AddPropellersOnField_LogicProcess>(_toModel->TypedConfig().PropellerProbability()));
}

}  // namespace Kavro
