/*
 * Turns pieces into the bonuses of an opened box. The box starts DestroyBonusBox_LogicProcess,
 * which either picks and pins pieces and starts one BonusBoxGenerateBonus_LogicProcess for each,
 * or, when no piece fits, leaves the box in the manager's list. GetGenerateBonusesProcess later
 * sends the listed boxes through the same process again. The model of a piece is swapped only when
 * the flight of its bonus ends.
 */
#include "match3/mechanics/bonusboxes/BonusBoxManager.h"

#include <fmt/format.h>
#include <stdexcept>
#include <utility>

#include "core/random/RandomUtils.h"
#include "match3/engine/chips/ChipSteps.h"
#include "match3/engine/chips/LogicFactory.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/level/LevelServices.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/mechanics/bonusboxes/ChipModelBonusBox.h"
#include "match3/mechanics/common/Elements.h"

namespace Kavro::Match3 {
namespace {

bool CanTakeBonus(const Chip& chip) {
    return chip.IsValidForAddingBonusByBonusBox();
}

// A box hands out only the three bonuses that a match can make.
ChipModelBase* CreateBoxBonus(Chip* chip, BonusType bonus) {
    if (bonus != BonusType::BLAST && bonus != BonusType::STAR && bonus != BonusType::LIGHTNING)
        throw std::invalid_argument(fmt::format("Unknow bonus type: {}", bonus));
    // The colour is the piece's matching value, so the bonus has to be made while the old model is
    // still in the chip.
    return LogicFactory::CreateBonusModel(chip, bonus, static_cast<ChipColor>(chip->GetMatchingValue()));
}

// Any other type would count as lightning here, but CreateBoxBonus has already thrown on such a
// type before this is called.
BoosterId BoosterOf(BonusType bonus) {
    if (bonus == BonusType::BLAST) return BoosterId::BLAST;
    return bonus == BonusType::STAR ? BoosterId::STAR : BoosterId::LIGHTNING;
}

}  // namespace

bool BonusBoxManager::HasChipToGenerateBonus() const {
    return Core().Grid->HasAnyChipByFunc(CanTakeBonus);
}

LogicProcessBase* BonusBoxManager::GetGenerateBonusesProcess() {
    auto* opening = New<EmptyProcess>();
    // The list is emptied before the boxes are opened, so a box that again finds no piece can put
    // itself back for a later try.
    for (ChipModelBonusBox* box : std::exchange(_waitingBonusBoxes, {})) {
        opening->AddChildProcess(New<DestroyBonusBox_LogicProcess>(box));
    }
    opening->EnqueueSerialProcessToTheEnd(New<WaitForFieldStable_LogicProcess>());
    return opening;
}

void BonusBoxUnlockSide_LogicProcess::DoOnEnter() {
    _isUnlockSide = _model->UnlockSide(_hitDir);
}

void DestroyBonusBox_LogicProcess::DoOnEnter() {
    if (!Core().BonusBoxManager->HasChipToGenerateBonus()) {
        Core().BonusBoxManager->CreateBonusesOnGridStable(_bonusBox);
        return;
    }

    auto* opening = New<EmptyProcess>();
    for (int bonus = 0; bonus < Match3Constants::BonusBox_GenerateBonusCount; ++bonus) {
        // Asked again for each bonus, as the last pick is pinned by now; when pieces run out, the
        // box opens with fewer bonuses.
        std::vector<Chip*> candidates = Core().Grid->GetChipsByFunc(CanTakeBonus);
        if (candidates.empty()) break;

        RandomUtils::Shuffle(candidates, *Core().Random);
        Chip* chip = _chips.emplace_back(candidates.front());
        Pin(*chip);
        opening->AddChildProcess(
            New<BonusBoxGenerateBonus_LogicProcess>(_bonusBox->RootChip->Pos, _bonusBox->BonusType, chip));
    }

    opening->AddChildProcess(New<DestroyChipModel_LogicProcess>(_bonusBox));
    Core().ProcessManager->StartLogicProcess(opening);
}

void DestroyBonusBox_LogicProcess::DoOnExit() {
    for (Chip* chip : _chips) Unpin(*chip);
}

BonusBoxGenerateBonus_LogicProcess::BonusBoxGenerateBonus_LogicProcess(IPoint startPos, BonusType bonusType, Chip* chip)
    : LogicProcessTimedBase(Timings::Timing_BonusBoxGenerateBonus),
      _startPos(startPos),
      _bonusType(bonusType),
      _chip(chip) {}

bool BonusBoxGenerateBonus_LogicProcess::CheckPreconditions() {
    // The last fitting model wins. Without one the bonus must not start, since the flight and the
    // swap both use _oldModel.
    for (ChipModelBase* model : _chip->Models()) {
        if (model->IsValidForReplacingByBonusBox()) _oldModel = model;
    }
    return _oldModel != nullptr;
}

void BonusBoxGenerateBonus_LogicProcess::DoOnEnter() {
    Pin(*_chip);
    _newModel = CreateBoxBonus(_chip, _bonusType);
    Core().Services.OnBonusBoxBoosterCreated(BoosterOf(_bonusType));
}

void BonusBoxGenerateBonus_LogicProcess::DoOnExit() {
    Unpin(*_chip);
    _chip->ReplaceModel(_oldModel, _newModel);
    RequestSettle();
}

}  // namespace Kavro::Match3
