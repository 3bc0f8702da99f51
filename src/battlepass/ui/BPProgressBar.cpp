/*
 * Shows the pass's score as a fill between two reward levels and moves it one level at a time.
 * InitializeScoreAnimation is the hub: it draws the present step and, while the model's score is
 * ahead, starts AnimateScore, whose tween feeds UpdateScore and on completion comes back to the
 * hub. Once nothing is left to fill, it publishes BPProgressAnimationCompletedEvent. _currentScore
 * is the score shown, which may lag behind the model's, and the level lookups work from it.
 */
#include "battlepass/ui/BPProgressBar.h"

#include <fmt/format.h>

#include <cmath>

#include "core/scheduling/MonoGameHelper.h"
#include "session/GameSession.h"

namespace Kavro {

KAVRO_COMPONENT(BPProgressBar);

namespace {

bool Usable(const Animator* animator) {
    return animator && animator->IsActiveAndEnabled();
}

}  // namespace

void BPProgressBar::Initialize(GameSession& gameSession, std::shared_ptr<BPModel> model) {
    _gameSession = &gameSession;
    _model = std::move(model);
    // Starts level with the model's score, so a fresh bar has nothing to catch up with; points
    // that arrive later do animate.
    _currentScore = _model->TypedState()->Score;
    InitializeGoldPass();
    InitializeScoreAnimation();
}

void BPProgressBar::OnEnable() {
    Subscribe();
    if (!_model) return;
    InitializeGoldPass();
    InitializeScoreAnimation();
}

void BPProgressBar::OnDisable() {
    Unsubscribe();
    // The score reached so far stays in _currentScore, so OnEnable goes on from there towards the
    // model's score.
    _tween.Kill();
}

void BPProgressBar::OnEvent(const InAppPurchaseCompletedEvent&) {
    if (_model) InitializeGoldPass();
}

void BPProgressBar::OnEvent(const BPScoreCollectedEvent&) {
    // The event's points are not read: the target comes from the model. One call goes no further
    // than the next level, and the tween's completion carries on with the rest.
    if (_model) AnimateScore(std::min(NextRewardScore(), _model->TypedState()->Score));
}

void BPProgressBar::InitializeGoldPass() {
    const bool gold = _model->TypedState()->GoldPassPurchased;
    if (_noPass) _noPass->SetActive(!gold);
    if (_goldPass) _goldPass->SetActive(gold);
}

// Null means that the counting row has no reward at this level. The lookups skip such levels, so
// buying the gold pass can move both ends of the segment.
const BPRewards* BPProgressBar::CountingLevel(int index) const {
    const BPConfig& config = *_model->TypedConfig();
    return _model->TypedState()->GoldPassPurchased ? config.GetGoldRewards(index) : config.GetRewards(index);
}

// Walks back from the top, which relies on ascending level scores, to the first rewarded level at
// or below the shown score. With levels 100, 200 and 300 and a score of 200 it returns 200, or 100
// if the row holds nothing at 200. With no such level it returns 0.
int BPProgressBar::PrevRewardScore() const {
    const BPConfig& config = *_model->TypedConfig();
    const int max = config.MaxScore();
    if (_currentScore >= max) return max;
    const std::vector<int>& levels = config.RewardsScore();
    for (auto score = levels.rbegin(); score != levels.rend(); ++score) {
        if (*score > _currentScore) continue;
        const int index = static_cast<int>(std::ranges::find(levels, *score) - levels.begin());
        if (CountingLevel(index)) return *score;
    }
    return 0;
}

// Looks strictly above the shown score, so a score resting on level 200 already aims at 300. Below
// the maximum, 0 means that the row has no level left.
int BPProgressBar::NextRewardScore() const {
    const BPConfig& config = *_model->TypedConfig();
    const int max = config.MaxScore();
    if (_currentScore >= max) return max;
    const std::vector<int>& levels = config.RewardsScore();
    for (const int score : levels) {
        if (score <= _currentScore) continue;
        const int index = static_cast<int>(std::ranges::find(levels, score) - levels.begin());
        if (CountingLevel(index)) return score;
    }
    return 0;
}

void BPProgressBar::UpdateScore(int score) {
    // Both bounds come from the score before this call. A step from 190 to 200 between levels 100
    // and 200 therefore fills the bar to 1, where bounds taken from 200 would begin the next
    // segment at 0.
    const int prev = PrevRewardScore(), next = NextRewardScore();
    _currentScore = score;
    float fill = next > prev ? static_cast<float>(score - prev) / static_cast<float>(next - prev) : 0.0f;
    fill = std::clamp(fill, 0.0f, 1.0f);
    if (_currentScore >= _model->TypedConfig()->MaxScore()) fill = 1;
    _progressText->InitializeConstant(fmt::format("{}", score));
    _progressFill->SetFill(fill);
    if (_car) _car->SetPosition({std::max(fill * _progressWidth->Size().x - CarOffset, 0.0f), _car->Position().y});
}

void BPProgressBar::InitializeCompletedProgress() {
    _progressText->GetNode().SetActive(false);
    _progressWidth->SetWidth(CompletedBarWidth);
    // The fill spans the widened bar but for its frame.
    const float fillSpan = _progressFill->GetNode().Size().x;
    // SetFill takes a share, not a width: over a span of 1040 the fill is 832 / 1040 = 0.8. The
    // bar must be widened before the span is read.
    _progressFill->SetFill(fillSpan > 0 ? std::min(CompletedFillWidth / fillSpan, 1.0f) : 1.0f);
    if (_car) _car->SetPosition({CompletedCarX, _car->Position().y});
    if (_rewardAnimator) _rewardAnimator->GetNode().SetActive(false);
}

void BPProgressBar::InitializeScoreAnimation() {
    const int max = _model->TypedConfig()->MaxScore();
    if (_currentScore >= max) {
        InitializeCompletedProgress();
        GlobalEventManager::Publish(BPProgressAnimationCompletedEvent{});
        return;
    }
    UpdateScore(_currentScore);
    const int target = std::min(_model->TypedState()->Score, max);
    const int next = NextRewardScore();
    _rewardScoreText->InitializeConstant(fmt::format("{}", next));
    // A row with no level above the score leaves nothing to fill towards.
    if (_currentScore < target && next > 0)
        AnimateScore(std::min(next, target));
    else
        GlobalEventManager::Publish(BPProgressAnimationCompletedEvent{});
    InitializeReward();
}

void BPProgressBar::AnimateScore(int endValue) {
    _tween.Kill();
    const int prev = PrevRewardScore(), next = NextRewardScore();
    // Equal bounds leave no segment and would divide by zero below. At the maximum score both are
    // the maximum, and the hub then shows the completed bar.
    if (prev == next) return InitializeScoreAnimation();

    // A whole segment takes 2 seconds, and a quarter of it still takes 2 * sqrt(0.25) = 1 second,
    // so small gains do not flash by.
    float duration = TWEEN_DURATION * std::sqrt(std::max(0.0f, static_cast<float>(endValue - _currentScore)) /
                                                static_cast<float>(next - prev));
    // A step that reaches the level also plays the reward's animation, begun 1.15 seconds before
    // the end: 0.85 seconds into a 2-second step. A shorter step is stretched to 1.15 seconds and
    // triggers without delay.
    if (endValue >= next) {
        // A step that follows before it is due leaves it to come all the same.
        if (_rewardAnimator) {
            MonoGameHelper::ExecuteAfter(this, std::max(duration - LevelStepSeconds, 0.0f), [this] {
                if (Usable(_rewardAnimator.Get())) _rewardAnimator->SetTrigger("collect");
            });
        }
        duration = std::max(duration, LevelStepSeconds);
    }
    const int from = _currentScore;
    _tween = Tweens::Value(this, static_cast<float>(from), static_cast<float>(endValue), duration,
                           [this](float value) { UpdateScore(static_cast<int>(std::lround(value))); })
                 .SetEase(Ease::OutQuart)
                 .OnComplete([this] { InitializeScoreAnimation(); });
    if (Usable(_animator.Get())) _animator->SetTrigger("collect");
}

void BPProgressBar::InitializeReward() {
    for (BPRewardSlot* slot : {_commonRewardTemplate.Get(), _collectionTemplate.Get(), _silverChestTemplate.Get(),
                               _goldChestTemplate.Get()}) {
        if (slot) slot->GetNode().SetActive(false);
    }
    const int next = NextRewardScore();
    if (next < 1) return;
    const std::vector<int>& levels = _model->TypedConfig()->RewardsScore();
    const int index = static_cast<int>(std::ranges::find(levels, next) - levels.begin());
    if (const BPRewards* level = CountingLevel(index)) InitializeRewardTemplate(level->Rewards());
}

void BPProgressBar::InitializeRewardTemplate(const std::vector<Reward>& rewards) {
    if (rewards.empty()) return;
    const Reward* main = &rewards.front();
    BPRewardSlot* chosen = nullptr;
    const auto collection = std::ranges::find(rewards, RewardType::UnlockCollection, &Reward::Type);
    // An unlocked collection outranks the size of the reward list and becomes the main reward even
    // when it is not the first entry. Without its optional template, the choice falls back to the
    // number of rewards.
    if (_collectionTemplate && collection != rewards.end()) {
        chosen = _collectionTemplate.Get();
        main = &*collection;
    } else {
        chosen = rewards.size() == 1 ? _commonRewardTemplate.Get() : _silverChestTemplate.Get();
    }
    chosen->GetNode().SetActive(true);
    chosen->Initialize(_gameSession->GameData, _model->OfferId(), rewards, *main, false);
}

}  // namespace Kavro
