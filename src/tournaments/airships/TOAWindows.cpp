/*
 * Drives the airship race's windows, from the choice of an airship through the leaderboard to the
 * rewards, and also the town icon and the slots shown on defeat. The windows find their race by id
 * through ModelOf and refuse to open without it. The leaderboard does most of the work: it builds
 * a lane per racer, flies the airships from the last seen score to the current one, stores the new
 * seen scores, and then shows the introduction and the waiting rewards one after another. Handles
 * guard the callbacks that may outlive a window.
 */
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
#include "tournaments/airships/TOACommands.h"
#include "tournaments/airships/TOAManager.h"
#include "town/screen/TownScreenEvents.h"
#include "ui/rewards/RewardPanels.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(TOALeaderBoardRenderer);
KAVRO_COMPONENT(TOAOwnLeaderboardRenderer);
KAVRO_COMPONENT(TOALeaderboardProgressBar);
KAVRO_COMPONENT(TOALeaderboardPopup);
KAVRO_COMPONENT(TOAPersonalRewardUI);
KAVRO_COMPONENT(TOARewardUI);
KAVRO_COMPONENT(TOALeagueChangePopup);
KAVRO_COMPONENT(TOAAirshipChoose_Airship);
KAVRO_COMPONENT(TOAAirshipChoosePopup);
KAVRO_COMPONENT(TOAInitialInfoPopup);
KAVRO_COMPONENT(TOAInfoPopup);
KAVRO_COMPONENT(IconSlotTOA);

namespace {

// Builds the text key of an offer: bundle "spring" with "info.title" gives
// "offer.spring.info.title".
std::string OfferText(const std::string& bundleId, std::string_view rest) {
    return fmt::format("offer.{}.{}", bundleId, rest);
}

// Clamping holds a passed moment at zero. With clamp off, a negative remainder goes on to the
// formatter.
UILocalizedTextData TimeUntil(std::int64_t timestamp, bool clamp = true) {
    const std::int64_t left = timestamp - TimeHelper::NowTotalSeconds();
    return TimeHelper::SecondsToDurationTimer72Hour(clamp ? std::max<std::int64_t>(0, left) : left, false);
}

// An index outside the list, such as -1, hides all children; callers use this to show nothing.
void ShowOnly(Node& list, int index) {
    for (int i = 0; i < list.ChildCount(); ++i) list.Child(i).SetActive(i == index);
}

// Gives null when the session has no airship manager, so callers have to check the result.
std::shared_ptr<TOAModel> ModelOf(GameSession& session, const std::string& id) {
    const auto* manager = session.Managers.TryGet<TOAManager>();
    return manager ? manager->GetModel(id) : nullptr;
}

}  // namespace

std::string TextId::GetTOALeagueTitle(int league) {
    return "competition.airships.league." + std::to_string(league);
}

std::string TextId::GetTOASelectAirshipNameShip(const std::string& bundleId, const std::string& nameKey) {
    // The name key is joined on without a dot, so "Ember" ends the key as "nameShipEmber".
    return OfferText(bundleId, "selectAirshipPopup.nameShip" + nameKey);
}

std::string TextId::GetTOATooltipScore(const std::string& bundleId) {
    return OfferText(bundleId, "tooltip.score.title");
}

// --- Lanes

void TOALeaderBoardRenderer::Initialize(GameSession& gameSession, std::shared_ptr<TOAModel> model,
                                        std::shared_ptr<LeaderBoardItemData> data, float pixelsPerScore,
                                        float minScore) {
    _gameSession = &gameSession;
    _toModel = std::move(model);
    _data = std::move(data);
    // The scale and the lowest score must be set before SetScore, which turns scores into
    // positions with them.
    _pixelsPerScore = pixelsPerScore;
    _minScore = minScore;
    InitAvatar(*_data);
    _username->InitializeConstant(_data->Name);
    InitAirshipVisual();
    SetPlace(_data->Place);
    // The lane starts at the score the player last saw for this racer, so that the flight to the
    // current score can be shown later.
    SetScore(static_cast<float>(_toModel->TypedState().GetOpponentSeenScore(_data->InternalId)));
    SetFxTrayEnabled(false);
}

void TOALeaderBoardRenderer::SetLocalAvatar(const std::string& avatarId) {
    // An avatar id of "-1" stands for no local avatar and leaves the picture as it is. The same
    // happens when the sprite is not found.
    if (avatarId == "-1" || !_gameSession) return;
    Sprite sprite;
    if (const auto* avatars = _gameSession->Managers.TryGet<AvatarsManager>())
        avatars->TryGetAvatarSprite(avatarId, sprite);
    if (sprite) _avatar->SetAvatarPicture(sprite);
}

