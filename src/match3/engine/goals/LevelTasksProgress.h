// The goals of the running level, in the order of the level file. Every goal hears everything that the board reports.
#pragma once

#include <memory>
#include <vector>

#include "match3/engine/goals/LevelTaskProgress.h"

namespace Kavro::Match3 {

class LevelTasksProgress {
public:
    explicit LevelTasksProgress(const ILevelStructure& level);

    const std::vector<std::unique_ptr<LevelTaskProgressBase>>& Tasks() const { return _tasks; }
    std::vector<LevelTaskProgressBase*> GetTasksOfType(LevelTaskType type) const;

    // The first goal of a type, if the level has one.
    LevelTaskProgressBase* FindTask(LevelTaskType type) const;

    // Throws when all are complete.
    LevelTaskProgressBase& GetIncompleteTask() const;

    bool IsComplete() const { return AmountLeft() == 0; }
    bool IaAlmostCompleted() const;
    bool IsSingleLevelTask() const { return _tasks.size() == 1; }
    void SetAllTasksCount(int count);

    // Whether any goal collects the model.
    bool OnChipModelDestroyed(ChipModelBase& model);
    void OnChipModelHitted(ChipModelBase& model) { TellAll(&LevelTaskProgressBase::OnChipModelHitted, model); }
    void OnMatch(const MatchInfo& match) { TellAll(&LevelTaskProgressBase::OnMatch, match); }
    void OnTileHit() { TellAll(&LevelTaskProgressBase::OnTileHit); }
    void OnGoldbarDestroyed(UndertileObject& goldbar) { TellAll(&LevelTaskProgressBase::OnGoldbarDestroyed, goldbar); }
    void OnWaxRemoved() { TellAll(&LevelTaskProgressBase::OnWaxRemoved); }
    void OnWaxCreated() { TellAll(&LevelTaskProgressBase::OnWaxCreated); }
    void OnJamSpreaded() { TellAll(&LevelTaskProgressBase::OnJamSpreaded); }
    void OnSpiderWebCreated() { TellAll(&LevelTaskProgressBase::OnSpiderWebCreated); }
    void OnLizardCollected() { TellAll(&LevelTaskProgressBase::OnLizardCollected); }
    void OnPetardCollected() { TellAll(&LevelTaskProgressBase::OnPetardCollected); }
    void OnFishRemoved(TunerFish& fish) { TellAll(&LevelTaskProgressBase::OnFishRemoved, fish); }
    void OnFishCreated(TunerFish& fish) { TellAll(&LevelTaskProgressBase::OnFishCreated, fish); }

    // The hint is only for the very last unit of the whole level.
    bool CanShowTrickHint(TrickId trickId) const;
    Chip* GetTrickHintTargetChip(TrickId trickId) const;

private:
    void TellAll(auto report, auto&... subject) {
        for (const auto& task : _tasks) ((*task).*report)(subject...);
    }

    int AmountLeft() const;

    std::vector<std::unique_ptr<LevelTaskProgressBase>> _tasks;
};

}  // namespace Kavro::Match3
