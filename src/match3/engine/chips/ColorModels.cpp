/*
 * Writes a model's colour and bonus type into its chip's Properties, and decides what follows when
 * the model is destroyed. The added and removed hooks are mirror images, and a derived hook calls
 * its base first, so a bonus chip carries both its colour and its bonus type. OnDestroy starts the
 * destroy process for the model; a bonus then launches an explosion from the chip's position
 * through StartExplosion, unless the type of hit rules that out.
 */
#include "match3/engine/chips/ColorModels.h"

#include <fmt/format.h>

#include "match3/engine/chips/ChipSteps.h"
#include "match3/engine/chips/LogicFactory.h"
#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/hits/HitReason.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/mechanics/bonuses/BonusExplosions.h"

namespace Kavro::Match3 {
namespace {

// The explosion begins a frame after the bonus has left its cell.
void StartExplosion(LogicProcessTimedBase* explosion) {
    // Just the empty parent goes to the process manager, with the explosion as its child. Starting
    // the explosion directly would lose the delay.
    auto* fuse = New<EmptyProcess>();
    fuse->AddChildProcess(explosion);
    Core().ProcessManager->StartLogicProcess(fuse);
}

}  // namespace

void ChipModelColor::OnAddedIntoChip() {
    RootChip->Properties.Color = static_cast<int>(Color);
}

void ChipModelColor::OnRemovedFromChip() {
    // -1 marks a chip without a colour model.
    RootChip->Properties.Color = -1;
}

void ChipModelColor::OnDestroy(const HitReasonBase& hitReason) {
    // For a match merger the hit's own effect is not asked for, and the destroy process gets a
    // null name.
    const char* fxName = hitReason.IsMatchMerger() ? nullptr : hitReason.GetDestroyChipFx();
    Start<DestroyChipModel_LogicProcess>(this, DestroyOptions{.FxName = fxName});
}

ChipModelColor* ChipModelSimpleColor::CreateCopyOfColor(Chip* chip, ChipColor color) const {
    return New<ChipModelSimpleColor>(chip, color);
}

void ChipModelSimpleColor::OnAddedIntoChip() {
    // Without this call the chip would be flagged as simple but keep its former colour value.
    ChipModelColor::OnAddedIntoChip();
    RootChip->Properties.IsSimpleColorChip = true;
}

void ChipModelSimpleColor::OnRemovedFromChip() {
    ChipModelColor::OnRemovedFromChip();
    RootChip->Properties.IsSimpleColorChip = false;
}

// A piece that flies to the goal panel does not fly into the bonus as well.
bool ChipModelSimpleColor::CanCreateCopyDuringMatchMerge() const {
    const LevelTasksProgress& goals = *Core().LevelTasksProgress;
    const LevelTaskProgressBase* colorGoal = goals.FindTask(LevelTaskType::REMOVE_COLOR);
    // False if there is a goal for pieces at all, or if the colour goal found wants this very
    // colour; a colour goal for another colour does not stop the copy.
    return !goals.FindTask(LevelTaskType::REMOVE_PIECE) && (!colorGoal || colorGoal->GetColor() != Color);
}

std::string ChipModelSimpleColor::GetPrefabName() const {
    return "Prefabs/Match3Elements/PREF_Chip_Model_Normal_" + ColorSuffix(Color);
}

std::string ChipModelSimpleColor::GetCoverFlyPrefabName() const {
    return "Prefabs/Match3Fx/Fly/PREF_Fly_Cover_Normal_" + ColorSuffix(Color);
}

std::string ChipModelSimpleColor::GetBlinkPrefabName() const {
    return Match3Constants::PREF_FX_Blink_Normal + ColorSuffix(Color);
}

ChipModelColor* ChipModelBonusBase::CreateCopyOfColor(Chip* chip, ChipColor color) const {
    // This base cannot name its subclass, so the factory picks the class from BonusType.
    return LogicFactory::CreateBonusModel(chip, BonusType, color);
}

void ChipModelBonusBase::OnAddedIntoChip() {
    ChipModelColor::OnAddedIntoChip();
    RootChip->Properties.BonusType = BonusType;
}

void ChipModelBonusBase::OnRemovedFromChip() {
    ChipModelColor::OnRemovedFromChip();
    // The member hides the enum of the same name, but a name before :: is looked up among types
    // and namespaces only, so NONE is still found.
    RootChip->Properties.BonusType = BonusType::NONE;
}

std::string ChipModelBonusBase::GetPrefabName() const {
    return fmt::format("Prefabs/Match3Elements/PREF_Chip_Model_{}_{}", BonusType, ColorSuffix(Color));
}

std::string ChipModelBonusBase::GetCoverFlyPrefabName() const {
    return fmt::format("Prefabs/Match3Fx/Fly/PREF_Fly_Cover_{}_{}", BonusType, ColorSuffix(Color));
}

void ChipModelBonusBlast::OnDestroy(const HitReasonBase& hitReason) {
    Start<DestroyChipModel_LogicProcess>(this);
    // The explosion is built, and takes its hit id, even when the lamp then keeps it from going off.
    LogicProcessTimedBase* explosion = New<ExplodeBlast_LogicProcess>(RootChip->Pos, 1, 1);
    if (hitReason.Type == HitReasonType::LampExplosion) return;

    StartExplosion(explosion);
}

void ChipModelBonusStar::OnDestroy(const HitReasonBase& hitReason) {
    Start<DestroyChipModel_LogicProcess>(this, DestroyOptions{.FxName = Match3Constants::FxRemoveChip});
    // Built ahead of the lamp test, in the same order as in the blast.
    LogicProcessTimedBase* explosion = New<ExplodeStar_LogicProcess>(RootChip->Pos);
    if (hitReason.Type == HitReasonType::LampExplosion) return;

    StartExplosion(explosion);
}

void ChipModelBonusLightning::OnDestroy(const HitReasonBase& hitReason) {
    Start<DestroyChipModel_LogicProcess>(this);
    // Unlike the other two, the lightning also stays quiet after a clock explosion, and then no
    // explosion is built at all.
    if (hitReason.Type == HitReasonType::LampExplosion || hitReason.Type == HitReasonType::ClockExplosion) return;

    StartExplosion(New<ExplodeLightning_ProcessLogic>(RootChip->Pos, Color, &hitReason));
}

}  // namespace Kavro::Match3
