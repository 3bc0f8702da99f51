// The bookshelf: a block of 2 by 2 cells that gives up one of its nine books with every hit.
#pragma once

#include <vector>

#include "match3/engine/chips/LeveledModels.h"
#include "match3/mechanics/common/Elements.h"

namespace Kavro::Match3 {

class LevelTaskProgressBase;

class ChipModelBookShelfRoot final
    : public Flagged<ChipModelBigMultiLevelRootBase, &ChipProperties::HasBookShelf, &ChipProperties::HasBookShelfRoot> {
public:
    static constexpr int BookCount = 9;
    static constexpr double BookFxQueueInterval = 0.5;

    explicit ChipModelBookShelfRoot(Chip* chip) : Flagged(chip, BookCount) {}

    // One explosion may take a book through each cell that it reaches, but never more than two in 60 frames.
    HitResultType CheckHit(const HitReasonBase& hitReason) override;
    bool IsNeighbourHittable(IPoint hitPosition, const HitReasonBase& hitReason) const override;
    bool UseHitCooldown() const override { return false; }

    bool IsValidForTrickHammer() const override { return true; }
    bool IsValidForTrickBomb() const override { return true; }

    // Sends the book that the shelf has just lost to the goal.
    void SendBook(LevelTaskProgressBase* goal);

    std::string GetPrefabName() const override { return ElementPath("PREF_Chip_Model_BookShelf"); }

private:
    // The seconds that a book taken now must wait, so that books taken together leave one after another.
    float EnqueueBookAndGetDelay();

    std::vector<int> _hitFrames;
    double _booksFxQueueTimestamp = -1;  // In logic time.
};

class ChipModelBookShelfChild final
    : public Flagged<ChipModelBigChildBase, &ChipProperties::HasBookShelf, &ChipProperties::HasBookShelfChild> {
public:
    using Flagged::Flagged;

    bool IsValidForTrickHammer() const override { return _rootModel->IsValidForTrickHammer(); }
    bool IsValidForTrickBomb() const override { return _rootModel->IsValidForTrickBomb(); }
};

}  // namespace Kavro::Match3
