// One goal of a level. It has two amounts: the logic's, which changes the moment something counts and decides the win,
// and the shown one, which follows when the collected element has flown to the panel.
#pragma once

#include <memory>
#include <string>

#include "gamedata/GameEnums.h"
#include "gamedata/levels/LevelTaskData.h"
#include "gamedata/texts/LevelTextIds.h"
#include "match3/engine/processes/LogicProcess.h"

namespace Kavro {
class ILevelStructure;
struct UILocalizedTextData;
}  // namespace Kavro

namespace Kavro::Match3 {

class Chip;
class ChipModelBase;
class TunerFish;
class UndertileObject;
struct MatchInfo;
enum class MatchType;

enum class AmountGoalType { CollectOneOrFail, CollectOneOrLoss, CollectFixedAmount, CollectAll };
enum class IconSizeType { Standard, Big, Small, VeryBig };

// How the level screens present a kind of goal.
struct GoalLook {
    const char* Icon;
    IconSizeType IconSize = IconSizeType::Standard;
    const char* ActionTextId = TextId::TaskTypeActionBreak;
    AmountGoalType AmountGoal = AmountGoalType::CollectFixedAmount;
    IconSizeType BriefingIconSize = IconSizeType::Standard;
};

class LevelTaskProgressBase {
public:
    // Needs no running level, so the briefing can show goals too. Throws when a parameter is missing or unknown.
    static std::unique_ptr<LevelTaskProgressBase> CreateLevelTaskProgress(const ILevelStructure& level,
                                                                          const LevelTaskData& taskData);

    explicit LevelTaskProgressBase(const LevelTaskData& taskData) : TaskData(taskData) {}
    virtual ~LevelTaskProgressBase() = default;

    LevelTaskType Type() const { return TaskData.Type; }
    virtual ChipColor GetColor() const { return ChipColor::NONE; }
    virtual BonusType GetBonusType() const { return BonusType::NONE; }
    virtual bool CountsMatch(MatchType) const { return false; }

    void Initialize(int amount);
    bool IsComplete() const { return CurrentAmount < 1; }
    void AmountChanged(int delta);
    void VisualAmountChanged(int delta);
    void CheckTaskCompleted();

    // What the board reports. A true answer says that this goal collects the model.
    virtual bool OnChipModelDestroyed(ChipModelBase&) { return false; }
    virtual bool OnChipModelHitted(ChipModelBase&) { return false; }
    virtual void OnMatch(const MatchInfo&) {}
    virtual void OnTileHit() {}
    virtual void OnGoldbarDestroyed(UndertileObject&) {}
    virtual void OnWaxRemoved() {}
    virtual void OnWaxCreated() {}
    virtual void OnJamSpreaded() {}
    virtual void OnSpiderWebCreated() {}
    virtual void OnLizardCollected() {}
    virtual void OnPetardCollected() {}
    virtual void OnFishRemoved(TunerFish&) {}
    virtual void OnFishCreated(TunerFish&) {}

    // What the screens show.
    virtual std::string GetTaskIconName() const { return _look->Icon; }
    IconSizeType GetIconSize() const { return _look->IconSize; }
    IconSizeType GetBriefingIconSize() const { return _look->BriefingIconSize; }
    AmountGoalType GetAmountGoalType() const { return _look->AmountGoal; }
    UILocalizedTextData GetTaskActionText() const;
    virtual UILocalizedTextData GetTaskProgressTextOnDefeat() const;
    int GetProgressPercents() const;

    // The hint that points the hammer at the last thing to break.
    virtual bool CanShowTrickHint(TrickId) const { return false; }
    virtual Chip* GetTrickHintTargetChip(TrickId trickId) const;

    const LevelTaskData TaskData;
    int CurrentAmount = 0;
    int CurrentVisualAmount = 0;
    int InitialAmount = 0;

protected:
    virtual void OnTaskCompleted() {}

    // Changes both amounts at once, through a step.
    void Count(int delta);

private:
    const GoalLook* _look = nullptr;
    bool _wasCompleted = false;
};

class ChangeLevelTaskValueImmediate_LogicProcess final : public ImmediateProcessBase {
public:
    ChangeLevelTaskValueImmediate_LogicProcess(LevelTaskProgressBase* task, int delta) : _task(task), _delta(delta) {}

private:
    void DoOnEnter() override;

    LevelTaskProgressBase* _task;
    int _delta;
};

// Changes the logic's amount on entering and the shown amount on leaving.
class ChangeLevelTaskValue_LogicProcess : public LogicProcessTimedBase {
public:
    ChangeLevelTaskValue_LogicProcess(LevelTaskProgressBase* task, int delta, float duration)
        : LogicProcessTimedBase(duration), _task(task), _delta(delta) {}

protected:
    void DoOnEnter() override { _task->AmountChanged(_delta); }
    void DoOnExit() override { _task->VisualAmountChanged(_delta); }

    LevelTaskProgressBase* _task;
    int _delta;
};

}  // namespace Kavro::Match3
