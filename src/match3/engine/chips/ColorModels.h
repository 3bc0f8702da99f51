// The ordinary content of the board: colour pieces, and the three bonuses that longer matches leave behind.
#pragma once

#include "match3/engine/chips/ChipModelBase.h"

namespace Kavro::Match3 {

// Anything that has a colour, swaps, falls, matches and goes at one hit.
class ChipModelColor : public ChipModelBase {
public:
    // The chip pointer is only passed on here; the chip's Properties get the colour later, in
    // OnAddedIntoChip.
    ChipModelColor(Chip* chip, ChipColor color) : ChipModelBase(chip), Color(color) {}

    // A new model of the same class, which is not yet added to the chip.
    virtual ChipModelColor* CreateCopyOfColor(Chip* chip, ChipColor color) const = 0;

    void OnAddedIntoChip() override;
    void OnRemovedFromChip() override;
    // Any hit destroys the model, so there is no level to lower and no hit id to remember, in
    // contrast to IMultiLevelChip.
    HitResultType CheckHit(const HitReasonBase&) override { return HitResultType::Destroyed; }
    void OnDestroy(const HitReasonBase& hitReason) override;
    // The tile goal asks this as well before it offers a chip as a hammer target.
    bool DoHitTunerTileOnDestroy(const HitReasonBase&) const override { return true; }

    bool IsSwapable() const override { return true; }
    bool IsFallable() const override { return true; }
    bool IsMatchable() const override { return true; }
    ChipColor GetChipModelColorType() const override { return Color; }
    // Bonuses override this answer with SILENT_DESTROY.
    TornadoAffectType GetTornadoAffectType() const override { return TornadoAffectType::HIT; }

    bool IsValidForBeingReaplacedBySpiderWeb() const override { return true; }
    bool IsValidForGrowWaxOnMe() const override { return true; }
    bool IsValidForGrowWaxUnderMe() const override { return true; }
    bool IsValidForSpreadJamToMe() const override { return true; }
    bool IsValidForChargingCat() const override { return true; }
    bool IsValidForCreateToadCogwheelOnMe() const override { return true; }
    ToadAppearPriority PriorityForCreateToadOnMe() const override { return ToadAppearPriority::FirstPriority; }

    bool IsValidForTrickColor() const override { return true; }
    bool IsValidForTrickHammer() const override { return true; }
    bool IsValidForTrickBomb() const override { return true; }

    // Holds for bonuses too, since they inherit it, so a destroyed bonus counts for the piece goal
    // like a plain piece.
    bool IsValidForLevelTask_RemovePiece() const override { return true; }
    // Compares with the model's own colour, so a bonus counts for the goal of its colour.
    bool IsValidForLevelTask_RemoveColorPiece(ChipColor color) const override { return color == Color; }

    // Constant, so it cannot drift from the value copied into the chip's Properties. Changing a
    // chip's colour means making a new model with CreateCopyOfColor.
    const ChipColor Color;
};

// The plain colour piece. It adds no data, only the IsSimpleColorChip flag on the chip and
// permissions that bonuses do not share, apart from IsValidToRemoveCover.
class ChipModelSimpleColor final : public ChipModelColor {
public:
    using ChipModelColor::ChipModelColor;

    ChipModelColor* CreateCopyOfColor(Chip* chip, ChipColor color) const override;
    void OnAddedIntoChip() override;
    void OnRemovedFromChip() override;
    bool CanCreateCopyDuringMatchMerge() const override;

    bool IsValidForReshuffle() const override { return true; }
    bool IsValidForAddingBonusByBonusBox() const override { return true; }
    bool IsValidForAddingBonusByMate() const override { return true; }
    bool IsValidForReplacingByBonusBox() const override { return true; }
    // Allowed when isHardFlow is false, refused when it is true.
    bool IsValidForPrizePiece(bool isHardFlow) const override { return !isHardFlow; }
    bool IsValidToRemoveCover() const override { return true; }
    bool IsValidForPlaceArrowByMechanicalClockOnMe() const override { return true; }

    std::string GetPrefabName() const override;
    std::string GetCoverFlyPrefabName() const override;
    std::string GetBlinkPrefabName() const override;
};

// A colour piece that explodes when it is destroyed.
class ChipModelBonusBase : public ChipModelColor {
public:
    // The type comes from the subclass and is fixed for the model's life.
    ChipModelBonusBase(Chip* chip, Kavro::BonusType bonusType, ChipColor color)
        : ChipModelColor(chip, color), BonusType(bonusType) {}

    // Depends on LogicFactory::CreateBonusModel, which throws for a type outside its switch.
    ChipModelColor* CreateCopyOfColor(Chip* chip, ChipColor color) const override;
    void OnAddedIntoChip() override;
    void OnRemovedFromChip() override;

    Kavro::BonusType GetChipModelBonusType() const override { return BonusType; }
    TornadoAffectType GetTornadoAffectType() const override { return TornadoAffectType::SILENT_DESTROY; }
    bool IsValidToRemoveCover() const override { return true; }

    std::string GetPrefabName() const override;
    std::string GetCoverFlyPrefabName() const override;
    void OnVisualCreated(SetVisualLevelParams params) override;

    // Written with its namespace because the member has the same name as its type; the plain name
    // would change its meaning within the class.
    const Kavro::BonusType BonusType;
};

// Clears the cells around it.
class ChipModelBonusBlast final : public ChipModelBonusBase {
public:
    // The type given here must agree with the case in CreateBonusModel that makes this class, or
    // CreateCopyOfColor would return a different kind of bonus.
    ChipModelBonusBlast(Chip* chip, ChipColor color) : ChipModelBonusBase(chip, BonusType::BLAST, color) {}

    // Replaces ChipModelColor::OnDestroy without calling it, so each bonus has to start the
    // destroy process itself.
    void OnDestroy(const HitReasonBase& hitReason) override;
};

// Clears its row and its column.
class ChipModelBonusStar final : public ChipModelBonusBase {
public:
    ChipModelBonusStar(Chip* chip, ChipColor color) : ChipModelBonusBase(chip, BonusType::STAR, color) {}

    void OnDestroy(const HitReasonBase& hitReason) override;
};

// Strikes every piece of its colour.
class ChipModelBonusLightning final : public ChipModelBonusBase {
public:
    ChipModelBonusLightning(Chip* chip, ChipColor color) : ChipModelBonusBase(chip, BonusType::LIGHTNING, color) {}

    // Hands its own colour and the hit reason to the explosion, which the blast and the star do
    // not.
    void OnDestroy(const HitReasonBase& hitReason) override;
};

}  // namespace Kavro::Match3
