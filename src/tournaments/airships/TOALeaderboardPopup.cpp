/*
 * Runs the window of an airship race: it finds the race's model by id, builds a lane for each
 * leaderboard row on one common scale and flies the airships from the scores last seen to the
 * current ones. When a flight ends, its score is recorded as seen. The end of the player's flight,
 * or having nothing to fly, starts a chain of first the introduction and then the personal rewards
 * one by one. The window is locked during the player's flight and while rewards are looked for,
 * and each way out of these has to unlock it.
 */
#include "tournaments/airships/TOAWindows.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/device/DeviceHelper.h"
#include "core/log/GameLogger.h"
#include "core/random/RandomUtils.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/time/TimeHelper.h"
#include "match3/engine/level/M3Core.h"
#include "match3/screens/defeat/DontGiveUpUI.h"
#include "match3/screens/defeat/PreDefeatUI.h"
#include "platform/input/Input.h"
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
#include "ui/texts/TextId.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(TOALeaderboardPopup);

using namespace TOWindowParts;

// Gives null both when the session has no airship manager and when the manager has no such race,
// so callers have to check.
std::shared_ptr<TOAModel> TOAModelOf(GameSession& session, const std::string& id) {
    const auto* manager = session.Managers.TryGet<TOAManager>();
    return manager ? manager->GetModel(id) : nullptr;
}

// --- The race

void TOALeaderboardPopup::OnCreate(GameSession* gameSession) {
    UIPopupBase::OnCreate(gameSession);
    // The template stays hidden and its copies are switched on one by one. The player's lane is
    // hidden until a row for the player turns up, and ScrollToPlayer takes its active state as the
    // sign that there is one.
    _rowTemplate->SetActive(false);
    _ownRenderer->GetNode().SetActive(false);
    _leagueIcon->OnCreate();
    _playButtonHighlight->SetActive(false);
}

void TOALeaderboardPopup::OnDoDestroy() {
    // Only the airships stop: the flights around them run on and record what they showed, so that a board closed
    // while the airships fly does not fly them again next time.
    for (const Tween& tween : _tweens) tween.Kill();
    _tweens.clear();
    _timer.Renew();
}

void TOALeaderboardPopup::Initialize(const std::string& toId, std::shared_ptr<LeaderBoardData> data) {
    _toModel = TOAModelOf(Session(), toId);
    // Thrown before anything in the window is set up; the rest of the method and the building of
    // the board rely on a model being there.
    if (!_toModel) throw std::logic_error("The airship race " + toId + " is gone");
    const TOAStateData& state = _toModel->TypedState();
    const int league = state.LeagueStartedWith;
    _leagueIcon->Init(_toModel->BundleId());
    _leagueIcon->SetLeague(league);
    // The race's title is the league it is flown in.
    if (_title)
        _title->Initialize(std::vector<TextDataBase>{LocalizedTextData(TextId::GetTOALeagueTitle(league)),
                                                     ConstTextData(" "), LocalizedTextData(TextId::GetTOLeagueKey())});
    // Renewed before the timer is added, so that a window initialized twice does not tick twice.
    _timer.Renew();
    UpdateDistributionTimer();
    MonoGameHelper::AddTimer(&_timer, 1, [this] { UpdateDistributionTimer(); });
    _spinner->SetActive(true);
    SetCloseAction([this] { CloseWithTween(); });
    _infoButton->SetCallback(this, [this] {
        if (_toModel) _toModel->ShowInfoPopup();
    });
    _playButton->SetLocalizedText(TextId::PopupBriefButton);
    _playButton->SetCallback(this, [this] { OnPlayButtonClicked(); });
    _playButtonCover->SetActive(_toModel->GetTOFlowState() == TOProgressState::RESULTS);
    for (ScrollView* view : {&*_scroller, &*_lanesScroller}) {
        // Initialize may run again on an open window; without this each run would add one more
        // listener to the same views.
        view->Scrolled.RemoveAllListeners();
        view->Scrolled.Add(this, [this] { OnScrollValueChanged(); });
    }
    TweenIn();
    // A window that is open already is built anew, not twice over.
    ClearLanes();
    // A board built anew may start the introduction and reward chain again. It is reset before
    // building, because BuildLeaderboard can start the chain at once.
    _chainStarted = false;
    // Without data no lanes are built here and the spinner keeps turning.
    if (data) BuildLeaderboard(*data, state.Score);
}