void TOALeaderBoardRenderer::InitAvatar(const LeaderBoardItemData& data) {
    // A photo address takes precedence over the avatar id.
    if (data.PhotoURL.empty())
        SetLocalAvatar(data.AvatarId());
    else
        _avatar->LoadAvatarPicture("", data.PhotoURL, false);
}

int TOALeaderBoardRenderer::GetAirshipInd() {
    TOAStateData& state = _toModel->TypedState();
    int index = state.GetAirshipInd(_data->InternalId);
    // An opponent without a look gets one through a command that records it in the state, so the
    // same look comes back the next time. The max keeps the range from being empty when there are
    // fewer than two looks.
    if (index == -1) {
        // The regular looks only; the premium one is the gold pass's.
        _gameSession->CommandProcessor().TryExecute(TOASelectAirshipForNotUserCommand(
            state.Id, _data->InternalId, 0, std::max(1, _airshipLooks->ChildCount() - 1)));
        // Read again because the command may not have gone through; the result can then still be
        // -1.
        index = state.GetAirshipInd(_data->InternalId);
    }
    return index;
}

void TOALeaderBoardRenderer::InitAirshipVisual() {
    int index = GetAirshipInd();
    // Covers racers without a recorded look. This random pick is not stored, so it may differ the
    // next time.
    if (index < 0 && _airshipLooks->ChildCount() > 0)
        index =
            RandomUtils::RandomFromRange(*_gameSession->PlayerProgress().Random, 0, _airshipLooks->ChildCount() - 1);
    ShowOnly(*_airshipLooks, index);
}

void TOALeaderBoardRenderer::SetPlace(int place) {
    // A racer without points has no place and no prize, whatever the data says. With three
    // pictures, place 2 shows the second one, while place 5 has no picture and is written as a
    // number.
    const int shown = _data->Score == 0 ? 0 : place;
    const bool pictured = shown >= 1 && shown <= _positions->ChildCount();
    ShowOnly(*_positions, pictured ? shown - 1 : -1);
    _positionLabel->GetNode().SetActive(shown > 0 && !pictured);
    if (shown > 0 && !pictured) _positionLabel->InitializeConstant(std::to_string(shown));
    const TournamentRewardTypes prize =
        shown > 0 ? _toModel->TypedConfig().GetLeagueResultReward(_toModel->TypedState().LeagueStartedWith, shown)
                  : TournamentRewardTypes::NONE;
    // The first prize picture belongs to enum value 1, hence the subtraction.
    ShowOnly(*_prizes, static_cast<int>(prize) - 1);
}

float TOALeaderBoardRenderer::GetAirshipPosForScore(float score) const {
    // With a lowest score of 20 and 2 pixels per point, a score of 70 stands at 100.
    return (score - _minScore) * _pixelsPerScore;
}

void TOALeaderBoardRenderer::SetScore(float score) {
    // The shown score is rounded, but the position below uses the exact value, so the airship
    // glides instead of jumping from point to point.
    VisualScore = static_cast<int>(std::lround(score));
    _points->InitializeConstant(std::to_string(VisualScore));
    _airship->SetPosition(Vec2(GetAirshipPosForScore(score), _airship->Position().y));
}

void TOALeaderBoardRenderer::SetFxTrayEnabled(bool enabled) {
    _trail->SetActive(enabled);
}

void TOAOwnLeaderboardRenderer::Initialize(GameSession& gameSession, std::shared_ptr<TOAModel> model,
                                           std::shared_ptr<LeaderBoardItemData> data, float pixelsPerScore,
                                           float minScore) {
    TOALeaderBoardRenderer::Initialize(gameSession, model, std::move(data), pixelsPerScore, minScore);
    const auto& steps = model->TypedConfig().ScoreRewards();
    // Entry i is the score of balloon i, and -1 means that nothing is left to pick up there.
    _balloonScores.assign(static_cast<std::size_t>(_balloons->ChildCount()), -1);
    int balloon = 0;
    for (const TournamentScoreReward& step : steps) {
        if (balloon >= _balloons->ChildCount()) break;
        Node& node = _balloons->Child(balloon);
        node.SetActive(false);
        // Taken steps use up no balloon, so balloon and step numbers can differ. With steps at 10,
        // 30 and 50 and the first one taken, balloon 0 stands at 30, balloon 1 at 50, and a third
        // stays hidden.
        if (model->TypedState().IsPersonalRewardTaken(step.Id())) continue;
        node.SetActive(true);
        // A present stands where the airship reaches its score, a little above the lane.
        node.SetPosition(Vec2(GetAirshipPosForScore(static_cast<float>(step.Score())), node.Position().y));
        _balloonScores[static_cast<std::size_t>(balloon++)] = step.Score();
    }
    for (int i = balloon; i < _balloons->ChildCount(); ++i) _balloons->Child(i).SetActive(false);
    // Comes after the balloons are placed, so that those at or below the seen score are picked up
    // at once. It also replaces the score set by the base Initialize, which looks among the
    // opponents.
    SetScore(static_cast<float>(model->TypedState().SeenScore));
}

