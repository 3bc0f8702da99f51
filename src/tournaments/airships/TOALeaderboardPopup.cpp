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

KAVRO_COMPONENT(TOALeaderboardPopup);

using namespace TOWindowParts;

namespace {

std::shared_ptr<TOAModel> ModelOf(GameSession& session, const std::string& id) {
    const auto* manager = session.Managers.TryGet<TOAManager>();
    return manager ? manager->GetModel(id) : nullptr;
}

}  // namespace

// --- The race

void TOALeaderboardPopup::OnCreate(GameSession* gameSession) {
    UIPopupBase::OnCreate(gameSession);
    _rowTemplate->SetActive(false);
    _ownRenderer->GetNode().SetActive(false);
    for (int i = 0; i < _leagueIcons->ChildCount(); ++i) _leagueIcons->Child(i).SetActive(false);
}

void TOALeaderboardPopup::OnDoDestroy() {
    for (const Tween& tween : _tweens) tween.Kill();
    _tweens.clear();
    _timer.Renew();
}

void TOALeaderboardPopup::Initialize(const std::string& toId, std::shared_ptr<LeaderBoardData> data) {
    _toModel = ModelOf(Session(), toId);
    if (!_toModel) throw std::logic_error("The airship race " + toId + " is gone");
    const TOAStateData& state = _toModel->TypedState();
    const int league = state.LeagueStartedWith;
    if (league >= 0 && league < _leagueIcons->ChildCount())
        ShowOnly(*_leagueIcons, league);
    else
        GameLogger::LogWarning("Wrong TOA league index " + std::to_string(league), LogTag::Trash);
    _leagueTitle->Initialize(std::vector<TextDataBase>{LocalizedTextData(TextId::GetTOALeagueTitle(league)),
                                                       ConstTextData(" "),
                                                       LocalizedTextData("competition.league.word")});
    if (_title) _title->SetTextId(OfferText(_toModel->BundleId(), "leaderboard.title"));
    _timer.Renew();
    UpdateDistributionTimer();
    MonoGameHelper::AddTimer(&_timer, 1, [this] { UpdateDistributionTimer(); });
    _spinner->SetActive(true);
    SetCloseAction([this] { CloseWithTween(); });
    _infoButton->SetCallback(this, [this] {
        if (_toModel) _toModel->ShowInfoPopup();
    });
    _playButton->SetLocalizedText("popup.brief.button");
    _playButton->SetCallback(this, [this] { OnPlayButtonClicked(); });
    _playButtonCover->SetActive(_toModel->GetTOFlowState() == TOProgressState::RESULTS);
    TweenIn();
    if (data) BuildLeaderboard(*data, state.Score);
}

void TOALeaderboardPopup::UpdateDistributionTimer() {
    if (!_toModel) return;
    _timerText->Initialize(TimeUntil(_toModel->ResultStateStartTimestamp()));
    if (_toModel->GetTOFlowState() == TOProgressState::RESULTS) _playButtonCover->SetActive(true);
}

void TOALeaderboardPopup::OnPlayButtonClicked() {
    CloseWithTween();
    GlobalEventManager::Publish(OpenBriefingPopupEvent{.Immediate = true});
}

