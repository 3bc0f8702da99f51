// The prize piece outside the board: its place on the level's screen, and the popup in which it opens after a win.
#pragma once

#include <span>

#include "platform/motion/Animator.h"
#include "ui/rewards/RewardPanels.h"
#include "ui/widgets/Tooltips.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

/// Holds the collected piece until the level ends. Attribute: multitaskShift, by which it makes room for more goals.
class PrizePiecePanel : public Component {
public:
    void Initialize(bool isMultitask);
    /// Puts the start of the piece's flight beside the board, wherever the screen's shape has left room.
    void UpdatePositionAndScale();

    Node& GetStartLocator() const { return *_prizePieceStart; }
    Node& GetTargetLocator() const { return *_prizePieceTarget; }

    void AttachRewardBox(Node& rewardBox);
    Node* AttachedPrizePieceRewardBox() const { return _rewardBox.Get(); }

    void EnableTooltip() { _tooltip->SetTriggerButtonEnabled(true); }
    bool IsTooltipEnabled() const { return _tooltip->TriggerButtonEnabled(); }

private:
    void Configure(const TemplateElement& element) override;

    Ref<Node> _prizePieceStart{this, "prizeStart"};
    Ref<Node> _prizePieceTarget{this, "prizeTarget"};
    Ref<TooltipUI> _tooltip{this, "prizeTooltip"};

    Vec2 _multitaskShift{0};
    Handle<Node> _rewardBox;
};

/// It only shows the rewards, which were given before it opened.
class PrizePieceRewardPopupUI : public UIPopupBase {
public:
    void Initialize(const GameData& gameData, std::span<const Reward> rewards);

private:
    void OnClose();
    void HandleDeviceExitButton() override { _blackVeil->HandleClick(); }

    Ref<RewardsPanel> _rewardsPanel{this, "rewards"};
    Ref<Animator> _rewardBoxAnimator{this, ""};
};

}  // namespace Kavro
