/*
 * Keeps a list of all flowers and one of those hit since the last OnMoveMade, and closes open ones
 * missing from the second. The check and the closing step must therefore run before OnMoveMade
 * empties that list again.
 */
#include "match3/mechanics/flowers/FlowerManager.h"

#include <algorithm>

#include "match3/engine/chips/ChipSteps.h"
#include "match3/mechanics/flowers/ChipModelFlower.h"

namespace Kavro::Match3 {

void FlowerManager::OnFlowerCreated(ChipModelFlower* flower) {
    _allFlowers.push_back(flower);
    _hittedFlowers.push_back(flower);
}

void FlowerManager::OnFlowerRemoved(ChipModelFlower* flower) {
    std::erase(_allFlowers, flower);
    // Leaves both lists, so no later check meets a removed flower.
    std::erase(_hittedFlowers, flower);
}

void FlowerManager::OnFlowerHitted(ChipModelFlower* flower) {
    if (std::ranges::count(_hittedFlowers, flower) == 0) _hittedFlowers.push_back(flower);
}

bool FlowerManager::MustClose(const ChipModelFlower* flower) const {
    return flower->CanIncrementLevel() && std::ranges::count(_hittedFlowers, flower) == 0;
}

bool FlowerManager::CheckNeedCloseFlowers() const {
    return std::ranges::any_of(_allFlowers, [this](const ChipModelFlower* flower) { return MustClose(flower); });
}

// All closings hang under one parent, which stays without children when no flower must close.
LogicProcessBase* FlowerManager::GetFlowersCloseProcess() const {
    auto* closing = New<EmptyProcess>();
    for (ChipModelFlower* flower : _allFlowers) {
        if (MustClose(flower)) closing->AddChildProcess(New<IncrementModelLevel_LogicProcess>(flower, flower));
    }
    return closing;
}

}  // namespace Kavro::Match3