int TOAOwnLeaderboardRenderer::GetAirshipInd() {
    const TOAStateData& state = _toModel->TypedState();
    // The premium look is the last child. Otherwise the saved choice is used, and -1 leads to the
    // random pick in InitAirshipVisual.
    if (state.IsPremiumAirshipSelected) return _airshipLooks->ChildCount() - 1;
    return state.SelectedAirship;
}

void TOAOwnLeaderboardRenderer::InitAvatar(const LeaderBoardItemData& data) {
    const ProfileState& profile = _gameSession->PlayerProgress().ProfileState;
    // Only an empty profile falls back on the leaderboard's avatar. A filled profile without an
    // avatar leaves the picture unchanged.
    if (profile.IsEmpty())
        SetLocalAvatar(data.AvatarId());
    else if (const auto avatar = profile.GetAvatar())
        SetLocalAvatar(*avatar);
}

void TOAOwnLeaderboardRenderer::SetScore(float score) {
    TOALeaderBoardRenderer::SetScore(score);
    // The airship picks its presents up as it reaches them.
    for (int i = 0; i < _balloons->ChildCount() && i < static_cast<int>(_balloonScores.size()); ++i) {
        Node& node = _balloons->Child(i);
        const int at = _balloonScores[static_cast<std::size_t>(i)];
        if (!node.IsActiveSelf() || at < 0 || at > VisualScore) continue;
        Tweens::Scale(this, node, 0.0f, 0.8f).SetEase(Ease::InCirc).OnComplete([&node] { node.SetActive(false); });
        // The balloon stays active while it shrinks, so the score is cleared at once; otherwise
        // each further score update would start another tween.
        _balloonScores[static_cast<std::size_t>(i)] = -1;
    }
}

// --- Progress bar

void TOALeaderboardProgressBar::Init(std::shared_ptr<TOAModel> model, GameSession& /*gameSession*/) {
    _model = std::move(model);
    const auto& steps = _model->TypedConfig().ScoreRewards();
    // Starts at 1, so that SetScore can divide by it even when the race has no reward steps.
    _maxScore = 1;
    for (const auto& step : steps) _maxScore = std::max(_maxScore, static_cast<float>(step.Score()));
    _fullWidth = _bar->Size().x;
    for (int i = 0; i < _markers->ChildCount(); ++i) {
        Node& marker = _markers->Child(i);
        const bool used = i < static_cast<int>(steps.size());
        marker.SetActive(used);
        if (!used) continue;
        const TournamentScoreReward& step = steps[static_cast<std::size_t>(i)];
        // On a bar 500 wide with a highest score of 50, the step at 30 stands at 300.
        marker.SetPosition(Vec2(_fullWidth * static_cast<float>(step.Score()) / _maxScore, 0));
        Node* label = marker.FindById("score");
        if (auto* text = label ? label->Get<LocalizedText>() : nullptr)
            text->InitializeConstant(std::to_string(step.Score()));
        if (Node* gained = marker.FindById("gained"))
            gained->SetActive(_model->TypedState().IsPersonalRewardTaken(step.Id()));
    }
    _lblConquest->SetTextId(OfferText(_model->BundleId(), "progress.final"));
    // Needs _maxScore and _fullWidth, so it comes after both are set.
    SetScore(static_cast<float>(_model->TypedState().SeenScore), false);
    CheckFinalProgress(false);
}

void TOALeaderboardProgressBar::SetScore(float score, bool /*isAnim*/) {
    // A score past the last step fills the bar and no more, while the label goes on showing the
    // real number.
    const float t = std::clamp(score / _maxScore, 0.0f, 1.0f);
    _fill->SetSize(Vec2(t * _fullWidth, _fill->Size().y));
    _scoreLabel->InitializeConstant(std::to_string(static_cast<int>(std::lround(score))));
}

