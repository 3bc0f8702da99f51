// The dice: a piece that takes several hits and rolls to another colour with each one that it survives.
#pragma once

#include "match3/engine/chips/LeveledModels.h"
#include "match3/engine/processes/LogicProcess.h"
#include "match3/mechanics/common/Elements.h"

namespace Kavro::Match3 {

// Its present colour is its chip's.
class ChipModelDice final : public Flagged<Breakable<ChipModelMultiLevelBase>, &ChipProperties::HasDice> {
public:
    // Refuses a level that has no second colour to roll to.
    ChipModelDice(Chip* chip, ChipColor startColor, int level);

    void OnAddedIntoChip() override;
    void OnRemovedFromChip() override;
    void OnHit(const HitReasonBase& hitReason) override;

    bool IsSwapable() const override { return true; }
    bool IsFallable() const override { return true; }
    bool IsMatchable() const override { return true; }
    bool IsValidForReshuffle_SpecialsOn() const override { return true; }
    bool IsValidForTrickColor() const override { return true; }
    bool CanGenerateBonusByMatchInMe() const override { return Level == 1; }

    std::string GetPrefabName() const override { return ElementPath("PREF_Chip_Model_Dice"); }
    std::string GetFlyUiElementName() const override;
    void OnVisualCreated(SetVisualLevelParams params) override;

private:
    ChipColor _startColor;
};

class HitDice_LogicProcess final : public ImmediateProcessBase {
public:
    explicit HitDice_LogicProcess(ChipModelDice* model) : _model(model) {}

private:
    void DoOnEnter() override;
    void DoOnExit() override;
    VisualProcessBase* GetVisualProcess() override;

    ChipModelDice* _model;
    ChipColor _newColor = ChipColor::NONE;
};

}  // namespace Kavro::Match3
