/*
 * Shows a tournament's leaderboard and replays the player's move from the last seen place and
 * score to the current ones. Open prepares the window, and BuildLeaderboard makes the rows from a
 * board passed in or, later, from one brought by an event. The player's row in the list is an
 * emptied slot; a separate own renderer is drawn over it and held at the edge of the view when the
 * slot scrolls out. StartReplay then moves rows and counts numbers, and the end of the count can
 * record the new values as seen.
 */
#include "tournaments/TOWindows.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/log/GameLogger.h"
#include "core/random/Random.h"
#include "core/time/TimeHelper.h"
#include "platform/controls/ScrollView.h"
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
#include "social/account/IFacebookManager.h"
#include "tournaments/TOCommands.h"
#include "tournaments/TOManager.h"
#include "tournaments/TOStateDataBase.h"
#include "ui/rewards/RewardPanels.h"
#include "ui/widgets/Tooltips.h"
#include "ui/windows/UiManager.h"

#include "tournaments/TOWindowParts.h"

namespace Kavro {

KAVRO_COMPONENT(TOLeaderboardPopup);

using namespace TOWindowParts;

// --- Leaderboard

void TOLeaderboardPopup::OnCreate(GameSession* gameSession) {
    UIPopupBase::OnCreate(gameSession);
    // Puts the window in its neutral look; Open later lights the one decoration and icon of the
    // league.
    _decorInitial->SetActive(true);
    _rowTemplate->SetActive(false);
    _ownRenderer->GetNode().SetActive(false);
    for (int i = 0; i < _decorations->ChildCount(); ++i) {
        _decorations->Child(i).SetActive(false);
        if (i < _leagueIcons->ChildCount()) _leagueIcons->Child(i).SetActive(false);
    }
}

void TOLeaderboardPopup::Initialize(std::shared_ptr<TOModel> toModel, std::shared_ptr<LeaderBoardData> data) {
    // The sprite is fetched in its own statement because the next call moves toModel away, and the
    // order in which arguments are evaluated is not fixed.
    const Sprite sprite = toModel->GetIconSprite();
    Open(std::move(toModel), sprite, std::move(data));
}

std::string TOLeaderboardPopup::TitleKey() const {
    return TextId::GetTOLeaderboardTitle(_toModel->State->Manifest.BundleId());
}

std::vector<TextDataBase> TOLeaderboardPopup::LeagueTitle(int league) const {
    return LeagueName(league);
}

void TOLeaderboardPopup::Open(std::shared_ptr<TOModelBase> toModel, const Sprite& targetSprite,
                              std::shared_ptr<LeaderBoardData> data) {
    _toModel = std::move(toModel);
    _targetItemSprite = targetSprite;
    const TOStateDataBase& state = _toModel->TOBaseState();

    const int league = state.LeagueStartedWith;
    _ownRenderer->SetDecoration(league);
    // Decorations and icons are checked separately, as there may be fewer icons. A league out of
    // range keeps the initial decoration, logs a warning and still opens the window.
    if (league >= 0 && league < _decorations->ChildCount()) {
        _decorInitial->SetActive(false);
        _decorations->Child(league).SetActive(true);
        if (league < _leagueIcons->ChildCount()) _leagueIcons->Child(league).SetActive(true);
    } else {
        GameLogger::LogWarning("Wrong TO league index " + std::to_string(league), LogTag::Trash);
    }
    if (_title) _title->SetTextId(TitleKey());

    _timer.Renew();
    UpdateDistributionTimer();
    MonoGameHelper::AddTimer(&_timer, 1, [this] { UpdateDistributionTimer(); });

    _leagueTitle->Initialize(LeagueTitle(league));
    if (_actor) _actor->Init(TOSpineActor::Place::Leaderboard);
    // Doubles as the sign that a board is awaited: OnEvent builds only while it is active, and
    // BuildLeaderboard turns it off. Later boards therefore do not add a second set of rows.
    _spinner->SetActive(true);

    CloseOnDismiss();
    SetCloseAction([this] { CloseWithTween(); });
    _infoButton->SetCallback(this, [this] { OnInfoButtonClickHandler(); });
    // Listeners are cleared before adding, here and on the scroller, so that opening again does
    // not make one click or scroll count twice.
    _ownRenderer->OnFBClickEvent.RemoveAllListeners();
    _ownRenderer->OnFBClickEvent.Add(this, [this] { OnFBClickHandler(); });
    _scroller->Scrolled.RemoveAllListeners();
    _scroller->Scrolled.Add(this, [this] { OnScrollValueChanged(); });
    // The own renderer also has to follow its slot when the slot moves without a scroll, as during
    // the opening tween or the shift.
    MonoGameHelper::AddOnUpdateListener(&_timer, [this] { OnScrollValueChanged(); });

    TweenIn();
    if (data) BuildLeaderboard(*data);
}

void TOLeaderboardPopup::OnEvent(const TOLeaderboardChangedEvent& e) {
    if (_spinner->IsActiveSelf() && e.Data && _toModel) BuildLeaderboard(*e.Data);
}

void TOLeaderboardPopup::CloseWithTween() {
    TweenOutAndClose();
}

void TOLeaderboardPopup::OnDoDestroy() {
    // The tweens' setters hold this window and references to its rows, so they must not run on
    // once these are gone.
    KillTweens();
    _timer.Renew();
    if (_ownRenderer) _ownRenderer->OnFBClickEvent.RemoveAllListeners();
}

void TOLeaderboardPopup::KillTweens() {
    for (const Tween& tween : _tweens) tween.Kill();
    _tweens.clear();
}

void TOLeaderboardPopup::UpdateDistributionTimer() {
    if (_toModel) _timerText->Initialize(TimeUntil(_toModel->ResultStateStartTimestamp()));
}

// Lays the rows out as the player last saw them, so that the replay has somewhere to start. With
// five rows, a seen place of 4 and the player second in the new board, startIndex is 3 and
// finalIndex is 1: the player is inserted fourth among the others and then moves up to second.
void TOLeaderboardPopup::BuildLeaderboard(const LeaderBoardData& data) {
    _spinner->SetActive(false);
    const LeaderBoardRows rows = data.Leaderboard.value_or(LeaderBoardRows{});
    const auto mine = std::ranges::find_if(rows, [](const auto& row) { return row->IsPlayer; });
    // The position in the board as received is taken as the final slot, so the board's order has
    // to agree with its places. Without the player it is -1, and no shift is run.
    const int finalIndex = mine == rows.end() ? -1 : static_cast<int>(mine - rows.begin());
    const TOStateDataBase& state = _toModel->TOBaseState();

    LeaderBoardRows order;
    for (const auto& row : rows) {
        if (!row->IsPlayer) order.push_back(row);
    }
    // Stable, so that rows sharing a place keep the order of the board.
    std::ranges::stable_sort(order, {}, &LeaderBoardItemData::Place);
    // Seen places count from 1. With none seen yet the player starts last: five rows give index 4,
    // the end of the four others. An empty board gives -1, which is never used as an index because
    // the player is not in it.
    int startIndex = state.SeenPlace >= 1 ? state.SeenPlace - 1 : static_cast<int>(rows.size()) - 1;
    if (mine != rows.end()) {
        // A place seen on a longer board may lie beyond this one; clamping to the number of others
        // makes the insertion valid.
        startIndex = std::clamp(startIndex, 0, static_cast<int>(order.size()));
        order.insert(order.begin() + startIndex, *mine);
    }

    GameSession& session = Session();
    const ProfileState& profile = session.PlayerProgress().ProfileState;
    const auto tooltip = [this](TOLeaderBoardRenderer& row) { ShowRewardTooltip(row); };
    for (std::size_t k = 0; k < order.size(); ++k) {
        Node& node = _rowTemplate->Clone(_rowTemplate->Parent());
        node.SetActive(true);
        node.SetId("row_" + std::to_string(k + 1));
        node.SetAsLastSibling();
        auto& row = node.Require<TOLeaderBoardRenderer>();
        // Kept in the order of the list, since AnimateShift looks rows up by their slot index.
        _renderers.emplace_back(row);
        const auto& item = order[k];
        const int place = static_cast<int>(k) + 1;
        if (!item->IsPlayer) {
            // Others show the place from the board at once; the player's row below gets its slot
            // number and the seen score, from which the count starts.
            row.Initialize(session, _toModel, item, item->Place, item->Score, _targetItemSprite, tooltip);
            continue;
        }
        _ownRendererTarget = row;
        // The local profile overrides the board's name and avatar. The item is shared with the
        // board, so the change is written there too.
        if (!profile.IsEmpty()) {
            if (profile.GetAvatar()) item->SetAvatarId(*profile.GetAvatar());
            item->Name = *profile.GetNickname();
        }
        if (_fillPlayersPlace)
            row.Initialize(session, _toModel, item, place, state.SeenScore, _targetItemSprite, tooltip);
        // Only the content is hidden; the node stays active to hold the slot that the own renderer
        // covers.
        row.HideContent();
        _ownRenderer->GetNode().SetActive(true);
        _ownRenderer->Initialize(session, _toModel, item, place, state.SeenScore, _targetItemSprite, tooltip);
        _ownRenderer->Attach(node);
    }

    // Opens on the player's row when there is a change to replay, else on the first row.
    if (_ownRendererTarget && (state.Score != state.SeenScore || state.Place != state.SeenPlace))
        Scroll(_ownRendererTarget->GetNode());
    else if (!_renderers.empty())
        Scroll(_renderers.front()->GetNode());

    StartReplay(startIndex, finalIndex);
}

void TOLeaderboardPopup::StartReplay(int startIndex, int finalIndex) {
    if (finalIndex >= 0 && finalIndex != startIndex) {
        // Dragging is shut off while the shift tweens the scroll offset; the shift's completion
        // turns it on again.
        EnableScroll(false);
        AnimateShift(startIndex, finalIndex);
    }
    AnimateScore();
}

// Finds the offset that leaves two rows above the given one. With 20 rows of height 100 and a view
// of 600, row index 10 has its top at 1000 and gives 800; index 1 gives 0; index 19 is within two
// rows of the end and gives 2000 - 600 = 1400. A list shorter than the view stays at 0.
float TOLeaderboardPopup::GetPanelPositionY(const Node& row) const {
    const float h = row.Size().y;
    const int n = _content->ChildCount();
    if (n == 0) return 0;
    const float total = h * static_cast<float>(n);
    const float top = total * (static_cast<float>(row.SiblingIndex()) / static_cast<float>(n));
    if (2 * h < top && top < total - 2 * h) return top - 2 * h;
    if (top <= 2 * h) return 0;
    const float viewport = _scroller->GetNode().Size().y;
    return total >= viewport ? total - viewport : 0;
}

void TOLeaderboardPopup::Scroll(const Node& row) {
    _scroller->SetOffset(std::min(GetPanelPositionY(row), _scroller->MaxOffset()));
}

void TOLeaderboardPopup::EnableScroll(bool enable) {
    _scrollEnabled = enable;
    _scroller->GetNode().SetInteractable(enable);
}

// Needs a player row and two different indices valid in _renderers, which StartReplay and
// BuildLeaderboard see to. From 4 to 1 with rows 100 high, the player's slot travels -300 while
// rows 3, 2 and 1 each move by +100 to close the gap.
void TOLeaderboardPopup::AnimateShift(int startIndex, int finalIndex) {
    const int s = finalIndex > startIndex ? 1 : -1;
    const float slot = _ownRendererTarget->GetNode().Size().y;

    // Rows are laid out by the list; a move is an offset from the slot the list gives them, and the order of the
    // rows is put right once the moves are over.
    const float contentTarget = std::min(GetPanelPositionY(_renderers[static_cast<std::size_t>(finalIndex)]->GetNode()),
                                         _scroller->MaxOffset());
    _tweens.push_back(Tweens::Value(this, _scroller->Offset(), contentTarget, TWEEN_DURATION,
                                    [this](float offset) { _scroller->SetOffset(offset); })
                          .SetDelay(_replayDelay)
                          .SetEase(Ease::OutQuad));
    Node& own = _ownRendererTarget->GetNode();
    // Shared with the completion handler, which is made before the row tweens are; it sees the
    // ones added below.
    auto rowTweens = std::make_shared<std::vector<Tween>>();
    const float travel = slot * static_cast<float>(finalIndex - startIndex);
    _tweens.push_back(Tweens::Value(this, 0.0f, travel, TWEEN_DURATION,
                                    [&own](float y) { own.SetPosition(Vec2(own.Position().x, y)); })
                          .SetDelay(_replayDelay)
                          .SetEase(Ease::OutQuad)
                          .OnComplete([this, startIndex, finalIndex, rowTweens] {
                              // Row tweens have the same length and could still set an offset
                              // after this handler; killing them first keeps the reset below in
                              // force.
                              for (const Tween& tween : *rowTweens) tween.Kill();
                              Node& moved = _ownRendererTarget->GetNode();
                              // The offsets go as the sibling order takes over; keeping both would
                              // move the rows twice.
                              for (const auto& row : _renderers) row->GetNode().SetPosition(Vec2(0));
                              moved.SetSiblingIndex(
                                  _renderers[static_cast<std::size_t>(finalIndex)]->GetNode().SiblingIndex());
                              // Brings _renderers in line with the new order of nodes. The sibling
                              // index was read above, before this change, and the handle is copied
                              // before its element is erased. Moving A B C D P from 4 to 1 leaves
                              // A P B C D.
                              auto handle = _renderers[static_cast<std::size_t>(startIndex)];
                              _renderers.erase(_renderers.begin() + startIndex);
                              _renderers.insert(_renderers.begin() + finalIndex, handle);
                              EnableScroll(true);
                          }));
    for (int i = startIndex + s; s > 0 ? i <= finalIndex : i >= finalIndex; i += s) {
        Node& row = _renderers[static_cast<std::size_t>(i)]->GetNode();
        const Tween tween = Tweens::Value(this, 0.0f, -slot * static_cast<float>(s), TWEEN_DURATION,
                                          [&row](float y) { row.SetPosition(Vec2(row.Position().x, y)); })
                                .SetDelay(_replayDelay)
                                .SetEase(Ease::Linear);
        rowTweens->push_back(tween);
        _tweens.push_back(tween);
    }
}

// Counts from what the own renderer shows to what the state holds. With no player row it returns
// early, so neither the win event nor the seen command follows.
void TOLeaderboardPopup::AnimateScore() {
    if (!_ownRendererTarget) return;
    const TOStateDataBase& state = _toModel->TOBaseState();
    TOOwnLeaderboardRenderer& own = *_ownRenderer;
    const int fromPlace = own.Place(), fromScore = own.Score();
    const int toPlace = state.Place, toScore = state.Score;
    // Id, score and place are copied for the completion handler, so that what gets recorded is
    // what was shown, even if the state changes during the tween.
    const std::string toId = state.Id;
    Sequence sequence = Sequence(this);
    // Joined, so place and score count up together; rounding keeps the steps whole numbers.
    sequence
        .Append(Tweens::Value(this, static_cast<float>(fromPlace), static_cast<float>(toPlace), TWEEN_DURATION,
                              [&own](float place) { own.SetPlace(static_cast<int>(std::lround(place))); }))
        .Join(Tweens::Value(this, static_cast<float>(fromScore), static_cast<float>(toScore), TWEEN_DURATION,
                            [&own](float score) { own.SetScore(static_cast<int>(std::lround(score))); }));
    const bool record = _recordSeenAtEnd;
    sequence.SetDelay(_replayDelay).OnComplete([this, toId, toScore, toPlace, record] {
        GlobalEventManager::Publish(TOLeaderWinAnimationEvent{toId});
        if (record)
            Session().CommandProcessor().TryExecute(TOSetSeenGlobalScoreAndPlaceCommand(toId, toScore, toPlace));
    });
    _tweens.push_back(sequence);
}

// Keeps the own renderer over its slot, but within the view. With a view from 100 to 700 and rows
// 80 high, a slot at 50 puts it at 100, a slot at 650 would end at 730 and puts it at 620, and a
// slot at 300 is followed exactly. Constraint is true only in this last case; x and z are left
// alone.
void TOLeaderboardPopup::OnScrollValueChanged() {
    if (!_ownRendererTarget || !_ownRenderer->GetNode().IsActiveSelf()) return;
    Node& view = _scroller->GetNode();
    Node& target = _ownRendererTarget->GetNode();
    Node& own = _ownRenderer->GetNode();
    // Screen coordinates grow downwards; sizes are laid out before the window's scale.
    const float viewHeight = view.Size().y * view.WorldScale().y;
    const float rowHeight = target.Size().y * target.WorldScale().y;
    const float viewTop = view.WorldPosition().y - viewHeight * view.Pivot().y;
    const float viewBottom = viewTop + viewHeight;
    const float rowTop = target.WorldPosition().y - rowHeight * target.Pivot().y;
    const float rowBottom = rowTop + rowHeight;
    const Vec3 at = own.WorldPosition();
    // Turns a top edge into the position of the pivot, which is what SetWorldPosition takes.
    const float pivotOffset = rowHeight * own.Pivot().y;
    if (rowTop < viewTop) {
        _ownRenderer->Constraint = false;
        own.SetWorldPosition(Vec3(at.x, viewTop + pivotOffset, at.z));
    } else if (viewBottom < rowBottom) {
        _ownRenderer->Constraint = false;
        own.SetWorldPosition(Vec3(at.x, viewBottom - rowHeight + pivotOffset, at.z));
    } else {
        _ownRenderer->Constraint = true;
        own.SetWorldPosition(Vec3(at.x, rowTop + pivotOffset, at.z));
    }
}

void TOLeaderboardPopup::ShowRewardTooltip(TOLeaderBoardRenderer& row) {
    const TOStateDataBase& state = _toModel->TOBaseState();
    // Uses the place in the row's data, not the number displayed, which may still be counting.
    const TournamentRewardTypes type =
        _toModel->TOBaseConfig().GetLeagueResultReward(state.LeagueStartedWith, row.LeaderBoardData()->Place);
    if (type == TournamentRewardTypes::NONE) return;
    const std::vector<Reward> rewards = _toModel->GetRewardByType(type);
    if (rewards.empty()) return;
    // The row can be destroyed before the next frame, so it is held by a handle that is tested
    // there.
    Handle<TOLeaderBoardRenderer> handle(row);
    RunNextFrame(this, [this, handle, rewards] {
        if (!handle) return;
        // The tooltip's frame lies inside the node that places it.
        auto* tooltip = _rewardsTooltip->GetInChildren<TooltipWithRewardsUI>();
        if (!tooltip) return;
        _rewardsTooltip->SetWorldPosition(handle->TooltipRoot().WorldPosition());
        tooltip->InitializeRewards(Session().GameData, rewards);
        tooltip->ShowTooltip();
    });
}

void TOLeaderboardPopup::OnFBClickHandler() {
    auto* account = Session().Managers.TryGet<IFacebookManager>();
    if (!account) return;
    account->LoginAndLoadUserData(true, {this, [this, account](bool success) {
                                             // A failed login or a missing user leaves the row as
                                             // it was.
                                             if (!success || !account->User()) return;
                                             _ownRenderer->SetUserName(account->User()->FirstName());
                                             _ownRenderer->SetAvatar(account->User()->GetAvatarUri());
                                         }});
}

void TOLeaderboardPopup::OnInfoButtonClickHandler() {
    // The window works on the base model; for one that is not a TOModel the button does nothing.
    if (auto* model = dynamic_cast<TOModel*>(_toModel.get())) model->ShowLeagueInfoPopup();
}

}  // namespace Kavro
