// The pass's score between the level before it and the level after it, the next level's reward, and the fill that
// catches up level by level when task points arrive.
#pragma once

#include <memory>
#include <vector>

#include "battlepass/BPModel.h"
#include "battlepass/map/BPMapViews.h"
#include "platform/draw/Image.h"
#include "platform/motion/Tween.h"
#include "shop/ShopEvents.h"

namespace Kavro {

/// The fill has caught up with the score.
struct BPProgressAnimationCompletedEvent {};

class BPProgressBar : public Component,
                      public ISubscriber<InAppPurchaseCompletedEvent>,
                      public ISubscriber<BPScoreCollectedEvent> {
public:
    static constexpr float TWEEN_DURATION = 2.0f;
    // The shortest step that reaches a level, so that its reward's animation can play out.
    static constexpr float LevelStepSeconds = 1.15f;
    // The cart on the bar rides behind the fill's end.
    static constexpr float CarOffset = 150;
    // With the season complete the bar takes the place of the next reward: it widens, and the cart stands near its end.
    static constexpr float CompletedBarWidth = 1050, CompletedFillWidth = 832, CompletedCarX = 950;

    void Initialize(GameSession& gameSession, std::shared_ptr<BPModel> model);
    Node& Coin() const { return *_coin; }

    int PrevRewardScore() const;
    int NextRewardScore() const;
    void UpdateScore(int score);
    void AnimateScore(int endValue);
    void InitializeScoreAnimation();
    void InitializeCompletedProgress();
    void InitializeReward();
    void InitializeRewardTemplate(const std::vector<Reward>& rewards);
    void InitializeGoldPass();

    int CurrentScore() const { return _currentScore; }
    float Fill() const { return _progressFill->Fill(); }
    bool IsAnimating() const { return static_cast<bool>(_tween); }

    void OnEvent(const InAppPurchaseCompletedEvent&) override;
    void OnEvent(const BPScoreCollectedEvent&) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The row that counts: gold with the gold pass.
    const BPRewards* CountingLevel(int index) const;

    Ref<Animator> _animator{this, "", RefNeed::Optional};
    Ref<Node> _noPass{this, "noPass", RefNeed::Optional};
    Ref<Node> _goldPass{this, "goldPass", RefNeed::Optional};
    Ref<Image> _progressFill{this, "fill"};
    Ref<Node> _car{this, "carIcon", RefNeed::Optional};
    Ref<Node> _progressWidth{this, "bar"};
    Ref<LocalizedText> _progressText{this, "progressText"};
    Ref<LocalizedText> _rewardScoreText{this, "rewardScore"};
    Ref<Node> _coin{this, "coin"};
    Ref<Animator> _rewardAnimator{this, "nextReward", RefNeed::Optional};
    Ref<BPRewardSlot> _commonRewardTemplate{this, "commonReward"};
    Ref<BPRewardSlot> _collectionTemplate{this, "collectionReward", RefNeed::Optional};
    Ref<BPRewardSlot> _silverChestTemplate{this, "silverChest"};
    Ref<BPRewardSlot> _goldChestTemplate{this, "goldChest", RefNeed::Optional};

    GameSession* _gameSession = nullptr;
    std::shared_ptr<BPModel> _model;
    int _currentScore = 0;
    Tween _tween;
};

}  // namespace Kavro