void TOALeaderboardProgressBar::OnRewardWindowOpened(int rewardId) {
    const auto& steps = _model->TypedConfig().ScoreRewards();
    for (int i = 0; i < _markers->ChildCount() && i < static_cast<int>(steps.size()); ++i) {
        // Markers and steps share their order, so the place of the matching step is also that of
        // its marker.
        if (steps[static_cast<std::size_t>(i)].Id() != rewardId) continue;
        if (Node* gained = _markers->Child(i).FindById("gained")) gained->SetActive(true);
    }
}

void TOALeaderboardProgressBar::OnRewardWindowClosed(int rewardId) {
    // Marks the reward again, so the marker is right even if the opening was not reported.
    OnRewardWindowOpened(rewardId);
    // Leaves the marked reward in view for a second before the bar may give way to the final
    // panel.
    RunAfter(this, 1.0f, [this] { CheckFinalProgress(true); });
}

void TOALeaderboardProgressBar::CheckFinalProgress(bool /*useAnim*/) {
    const auto& steps = _model->TypedConfig().ScoreRewards();
    // With no steps this is true, and the final panel replaces the bar.
    const bool all = std::ranges::all_of(steps, [this](const TournamentScoreReward& step) {
        return _model->TypedState().IsPersonalRewardTaken(step.Id());
    });
    _finalProgressRoot->SetActive(all);
    _bar->SetActive(!all);
}

// --- The race

void TOALeaderboardPopup::OnCreate(GameSession* gameSession) {
    UIPopupBase::OnCreate(gameSession);
    // The template stays hidden for good and only its clones are shown. The player's own lane
    // waits until there is data.
    _rowTemplate->SetActive(false);
    _ownRenderer->GetNode().SetActive(false);
    for (int i = 0; i < _leagueIcons->ChildCount(); ++i) _leagueIcons->Child(i).SetActive(false);
}

void TOALeaderboardPopup::OnDoDestroy() {
    // The tweens' callbacks use this window and its lanes, so they are stopped before it goes.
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
    // Called once directly, so the time is there before the first one-second tick.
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
    // Without data the window opens with the spinner still turning and no lanes.
    if (data) BuildLeaderboard(*data, state.Score);
}

