// The window that hands over a charge's rewards, and the town's step that opens it.
#pragma once

#include <string>

#include "platform/controls/ScrollView.h"
#include "progress/payments/PurchaseStates.h"
#include "ui/queues/BaseQueueAction.h"
#include "ui/rewards/RewardSlot.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

// However it is closed, the charge is granted; a second window for the same charge grants nothing.
class ChargeRewardPopupUI : public UIPopupBase {
public:
    void Initialize(GameSession& gameSession, const Charge& charge);

private:
    void Close();

    Ref<LocalizedText> _descriptionText{this, "description"};
    Ref<UniversalButton> _continue{this, "continueButton"};
    Ref<ScrollView> _scroll{this, "scroll"};
    Ref<Node> _rubiesPanel{this, "rubiesPanel"};
    Ref<LocalizedText> _rubiesAmount{this, "rubiesAmount"};
    Ref<RewardSlot> _rewardTemplate{this, "rewardTemplate"};
    std::string _charge;
    GameSession* _gameSession = nullptr;
};

class ChargeRewardPopupQueueAction : public WindowQueueAction<ChargeRewardPopupUI> {
public:
    ChargeRewardPopupQueueAction(GameSession& session, std::string chargeId)
        : WindowQueueAction(session), _chargeId(std::move(chargeId)) {}

    int GetPriority() const override { return QueueActionPriority::ChargeGetReward; }

private:
    void DoExecute() override;

    std::string _chargeId;
};

}  // namespace Kavro
