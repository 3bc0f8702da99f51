// The popup that ends a won level, and its panel of rewards.
#pragma once

#include <span>
#include <vector>

#include "gamedata/Reward.h"
#include "gamedata/levels/LevelInfo.h"
#include "platform/motion/Animator.h"
#include "ui/rewards/RewardSlot.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

class BuildingState;

namespace Match3 {
class Match3GameStatistics;
}

class IWinItemSlot {
public:
    virtual Node& GetSceneObject() = 0;
    virtual void AnimateAppear(float delay) = 0;

protected:
    ~IWinItemSlot() = default;
};

// Around a RewardSlot, "reward", which draws the picture: a collection item's slot is a CollectionRewardSlot, and shows
// no amount. Any other shows the amount as a plain number, one included. An animator on its own node gets the trigger
// "appear".
class WinItemSlot : public Component, public IWinItemSlot {
public:
    void Initialize(const GameData& gameData, const Reward& reward);

    Node& GetSceneObject() override { return GetNode(); }
    void AnimateAppear(float delay) override;

private:
    Ref<RewardSlot> _reward{this, "reward"};
    Ref<LocalizedText> _amoutLabel{this, "count", RefNeed::Optional};
    Ref<Animator> _animator{this, "", RefNeed::Optional};
};

// Its container, "slots", is a grid, which starts new rows by itself.
class WinItemPanel : public Component {
public:
    void Initialize(const GameData& gameData, std::span<const Reward> rewards, float firstRewardDelay,
                    float otherRewardDelay);
    // It appears after a second for each slot before it.
    void AddCustomTaskSlot(IWinItemSlot& slot);

private:
    const Node& GetSlot(const Reward& reward) const;

    Ref<Node> _container{this, "slots"};
    Ref<Node> _commonSlotTemplate{this, "commonTemplate"};
    Ref<Node> _collectionItemSlotTemplate{this, "collectionTemplate", RefNeed::Optional};
};

class WinUIBase : public UIPopupBase {
public:
    // `building` is null outside the main chain.
    virtual void Initialize(const LevelInfo& levelInfo, const Match3::Match3GameStatistics& gameStatistics,
                            const BuildingState* building, std::span<const Reward> rewards);

    virtual void TweenOutAndClose(bool playNext);
    void Close(bool playNext);

    LocalizedText& SubtitleText() const { return *_subtitleText; }

protected:
    WinUIBase() = default;

    Ref<LocalizedText> _subtitleText{this, "subtitle"};
    Ref<UniversalButton> _okButton{this, "okButton"};
    const Match3::Match3GameStatistics* _gameStatistics = nullptr;

private:
    void HandleDeviceExitButton() override { TweenOutAndClose(false); }
};

class SagaWinUI : public WinUIBase {
public:
    void Initialize(const Kavro::LevelInfo& levelInfo, const Match3::Match3GameStatistics& gameStatistics,
                    const Kavro::BuildingState* building, std::span<const Reward> rewards) override;

    // For decorators.
    WinItemPanel& RewardPanel() const { return *_rewardPanel; }
    Node& Uncle() const { return *_uncle; }
    const Kavro::BuildingState* BuildingState() const { return _buildingState; }
    const Kavro::LevelInfo& LevelInfo() const { return _levelInfo; }

private:
    void CheckCanPlayNextLevel();

    Ref<WinItemPanel> _rewardPanel{this, "rewards"};
    Ref<Node> _uncle{this, "character"};

    const Kavro::BuildingState* _buildingState = nullptr;
    Kavro::LevelInfo _levelInfo;
};

}  // namespace Kavro
