// What the pass's map shows beside its road: a level's reward of either row with its claim button, and the level's
// score mark, which the car ticks off as it passes.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "battlepass/BPModel.h"
#include "gamedata/Reward.h"
#include "platform/draw/Camera.h"
#include "platform/motion/Animator.h"
#include "platform/scene/Component.h"
#include "shop/ShopEvents.h"
#include "ui/rewards/RewardPanels.h"
#include "ui/texts/LocalizedText.h"
#include "ui/widgets/Tooltips.h"
#include "ui/widgets/UniversalButton.h"

namespace Kavro {

class GameData;

/// A reward of the pass shown by its main reward, whose tooltip lists all the rewards it stands for; drawn faded while
/// inactive.
class BPRewardSlot : public Component {
public:
    void Initialize(const GameData& gameData, const std::string& offerId, std::span<const Reward> rewards,
                    const Reward& mainReward, bool inactive);
    // Where on the screen the tooltip may stand; the whole screen unless told.
    void KeepTooltipWithin(std::function<Rect()> room);

private:
    Ref<SimpleRewardsPanel> _reward{this, "reward", RefNeed::Optional};
    Ref<TooltipWithRewardsUI> _tooltip{this, "tooltip", RefNeed::Optional};
};

/// One level of one row on the map.
class BPMapRewardView : public Component, public ISubscriber<InAppPurchaseCompletedEvent> {
public:
    void Initialize(GameSession& gameSession, std::shared_ptr<BPModel> model, std::vector<Reward> rewards, int index,
                    std::string rewardId, bool scoreReached, bool goldReward);
    void OnScoreUpdated(int score);

    bool GlowEnabled = true;
    void ShowGlow();
    bool IsVisible() const;

    void OnGetReward();
    void OnBuyGoldPass();
    void ShowGoldPassUI();

    void OnEvent(const InAppPurchaseCompletedEvent&) override { InitializeGoldPass(); }

    bool ScoreReached() const { return _scoreReached; }
    bool GoldReward() const { return _goldReward; }

protected:
    void OnEnable() override;
    void OnDisable() override { Unsubscribe(); }
    void Update() override;

private:
    void InitializeState();
    void InitializeGoldPass();
    void InitializeReward();

    Ref<Animator> _animator{this, "look"};
    Ref<BPRewardSlot> _commonRewardTemplate{this, "commonReward"};
    Ref<BPRewardSlot> _collectionTemplate{this, "collectionReward", RefNeed::Optional};
    Ref<BPRewardSlot> _collectionAndRubyTemplate{this, "collectionAndRubyReward", RefNeed::Optional};
    Ref<BPRewardSlot> _silverChestTemplate{this, "silverChest"};
    Ref<BPRewardSlot> _goldChestTemplate{this, "goldChest"};
    Ref<BPRewardSlot> _itemAndRubyTemplate{this, "itemAndRubyReward", RefNeed::Optional};
    Ref<BPRewardSlot> _avatarTemplate{this, "avatarReward", RefNeed::Optional};
    Ref<UniversalButton> _button{this, "claimButton", RefNeed::Optional};

    GameSession* _gameSession = nullptr;
    std::shared_ptr<BPModel> _model;
    std::vector<Reward> _rewards;
    int _index = 0;
    std::string _rewardId;
    bool _scoreReached = false, _goldReward = false, _wasVisible = false, _visibleChecked = false;
    Handle<Camera> _camera;
};

/// The score of one level beside the road.
class BPMapScoreView : public Component {
public:
    void Initialize(int score, bool taken);
    void OnScoreUpdated(int score);
    void SetTaken();
    bool Taken() const { return _taken; }

protected:
    void OnEnable() override;

private:
    Ref<LocalizedText> _text{this, "score"};
    Ref<Animator> _animator{this, "look"};
    int _score = 0;
    bool _taken = false;
};

}  // namespace Kavro