void TOALeaderboardPopup::ClearLanes() {
    for (const Tween& tween : _tweens) tween.Kill();
    _tweens.clear();
    // A board built anew flies its airships anew: what the old flights would record, the new ones do.
    for (const Sequence& flight : _flights) flight.Kill();
    _flights.clear();
    for (const auto& lane : _renderers) {
        // The player's lane belongs to the window and is used again, so only the copies made from
        // the template are destroyed.
        if (!lane || &*lane == &*_ownRenderer) continue;
        // The user part of a lane lives in the users' column, apart from its lane.
        lane->UserWrapper().Destroy();
        lane->GetNode().Destroy();
    }
    _renderers.clear();
    // A killed flight does not get to its completion step, which would have unlocked the window,
    // so the lock is lifted here.
    _isHeldByOwnFlight = false;
    EnableScroll(true);
}

void TOALeaderboardPopup::UpdateDistributionTimer() {
    if (!_toModel) return;
    _timerText->Initialize(TimeUntil(_toModel->ResultStateStartTimestamp()));
    // Checked on each tick, so a race that ends while the board is open gets its play button
    // covered without reopening.
    if (_toModel->GetTOFlowState() == TOProgressState::RESULTS) _playButtonCover->SetActive(true);
}

void TOALeaderboardPopup::OnPlayButtonClicked() {
    CloseWithTween();
    GlobalEventManager::Publish(OpenBriefingPopupEvent{.Immediate = true});
}

void TOALeaderboardPopup::BuildLeaderboard(const LeaderBoardData& data, int score) {
    _spinner->SetActive(false);
    const TOAStateData& state = _toModel->TypedState();
    // A missing leaderboard counts as an empty one: the board is still set up, just without lanes.
    const LeaderBoardRows rows = data.Leaderboard.value_or(LeaderBoardRows{});
    // The scale of the race runs from the opponents' seen scores, which the player's own row has none of: its own seen
    // score is where its airship starts, not where the race does.
    const auto& steps = _toModel->TypedConfig().ScoreRewards();
    // Starts from the player's score; reward steps can only raise the top, while opponents can
    // move both ends. With a score of 50, steps at 100 and 300 and an opponent at 80 last seen at
    // 20, the scale runs from 20 to 300.
    float minScore = static_cast<float>(score), maxScore = static_cast<float>(score);
    for (const auto& step : steps) maxScore = std::max(maxScore, static_cast<float>(step.Score()));
    for (const auto& row : rows) {
        const int seen = state.GetOpponentSeenScore(row->InternalId);
        minScore = std::min(minScore, static_cast<float>(std::min(row->Score, seen)));
        maxScore = std::max(maxScore, static_cast<float>(std::max(row->Score, seen)));
    }
    const auto seenOf = [&](const LeaderBoardItemData& row) {
        return row.IsPlayer ? state.SeenScore : state.GetOpponentSeenScore(row.InternalId);
    };
    // The first personal reward sets the scale: it lies one and a half views along the race.
    const float viewport = _lanesScroller->GetNode().Size().x;
    const float firstStep = steps.empty() ? 0.0f : static_cast<float>(steps.front().Score());
    // With a view 800 wide and a first step at 100, this gives 800 * 1.5 / 100 = 12 pixels per
    // score. Without a usable first step the whole spread fills one view, and the floor of 1
    // avoids dividing by zero when the scores are all equal.
    const float pixelsPerScore =
        firstStep > 0 ? viewport * 1.5f / firstStep : viewport / std::max(1.0f, maxScore - minScore);
    // Beyond the spread there is room for the airship itself and a quarter view: a spread of 280
    // at 12 pixels, an airship 150 wide and a view of 800 make 3360 + 150 + 200 = 3710.
    _leaderboardWidth = (maxScore - minScore) * pixelsPerScore + _ownRenderer->Airship().Size().x + 0.25f * viewport;

    const auto tooltip = [this](TOALeaderBoardRenderer& lane) { ShowRewardTooltip(lane); };
    // Has to come before the lanes are initialized, since the player's lane may send a present
    // flying during its Initialize.
    _ownRenderer->SetPresentAnchors(*_presentBottom, *_presentTop);
    _ownRenderer->SetBalloonClicked([this](TOALeaderboardPresentBalloon& balloon) { ShowBalloonTooltip(balloon); });
    for (const auto& row : rows) {
        TOALeaderBoardRenderer* lane = nullptr;
        if (row->IsPlayer) {
            lane = &*_ownRenderer;
        } else {
            Node& node = _rowTemplate->Clone(_rowTemplate->Parent());
            lane = &node.Require<TOALeaderBoardRenderer>();
        }
        lane->GetNode().SetActive(true);
        lane->Initialize(Session(), _toModel, row, pixelsPerScore, _leaderboardWidth, minScore, tooltip,
                         &*_lanesScroller, &*_scroller);
        _renderers.emplace_back(*lane);
    }
    // Lanes with equal places keep the order of the rows, as the sort is stable.
    std::ranges::stable_sort(_renderers, {}, [](const auto& lane) { return lane->Place(); });
    for (const auto& lane : _renderers) {
        // Moving each lane to the end in sorted order leaves lanes and user parts both standing by
        // place, so that they match row for row.
        lane->GetNode().SetAsLastSibling();
        lane->DeattachUserWrapper(*_usersRoot);
    }
    // The lanes scroll sideways inside the board that scrolls down; their column is as high as the users'.
    _lanesScroller->GetNode().SetHeight(_usersRoot->Size().y);
    OnScrollValueChanged();
    _progressBar->Init(_toModel, Session());

    int gap = 0;
    for (const auto& lane : _renderers) {
        // Sets the start of each flight, and finds the longest way forward. A score that went down
        // gives a negative gap and does not lengthen the flights.
        lane->VisualScore = seenOf(*lane->Data());
        gap = std::max(gap, lane->Score() - lane->VisualScore);
    }
    // The flights share one duration, taken from the widest gap, so they end together. A gap of 50
    // at 12 pixels per score is 600 pixels, divided by FLY_SPEED and kept between the two limits.
    const float duration =
        std::clamp(pixelsPerScore * static_cast<float>(gap) / FLY_SPEED, FLY_MIN_DURATION, FLY_MAX_DURATION);
    // The loop goes over a copy, so it stays valid even if a call inside changes _renderers.
    for (const auto& lane : std::vector(_renderers)) {
        const bool own = &*lane == &*_ownRenderer;
        // With nothing to fly, the chain of popups starts at once; otherwise it waits for the end
        // of the player's flight. Without a row for the player it does not start from here.
        if (own && lane->VisualScore == score)
            TryShowInitialInfo();
        else if (own)
            AnimateScore(*lane, score, duration, true);
        else if (lane->VisualScore != lane->Score())
            AnimateScore(*lane, lane->Score(), duration, false);
    }
    ScrollToPlayer();
}

