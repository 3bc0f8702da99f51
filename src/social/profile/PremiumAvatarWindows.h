// The two windows of a won premium avatar, and the step of the town's queue that shows them.
#pragma once

#include <string>

#include "ui/queues/BaseQueueAction.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

// Shows the avatar. The prompt opens as this closes.
class PremiumAvatarRewardPopupUI : public UIPopupBase {
public:
    void Initialize(std::string avatarId);

private:
    Ref<Image> _avatar{this, "avatar"};
};

// Asks whether to use it now.
class PremiumAvatarApplyPromptUI : public UIPopupBase {
public:
    void Initialize(const std::string& avatarId);

private:
    std::string CurrentAvatarId() const;
    void Accept(const std::string& avatarId);

    Ref<Image> _avatar{this, "avatar"};
    Ref<UniversalButton> _yesButton{this, "yesButton"};
    Ref<UniversalButton> _noButton{this, "noButton"};
};

class PremiumAvatarShowUnlockPopupAction : public BaseQueueAction, public ISubscriber<UIClosedEvent> {
public:
    PremiumAvatarShowUnlockPopupAction(GameSession& gameSession, std::string avatarId)
        : BaseQueueAction(gameSession), _avatarId(std::move(avatarId)) {}

    std::string GetGroupId() const override { return "PremiumAvatarShowUnlock"; }
    void OnEvent(const UIClosedEvent& e) override;

private:
    void DoExecute() override;

    std::string _avatarId;
};

}  // namespace Kavro
