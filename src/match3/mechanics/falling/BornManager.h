// Spawners: the only places where new chips enter the board.
#pragma once

#include <span>
#include <vector>

#include "gamedata/levels/ILevelStructure.h"
#include "match3/engine/grid/CellMap.h"
#include "match3/engine/grid/VisualHolder.h"
#include "match3/engine/processes/LogicProcess.h"

namespace Kavro::Match3 {

class Cell;
class Chip;
class Grid;

enum class TunerBornType { COMMON, CANNON };

// Its view is the mask from under which a new chip slides in.
class TunerBornBase : public VisualHolder {
public:
    // The colours that the next chip must not have. Draws from the level's source when the level has any difficulty.
    std::span<const int> GetExcludes() const;
    void OnGeneratedType(int type);

    const TunerBornType Type;
    const IPoint Pos;

protected:
    TunerBornBase(TunerBornType type, IPoint pos) : Type(type), Pos(pos) {}

private:
    std::vector<int> _generatedChips;  // The latest colours, oldest first.
};

class TunerBornCommon final : public TunerBornBase {
public:
    explicit TunerBornCommon(IPoint pos) : TunerBornBase(TunerBornType::COMMON, pos) {}
};

// Sits in the first cell below its cannon, so there may be holes between the two.
class TunerBornCannon final : public TunerBornBase {
public:
    TunerBornCannon(IPoint pos, std::vector<CannonGenerateType> types)
        : TunerBornBase(TunerBornType::CANNON, pos), TypesToGenerate(std::move(types)) {}

    const std::vector<CannonGenerateType> TypesToGenerate;
};

class BornManager {
public:
    // Puts a spawner on top of each column.
    BornManager(const Grid& grid, const ILevelStructure& level);

    // After the chips are laid: a plain spawner under every cannon that stands for one.
    void InitializeCanonAsSpawners(const Grid& grid, const ILevelStructure& level);

    // Replaces the spawner of that cell, if there is one.
    void AddBorn(TunerBornBase* born);

    TunerBornBase* GetTunerBorn(IPoint pos) const { return Borns.GetSafe(pos); }
    bool IsBorn(IPoint pos) const { return GetTunerBorn(pos) != nullptr; }

    // At most one spawner a cell. Changed only through AddBorn.
    CellMap<TunerBornBase*> Borns;
};

// Makes a chip in an empty spawner cell. It stands there at once, but cannot fall until the step is over.
class BornChip_LogicProcess final : public LogicProcessTimedBase {
public:
    BornChip_LogicProcess(Cell* cell, int groupId);

private:
    void DoOnEnter() override;
    void DoOnExit() override;
    VisualProcessBase* GetVisualProcess() override;

    Cell* _cell;
    TunerBornBase* _tunerBorn;
    int _groupId;
    Chip* _chip = nullptr;
};

}  // namespace Kavro::Match3