void TOALeaderboardPopup::UpdateDistributionTimer() {
    if (!_toModel) return;
    _timerText->Initialize(TimeUntil(_toModel->ResultStateStartTimestamp()));
    // The play button gets covered if the results period begins while the window is open.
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
    // The player's seen score is kept in the race state itself, the opponents' in their own
    // entries, where an unknown opponent counts as 0.
    const auto seenOf = [&](const LeaderBoardItemData& row) {
        return row.IsPlayer ? state.SeenScore : state.GetOpponentSeenScore(row.InternalId);
    };
    // The range takes in both seen and current scores as well as the reward steps, so neither end
    // of a flight nor a present falls outside the track.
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
    // A range of 0 to 300 on a track of 600 gives 2 pixels per point. If all scores are equal the
    // scale is 0, and the airships stand together at the start.
    const float pixelsPerScore = maxScore > minScore ? trackWidth / (maxScore - minScore) : 0.0f;

    for (const auto& row : rows) {
        TOALeaderBoardRenderer* lane = nullptr;
        if (row->IsPlayer) {
            // The player's lane is a fixed part of the window; the opponents' lanes are cloned
            // beside the template.
            lane = &*_ownRenderer;
        } else {
            Node& node = _rowTemplate->Clone(_rowTemplate->Parent());
            lane = &node.Require<TOALeaderBoardRenderer>();
        }
        lane->GetNode().SetActive(true);
        lane->Initialize(Session(), _toModel, row, pixelsPerScore, minScore);
        _renderers.emplace_back(*lane);
    }
    // Lanes of equal place keep the order of the data.
    std::ranges::stable_sort(_renderers, {}, [](const auto& lane) { return lane->Place(); });
    // Moving each lane to the end in sorted order leaves the children ordered by place.
    for (const auto& lane : _renderers) lane->GetNode().SetAsLastSibling();
    _progressBar->Init(_toModel, Session());

    int gap = 0;
    for (const auto& lane : _renderers) {
        // The flight starts from this value, so it must hold the seen score before AnimateScore
        // reads it.
        lane->VisualScore = seenOf(*lane->Data());
        gap = std::max(gap, lane->Score() - lane->VisualScore);
    }
    // The widest gap sets one duration for all lanes, so the airships arrive together. The limits
    // keep a small gain visible and a large one from dragging on.
    const float duration =
        std::clamp(pixelsPerScore * static_cast<float>(gap) / FLY_SPEED / 100.0f, FLY_MIN_DURATION, FLY_MAX_DURATION);
    // Walks a copy, so that nothing called from the loop can upset it by changing _renderers.
    for (const auto& lane : std::vector(_renderers)) {
        const bool own = &*lane == &*_ownRenderer;
        // The player's lane leads on to the introduction and rewards: at once when there is
        // nothing to fly, otherwise when its flight ends. Opponents' lanes do not start that
        // chain.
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
    // The ids and the score are copied now, so the end of the flight does not need the lane to
    // store them.
    const std::string userId =
        own ? std::to_string(_toModel->TypedState().InternalUserID) : renderer.Data()->InternalId;
    const int seen = own ? score : renderer.Score();
    Tween tween = Tweens::Value(this, static_cast<float>(renderer.VisualScore), static_cast<float>(score), duration,
                                [this, lane, own](float value) {
                                    // The lane may be gone while the tween still runs.
                                    if (!lane) return;
                                    lane->SetScore(value);
                                    if (own) _progressBar->SetScore(value, true);
                                })
                      .SetEase(Ease::InOutSine);
    // The order is a second of rest, then the trail, the flight and the clean-up. For the player's
    // own lane input is blocked from the take-off to the end.
    Sequence sequence(this);
    sequence.AppendInterval(1.0f)
        .AppendCallback([this, lane, own] {
            if (own) EnableScroll(false);
            if (lane) lane->SetFxTrayEnabled(true);
        })
        .Append(tween)
        .OnComplete([this, lane, own, toId, userId, seen] {
            if (lane) lane->SetFxTrayEnabled(false);
            // Stored only when the flight is complete, so an unfinished flight does not count as
            // seen.
            Session().CommandProcessor().TryExecute(TOASetSeenScoreCommand(toId, userId, seen));
            if (!own) return;
            EnableScroll(true);
            TryShowInitialInfo();
        });
    // Both are kept so that OnDoDestroy can stop them.
    _tweens.push_back(tween);
    _tweens.push_back(sequence);
}

void TOALeaderboardPopup::EnableScroll(bool value) {
    GetNode().SetInteractable(value);
}

void TOALeaderboardPopup::TryShowInitialInfo() {
    const TOAInitialInfoSeenCommand seen(_toModel->State->Id);
    // The check tells whether the introduction can still be marked as seen; if not, it is skipped
    // and the rewards follow directly.
    if (!Session().CommandProcessor().CheckFast(seen)) return TryShowReward();
    GameSession& session = Session();
    const std::string toId = _toModel->State->Id;
    // The session and id are captured apart from the window, so the introduction is marked as seen
    // even when the leaderboard has closed in the meantime. Only the rewards need the window.
    _toModel->ShowInitialInfoPopup([&session, toId, handle = Handle<TOALeaderboardPopup>(*this)] {
        session.CommandProcessor().TryExecute(TOAInitialInfoSeenCommand(toId));
        if (handle) handle->TryShowReward();
    });
}

void TOALeaderboardPopup::TryShowReward() {
    // Input is blocked before the model is called, because its callbacks are what release it
    // again.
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
            // Calls itself for the next reward, so several waiting rewards appear one at a time.
            handle->TryShowReward();
        },
        [handle, model] {
            if (handle) handle->EnableScroll(true);
            GlobalEventManager::Publish(TOLeaderWinAnimationEvent{model->State->Id});
        });
}

// --- Presents and chests

void TOAPersonalRewardUI::Initialize(const std::string& toId, int rewardInd, Action onClick, Action onComplete) {
    _model = ModelOf(Session(), toId);
    // Counts from 1, while the list of personal rewards and the boxes count from 0.
    _rewardInd = rewardInd;
    Init(std::move(onClick), std::move(onComplete), std::nullopt);
}

