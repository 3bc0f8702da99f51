// Closes the open flowers that a move has left alone.
#pragma once

#include <vector>

namespace Kavro::Match3 {

class ChipModelFlower;
class LogicProcessBase;

class FlowerManager {
public:
    // A new flower counts as hit, so none closes before the first move.
    void OnFlowerCreated(ChipModelFlower* flower);
    void OnFlowerRemoved(ChipModelFlower* flower);
    void OnFlowerHitted(ChipModelFlower* flower);
    void OnMoveMade() { _hittedFlowers.clear(); }

    bool CheckNeedCloseFlowers() const;
    LogicProcessBase* GetFlowersCloseProcess() const;

private:
    bool MustClose(const ChipModelFlower* flower) const;

    std::vector<ChipModelFlower*> _allFlowers;
    std::vector<ChipModelFlower*> _hittedFlowers;
};

}  // namespace Kavro::Match3
