// The window that welcomes a player back with a gift, and the town's step that shows it.
#pragma once

#include "ui/queues/BaseQueueAction.h"
#include "ui/rewards/RewardPanels.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

struct ReturnVisitTemplate;

/// However it is closed, the gift is given.
class ReturnVisitRewardUI : public UIPopupBase {
public:
    void Initialize(const ReturnVisitTemplate& visit);

private:
    Ref<LocalizedText> _mainText{this, "message"};
    Ref<SimpleRewardsPanel> _rewards{this, "rewards"};
    Ref<UniversalButton> _mainButton{this, "takeButton"};
};

class ReturnVisitRewardPopupQueueAction : public WindowQueueAction<ReturnVisitRewardUI> {
public:
    ReturnVisitRewardPopupQueueAction(GameSession& session, const ReturnVisitTemplate& visit)
        : WindowQueueAction(session), _visit(visit) {}

    int GetPriority() const override { return QueueActionPriority::ReturnVisitReward; }

private:
    void DoExecute() override;

    const ReturnVisitTemplate& _visit;
};

}  // namespace Kavro