void TOAPersonalRewardUI::InitializeAsBoobyReward(const std::string& toId, const std::vector<Reward>& rewards,
                                                  Action onClick, Action onComplete) {
    _model = ModelOf(Session(), toId);
    // Picks the look of the third box only, as the rewards are given by the caller.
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
    // Numbers beyond the last box show the last one: with three boxes, 4 gives index 2.
    ShowOnly(*_presentBoxes, std::clamp(_rewardInd - 1, 0, std::max(0, _presentBoxes->ChildCount() - 1)));
    _closable = false;
    SetCloseAction([this] {
        if (_closable) OnClose();
    });
    TweenIn();
    // The rewards appear first, and the window can be closed only after OPEN_ANIM_DURATION, when
    // the hint to tap fades in.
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
    // Stops a second close request while the window is already fading.
    _closable = false;
    _rewardsPanel->OnTweenOutRewards();
    _rewardsPanel->OnCloseClicked(TweenDuration());
    Tweens::Fade(this, *_presentBoxes, 0, TweenDuration());
    Tweens::Scale(this, *_presentBoxes, 0.0f, TweenDuration());
    // Closing has two stages: the rewards and the box go first, and the veil fades only after
    // that.
    RunAfter(this, TweenDuration(), [this] {
        Node* veil = _blackVeil ? &_blackVeil->GetNode() : &GetNode();
        Tweens::Fade(this, *veil, 0, TweenDuration()).SetEase(Ease::Linear).OnComplete([this] {
            // The action is moved to a local variable because the window's members may be gone
            // after CloseUI. It runs last, so whatever it opens comes after this window has
            // closed.
            const Action done = std::exchange(_onCompleteAction, {});
            CloseUI();
            if (done) done();
        });
    });
}

void TOARewardUI::InitializeAsResultReward(const std::string& toId, Action onClick, Action onComplete) {
    Init(ModelOf(Session(), toId), std::move(onClick), std::move(onComplete));
}

// --- The choice of an airship

const std::vector<TOAAirshipChoosePopup::AirshipInfo> TOAAirshipChoosePopup::Airships = {
    {"Ember", 0, 0, 0, ""},
    {"Bluebell", 1, 1, 1, ""},
    {"Sprout", 2, 2, 2, ""},
    {"Marigold", 3, 3, 3, ""},
    {"Plum", 4, 4, 4, ""},
    {"Tide", 5, 5, 5, ""},
    {"Crown", 6, 6, -1, "premium_airship_crown"}};

void TOAAirshipChoose_Airship::Init(int airshipLook, const std::string& bundleId, int ind, std::string nameKey,
                                    bool isPremium, std::function<void(TOAAirshipChoose_Airship&)> onClick) {
    _index = ind;
    _nameKey = std::move(nameKey);
    _isPremium = isPremium;
    _button->SetCallback(this, [this, onClick = std::move(onClick)] {
        // Passes the item itself, so the popup can mark it and later read its index and name.
        if (onClick) onClick(*this);
    });
    ShowOnly(*_looks, airshipLook);
    _name->SetTextId(TextId::GetTOASelectAirshipNameShip(bundleId, _nameKey));
    // Each airship starts out unselected, whatever the cloned template looked like.
    Deselect();
}

void TOAAirshipChoose_Airship::Select() {
    // The check mark is set even for looks without an animator.
    if (auto* animator = _looks->Get<Animator>()) animator->Play("active");
    _checkMark->SetActive(true);
}

void TOAAirshipChoose_Airship::Deselect() {
    if (auto* animator = _looks->Get<Animator>()) animator->Play("initial");
    _checkMark->SetActive(false);
}

void TOAAirshipChoosePopup::Initialize(const std::string& tournamentId) {
    _toModel = ModelOf(Session(), tournamentId);
    if (!_toModel) throw std::logic_error("The airship race " + tournamentId + " is gone");
    const std::string bundleId = _toModel->BundleId();
    if (_title) _title->SetTextId(OfferText(bundleId, "selectAirshipPopup.title"));
    _instructionText->SetTextId(OfferText(bundleId, "selectAirshipPopup.instruction"));
    _descriptionText->SetTextId(OfferText(bundleId, "selectAirshipPopup.description"));
    _button->SetLocalizedText(OfferText(bundleId, "selectAirshipPopup.button"));
    _timer.Renew();
    UpdateTimer();
    MonoGameHelper::AddTimer(&_timer, 1, [this] { UpdateTimer(); });
    SetCloseAction([this] { TweenOutAndClose(); });
    InitAirships();
    _button->SetCallback(this, [this] { OnChooseButtonClicked(); });
    // The real button stays hidden behind its gray version until an airship is picked.
    _button->GetNode().SetActive(false);
    _grayButton->SetActive(true);
    TweenIn();
    Session().CommandProcessor().TryExecute(SetOfferWindowWasOpened(tournamentId));
    AnalyticsHelper::OnOfferShown(Session().PlayerProgress(), tournamentId, "", false, false);
}

