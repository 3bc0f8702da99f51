/*
 * Builds the rule tables and runs them to find a petard's target. GetPetardTargetSelector maps a
 * goal to its chooser, and GetPetardTarget then tries that chooser's rules from the top and stops
 * at the first that yields a chip. Row order is therefore priority: a sorter ranks chips only
 * within its own row.
 */
#include "match3/targeting/PetardTargetSelector.h"

#include "core/log/GameLogger.h"
#include "core/random/RandomUtils.h"
#include "match3/engine/goals/LevelTaskProgress.h"
#include "match3/mechanics/jam/JamManager.h"

namespace Kavro::Match3 {

RuleTable& RuleTable::Add(std::vector<TargetSelector::Filter> conditions, TargetSelector::Sorter sorter) {
    // The conditions are tested in the order given and stop at the first that fails, so a later
    // one may rely on an earlier one. An empty list lets every chip pass.
    const auto passesAll = [conditions = std::move(conditions)](const Chip& chip) {
        return std::ranges::all_of(conditions, [&chip](const auto& condition) { return condition(chip); });
    };
    _filters.emplace_back(passesAll, [sorter = std::move(sorter)](std::vector<Chip*>& chips) {
        // The shuffle must come before the sorter. With a stable sorter, chips of equal rank then
        // stay in random order; shuffling afterwards would undo the ranking.
        RandomUtils::Shuffle(chips, *Core().Random);
        if (sorter) sorter(chips);
    });
    return *this;
}

RuleTable& RuleTable::AddIf(bool wanted, std::vector<TargetSelector::Filter> conditions,
                            TargetSelector::Sorter sorter) {
    // An unwanted row leaves the table as it was, so the chain of calls goes on and later rows
    // move up by one.
    return wanted ? Add(std::move(conditions), std::move(sorter)) : *this;
}

Chip* PetardTargetSelectorBase::GetPetardTarget(IPoint pos) const {
    // A petard with no starting cell, NaN, counts as off jam, and testing that first keeps NaN
    // away from the jam lookup. Without a second table the first serves everywhere.
    const bool isOffJam = _rulesOffJam && (pos == IPoint::NaN || !Core().JamManager->JamExists(pos));
    const std::vector<TargetSelector>& rules = (isOffJam ? *_rulesOffJam : _rules).Rules();
    for (size_t index = 0; index < rules.size(); ++index) {
        if (Chip* target = rules[index].GetTarget(pos)) {
            // The index counts from zero: a hit by the third of eight rules is logged as "2 of 8".
            GameLogger::Log(fmt::format("Petard filter used: {} of {}", index, rules.size()), LogTag::Trash);
            return target;
        }
    }
    return nullptr;
}

PetardTargetSelectorBase GetPetardTargetSelector(const LevelTaskProgressBase& goal) {
    using enum LevelTaskType;
    // There is no default case: the two types that break, and any type not listed, reach the piece
    // chooser after the switch.
    switch (goal.Type()) {
        case REMOVE_PIECE:
        case REMOVE_LINE: break;
        case REMOVE_ICE: return PetardTargetSelector_RemoveIce();
        case REMOVE_COLOR: return PetardTargetSelector_RemoveColorPiece(goal.GetColor());
        case REMOVE_ARROW: return PetardTargetSelector_RemoveArrow();
        case REMOVE_TILE: return PetardTargetSelector_RemoveTile();
        case REMOVE_HOURGLASS: return PetardTargetSelector_RemoveHourGlass();
        case REMOVE_BONUS: return PetardTargetSelector_RemoveBonus(goal.GetBonusType());
        case REMOVE_SPIDERWEB: return PetardTargetSelector_RemoveSpiderweb();
        case REMOVE_WAX: return PetardTargetSelector_RemoveWax();
        case SPREAD_JAM: return PetardTargetSelector_SpreadJam();
        case REMOVE_GOLDBAR: return PetardTargetSelector_RemoveGoldbar();
        case REMOVE_OWL: return PetardTargetSelector_RemoveOwl();
        case REMOVE_BLACK_STONE: return PetardTargetSelector_RemoveBlackStone();
        case ROAD: return PetardTargetSelector_Road();
        case REMOVE_TOAD: return PetardTargetSelector_RemoveToad();
        case BOOK_SHELF: return PetardTargetSelector_RemoveBookShelf();
        case DICE: return PetardTargetSelector_RemoveDice();
        case FLOWER: return PetardTargetSelector_RemoveFlower();
        case FISH: return PetardTargetSelector_RemoveFish();
    }
    return PetardTargetSelector_RemovePiece();
}

}  // namespace Kavro::Match3