void TOALeaderboardPopup::AnimateScore(TOALeaderBoardRenderer& renderer, int score, float duration, bool own) {
    Handle<TOALeaderBoardRenderer> lane(renderer);
    const Handle<TOALeaderboardPopup> window(*this);
    // What the completion step needs is taken out of the window now, because the window and the
    // lane may be gone by then. The session is held by reference and must outlive the flight.
    GameSession& session = Session();
    const std::string toId = _toModel->State->Id;
    const std::string userId =
        own ? std::to_string(_toModel->TypedState().InternalUserID) : renderer.Data()->InternalId;
    // The target score is fixed at the start, so what gets recorded is what the airship flew to,
    // even if the race's score changes meanwhile.
    const int seen = own ? score : renderer.Score();
    Tween tween = Tweens::Value(this, static_cast<float>(renderer.VisualScore), static_cast<float>(score), duration,
                                [this, lane, own](float value) {
                                    if (!lane) return;
                                    lane->SetScore(value);
                                    // The airship has moved under a view that may stand still, so
                                    // the side on which its score reads has to be worked out
                                    // again.
                                    lane->OnScrollValueChanged(_lanesScroller->GetNode());
                                    if (!own) return;
                                    ScrollToPlayer();
                                    _progressBar->SetScore(value, true);
                                })
                      .SetEase(Ease::InOutSine);
    // The flight belongs to the race, not to the window: closed, the window stops its airships, and the flight still
    // records what was shown when its time is up.
    Sequence sequence(_toModel->LifetimeOwner());
    // The airships rest at their old scores for a second before they set off, and the window is
    // locked only after that.
    sequence.AppendInterval(1.0f)
        .AppendCallback([window, lane, own] {
            if (own && window) {
                window->EnableScroll(false);
                // Tells LateUpdate that the lock comes from the flight, so that it does not lift
                // one set by TryShowReward.
                window->_isHeldByOwnFlight = true;
            }
            if (lane) lane->SetFxTrayEnabled(true);
        })
        .Append(tween)
        .OnComplete([window, lane, own, toId, userId, seen, &session] {
            if (lane) lane->SetFxTrayEnabled(false);
            if (own && window) {
                window->_isHeldByOwnFlight = false;
                window->EnableScroll(true);
                window->TryShowInitialInfo();
            }
            // Not tied to the window or the lane, so the score is recorded even if both are gone.
            session.CommandProcessor().TryExecute(TOASetSeenScoreCommand(toId, userId, seen));
        });
    // Kept apart because they end differently: closing the window kills the tweens alone, while
    // rebuilding the board kills the flights too.
    _tweens.push_back(tween);
    _flights.push_back(sequence);
    if (own) _ownFlight = sequence;
}