void TOAAirshipChoosePopup::UpdateTimer() {
    if (_toModel) _timerText->Initialize(TimeUntil(_toModel->ResultStateStartTimestamp(), false));
}

void TOAAirshipChoosePopup::InitAirships() {
    const auto& owned = Session().PlayerProgress().OffersState.AvailablePremiumAirships;
    std::vector<AirshipInfo> kept;
    for (const AirshipInfo& info : Airships) {
        // A premium airship is offered only if its id is among those the player owns; a missing
        // list counts as owning none.
        if (!info.IsPremium() || (owned && std::ranges::find(*owned, info.PremiumId) != owned->end()))
            kept.push_back(info);
    }
    // Sorts the copied entries, so the shared list keeps its order. Crown has sorting index -1 and
    // so comes before Ember with 0.
    std::ranges::stable_sort(kept, {}, &AirshipInfo::SortingIndex);
    for (const AirshipInfo& info : kept) {
        Node& node = _itemTemplate->Clone(&*_grid);
        node.SetActive(true);
        node.SetId("airship_" + std::to_string(info.Index));
        auto& item = node.Require<TOAAirshipChoose_Airship>();
        item.Init(info.Look, _toModel->BundleId(), info.Index, info.NameKey, info.IsPremium(),
                  [this](TOAAirshipChoose_Airship& airship) { OnAirshipClicked(airship); });
        _airships.emplace_back(item);
    }
}

void TOAAirshipChoosePopup::OnAirshipClicked(TOAAirshipChoose_Airship& airship) {
    // Clicking the selected airship again does not deselect it, so after the first click there is
    // a selection for the button to use.
    if (_selectedAirship && &*_selectedAirship != &airship) _selectedAirship->Deselect();
    _selectedAirship = airship;
    airship.Select();
    _grayButton->SetActive(false);
    _button->GetNode().SetActive(true);
}

void TOAAirshipChoosePopup::OnChooseButtonClicked() {
    if (!_selectedAirship || !_toModel) return;
    const auto model = _toModel;
    // Joining comes before the leaderboard is shown, because the player's lane there reads the
    // chosen airship from the race state.
    model->JoinTO(_selectedAirship->Index(), _selectedAirship->NameKey(), _selectedAirship->IsPremium());
    model->ShowLeaderboard();
    TweenOutAndClose();
}

// --- Introduction and rules

void TOAInitialInfoPopup::Init(const std::string& tournamentId, std::function<void()> closeCallback) {
    _toModel = ModelOf(Session(), tournamentId);
    if (!_toModel) throw std::logic_error("The airship race " + tournamentId + " is gone");
    _closeCallback = std::move(closeCallback);
    _step = 1;
    const std::string bundleId = _toModel->BundleId();
    // This is a text key, not the name itself; the replacement puts its translation in place of
    // "/airship_name".
    const std::string ship =
        TextId::GetTOASelectAirshipNameShip(bundleId, _toModel->TypedState().SelectedAirshipNameKey);
    _step1Text->Initialize(UILocalizedTextData(LocalizedTextData(OfferText(bundleId, "tutorial.step.1")),
                                               {ReplaceTextDataLocalized("/airship_name", ship)}));
    _step2Text->SetTextId(OfferText(bundleId, "tutorial.step.2"));
    _continueText->SetTextId("popup.puzzle.info.description");
    _step1->SetActive(true);
    _step2->SetActive(false);
    // Closing goes through Next, so the first attempt leads to the second step and only the next
    // one closes the window.
    SetCloseAction([this] { Next(); });
    TweenIn();
}

void TOAInitialInfoPopup::Next() {
    if (_step == 1) {
        _step = 2;
        _step1->SetActive(false);
        _step2->SetActive(true);
        return;
    }
    TweenOutAndClose();
    // The callback is emptied before it runs, so a repeated close cannot call it twice.
    if (_closeCallback) std::exchange(_closeCallback, {})();
}

void TOAInfoPopup::Init(const std::string& bundleId) {
    Node* steps[] = {&*_lblsStep1, &*_lblsStep2, &*_lblsStep3};
    for (int i = 0; i < 3; ++i) {
        // All labels of a group get the same text, and group 0 uses "info.step1".
        for (LocalizedText* label : steps[i]->GetAllInChildren<LocalizedText>())
            label->SetTextId(OfferText(bundleId, fmt::format("info.step{}", i + 1)));
    }
    if (_title) _title->SetTextId(OfferText(bundleId, "info.title"));
    _lblWin->SetTextId(OfferText(bundleId, "info.win"));
    _lblContinue->SetTextId(OfferText(bundleId, "info.continue"));
    SetCloseAction([this] { TweenOutAndClose(); });
    TweenIn();
    _animator->Play(DeviceHelper::Orientation() == MobileOrientation::Landscape ? "airship_info_hor"
                                                                                : "airship_info_ver");
}

