/*
 * Keeps the stack of models that make up a chip and answers whether hits, boosters and other
 * mechanics may act on it. Models lie bottom to top in _models, and _topModel repeats the last of
 * them, or is null for an empty chip; every change of the stack must keep the two in step. Models
 * are told when they join or leave, but are not deleted here. The answers combine what the models
 * say with the chip's properties and its dynamic states, such as being frozen.
 */
#include "match3/engine/chips/Chip.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "match3/engine/hits/HitReason.h"
#include "match3/engine/level/M3Core.h"
#include "match3/mechanics/prize/PrizePieceManager.h"

namespace Kavro::Match3 {

// The reference is to the chip's own state object, so a change made through it takes effect in the
// chip. A number outside the enum's cases falls out of the switch and throws.
ChipDynamicState& ChipStatesStruct::GetStateObjectByType(ChipState state) {
    switch (state) {
        case ChipState::FALLING: return Falling;
        case ChipState::BORNING: return Borning;
        case ChipState::SWAPING: return Swaping;
        case ChipState::FREEZED: return Freezed;
        case ChipState::PROTECTED_FROM_HIT: return ProtectedFromHit;
        case ChipState::MATCHING: return Matching;
        case ChipState::HITTED: return Hitted;
        case ChipState::PETARD_TARGET: return PetardTarget;
    }
    throw std::invalid_argument(fmt::format("Uknown chip state: {}", static_cast<int>(state)));
}

void Chip::AddModel(ChipModelBase* model) {
    model->OnAddedIntoChip();
    // Compares exact run-time types, so a model and another derived from it count as different.
    if (std::ranges::any_of(_models, [&](const ChipModelBase* other) { return typeid(*other) == typeid(*model); })) {
        throw std::logic_error("2 models of same type in one CHIP! " + model->GetTypeName());
    }

    _models.push_back(model);
    _topModel = model;
}

// Replacing the top goes through removal and adding, which also renews _topModel. A lower model is
// exchanged in its place, so the order of the stack and the top stay as they were. Either way the
// old model hears of its leaving before the new one hears of its joining.
void Chip::ReplaceModel(ChipModelBase* oldModel, ChipModelBase* newModel) {
    const auto place = std::ranges::find(_models, oldModel);
    if (place == _models.end()) throw std::logic_error("no model in chip: " + oldModel->GetTypeName());

    if (oldModel == _topModel) {
        RemoveTopModel();
        AddModel(newModel);
    } else {
        oldModel->OnRemovedFromChip();
        newModel->OnAddedIntoChip();
        *place = newModel;
    }
}

// The chip must have a model, since the top is used without a test. The model is told while it is
// still in the stack; only then does the one below become the top.
void Chip::RemoveTopModel() {
    _topModel->OnRemovedFromChip();
    _models.pop_back();
    _topModel = _models.empty() ? nullptr : _models.back();
}

void Chip::RemoveAllModels() {
    // The list is cleared after all models have been told, so each of them still finds the full
    // stack during its call.
    for (size_t i = 0; i < _models.size(); ++i) _models[i]->OnRemovedFromChip();
    _models.clear();
    _topModel = nullptr;
}

void Chip::OnChangedPosition(ChipChangePositionReason reason) {
    // Set before the models are told, so that they already see the new frame.
    LastTimeChangePos = CurrentFrame();

    // A model may leave in answer, as an hourglass does at its exit.
    for (size_t i = _models.size(); i-- > 0;) {
        // Going from the top down with the size tested again keeps the index valid when models
        // leave. With three models, if the one at 2 removes two, index 1 is skipped and index 0 is
        // still told.
        if (i < _models.size()) _models[i]->OnChangedPosition(reason);
    }
}

bool Chip::IsHittableByHitReason(const HitReasonBase& hitReason) const {
    // Relies on the order of the enum: every type up to MatchCross is taken as a match. A new type
    // placed before it would be treated as one too.
    if (hitReason.Type <= HitReasonType::MatchCross) return IsHittableByMatch();
    // Hits that are neither a match nor from a neighbour reach any chip that has a model.
    if (hitReason.Type != HitReasonType::Neighbour) return _topModel != nullptr;

    // The cast is not checked, so a reason of type Neighbour must really be a
    // HitReasonNeighbourHit. It carries the original reason, which is what the model is asked
    // about.
    const auto& neighbourHit = static_cast<const HitReasonNeighbourHit&>(hitReason);
    return IsNeighbourHittable(neighbourHit.HitPosition, neighbourHit.OriginalHitReason);
}

bool Chip::IsNeighbourHittable(IPoint hitPosition, const HitReasonBase& hitReason) const {
    return _topModel && _topModel->IsNeighbourHittable(hitPosition, hitReason);
}

bool Chip::DoHitTunerTileOnDestroy(const HitReasonBase& hitReason) const {
    return _topModel && _topModel->DoHitTunerTileOnDestroy(hitReason);
}

bool Chip::DoHitTunerWaxOnHit(const HitReasonBase& hitReason) const {
    return _topModel && _topModel->DoHitTunerWaxOnHit(hitReason);
}

bool Chip::DoHitTunerWaxOnDestroy(const HitReasonBase& hitReason) const {
    return _topModel && _topModel->DoHitTunerWaxOnDestroy(hitReason);
}

// One such model anywhere in the stack protects the whole chip; an empty chip gives false.
bool Chip::IsUndestroyable() const {
    return std::ranges::any_of(_models, &ChipModelBase::IsUndestroyable);
}

bool Chip::CanGenerateBonusByMatchInMe() const {
    return !HasAnyBlocker() && Top(&ChipModelBase::CanGenerateBonusByMatchInMe);
}

bool Chip::CanCreateCopyDuringMatchMerge() const {
    return Top(&ChipModelBase::CanCreateCopyDuringMatchMerge);
}

bool Chip::IsValidForAddingBonusByMate() const {
    return HasNoStates() && Top(&ChipModelBase::IsValidForAddingBonusByMate);
}

bool Chip::IsValidForAddingBonusByBonusBox() const {
    return HasNoStates() && All(&ChipModelBase::IsValidForAddingBonusByBonusBox);
}

bool Chip::IsValidForApplyBooster() const {
    // The manager may be absent, so it is tested before it is asked. A chip it claims as a prize
    // takes no booster.
    if (Core().PrizePieceManager && Core().PrizePieceManager->IsPrizeChip(this)) return false;
    // Exactly one model: a plain colour chip with anything else in its stack is refused.
    return Properties.IsSimpleColorChip && _models.size() == 1;
}

bool Chip::IsValidForTrickColor() const {
    return Properties.HasColor() && Top(&ChipModelBase::IsValidForTrickColor);
}

bool Chip::IsValidForTrickHammer() const {
    return Top(&ChipModelBase::IsValidForTrickHammer);
}

bool Chip::IsValidForTrickBomb() const {
    return Top(&ChipModelBase::IsValidForTrickBomb);
}

bool Chip::IsValidForTrickGlove() const {
    return Top(&ChipModelBase::IsValidForTrickGlove);
}

bool Chip::IsValidForPetardSelector() const {
    return Top(&ChipModelBase::IsValidForPetardSelector);
}

bool Chip::IsValidForMoveTornadoOnMe() const {
    return !States.Freezed.Exists() && Top(&ChipModelBase::IsValidForMoveTornadoOnMe);
}

bool Chip::IsValidForCreateToadCogwheelOnMe() const {
    return !States.Freezed.Exists() && Top(&ChipModelBase::IsValidForCreateToadCogwheelOnMe);
}

// An empty or frozen chip gives NotValid without a model being asked.
ToadAppearPriority Chip::PriorityForCreateToadOnMe() const {
    return _topModel && !States.Freezed.Exists() ? _topModel->PriorityForCreateToadOnMe()
                                                 : ToadAppearPriority::NotValid;
}

// Stricter than the lizard's test below, which does not refuse a chip that is being swapped.
bool Chip::IsValidForToadMoveSwap() const {
    return !States.Freezed.Exists() && !States.Swaping.Exists() && All(&ChipModelBase::IsValidForToadMoveSwap);
}

bool Chip::IsValidForLizardMoveSwap() const {
    return !States.Freezed.Exists() && All(&ChipModelBase::IsValidForLizardMoveSwap);
}

bool Chip::IsValidForBeingReplacedBySpiderWeb() const {
    return All(&ChipModelBase::IsValidForBeingReaplacedBySpiderWeb);
}

bool Chip::IsValidForGrowWaxOnMe() const {
    return All(&ChipModelBase::IsValidForGrowWaxOnMe);
}

bool Chip::IsValidForGrowWaxUnderMe() const {
    return All(&ChipModelBase::IsValidForGrowWaxUnderMe);
}

bool Chip::IsValidForGrowWaxFromUnderneathMe() const {
    return All(&ChipModelBase::IsValidForGrowWaxUnderneathMe);
}

bool Chip::IsValidForSpreadJamToMe() const {
    return All(&ChipModelBase::IsValidForSpreadJamToMe);
}

bool Chip::IsValidForPlaceArrowByMechanicalClockOnMe() const {
    return HasNoStates() && Properties.IsSimpleColorChip &&
           All(&ChipModelBase::IsValidForPlaceArrowByMechanicalClockOnMe);
}

// Inherits the limits of IsValidForApplyBooster, so prize chips and chips with more than one model
// are refused before the propeller and ticket are looked at.
bool Chip::CanAddPropeller() const {
    return IsValidForApplyBooster() && !Properties.HasPropeller && !Properties.HasTicket;
}

bool Chip::CanAddPrizePiece(PrizePieceFlow flow) const {
    if (!_topModel || States.Freezed.Exists()) return false;
    // Hard leaves the decision to the top model alone, so a chip that cannot be matched or swapped
    // at the moment may still qualify.
    if (flow == PrizePieceFlow::Hard) return _topModel->IsValidForPrizePiece(true);

    // Easy needs a chip that can be matched and swapped now, without asking the model; any other
    // flow needs the model's consent as well.
    return IsMatchable() && CanSwapNow() && (flow == PrizePieceFlow::Easy || _topModel->IsValidForPrizePiece(false));
}

}  // namespace Kavro::Match3
