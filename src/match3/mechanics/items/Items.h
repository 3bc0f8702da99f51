// Elements that need no manager of their own: extra moves, the cannon and the violet gem.
#pragma once

#include <vector>

#include "gamedata/levels/ILevelStructure.h"
#include "match3/engine/chips/LeveledModels.h"
#include "match3/engine/hits/HitReason.h"
#include "match3/mechanics/common/Elements.h"

namespace Kavro::Match3 {

// Flies to the move counter when it is hit.
class ChipModelAddMoves final : public Flagged<Breakable<ChipModelBase>, &ChipProperties::HasAddMoves> {
public:
    ChipModelAddMoves(Chip* chip, int level) : Flagged(chip), Level(level) {}

    // Any hit destroys it whatever the reason, as Level is an amount to give and not a number of
    // hits to take.
    HitResultType CheckHit(const HitReasonBase&) override { return HitResultType::Destroyed; }
    void OnHit(const HitReasonBase& hitReason) override;
    void OnDestroy(const HitReasonBase& hitReason) override;
    // A match next to it is enough to collect it, while other kinds of hit beside it leave it
    // alone.
    bool IsNeighbourHittable(IPoint, const HitReasonBase& hitReason) const override { return hitReason.IsMatch(); }

    bool IsSwapable() const override { return true; }
    bool IsFallable() const override { return true; }

    std::string GetPrefabName() const override {
        // The number is part of the name, so 3 moves need a prefab ending in AddMoves_3. A new
        // amount in a level needs its own prefab.
        return ElementPath("PREF_Chip_Model_AddMoves_") + std::to_string(Level);
    }

    const int Level;  // The number of moves that it gives.
};

using ChipModelAddMoveLevelComparerDescending = ChipModelLevelComparerDescending<ChipModelAddMoves>;

// Shows what the spawner below it drops.
class ChipModelCannon final : public Flagged<ChipModelBase, &ChipProperties::IsCannon> {
public:
    // Takes over the list, which serves only to choose the sprites once the view is created.
    ChipModelCannon(Chip* chip, std::vector<CannonGenerateType> types)
        : Flagged(chip), _canonGenerateTypes(std::move(types)) {}

    // Goes on to OnDestroy, which throws, so a hit that gets this far fails just as a destruction
    // does.
    void OnHit(const HitReasonBase& hitReason) override { OnDestroy(hitReason); }
    void OnDestroy(const HitReasonBase& hitReason) override;
    bool IsUndestroyable() const override { return true; }

    std::string GetPrefabName() const override { return ElementPath("PREF_Chip_Model_Cannon"); }
    void OnVisualCreated(SetVisualLevelParams params) override;

private:
    std::vector<CannonGenerateType> _canonGenerateTypes;
};

// A piece of no ordinary colour, which matches only its own kind.
class ChipModelVioletGem final : public Breakable<ChipModelBase> {
public:
    using Breakable::Breakable;

    void OnAddedIntoChip() override;
    // Undoes what OnAddedIntoChip wrote. The colour sits on the chip and not in this model, so
    // without this the chip would stay violet after the gem is gone.
    void OnRemovedFromChip() override { RootChip->Properties.Color = -1; }

    // One hit is enough, so the gem needs no levels and no OnHit of its own.
    HitResultType CheckHit(const HitReasonBase&) override { return HitResultType::Destroyed; }
    // The effect comes from the hit, so the gem breaks in the way that suits what destroyed it.
    void OnDestroy(const HitReasonBase& hitReason) override { DestroyModel(this, hitReason.GetDestroyChipFx()); }
    // Lets the hit go on to the tile under the gem, whatever the reason for it.
    bool DoHitTunerTileOnDestroy(const HitReasonBase&) const override { return true; }

    bool IsSwapable() const override { return true; }
    bool IsFallable() const override { return true; }
    bool IsMatchable() const override { return true; }
    // Gems match among themselves, but a match gives no bonus in a gem's place.
    bool CanGenerateBonusByMatchInMe() const override { return false; }
    bool IsValidForReshuffle() const override { return true; }
    bool IsValidForSpreadJamToMe() const override { return true; }
    bool IsValidForCreateToadCogwheelOnMe() const override { return true; }
    ToadAppearPriority PriorityForCreateToadOnMe() const override { return ToadAppearPriority::SecondPriority; }
    bool IsValidForLevelTask_RemovePiece() const override { return true; }

    std::string GetPrefabName() const override { return ElementPath("PREF_Chip_Model_VioletGem"); }
    std::string GetBlinkPrefabName() const override;
};

}  // namespace Kavro::Match3
