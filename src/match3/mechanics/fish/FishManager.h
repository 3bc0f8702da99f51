// The fish and the tubs that they hide in. A fish flees from a hit into a neighbouring tub, and is caught when its own
// breaks and no other is free.
#pragma once

#include <string>
#include <vector>

#include "match3/engine/chips/ChipModelBase.h"
#include "match3/engine/grid/CellMap.h"

namespace Kavro::Match3 {

class ChipModelFishBox;
class Grid;

class TunerFish final : public VisualHolder, public ICollecableInUI {
public:
    explicit TunerFish(IPoint pos) : Pos(pos) {}

    static std::string GetPrefabName() { return "Prefabs/Match3Elements/PREF_Tuner_Fish"; }
    std::string GetFlyUiElementName() const override { return "Prefabs/UI/Match3MainElements/TaskFly/FishCollected"; }

    IPoint Pos;
};

class FishManager {
public:
    explicit FishManager(const Grid& grid);

    // Throws when the cell has a fish already.
    TunerFish* CreateFish(IPoint pos);
    // Tells the goals that the fish is caught. Throws when there is none.
    TunerFish* DestroyTunerFish(IPoint pos);

    // Null where there is none.
    TunerFish* GetFish(IPoint pos) const;
    ChipModelFishBox* GetFishBox(IPoint pos) const { return _fishBoxes.GetSafe(pos); }
    bool FishExists(IPoint pos) const { return GetFish(pos) != nullptr; }
    bool AnyFishExists() const { return !_fishes.empty(); }

    void OnFishBoxCreated(ChipModelFishBox* box);
    void OnFishBoxHitted(const ChipModelFishBox* box) { MoveFish(box, false); }
    void OnFishBoxDestroyed(const ChipModelFishBox* box);

private:
    // The fish acts in the next logic frame, when all the hits of this one are known.
    void MoveFish(const ChipModelFishBox* box, bool destroyIfCantMove) const;

    const Grid& _grid;
    CellMap<ChipModelFishBox*> _fishBoxes;
    std::vector<TunerFish*> _fishes;
};

}  // namespace Kavro::Match3
