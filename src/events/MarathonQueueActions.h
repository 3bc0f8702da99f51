// The marathon's steps in the town's queue: its view, each reward's popup in the order of its level, and the stage
// change followed by the view.
#pragma once

#include <memory>

#include "progress/offers/OfferStateBase.h"
#include "ui/queues/BaseQueueAction.h"

namespace Kavro {

class SEMarathonModel;

/// Runs the way into the marathon; over when the progress window it led to closes, or when the marathon ends.
class MarathonShowViewAction : public BaseQueueAction,
                               public ISubscriber<OfferFinishedEvent>,
                               public ISubscriber<UIClosedEvent> {
public:
    MarathonShowViewAction(GameSession& gameSession, std::shared_ptr<SEMarathonModel> model)
        : BaseQueueAction(gameSession), _model(std::move(model)) {}

    int GetPriority() const override { return 53; }
    void OnEvent(const OfferFinishedEvent& e) override;
    void OnEvent(const UIClosedEvent& e) override;

private:
    void DoExecute() override;

    std::shared_ptr<SEMarathonModel> _model;
    bool _popupIsShown = false;
};

/// The popup of one progress reward, or of the special reward; its close tries to complete the marathon.
class MarathonRewardPopupAction : public BaseQueueAction, public ISubscriber<UIClosedEvent> {
public:
    MarathonRewardPopupAction(GameSession& gameSession, std::shared_ptr<SEMarathonModel> model, int rewardIndex,
                              int levelId, bool isSpecialReward)
        : BaseQueueAction(gameSession),
          _model(std::move(model)),
          _rewardIndex(rewardIndex),
          _levelId(levelId),
          _isSpecialReward(isSpecialReward) {}

    int GetPriority() const override { return 54; }
    /// Rewards of lower levels come first.
    int GetInternalPriority() const override;
    void OnEvent(const UIClosedEvent& e) override;

    int RewardIndex() const { return _rewardIndex; }
    int LevelId() const { return _levelId; }
    bool IsSpecialReward() const { return _isSpecialReward; }

private:
    void DoExecute() override;

    std::shared_ptr<SEMarathonModel> _model;
    int _rewardIndex;
    int _levelId;
    bool _isSpecialReward;
};

/// The stage change window, then the progress window; over when the progress window closes.
class MarathonAutoStageChangedAction : public BaseQueueAction, public ISubscriber<UIClosedEvent> {
public:
    MarathonAutoStageChangedAction(GameSession& gameSession, std::shared_ptr<SEMarathonModel> model)
        : BaseQueueAction(gameSession), _model(std::move(model)) {}

    int GetPriority() const override { return 55; }
    void OnEvent(const UIClosedEvent& e) override;

private:
    void DoExecute() override;

    std::shared_ptr<SEMarathonModel> _model;
};

}  // namespace Kavro