void TOALeaderboardPopup::BuildLeaderboard(const LeaderBoardData& data, int score) {
    _spinner->SetActive(false);
    const TOAStateData& state = _toModel->TypedState();
    const LeaderBoardRows rows = data.Leaderboard.value_or(LeaderBoardRows{});
    const auto seenOf = [&](const LeaderBoardItemData& row) {
        return row.IsPlayer ? state.SeenScore : state.GetOpponentSeenScore(row.InternalId);
    };
    float minScore = static_cast<float>(score), maxScore = static_cast<float>(score);
    for (const auto& step : _toModel->TypedConfig().ScoreRewards())
        maxScore = std::max(maxScore, static_cast<float>(step.Score()));
    for (const auto& row : rows) {
        minScore = std::min(minScore, static_cast<float>(std::min(row->Score, seenOf(*row))));
        maxScore = std::max(maxScore, static_cast<float>(std::max(row->Score, seenOf(*row))));
    }
    // Every lane holds the whole race: the leader's airship stands at the far end of its track.
    Node* track = _ownRenderer->GetNode().FindById("track");
    const float trackWidth = track ? track->Size().x : 600.0f;
    const float pixelsPerScore = maxScore > minScore ? trackWidth / (maxScore - minScore) : 0.0f;

    for (const auto& row : rows) {
        TOALeaderBoardRenderer* lane = nullptr;
        if (row->IsPlayer) {
            lane = &*_ownRenderer;
        } else {
            Node& node = _rowTemplate->Clone(_rowTemplate->Parent());
            lane = &node.Require<TOALeaderBoardRenderer>();
        }
        lane->GetNode().SetActive(true);
        lane->Initialize(Session(), _toModel, row, pixelsPerScore, minScore);
        _renderers.emplace_back(*lane);
    }
    std::ranges::stable_sort(_renderers, {}, [](const auto& lane) { return lane->Place(); });
    for (const auto& lane : _renderers) lane->GetNode().SetAsLastSibling();
    _progressBar->Init(_toModel, Session());

    int gap = 0;
    for (const auto& lane : _renderers) {
        lane->VisualScore = seenOf(*lane->Data());
        gap = std::max(gap, lane->Score() - lane->VisualScore);
    }
    const float duration =
        std::clamp(pixelsPerScore * static_cast<float>(gap) / FLY_SPEED / 100.0f, FLY_MIN_DURATION, FLY_MAX_DURATION);
    for (const auto& lane : std::vector(_renderers)) {
        const bool own = &*lane == &*_ownRenderer;
        if (own && lane->VisualScore == score)
            TryShowInitialInfo();
        else if (own)
            AnimateScore(*lane, score, duration, true);
        else if (lane->VisualScore != lane->Score())
            AnimateScore(*lane, lane->Score(), duration, false);
    }
}

void TOALeaderboardPopup::AnimateScore(TOALeaderBoardRenderer& renderer, int score, float duration, bool own) {
    Handle<TOALeaderBoardRenderer> lane(renderer);
    const std::string toId = _toModel->State->Id;
    const std::string userId =
        own ? std::to_string(_toModel->TypedState().InternalUserID) : renderer.Data()->InternalId;
    const int seen = own ? score : renderer.Score();
    Tween tween = Tweens::Value(this, static_cast<float>(renderer.VisualScore), static_cast<float>(score), duration,
                                [this, lane, own](float value) {
                                    if (!lane) return;
                                    lane->SetScore(value);
                                    if (own) _progressBar->SetScore(value, true);
                                })
                      .SetEase(Ease::InOutSine);
    Sequence sequence(this);
    sequence.AppendInterval(1.0f)
        .AppendCallback([this, lane, own] {
            if (own) EnableScroll(false);
            if (lane) lane->SetFxTrayEnabled(true);
        })
        .Append(tween)
        .OnComplete([this, lane, own, toId, userId, seen] {
            if (lane) lane->SetFxTrayEnabled(false);
            Session().CommandProcessor().TryExecute(TOASetSeenScoreCommand(toId, userId, seen));
            if (!own) return;
            EnableScroll(true);
            TryShowInitialInfo();
        });
    _tweens.push_back(tween);
    _tweens.push_back(sequence);
}

void TOALeaderboardPopup::EnableScroll(bool value) {
    GetNode().SetInteractable(value);
}

void TOALeaderboardPopup::TryShowInitialInfo() {
    const TOAInitialInfoSeenCommand seen(_toModel->State->Id);
    if (!Session().CommandProcessor().CheckFast(seen)) return TryShowReward();
    GameSession& session = Session();
    const std::string toId = _toModel->State->Id;
    _toModel->ShowInitialInfoPopup([&session, toId, handle = Handle<TOALeaderboardPopup>(*this)] {
        session.CommandProcessor().TryExecute(TOAInitialInfoSeenCommand(toId));
        if (handle) handle->TryShowReward();
    });
}

void TOALeaderboardPopup::TryShowReward() {
    EnableScroll(false);
    const auto handle = Handle<TOALeaderboardPopup>(*this);
    const auto model = _toModel;
    model->TryShowPersonalRewardUI(
        [handle](int rewardId) {
            if (handle) handle->ProgressBar().OnRewardWindowOpened(rewardId);
        },
        [handle](int rewardId) {
            if (!handle) return;
            handle->EnableScroll(true);
            handle->ProgressBar().OnRewardWindowClosed(rewardId);
            handle->TryShowReward();
        },
        [handle, model] {
            if (handle) handle->EnableScroll(true);
            GlobalEventManager::Publish(TOLeaderWinAnimationEvent{model->State->Id});
        });
}

}  // namespace Kavro
