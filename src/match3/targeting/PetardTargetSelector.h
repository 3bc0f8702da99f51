// Chooses the chip that a flying petard hits, on behalf of one goal: the first rule with any candidate decides.
#pragma once

#include <optional>
#include <vector>

#include "gamedata/GameEnums.h"
#include "match3/targeting/TargetSelector.h"

namespace Kavro::Match3 {

class LevelTaskProgressBase;

// An ordered list of rules, written row by row.
class RuleTable {
public:
    // A rule for the chips that pass all the conditions. They are shuffled, and then sorted if a sorter is given.
    RuleTable& Add(std::vector<TargetSelector::Filter> conditions, TargetSelector::Sorter sorter = {});
    RuleTable& AddIf(bool wanted, std::vector<TargetSelector::Filter> conditions, TargetSelector::Sorter sorter = {});

    // Eleven rows: the obstacles that keep new chips from entering the board.
    RuleTable& DropLockRun();
    // Sixteen rows: every kind of obstacle, the most harmful first.
    RuleTable& ClearingRun();
    RuleTable& ClearingRun(const TargetSelector::Filter& where);

    const std::vector<TargetSelector>& Rules() const { return _filters; }

private:
    std::vector<TargetSelector> _filters;
};

class PetardTargetSelectorBase {
public:
    PetardTargetSelectorBase(RuleTable rules) : _rules(std::move(rules)) {}
    // The second table serves a petard that starts from a cell without jam.
    PetardTargetSelectorBase(RuleTable rules, RuleTable rulesOffJam)
        : _rules(std::move(rules)), _rulesOffJam(std::move(rulesOffJam)) {}

    // Never the chip at `pos`; null when no chip can be hit. Only the deciding rule draws random numbers.
    Chip* GetPetardTarget(IPoint pos) const;

private:
    RuleTable _rules;
    std::optional<RuleTable> _rulesOffJam;
};

// A chooser serves one request: some tables depend on the board as it is now.
PetardTargetSelectorBase GetPetardTargetSelector(const LevelTaskProgressBase& goal);

PetardTargetSelectorBase PetardTargetSelector_RemoveArrow();
PetardTargetSelectorBase PetardTargetSelector_RemoveBlackStone();
PetardTargetSelectorBase PetardTargetSelector_RemoveBonus(BonusType bonusType);
PetardTargetSelectorBase PetardTargetSelector_RemoveBookShelf();
PetardTargetSelectorBase PetardTargetSelector_RemoveColorPiece(ChipColor desiredColor);
PetardTargetSelectorBase PetardTargetSelector_RemoveToad();
PetardTargetSelectorBase PetardTargetSelector_RemoveOwl();
PetardTargetSelectorBase PetardTargetSelector_RemoveWax();
PetardTargetSelectorBase PetardTargetSelector_Road();
PetardTargetSelectorBase PetardTargetSelector_RemoveDice();
PetardTargetSelectorBase PetardTargetSelector_SpreadJam();
PetardTargetSelectorBase PetardTargetSelector_RemoveFish();
PetardTargetSelectorBase PetardTargetSelector_RemoveFlower();
PetardTargetSelectorBase PetardTargetSelector_RemoveGoldbar();
PetardTargetSelectorBase PetardTargetSelector_RemoveHourGlass();
PetardTargetSelectorBase PetardTargetSelector_RemoveIce();
PetardTargetSelectorBase PetardTargetSelector_RemovePiece();
PetardTargetSelectorBase PetardTargetSelector_RemoveSpiderweb();
PetardTargetSelectorBase PetardTargetSelector_RemoveTile();

}  // namespace Kavro::Match3
