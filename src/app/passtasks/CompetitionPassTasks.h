// The battle-pass tasks that count progress in the competitions: propellers of the airship race, tickets of the train
// race, personal score steps of the medal tournament and the airship race, and top places of any tournament. The
// competitions' registrations hand these to the pass's task factory.
#pragma once

#include <vector>

#include "battlepass/tasks/BPBaseTaskModel.h"
#include "tournaments/TOEvents.h"
#include "tournaments/train/TROCommands.h"

namespace Kavro {

class BPPropellersTaskModel : public BPBaseTaskModel {
public:
    using BPBaseTaskModel::BPBaseTaskModel;
    bool CheckCondition(const BPStateData& state) const override;
    bool CanShowHowToCompleteTask() const override;
    void ShowHowToCompleteTask() override;
    std::optional<UILocalizedTextData> GetScheduleLabel() const override;
    void OnLevelWin(const LevelInfo&, const Match3::Match3GameStatistics* statistics, const Match3::MateData*) override;
};

class BPTicketsTaskModel : public BPBaseTaskModel, public ISubscriber<TROTicketsCollectedEvent> {
public:
    using BPBaseTaskModel::BPBaseTaskModel;
    bool CheckCondition(const BPStateData& state) const override;
    bool CanShowHowToCompleteTask() const override;
    void ShowHowToCompleteTask() override;
    std::optional<UILocalizedTextData> GetScheduleLabel() const override;
    void OnEvent(const TROTicketsCollectedEvent& e) override;
};

/// Take personal score steps of the medal tournament or the airship race: one step, or any of the first three.
class BPTournamentPersonalTaskModel : public BPBaseTaskModel, public ISubscriber<TOPersonalProgressRewardTakenEvent> {
public:
    BPTournamentPersonalTaskModel(GameSession& session, std::shared_ptr<BPStateData> state, const BPTask& task,
                                  std::optional<std::string> id, std::optional<int> rewardIndex);
    bool CheckCondition(const BPStateData& state) const override;
    UILocalizedTextData GetDescriptionText() const override;
    bool CanShowHowToCompleteTask() const override { return !GetTournamentWithPersonalReward().empty(); }
    void ShowHowToCompleteTask() override;
    std::optional<UILocalizedTextData> GetScheduleLabel() const override;
    void OnEvent(const TOPersonalProgressRewardTakenEvent& e) override;

    /// At most two: the medal tournament first, then the airship race, each when one of the counted steps is open.
    std::vector<std::string> GetTournamentWithPersonalReward() const;
    const std::vector<int>& Rewards() const { return _rewards; }

private:
    std::vector<int> _rewards;
};

/// Finish a tournament among the first three.
class BPTournamentTopPlacesTaskModel : public BPBaseTaskModel, public ISubscriber<TOCompletedEvent> {
public:
    using BPBaseTaskModel::BPBaseTaskModel;
    bool CheckCondition(const BPStateData&) const override { return !GetTournaments().empty(); }
    bool CanShowHowToCompleteTask() const override { return !GetTournaments().empty(); }
    void ShowHowToCompleteTask() override;
    void OnEvent(const TOCompletedEvent& e) override;

    /// The running, started tournaments of any kind but the train race, in the order of the states.
    std::vector<std::string> GetTournaments() const;
};

}  // namespace Kavro