void TOAInfoPopup::OnOrientationChange(MobileOrientation orientation) {
    UIPopupBase::OnOrientationChange(orientation);
    // The clip depends on the orientation, so a turned device needs the other one started.
    _animator->Play(orientation == MobileOrientation::Landscape ? "airship_info_hor" : "airship_info_ver", 1.0f);
}

// --- Town icon

void IconSlotTOA::Initialize(GameSession& gameSession, const TOAStateData& state) {
    _gameSession = &gameSession;
    _toModel = ModelOf(gameSession, state.Id);
    // Without a model the icon is still set up, but it does not open by itself.
    IconSlotOfferBase::Initialize(state, _toModel && _toModel->Config->AutoOpenOnActive, false);
    SetCurrentLeagueIcon(state.LeagueStartedWith);
    if (_toModel) _toModel->UpdateLeaderBoard();
}

void IconSlotTOA::SetCurrentLeagueIcon(int currentLeague) {
    // A league without an icon leaves all of them hidden.
    ShowOnly(*_leagueIcons, currentLeague);
}

void IconSlotTOA::OnUpdate() {
    if (!_toModel) return;
    switch (_toModel->GetTOFlowState()) {
        case TOProgressState::INIT:
            Btn->SetLocalizedText(TimeUntil(_toModel->ResultStateStartTimestamp()));
            _giftIcon->SetActive(false);
            return;
        case TOProgressState::PROGRESS:
            Btn->SetLocalizedText(TimeUntil(_toModel->ResultStateStartTimestamp()));
            // The gift shows only during the race and only while there are prizes; the other two
            // phases switch it off.
            _giftIcon->SetActive(_toModel->HaveAnyPrizes());
            return;
        case TOProgressState::RESULTS:
            Btn->SetLocalizedText(TextId::GetTOResultLabel(_toModel->BundleId()));
            _giftIcon->SetActive(false);
            return;
    }
}

void IconSlotTOA::OnBtnClicked() {
    // The icon only reports the click with the offer's id and leaves the choice of window to the
    // listeners.
    if (OfferState) GlobalEventManager::Publish(ShowTOClickedEvent{OfferState->Id});
}

// --- Propellers at stake

TOAMatch3DefeatDecorator::TOAMatch3DefeatDecorator() : BaseUIDecorator({typeid(DontGiveUpUI), typeid(PreDefeatUI)}) {
    // Unsubscribing first guards against a second subscription if the base class has already made
    // one.
    Unsubscribe();
    Subscribe();
}

void TOAMatch3DefeatDecorator::DoDecorate(UiBase& ui, GameSession& gameSession, bool /*firstTime*/) {
    // The windows are decorated only inside a level, since the statistics come from the running
    // game.
    if (!Match3::M3Core::IsMatch3()) return;
    auto* losses = ui.GetNode().Get<LossesView>();
    const auto* statistics = Match3::M3Core::Instance().GameStatistics;
    const auto* manager = gameSession.Managers.TryGet<TOAManager>();
    if (!losses || !statistics || !manager) return;
    for (const auto& state : gameSession.PlayerProgress().OffersState.GetActiveOffers<TOAStateData>()) {
        const auto model = manager->GetModel(state->Id);
        if (!model) continue;
        const int amount = TOHelper::GetLastGameTOAScore(*model, *statistics, false);
        // A race with nothing at stake in this level gets no slot.
        if (amount < 1) continue;
        TOPreDefeatSlot& slot = model->GetTOPreDefeatSlot();
        slot.Initialize(model->GetIconSprite(), amount);
        losses->GetLoosesPanel().AddCustomTaskSlot(slot);
        // These are plain pointers to slots obtained from the models, so they are kept only while
        // the window is open.
        _slots.push_back(&slot);
    }
}

void TOAMatch3DefeatDecorator::OnEvent(const UIClosingEvent& e) {
    // Compares the exact type of the closing window with the decorated ones, so other windows
    // leave the list alone.
    if (e.Ui && std::ranges::find(Target, std::type_index(typeid(*e.Ui))) != Target.end()) _slots.clear();
}

}  // namespace Kavro