void TOALeaderboardPopup::EnableScroll(bool value) {
    // Acts on the window's root node, so it covers the buttons as well as scrolling. It is a plain
    // switch and does not count nested calls: the last one wins.
    GetNode().SetInteractable(value);
}

void TOALeaderboardPopup::ScrollToPlayer() {
    if (!_ownRenderer->GetNode().IsActiveSelf()) return;
    // Sideways: the player's airship at the view's left edge, as far as the race goes.
    _lanesScroller->SetOffset(std::min(_ownRenderer->Airship().Position().x, _lanesScroller->MaxOffset()));
    // Down: the player's lane in the middle of the view, as far as the board goes.
    const Node& content = _scroller->Content();
    const Rect contentRect = content.WorldRect(), laneRect = _ownRenderer->GetNode().WorldRect();
    // World rectangles carry the window's scale while offsets and sizes do not, so the ratio of
    // the two heights converts between them. The check below keeps a content scaled to nothing
    // from causing a division by zero.
    const float scale = content.Size().y > 0 ? contentRect.Height() / content.Size().y : 1.0f;
    if (scale <= 0) return;
    // With the content's top at 1000, the lane's top at 400 and a scale of 0.5, the lane lies 1200
    // below the top.
    const float fromTop = (contentRect.max.y - laneRect.max.y) / scale;
    const float viewHeight = _scroller->GetNode().Size().y, laneHeight = _ownRenderer->GetNode().Size().y;
    // For that lane, a view 600 high and a lane 100 high give 1200 - 300 + 50 = 950. Near either
    // end of the board the clamp wins and the lane is off the middle.
    _scroller->SetOffset(std::clamp(fromTop - viewHeight / 2 + laneHeight / 2, 0.0f, _scroller->MaxOffset()));
}

void TOALeaderboardPopup::OnScrollValueChanged() {
    for (const auto& lane : _renderers) {
        if (lane) lane->OnScrollValueChanged(_lanesScroller->GetNode());
    }
}

void TOALeaderboardPopup::ShowTooltipAt(Node& tooltipFrame, Node& target) {
    // The other frames are hidden at once, so that one tooltip shows at a time.
    for (Node* frame : {&*_placeRewardsTooltip_NoLabel, &*_placeRewardsTooltip_WithLabel, &*_balloonTooltip}) {
        if (frame == &tooltipFrame) continue;
        if (auto* other = frame->GetInChildren<TooltipWithRewardsUI>()) other->HideImmediately();
    }
    // Remembered for LateUpdate, which moves the frame along with its target.
    _tooltipFrame = tooltipFrame;
    _tooltipTarget = target;
    tooltipFrame.SetWorldPosition(target.WorldPosition());
    if (auto* tooltip = tooltipFrame.GetInChildren<TooltipWithRewardsUI>()) tooltip->ShowTooltip();
}

void TOALeaderboardPopup::LateUpdate() {
    // The flight ends with its race: a race that ended while the player's airship flew leaves the board open, and the
    // player must still be able to close it.
    if (_isHeldByOwnFlight && !_ownFlight.IsActive()) {
        _isHeldByOwnFlight = false;
        EnableScroll(true);
    }
    if (Input::WasPressed(Key::F)) ScrollToPlayer();
    // A tooltip keeps to the lane or present that it tells about while the board scrolls.
    if (_tooltipFrame && _tooltipTarget) _tooltipFrame->SetWorldPosition(_tooltipTarget->WorldPosition());
}

