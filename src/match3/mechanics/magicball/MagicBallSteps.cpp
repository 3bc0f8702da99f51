/*
 * Replaces a destroyed magic ball with one randomly drawn outcome. CheckPreconditions gives up
 * when the cell is taken or nothing can be drawn, and otherwise stores the draw in _generateType.
 * DoOnEnter makes the chip and holds it in its Borning state while the timer runs; DoOnExit undoes
 * both and asks the board to settle. The visual cue reads _newChip, so it depends on DoOnEnter
 * having run.
 */
#include "match3/mechanics/magicball/MagicBallSteps.h"

#include "core/random/RandomUtils.h"
#include "match3/engine/chips/Chip.h"
#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/grid/ElementCodes.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/setup/ChipGeneratorManager.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/engine/view/VisualFactory.h"
#include "match3/mechanics/common/Elements.h"
#include "match3/mechanics/wax/WaxManager.h"
#include "match3/mechanics/wax/WaxSteps.h"

namespace Kavro::Match3 {

namespace {

// Translates the drawn outcome into what the chip generator takes. Obstacles have type codes of
// their own and drop the ball's colour; bonuses, petards and time bombs keep it.
ChipGenerateData DescribeOutcome(MagicBallGenerateType type, ChipColor color) {
    using enum MagicBallGenerateType;

    // The colour's number doubles as the type code of a chip of that colour.
    const int piece = static_cast<int>(color);
    switch (type) {
        case SpiderWebSimple: return {.Type = Common::SPIDERWEB_SIMPLE_TYPE};
        case Stone1: return {.Type = Common::STONE_1_TYPE};
        case Stone2: return {.Type = Common::STONE_2_TYPE};
        case Cogwheel: return {.Type = Common::COGWHEEL_TYPE_1};
        case TimeBomb: return {.Type = piece, .TimeBomb = true};
        case BonusBlast: return {.Type = piece, .Bonus = BonusType::BLAST};
        case BonusCross: return {.Type = piece, .Bonus = BonusType::STAR};
        case BonusLightning: return {.Type = piece, .Bonus = BonusType::LIGHTNING};
        case Petard: return {.Type = piece, .Petard = true};
        // Wax is not a chip: CreateWax grows it separately, and the cell still gets a plain chip
        // of the ball's colour.
        case Wax: break;
    }
    return {.Type = piece};
}

}  // namespace

GenerateRandomChipByMagicBall_LogicProcess::GenerateRandomChipByMagicBall_LogicProcess(IPoint pos, ChipColor color)
    : LogicProcessTimedBase(Timings::Timing_MagicBallGenerateBonus), _cell(Core().Grid->GetCell(pos)), _color(color) {}

std::vector<std::pair<MagicBallGenerateType, float>> GenerateRandomChipByMagicBall_LogicProcess::RemoveImpossibleTypes(
    const OrderedMap<MagicBallGenerateType, float>& weights) const {
    std::vector<std::pair<MagicBallGenerateType, float>> possible;
    for (const auto& [type, weight] : weights) {
        // With weights Wax 30, Stone1 0 and Petard 10, Stone1 is dropped here; if the cell already
        // has wax, Petard alone is left.
        if (weight <= 0) continue;
        if (type == MagicBallGenerateType::Wax && Core().WaxManager->TunerExists(_cell->Pos)) continue;
        possible.emplace_back(type, weight);
    }
    return possible;
}

void GenerateRandomChipByMagicBall_LogicProcess::CreateWax() const {
    Start<GenerateNewTunerWax_LogicProcess>(_cell->Pos);
}

bool GenerateRandomChipByMagicBall_LogicProcess::CheckPreconditions() {
    // Something else may have taken the cell since the ball went, and must not be lost.
    if (_cell->Chip) return false;

    const auto weights = RemoveImpossibleTypes(Core().LevelStructure.GetMagicBallChances());
    if (weights.empty()) return false;

    // Drawn from the level's own random numbers, so an extra or missing draw here shifts the draws
    // that follow.
    _generateType = RandomUtils::GetRandomWithWeight(*Core().Random, weights);
    return true;
}

void GenerateRandomChipByMagicBall_LogicProcess::DoOnEnter() {
    if (_generateType == MagicBallGenerateType::SpiderWebSimple) Core().LevelTasksProgress->OnSpiderWebCreated();
    if (_generateType == MagicBallGenerateType::Wax) CreateWax();

    // The cell was empty when the preconditions were checked, so a failure is a logic error;
    // throwing stops it before the new chip is used below.
    if (!Core().ChipGeneratorManager->GenerateChip(_cell, DescribeOutcome(_generateType, _color)))
        throw std::logic_error("A magic ball made nothing");
    _newChip = _cell->Chip;
    _newChip->States.Borning.Add();
    Hold(*_newChip);
}

void GenerateRandomChipByMagicBall_LogicProcess::DoOnExit() {
    // Must mirror DoOnEnter: the Borning state and the hold were each added once there.
    _newChip->States.Borning.Remove();
    Release(*_newChip);
    RequestSettle();
}

VisualProcessBase* GenerateRandomChipByMagicBall_LogicProcess::GetVisualProcess() {
    return Cue([this] {
        VisualFactory::CreateVisualChip(*_newChip, SetVisualLevelParams::InGame);
        PlayFx(Match3Constants::FxName_MagicDestroy, _cell->Pos);
    });
}

}  // namespace Kavro::Match3
