/*
 * Gives board elements their shared behaviour: timings read from the row of the concrete class, a
 * look at the model below, and the handling of levels and hits. For a levelled element TakeHit
 * only judges the hit at the current level; OnHit or OnDestroy then starts the step that makes the
 * change. An element of several cells keeps its level and the list of its models in one root, and
 * its children pass the neighbour question on to that root.
 */
#include "match3/engine/chips/ChipModelBase.h"

#include <algorithm>
#include <stdexcept>

#include "match3/engine/chips/ChipSteps.h"
#include "match3/engine/chips/LeveledModels.h"
#include "match3/engine/hits/HitReason.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/tuning/Timings.h"
#include "platform/base/TypeName.h"

namespace Kavro::Match3 {
namespace {

// Reads the states of the model's own chip, so a big element has to ask this for each of its
// models.
bool IsFreeForPetard(const ChipModelBase* model) {
    const ChipStatesStruct& states = model->RootChip->States;
    return !states.Freezed.Exists() && !states.PetardTarget.Exists();
}

}  // namespace

const ElementTimings& ICollecableInUI::GetTimings() const {
    // The typeid of a polymorphic object names its concrete class, but inside a base constructor
    // it names the base. A first call from there would cache the wrong row for good.
    if (!_timings) _timings = &ElementTimings::Of(TypeName(typeid(*this)));
    return *_timings;
}

const Curve& ICollecableInUI::GetFlyDurationByDistanceCurve() const {
    return *GetTimings().TaskFlyDurationByDistanceCurve;
}

const Curve& ICollecableInUI::GetFlyCurveX() const {
    return *GetTimings().TaskFlyCurveX;
}

const Curve& ICollecableInUI::GetFlyCurveY() const {
    return *GetTimings().TaskFlyCurveY;
}

float ICollecableInUI::GetFlyMaxDurationMultiplier() const {
    return GetTimings().TaskFlyMaxDurationMultiplier;
}

std::string ChipModelBase::GetTypeName() const {
    return TypeName(typeid(*this));
}

ChipModelBase* ChipModelBase::GetModelUnderMe() const {
    const auto& models = RootChip->Models();
    // In a stack of A, B, C from the bottom, B gets A, while A gets null. A model that is no
    // longer in the stack also gets null.
    const auto me = std::ranges::find(models, this);
    return me != models.end() && me != models.begin() ? *std::prev(me) : nullptr;
}

void ChipModelBase::ResetLevel() {
    if (ChipObjectController) ShowLevel(0, SetVisualLevelParams::InGame);
}

void ChipModelBase::OnHit(const HitReasonBase&) {
    // Reached when CheckHit answers Hitted for an element that doesn't override OnHit.
    throw std::logic_error(GetTypeName() + " can't be OnHit -> always on destroy");
}

bool ChipModelBase::IsValidForPetardSelector() const {
    return IsFreeForPetard(this);
}

ChipModelBase* ChipModelBase::GetBigChipRootModel() {
    throw std::logic_error("GetBigChipRootModel: for type: " + GetTypeName() + " not implemented");
}

float ChipModelBase::GetDestroyDuration() const {
    return GetTimings().DestroyDuration;
}

float ChipModelBase::GetDestroyDelay() const {
    return GetTimings().DelayedDestroy;
}

float ChipModelBase::GetDecrementDurationOfLevel(int level) const {
    return GetTimings().GetDecrementDurationOfLevel(level);
}

float ChipModelBase::GetIncrementDurationOfLevel(int level) const {
    return GetTimings().GetIncrementDurationOfLevel(level);
}

int IMultiLevelChip::DecrementLevel() {
    // The level changes before the hook runs, so OnDecrementLevel already sees the new value.
    --Level;
    OnDecrementLevel();
    return Level;
}

int IMultiLevelChip::IncrementLevel() {
    ++Level;
    OnIncrementLevel();
    return Level;
}

HitResultType IMultiLevelChip::TakeHit(const HitReasonBase& hitReason) {
    // A hit that asks again under the same Id, for example through another cell of a big element,
    // costs one level at most.
    if (OneDamagePerHit()) {
        if (WasHitBy(hitReason)) return HitResultType::None;
        _hitIds.push_back(hitReason.Id);
    }
    return ResultOfHitAtThisLevel();
}

HitResultType IMultiLevelChip::ResultOfHitAtThisLevel() const {
    // Level is still the value before the hit: 3 gives Hitted, 1 gives Destroyed, and 0 gives
    // None, so an element that was reset isn't destroyed twice.
    if (Level < 1) return HitResultType::None;
    return Level > 1 ? HitResultType::Hitted : HitResultType::Destroyed;
}

bool IMultiLevelChip::WasHitBy(const HitReasonBase& hitReason) const {
    return std::ranges::find(_hitIds, hitReason.Id) != _hitIds.end();
}

void ChipModelMultiLevelBase::OnHit(const HitReasonBase&) {
    // The same object goes in twice: as the model whose chip is held, and as the level that drops.
    Start<DecrementModelLevel_LogicProcess>(this, this, UseHitCooldown());
}

void ChipModelMultiLevelBase::OnDestroy(const HitReasonBase&) {
    Start<DestroyChipModel_LogicProcess>(this);
}

void ChipModelMultiLevelBase::ResetLevel() {
    ChipModelBase::ResetLevel();
    Level = 0;
}

void ChipModelMultiLevelBase::OnVisualCreated(SetVisualLevelParams params) {
    ChipModelBase::OnVisualCreated(params);
    // Level may have been set while there was no view, so a new view has to be brought up to it.
    ShowLevel(Level, params);
}

void ChipModelBigRootBase::Initialize(std::vector<ChipModelBase*> allModels, std::vector<ChipModelBase*> bottomModels) {
    // Must come before the root is hit or asked: with an empty list OnDestroy starts nothing and
    // the petard question is answered with true.
    _allModels = std::move(allModels);
    _bottomModels = std::move(bottomModels);
}

bool ChipModelBigRootBase::IsValidForPetardSelector() const {
    return std::ranges::all_of(_allModels, IsFreeForPetard);
}

bool ChipModelBigChildBase::IsNeighbourHittable(IPoint hitPosition, const HitReasonBase& hitReason) const {
    return _rootModel->IsNeighbourHittable(hitPosition, hitReason);
}

std::string ChipModelBigChildBase::GetPrefabName() const {
    return Match3Constants::PREF_Empty;
}

HitResultType ChipModelBigMultiLevelRootBase::CheckHit(const HitReasonBase& hitReason) {
    // Protection is checked first, so a refused hit leaves no Id behind and can still count later.
    return RootChip->States.ProtectedFromHit.Exists() ? HitResultType::None : TakeHit(hitReason);
}

void ChipModelBigMultiLevelRootBase::OnHit(const HitReasonBase&) {
    Start<DecrementModelLevel_LogicProcess>(this, this, UseHitCooldown());
}

void ChipModelBigMultiLevelRootBase::OnDestroy(const HitReasonBase&) {
    // All parts take the root's timings; otherwise each model would use the row of its own class
    // and they could vanish at different times.
    const DestroyOptions likeTheRoot{.Duration = GetDestroyDuration(), .DestroyDelay = GetDestroyDelay()};
    for (ChipModelBase* model : _allModels) Start<DestroyChipModel_LogicProcess>(model, likeTheRoot);
}

void ChipModelBigMultiLevelRootBase::ResetLevel() {
    ChipModelBase::ResetLevel();
    Level = 0;
}

void ChipModelBigMultiLevelRootBase::OnVisualCreated(SetVisualLevelParams params) {
    ChipModelBase::OnVisualCreated(params);
    ShowLevel(Level, params);
}

}  // namespace Kavro::Match3
