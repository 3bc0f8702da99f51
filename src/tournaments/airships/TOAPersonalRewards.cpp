#include "tournaments/airships/TOAWindows.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/device/DeviceHelper.h"
#include "core/log/GameLogger.h"
#include "core/random/RandomUtils.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/time/TimeHelper.h"
#include "match3/engine/level/M3Core.h"
#include "match3/screens/defeat/DontGiveUpUI.h"
#include "match3/screens/defeat/PreDefeatUI.h"
#include "platform/motion/Animator.h"
#include "platform/motion/Ease.h"
#include "platform/motion/Tweens.h"
#include "platform/scene/Routine.h"
#include "platform/templates/Template.h"
#include "progress/PlayerProgress.h"
#include "progress/analytics/AnalyticsHelper.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/offers/OfferCommands.h"
#include "session/GameSession.h"
#include "social/profile/AvatarLoader.h"
#include "social/profile/AvatarsManager.h"
#include "tournaments/TOLevelDecorations.h"
#include "tournaments/TOWindowParts.h"
#include "tournaments/airships/TOACommands.h"
#include "tournaments/airships/TOAManager.h"
#include "town/screen/TownScreenEvents.h"
#include "ui/rewards/RewardPanels.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(TOALeaderboardProgressBar);
KAVRO_COMPONENT(TOAPersonalRewardUI);

using namespace TOWindowParts;

namespace {

std::shared_ptr<TOAModel> ModelOf(GameSession& session, const std::string& id) {
    const auto* manager = session.Managers.TryGet<TOAManager>();
    return manager ? manager->GetModel(id) : nullptr;
}

}  // namespace

// --- Progress bar

void TOALeaderboardProgressBar::Init(std::shared_ptr<TOAModel> model, GameSession& /*gameSession*/) {
    _model = std::move(model);
    const auto& steps = _model->TypedConfig().ScoreRewards();
    _maxScore = 1;
    for (const auto& step : steps) _maxScore = std::max(_maxScore, static_cast<float>(step.Score()));
    _fullWidth = _bar->Size().x;
    for (int i = 0; i < _markers->ChildCount(); ++i) {
        Node& marker = _markers->Child(i);
        const bool used = i < static_cast<int>(steps.size());
        marker.SetActive(used);
        if (!used) continue;
        const TournamentScoreReward& step = steps[static_cast<std::size_t>(i)];
        marker.SetPosition(Vec2(_fullWidth * static_cast<float>(step.Score()) / _maxScore, 0));
        Node* label = marker.FindById("score");
        if (auto* text = label ? label->Get<LocalizedText>() : nullptr)
            text->InitializeConstant(std::to_string(step.Score()));
        if (Node* gained = marker.FindById("gained"))
            gained->SetActive(_model->TypedState().IsPersonalRewardTaken(step.Id()));
    }
    _lblConquest->SetTextId(OfferText(_model->BundleId(), "progress.final"));
    SetScore(static_cast<float>(_model->TypedState().SeenScore), false);
    CheckFinalProgress(false);
}

void TOALeaderboardProgressBar::SetScore(float score, bool /*isAnim*/) {
    const float t = std::clamp(score / _maxScore, 0.0f, 1.0f);
    _fill->SetSize(Vec2(t * _fullWidth, _fill->Size().y));
    _scoreLabel->InitializeConstant(std::to_string(static_cast<int>(std::lround(score))));
}

void TOALeaderboardProgressBar::OnRewardWindowOpened(int rewardId) {
    const auto& steps = _model->TypedConfig().ScoreRewards();
    for (int i = 0; i < _markers->ChildCount() && i < static_cast<int>(steps.size()); ++i) {
        if (steps[static_cast<std::size_t>(i)].Id() != rewardId) continue;
        if (Node* gained = _markers->Child(i).FindById("gained")) gained->SetActive(true);
    }
}

void TOALeaderboardProgressBar::OnRewardWindowClosed(int rewardId) {
    OnRewardWindowOpened(rewardId);
    RunAfter(this, 1.0f, [this] { CheckFinalProgress(true); });
}

void TOALeaderboardProgressBar::CheckFinalProgress(bool /*useAnim*/) {
    const auto& steps = _model->TypedConfig().ScoreRewards();
    const bool all = std::ranges::all_of(steps, [this](const TournamentScoreReward& step) {
        return _model->TypedState().IsPersonalRewardTaken(step.Id());
    });
    _finalProgressRoot->SetActive(all);
    _bar->SetActive(!all);
}

// --- Presents and chests

void TOAPersonalRewardUI::Initialize(const std::string& toId, int rewardInd, Action onClick, Action onComplete) {
    _model = ModelOf(Session(), toId);
    _rewardInd = rewardInd;
    Init(std::move(onClick), std::move(onComplete), std::nullopt);
}

void TOAPersonalRewardUI::InitializeAsBoobyReward(const std::string& toId, const std::vector<Reward>& rewards,
                                                  Action onClick, Action onComplete) {
    _model = ModelOf(Session(), toId);
    _rewardInd = 3;
    Init(std::move(onClick), std::move(onComplete), rewards);
}

void TOAPersonalRewardUI::Init(Action onClick, Action onComplete, std::optional<std::vector<Reward>> rewards) {
    if (!_model) throw std::logic_error("The airship race of this present is gone");
    _onClickAction = std::move(onClick);
    _onCompleteAction = std::move(onComplete);
    const std::vector<Reward> shown = rewards ? *rewards : _model->GetPersonalRewards(_rewardInd - 1);
    _rewardsPanel->Initialize(Session().GameData, shown);
    if (_title) _title->SetTextId("daily.bonus.reward.title");
    _continueText->SetTextId("popup.tap_to_get_reward");
    _continueText->GetNode().SetAlpha(0);
    ShowOnly(*_presentBoxes, std::clamp(_rewardInd - 1, 0, std::max(0, _presentBoxes->ChildCount() - 1)));
    _closable = false;
    SetCloseAction([this] {
        if (_closable) OnClose();
    });
    TweenIn();
    RunAfter(this, SHOW_REWARD_DELAY, [this] {
        _rewardsPanel->OnOpenClicked();
        if (_onClickAction) std::exchange(_onClickAction, {})();
    });
    RunAfter(this, OPEN_ANIM_DURATION, [this] {
        Tweens::Fade(this, _continueText->GetNode(), 1, TweenDuration());
        _closable = true;
    });
}

void TOAPersonalRewardUI::HandleDeviceExitButton() {
    if (_closable) OnClose();
}

void TOAPersonalRewardUI::OnClose() {
    _closable = false;
    _rewardsPanel->OnTweenOutRewards();
    _rewardsPanel->OnCloseClicked(TweenDuration());
    Tweens::Fade(this, *_presentBoxes, 0, TweenDuration());
    Tweens::Scale(this, *_presentBoxes, 0.0f, TweenDuration());
    RunAfter(this, TweenDuration(), [this] {
        Node* veil = _blackVeil ? &_blackVeil->GetNode() : &GetNode();
        Tweens::Fade(this, *veil, 0, TweenDuration()).SetEase(Ease::Linear).OnComplete([this] {
            const Action done = std::exchange(_onCompleteAction, {});
            CloseUI();
            if (done) done();
        });
    });
}

}  // namespace Kavro
