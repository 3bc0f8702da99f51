// The battle-pass tasks that count progress in the special events: whole stages of the named marathons, and the
// stage prize of one level of the staged events. The events' registration hands these to the pass's task factory.
#pragma once

#include <vector>

#include "battlepass/tasks/BPBaseTaskModel.h"
#include "battlepass/ui/BPTaskViews.h"
#include "events/SEModel.h"

namespace Kavro {

class SEStateMarathon;

/// Complete stages of one of the named marathons.
class BPMarathonStagesTaskModel : public BPBaseTaskModel {
public:
    BPMarathonStagesTaskModel(GameSession& session, std::shared_ptr<BPStateData> state, const BPTask& task,
                              std::optional<std::string> id);
    bool CheckCondition(const BPStateData& state) const override;
    bool CanShowHowToCompleteTask() const override;
    void ShowHowToCompleteTask() override;
    std::optional<UILocalizedTextData> GetScheduleLabel() const override;
    void OnLevelWin(const LevelInfo& levelInfo, const Match3::Match3GameStatistics*, const Match3::MateData*) override;
    /// The resource name of the task's icon in the pass's bundle.
    std::string Icon() const { return _targetEvents.empty() ? "" : _targetEvents.front(); }

private:
    std::shared_ptr<SEStateMarathon> TargetMarathon() const;
    std::vector<std::string> _targetEvents;
};

/// The icon of the first marathon that the task names.
class BPMarathonStagesTaskView : public BPBaseTaskView {
public:
    void Initialize(GameSession& gameSession, const BPModel& model, const BPBaseTaskModel& task) override;

private:
    Ref<Image> _image{this, "image"};
};

/// Receive the stage prize of one level of a simple staged event.
class BPStaged20PrizeTaskModel : public BPBaseTaskModel, public ISubscriber<SELevelRewardReceivedEvent> {
public:
    /// Throws when the level of the parameter is not a number.
    BPStaged20PrizeTaskModel(GameSession& session, std::shared_ptr<BPStateData> state, const BPTask& task,
                             std::optional<std::string> id);
    bool CheckCondition(const BPStateData& state) const override;
    UILocalizedTextData GetDescriptionText() const override;
    bool CanShowHowToCompleteTask() const override { return !GetStagedSimpleOffersWithReward().empty(); }
    void ShowHowToCompleteTask() override;
    void OnEvent(const SELevelRewardReceivedEvent& e) override;

    /// The started simple staged events whose stage ends at the task's level and which have not reached it yet.
    std::vector<std::shared_ptr<SEStateBase>> GetStagedSimpleOffersWithReward() const;

private:
    int _level;
};

}  // namespace Kavro
