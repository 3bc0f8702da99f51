// Chests: blocks of 2 by 2 cells that break open at the third hit and spill tiles, with objects buried under them.
#pragma once

#include <map>
#include <vector>

#include "gamedata/levels/ILevelStructure.h"
#include "match3/engine/chips/LeveledModels.h"
#include "match3/engine/hits/HitReason.h"
#include "match3/engine/processes/LogicProcess.h"
#include "match3/mechanics/common/Elements.h"

namespace Kavro::Match3 {

class TunerTile;

class ChipModelChestRoot final
    : public Flagged<ChipModelBigMultiLevelRootBase, &ChipProperties::IsChestRoot, &ChipProperties::IsChest> {
public:
    explicit ChipModelChestRoot(Chip* chip) : Flagged(chip, 3) {}

    void OnDestroy(const HitReasonBase& hitReason) override;
    bool IsNeighbourHittable(IPoint, const HitReasonBase& hitReason) const override { return hitReason.IsColored(); }
    // Two hits may follow each other closely, but not three.
    bool UseHitCooldown() const override { return RootChip->States.Hitted.Exists(); }

    std::string GetPrefabName() const override { return ElementPath("PREF_Chip_Model_Chest"); }
};

class ChipModelChestChild final
    : public Flagged<ChipModelBigChildBase, &ChipProperties::IsChestChild, &ChipProperties::IsChest> {
public:
    using Flagged::Flagged;
};

// Keeps what each chest holds until it opens.
class ChestManager {
public:
    struct ChestData {
        std::vector<TunerTile*> Tiles;
        std::vector<UndertileObjectData> Undertiles;
    };

    ChestManager(const ILevelStructure& level, int width, int height);

    const std::vector<TunerTile*>& SpreadChestTiles(IPoint root) const { return GetChest(root).Tiles; }
    const std::vector<UndertileObjectData>& SpreadChestUndertiles(IPoint root) const {
        return GetChest(root).Undertiles;
    }

    int GetTilesAmountForLevelTask() const;
    // Counts buried objects of any kind.
    int GetGoldbarAmountForLevelTask() const;

private:
    struct ChestPosition {
        IPoint Root;
        int Number;
    };

    void InitializeChests(const ILevelStructure& level, int width, int height);
    const ChestData& GetChest(IPoint root) const;

    std::map<int, ChestData> _chests;
    std::vector<ChestPosition> _chestPositions;
};

// The tiles are seen flying out at once, but join the board, and take hits, only when the step ends.
class ChestSpreadTiles_LogicProcess final : public LogicProcessTimedBase {
public:
    explicit ChestSpreadTiles_LogicProcess(IPoint position);

private:
    void DoOnEnter() override;
    void DoOnExit() override;
    VisualProcessBase* GetVisualProcess() override;

    IPoint _position;
    std::vector<TunerTile*> _tiles;
    std::vector<UndertileObjectData> _undertiles;
};

}  // namespace Kavro::Match3
