// Jam: a mark on a cell that never goes away. A hit that starts on jam leaves it wherever it destroys a piece.
#pragma once

#include "match3/engine/grid/CellMap.h"
#include "match3/engine/processes/LogicProcess.h"
#include "match3/mechanics/common/Elements.h"

namespace Kavro {
class ILevelStructure;
}

namespace Kavro::Match3 {

class Grid;

class TunerJam : public VisualHolder {
public:
    explicit TunerJam(IPoint pos) : Pos(pos) {}

    static std::string GetPrefabName() { return ElementPath("PREF_Tuner_Jam"); }

    const IPoint Pos;
};

class JamManager {
public:
    // Lays the jam that the level starts with.
    JamManager(const Grid& grid, const ILevelStructure& level);

    // There is no jam off the board.
    TunerJam* Get(IPoint pos) const { return _tunerJam.GetSafe(pos); }
    bool JamExists(IPoint pos) const { return Get(pos) != nullptr; }

    TunerJam* CreateJam(IPoint pos);

    bool AnyJamExists() const { return GetJamAmountForLevelTask() > 0; }
    int GetJamAmountForLevelTask() const;

private:
    void InitializeTunerJam(const Grid& grid, const ILevelStructure& level);

    CellMap<TunerJam*> _tunerJam;
};

namespace VisualFactory {
void CreateVisualTunerJam(TunerJam& jam);
}

// For a cell that has no jam yet.
class CreateJam_LogicProcess final : public ImmediateProcessBase {
public:
    explicit CreateJam_LogicProcess(IPoint pos) : _pos(pos) {}

private:
    void DoOnEnter() override;
    VisualProcessBase* GetVisualProcess() override;

    IPoint _pos;
    TunerJam* _jam = nullptr;
};

}  // namespace Kavro::Match3
