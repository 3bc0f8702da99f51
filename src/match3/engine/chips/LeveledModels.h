// The bases of elements that take several hits, cover several cells, or both.
#pragma once

#include <vector>

#include "match3/engine/chips/Chip.h"

namespace Kavro::Match3 {

// An element with a number of hits left. One hit id costs it at most one level, however many cells the hit reaches.
class IMultiLevelChip {
public:
    explicit IMultiLevelChip(int level) : Level(level) {}
    virtual ~IMultiLevelChip() = default;

    // Both return the new level.
    int DecrementLevel();
    int IncrementLevel();

    virtual bool CanIncrementLevel() const { return false; }
    virtual bool OneDamagePerHit() const { return true; }

    int Level;

protected:
    virtual void OnDecrementLevel() {}
    virtual void OnIncrementLevel() {}

    // Remembers the hit and answers by the level, unless the hit was seen before.
    HitResultType TakeHit(const HitReasonBase& hitReason);
    HitResultType ResultOfHitAtThisLevel() const;
    bool WasHitBy(const HitReasonBase& hitReason) const;

    std::vector<int> _hitIds;
};

class ChipModelMultiLevelBase : public ChipModelBase, public IMultiLevelChip {
public:
    ChipModelMultiLevelBase(Chip* chip, int level) : ChipModelBase(chip), IMultiLevelChip(level) {}

    HitResultType CheckHit(const HitReasonBase& hitReason) override { return TakeHit(hitReason); }
    void OnHit(const HitReasonBase& hitReason) override;
    void OnDestroy(const HitReasonBase& hitReason) override;
    void ResetLevel() override;
    void OnVisualCreated(SetVisualLevelParams params) override;
};

// The model that stands for a big element; its other cells hold children.
class ChipModelBigRootBase : public ChipModelBase {
public:
    using ChipModelBase::ChipModelBase;

    void Initialize(std::vector<ChipModelBase*> allModels, std::vector<ChipModelBase*> bottomModels);
    const std::vector<ChipModelBase*>& GetAllModelsOfBigEntity() const { return _allModels; }
    const std::vector<ChipModelBase*>& GetBottomModelsOfBigEntity() const { return _bottomModels; }

    bool IsValidForPetardSelector() const override;
    bool IsSingleCellSize() const override { return false; }
    ChipModelBase* GetBigChipRootModel() override { return this; }

protected:
    std::vector<ChipModelBase*> _allModels;
    std::vector<ChipModelBase*> _bottomModels;
};

// One further cell of a big element. Hits on it count against the root, whose view draws the whole element.
class ChipModelBigChildBase : public ChipModelBase {
public:
    using ChipModelBase::ChipModelBase;

    void Initialize(ChipModelBigRootBase* rootModel) { _rootModel = rootModel; }
    bool IsLinked() const { return _rootModel != nullptr; }

    HitResultType CheckHit(const HitReasonBase& hitReason) override { return _rootModel->CheckHit(hitReason); }
    void OnHit(const HitReasonBase& hitReason) override { _rootModel->OnHit(hitReason); }
    void OnDestroy(const HitReasonBase& hitReason) override { _rootModel->OnDestroy(hitReason); }
    bool IsNeighbourHittable(IPoint hitPosition, const HitReasonBase& hitReason) const override;
    bool IsValidForPetardSelector() const override { return _rootModel->IsValidForPetardSelector(); }
    bool IsSingleCellSize() const override { return false; }
    ChipModelBase* GetBigChipRootModel() override { return _rootModel; }
    std::string GetPrefabName() const override;

protected:
    ChipModelBigRootBase* _rootModel = nullptr;
};

class ChipModelBigMultiLevelRootBase : public ChipModelBigRootBase, public IMultiLevelChip {
public:
    ChipModelBigMultiLevelRootBase(Chip* chip, int level) : ChipModelBigRootBase(chip), IMultiLevelChip(level) {}

    HitResultType CheckHit(const HitReasonBase& hitReason) override;
    void OnHit(const HitReasonBase& hitReason) override;
    void OnDestroy(const HitReasonBase& hitReason) override;
    void ResetLevel() override;
    void OnVisualCreated(SetVisualLevelParams params) override;
};

// For stable_sort: chips by the Level of their `Model`, highest first. A chip without one comes last.
template <class Model>
struct ChipModelLevelComparerDescending {
    bool operator()(const Chip* x, const Chip* y) const { return LevelOf(*x) > LevelOf(*y); }

    static int LevelOf(const Chip& chip) {
        const Model* model = chip.FindModel<Model>();
        return model ? model->Level : -1;
    }
};

}  // namespace Kavro::Match3
