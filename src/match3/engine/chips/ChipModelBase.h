// The base of every element that can stand in a cell. Each rule of the board is one question with a default answer,
// and an element overrides only the answers in which it differs.
#pragma once

#include <string>

#include "gamedata/GameEnums.h"
#include "match3/engine/grid/IPoint.h"
#include "match3/engine/grid/VisualHolder.h"

namespace Kavro {
class Curve;
}

namespace Kavro::Match3 {

class BaseChipObjectController;
class Chip;
class HitReasonBase;
struct ElementTimings;

enum class HitResultType { None, Destroyed, Hitted };
enum class TornadoAffectType { NONE, HIT, SILENT_DESTROY };
enum class ToadAppearPriority { NotValid = -1, FirstPriority, SecondPriority, ThirdPriority };
enum class ChipChangePositionReason { Swap, Fall, LizardMove, ToadMove };

// Something that flies to the goal panel when it is collected.
class ICollecableInUI {
public:
    virtual ~ICollecableInUI() = default;

    // The path of the flying object's template. Only twins may ask: the answer can come from a view.
    virtual std::string GetFlyUiElementName() const = 0;

    // The row of the timings file that is named after the class.
    const ElementTimings& GetTimings() const;

    const Curve& GetFlyDurationByDistanceCurve() const;
    const Curve& GetFlyCurveX() const;
    const Curve& GetFlyCurveY() const;
    float GetFlyMaxDurationMultiplier() const;

private:
    mutable const ElementTimings* _timings = nullptr;
};

class ChipModelBase : public VisualHolder, public ICollecableInUI {
public:
    explicit ChipModelBase(Chip* chip) : RootChip(chip) {}

    // The class's name, for messages.
    std::string GetTypeName() const;

    // The next model down in the chip, if there is one.
    ChipModelBase* GetModelUnderMe() const;

    // Life in a chip.
    virtual void OnAddedIntoChip() {}
    virtual void OnRemovedFromChip() {}
    virtual void OnChangedPosition(ChipChangePositionReason) {}
    virtual void ResetLevel();

    // Hits. CheckHit may remember the hit, so it is asked once; its answer says which of the next two is called.
    virtual HitResultType CheckHit(const HitReasonBase&) { return HitResultType::None; }
    virtual void OnDestroy(const HitReasonBase& hitReason) = 0;
    virtual void OnHit(const HitReasonBase& hitReason);  // Throws: most elements go at the first hit.
    virtual bool IsNeighbourHittable(IPoint /*hitPosition*/, const HitReasonBase&) const { return false; }
    virtual bool UseHitCooldown() const { return true; }
    virtual bool DoHitTunerTileOnDestroy(const HitReasonBase&) const { return false; }
    virtual bool DoHitTunerWaxOnHit(const HitReasonBase&) const { return false; }
    virtual bool DoHitTunerWaxOnDestroy(const HitReasonBase&) const { return true; }
    virtual bool IsUndestroyable() const { return false; }
    virtual bool IsBlocker() const { return false; }

    // Movement.
    virtual bool IsSwapable() const { return false; }
    virtual bool IsFallable() const { return false; }
    virtual bool IsValidForReshuffle() const { return false; }
    virtual bool IsValidForReshuffle_SpecialsOn() const { return false; }
    virtual bool IsValidForLizardMoveSwap() const { return IsFallable() && !IsBlocker(); }
    virtual bool IsValidForToadMoveSwap() const { return IsFallable(); }
    virtual TornadoAffectType GetTornadoAffectType() const { return TornadoAffectType::NONE; }
    bool IsValidForMoveTornadoOnMe() const { return GetTornadoAffectType() != TornadoAffectType::NONE; }

    // Matches and bonuses.
    virtual bool IsMatchable() const { return false; }
    virtual bool CanGenerateBonusByMatchInMe() const { return !IsBlocker(); }
    virtual bool CanCreateCopyDuringMatchMerge() const { return false; }
    virtual ChipColor GetChipModelColorType() const { return ChipColor::NONE; }
    virtual BonusType GetChipModelBonusType() const { return BonusType::NONE; }
    virtual bool IsValidForAddingBonusByBonusBox() const { return false; }
    virtual bool IsValidForReplacingByBonusBox() const { return false; }
    virtual bool IsValidForAddingBonusByMate() const { return false; }

    // Other elements.
    virtual bool IsValidForBeingReaplacedBySpiderWeb() const { return false; }
    virtual bool IsValidForGrowWaxOnMe() const { return false; }
    virtual bool IsValidForGrowWaxUnderMe() const { return false; }
    virtual bool IsValidForGrowWaxUnderneathMe() const { return true; }
    virtual bool IsValidForSpreadJamFromMe() const { return true; }
    virtual bool IsValidForSpreadJamToMe() const { return false; }
    virtual bool IsValidForChargingCat() const { return false; }
    virtual bool IsValidForCreateToadCogwheelOnMe() const { return false; }
    virtual ToadAppearPriority PriorityForCreateToadOnMe() const { return ToadAppearPriority::NotValid; }
    virtual bool IsValidForPlaceArrowByMechanicalClockOnMe() const { return false; }
    virtual bool IsValidForPrizePiece(bool /*isHardFlow*/) const { return false; }
    virtual bool IsValidToRemoveCover() const { return false; }

    // Goals.
    virtual bool IsValidForLevelTask_RemovePiece() const { return false; }
    virtual bool IsValidForLevelTask_RemoveColorPiece(ChipColor) const { return false; }

    // The player's tools.
    virtual bool IsValidForTrickColor() const { return false; }
    virtual bool IsValidForTrickHammer() const { return false; }
    virtual bool IsValidForTrickBomb() const { return false; }
    virtual bool IsValidForTrickGlove() const { return IsSwapable(); }
    virtual bool IsValidForPetardSelector() const;

    // Elements of several cells.
    virtual bool IsSingleCellSize() const { return true; }
    virtual ChipModelBase* GetBigChipRootModel();

    // Durations, from the timings file.
    float GetDestroyDuration() const;
    float GetDestroyDelay() const;
    float GetDecrementDurationOfLevel(int level) const;
    float GetIncrementDurationOfLevel(int level) const;

    // The view. An empty name means that there is no such effect.
    virtual std::string GetPrefabName() const = 0;
    virtual std::string GetBlinkPrefabName() const { return {}; }
    virtual std::string GetCoverFlyPrefabName() const { return {}; }
    virtual void CoverFlyInitializeObject(Node&) const {}
    std::string GetFlyUiElementName() const override;
    virtual void OnVisualCreated(SetVisualLevelParams params);

    // Does nothing without a view controller.
    void ShowLevel(int level, SetVisualLevelParams params);

    Chip* const RootChip;
    Handle<BaseChipObjectController> ChipObjectController;
};

// The suffix of resources that exist once for each colour.
inline std::string ColorSuffix(ChipColor color) {
    return std::to_string(static_cast<int>(color));
}

}  // namespace Kavro::Match3