void TOALeaderboardPopup::ShowRewardTooltip(TOALeaderBoardRenderer& targetItem) {
    const int place = targetItem.Place();
    const TournamentRewardTypes type =
        _toModel->TypedConfig().GetLeagueResultReward(_toModel->TypedState().LeagueStartedWith, place);
    // These two types get no tooltip, although the lane was tapped.
    if (type == TournamentRewardTypes::NONE || type == TournamentRewardTypes::Booby) return;
    const std::vector<Reward> rewards = _toModel->GetRewardByType(type);
    if (rewards.empty()) return;
    const Handle<TOALeaderBoardRenderer> lane(targetItem);
    // Place and rewards are copied at the tap, while the lane is held by handle, as it may be
    // destroyed before the next frame.
    RunNextFrame(this, [this, lane, place, rewards] {
        if (!lane) return;
        // Places 1 to 3 use the frame with a title naming the place; place 4 and on get the
        // rewards alone.
        const bool titled = place >= 1 && place <= 3;
        Node& frame = titled ? *_placeRewardsTooltip_WithLabel : *_placeRewardsTooltip_NoLabel;
        auto* tooltip = frame.GetInChildren<TooltipWithRewardsUI>();
        if (!tooltip) return;
        if (titled)
            tooltip->Initialize(Session().GameData, rewards, std::nullopt,
                                TooltipText(TextId::GetTOATooltipPrizePlace(_toModel->BundleId(), place)));
        else
            tooltip->InitializeRewards(Session().GameData, rewards);
        ShowTooltipAt(frame, lane->TooltipRoot());
    });
}

void TOALeaderboardPopup::ShowBalloonTooltip(TOALeaderboardPresentBalloon& balloon) {
    const Handle<TOALeaderboardPresentBalloon> target(balloon);
    RunNextFrame(this, [this, target] {
        if (!target) return;
        auto* tooltip = _balloonTooltip->GetInChildren<TooltipWithRewardsUI>();
        if (!tooltip) return;
        // The present's score replaces {count} in the text, so a present at 100 puts "100" there.
        tooltip->Initialize(
            Session().GameData, target->Rewards(),
            TooltipText(UILocalizedTextData(LocalizedTextData(TextId::GetTOATooltipScore(_toModel->BundleId())),
                                            {ReplaceTextDataConst("{count}", std::to_string(target->RewardScore()))})));
        ShowTooltipAt(*_balloonTooltip, target->TooltipRoot());
    });
}

void TOALeaderboardPopup::TryShowInitialInfo() {
    // Later calls for the same board return here, so the chain runs once until Initialize resets
    // the flag.
    if (std::exchange(_chainStarted, true)) return;
    const TOAInitialInfoSeenCommand seen(_toModel->State->Id);
    // The check serves as the question whether the introduction is still to be shown; if the
    // command could not run now, the chain goes straight on to the rewards.
    if (!Session().CommandProcessor().CheckFast(seen)) return TryShowReward();
    GameSession& session = Session();
    const std::string toId = _toModel->State->Id;
    // Seeing the introduction is recorded through the session even when the window is gone, but
    // the rewards follow only if it is still there.
    _toModel->ShowInitialInfoPopup([&session, toId, handle = Handle<TOALeaderboardPopup>(*this)] {
        session.CommandProcessor().TryExecute(TOAInitialInfoSeenCommand(toId));
        if (handle) handle->TryShowReward();
    });
}

void TOALeaderboardPopup::TryShowReward() {
    // Locked while the model looks for a reward; the callbacks below unlock the window again.
    EnableScroll(false);
    const auto handle = Handle<TOALeaderboardPopup>(*this);
    // The model is held by its own pointer, since the last callback needs its id even after the
    // window is gone.
    const auto model = _toModel;
    model->TryShowPersonalRewardUI(
        [handle](int rewardId) {
            if (handle) handle->ProgressBar().OnRewardWindowOpened(rewardId);
        },
        [handle](int rewardId) {
            if (!handle) return;
            // Unlocked before the next round, which locks again. Calling TryShowReward from here
            // shows the rewards one after another until the model takes the last callback instead.
            handle->EnableScroll(true);
            handle->ProgressBar().OnRewardWindowClosed(rewardId);
            handle->TryShowReward();
        },
        [handle, model] {
            // The end of the chain. The event goes out whether or not the window still exists, so
            // its listeners must not count on an open board.
            if (handle) handle->EnableScroll(true);
            GlobalEventManager::Publish(TOLeaderWinAnimationEvent{model->State->Id});
        });
}

}  // namespace Kavro
