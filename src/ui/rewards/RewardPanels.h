// Holders of reward slots: a plain row, and the panel from whose centre a popup's rewards fly out.
#pragma once

#include <span>
#include <vector>

#include "platform/motion/Tween.h"
#include "ui/rewards/RewardSlot.h"

namespace Kavro {

// The theme's <RewardRow>.
class SimpleRewardsPanel : public Component {
public:
    // Replaces the slots of an earlier call.
    void Initialize(const GameData& gameData, std::span<const Reward> rewards);
    const std::vector<Handle<RewardSlot>>& GetAllIcons() const { return _rewardIcons; }
    /// Takes away the slots made so far.
    void ResetSlotsInstances();
    /// One more slot, after the others, from the template for the reward's kind.
    RewardSlot& CreateReward(const GameData& gameData, const Reward& reward);

private:
    RewardSlotTemplates _templates{this};
    std::vector<Handle<RewardSlot>> _rewardIcons;
};

// The places for one number of rewards. Attribute: places ("x y" for each, in the rewards' order).
class RewardLocators : public UIElement {
public:
    int RewardTypeCount() const { return static_cast<int>(_places.size()); }
    // Null past the end.
    Node* GetLocator(int index) const;

    // Rewards beyond the last place get no slot.
    void Initialize(const GameData& gameData, std::span<const Reward> rewards, const RewardSlotTemplates& templates);

    void OnOpenClicked(float delayBetweenRewards);
    void OnCloseClicked(float duration);
    void OnTweenOutRewards();
    void KillTweens() { Tweens::Kill(this); }

private:
    void Configure(const TemplateElement& element) override;
    void Awake() override;

    std::vector<Vec2> _places;
};

// The theme's <RewardReveal>: slot templates, a RewardLocators for each number of rewards, and optionally the id
// "glow".
class RewardsPanel : public UIElement {
public:
    // Nothing is seen before OnOpenClicked.
    void Initialize(const GameData& gameData, std::span<const Reward> rewards);

    void OnOpenClicked();
    void OnCloseClicked(float duration);
    void OnTweenOutRewards() { _currentLocPack->OnTweenOutRewards(); }

    // The layout for exactly that many, else the largest.
    RewardLocators& GetLocatorsPack(int count) const;

private:
    RewardSlotTemplates _templates{this};
    Ref<Node> _glowRoot{this, "glow", RefNeed::Optional};
    Handle<RewardLocators> _currentLocPack;
    Tween _glowTween;
};

}  // namespace Kavro
