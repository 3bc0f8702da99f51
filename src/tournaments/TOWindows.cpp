/*
 * Runs the tournament windows and the town icon: the leaderboard, the reward chest, the league
 * change and champion popups, the league panels, the information popup and the score popup in a
 * level. A window is filled by its initializing method, tweens in, and ends through a close action
 * that some windows hold back until their opening animation is over. The leaderboard first shows
 * the place and score the player last saw, then replays the change to the current ones and can
 * record them as seen. Models supply the state, the rewards and the times, and events bring in
 * later leaderboard data and league changes.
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

namespace Kavro {

KAVRO_COMPONENT(TOLeaderboardPopup);
KAVRO_COMPONENT(TORewardChestPanel);
KAVRO_COMPONENT(TORewardUI);
KAVRO_COMPONENT(TOLeagueChangePopup);
KAVRO_COMPONENT(TOLeagueChampionPopup);
KAVRO_COMPONENT(TOLeaguePanelItem);
KAVRO_COMPONENT(TOLeagueBasePanelUI);
KAVRO_COMPONENT(TOLeaguePanelUI);
KAVRO_COMPONENT(TOInfoPopup);
KAVRO_COMPONENT(TOCountLevelPopup);
KAVRO_COMPONENT(IconSlotTO);

namespace {

// Builds a text key from the tournament's bundle: bundle "abc" with "info.title" gives
// "offer.abc.info.title".
std::string OfferText(const std::string& bundleId, std::string_view rest) {
    return fmt::format("offer.{}.{}", bundleId, rest);
}

// The name is put together from pieces: league 3 gives the text of "competition.league.3", a space
// and the text of "competition.league.word".
std::vector<TextDataBase> LeagueName(int league) {
    return {LocalizedTextData("competition.league." + std::to_string(league)), ConstTextData(" "),
            LocalizedTextData("competition.league.word")};
}

UILocalizedTextData TimeUntil(std::int64_t timestamp) {
    // A moment that has already passed counts as zero seconds left, so the windows and the icon do
    // not show a negative time.
    return TimeHelper::SecondsToDurationTimer72Hour(
        std::max<std::int64_t>(0, timestamp - TimeHelper::NowTotalSeconds()), false);
}

// An index that fits no child hides them all, which is what happens to the league icon when the
// league has no picture.
void ShowChild(Node& list, int index) {
    for (int i = 0; i < list.ChildCount(); ++i) list.Child(i).SetActive(i == index);
}

}  // namespace

std::string TextId::GetTOResultLabel(const std::string& bundleId) {
    return OfferText(bundleId, "icon.results");
}

// --- Leaderboard

void TOLeaderboardPopup::OnCreate(GameSession* gameSession) {
    UIPopupBase::OnCreate(gameSession);
    // Until Open knows the league, the neutral decoration stands in for the league ones. The row
    // template is hidden because it serves only to be cloned, and the player's own row waits until
    // the rows are built.
    _decorInitial->SetActive(true);
    _rowTemplate->SetActive(false);
    _ownRenderer->GetNode().SetActive(false);
    for (int i = 0; i < _decorations->ChildCount(); ++i) {
        _decorations->Child(i).SetActive(false);
        // There may be fewer league icons than decorations, hence the separate bound.
        if (i < _leagueIcons->ChildCount()) _leagueIcons->Child(i).SetActive(false);
    }
}

void TOLeaderboardPopup::Initialize(std::shared_ptr<TOModel> toModel, std::shared_ptr<LeaderBoardData> data) {
    // The sprite is read first because the next call moves toModel away, and C++ does not fix the
    // order in which the arguments of a call are evaluated.
    const Sprite sprite = toModel->GetIconSprite();
    Open(std::move(toModel), sprite, std::move(data));
}

std::string TOLeaderboardPopup::TitleKey() const {
    return OfferText(_toModel->State->Manifest.BundleId(), "leaderboard.title");
}

std::vector<TextDataBase> TOLeaderboardPopup::LeagueTitle(int league) const {
    return LeagueName(league);
}

// Sets up everything that does not depend on the rows, then shows the window. With data at hand
// the rows are built at once; with null data the spinner stays until a TOLeaderboardChangedEvent
// brings some.
void TOLeaderboardPopup::Open(std::shared_ptr<TOModelBase> toModel, const Sprite& targetSprite,
                              std::shared_ptr<LeaderBoardData> data) {
    _toModel = std::move(toModel);
    _targetItemSprite = targetSprite;
    const TOStateDataBase& state = _toModel->TOBaseState();

    // The decoration, the title and the row rewards follow the league in which the player started
    // this tournament.
    const int league = state.LeagueStartedWith;
    _ownRenderer->SetDecoration(league);
    // A league without a decoration leaves the neutral one in place and is only logged, so the
    // window still opens.
    if (league >= 0 && league < _decorations->ChildCount()) {
        _decorInitial->SetActive(false);
        _decorations->Child(league).SetActive(true);
        if (league < _leagueIcons->ChildCount()) _leagueIcons->Child(league).SetActive(true);
    } else {
        GameLogger::LogWarning("Wrong TO league index " + std::to_string(league), LogTag::Trash);
    }
    if (_title) _title->SetTextId(TitleKey());

    _timer.Renew();
    // Fills the label now, so it is not blank until the timer first fires.
    UpdateDistributionTimer();
    MonoGameHelper::AddTimer(&_timer, 1, [this] { UpdateDistributionTimer(); });

    _leagueTitle->Initialize(LeagueTitle(league));
    if (_actor) _actor->Init(TOSpineActor::Place::Leaderboard);
    _spinner->SetActive(true);

    CloseOnDismiss();
    SetCloseAction([this] { CloseWithTween(); });
    _infoButton->SetCallback(this, [this] { OnInfoButtonClickHandler(); });
    // Old listeners go first, so that a second Open does not make one click or scroll run its
    // handler twice.
    _ownRenderer->OnFBClickEvent.RemoveAllListeners();
    _ownRenderer->OnFBClickEvent.Add(this, [this] { OnFBClickHandler(); });
    _scroller->Scrolled.RemoveAllListeners();
    _scroller->Scrolled.Add(this, [this] { OnScrollValueChanged(); });
    // The player's row also moves during the replay, when no scrolling by hand takes place, so the
    // floating row is placed again on updates as well as on scroll events.
    MonoGameHelper::AddOnUpdateListener(&_timer, [this] { OnScrollValueChanged(); });

    TweenIn();
    if (data) BuildLeaderboard(*data);
}

void TOLeaderboardPopup::OnEvent(const TOLeaderboardChangedEvent& e) {
    // The active spinner doubles as the sign that no rows exist yet. BuildLeaderboard turns it
    // off, so later events are ignored and the rows are not cloned a second time or a running
    // replay disturbed.
    if (_spinner->IsActiveSelf() && e.Data && _toModel) BuildLeaderboard(*e.Data);
}

void TOLeaderboardPopup::CloseWithTween() {
    TweenOutAndClose();
}

void TOLeaderboardPopup::OnDoDestroy() {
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

// Builds the list as the player last saw it: the other rows sorted by place, with the player's row
// put in at the old position. StartReplay then moves that row to where the delivered data has it.
// A missing leaderboard counts as an empty one.
void TOLeaderboardPopup::BuildLeaderboard(const LeaderBoardData& data) {
    _spinner->SetActive(false);
    const LeaderBoardRows rows = data.Leaderboard.value_or(LeaderBoardRows{});
    const auto mine = std::ranges::find_if(rows, [](const auto& row) { return row->IsPlayer; });
    // The index comes from the rows in the order they were delivered; -1 means the player is not
    // among them, and then no shift is played.
    const int finalIndex = mine == rows.end() ? -1 : static_cast<int>(mine - rows.begin());
    const TOStateDataBase& state = _toModel->TOBaseState();

    LeaderBoardRows order;
    for (const auto& row : rows) {
        if (!row->IsPlayer) order.push_back(row);
    }
    // The sort is stable, so rows that share a place keep the order in which they were delivered.
    std::ranges::stable_sort(order, {}, &LeaderBoardItemData::Place);
    // Places count from 1 and indices from 0. With ten rows, a seen place of 5 gives index 4,
    // while -1, for never seen, gives 9, so a newcomer starts at the bottom and climbs.
    int startIndex = state.SeenPlace >= 1 ? state.SeenPlace - 1 : static_cast<int>(rows.size()) - 1;
    if (mine != rows.end()) {
        // Without the player the list is one shorter than rows. If place 20 was seen and only ten
        // rows are left, index 19 is cut to 9, which is the end of the nine others and still valid
        // for insert.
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
        _renderers.emplace_back(row);
        const auto& item = order[k];
        const int place = static_cast<int>(k) + 1;
        if (!item->IsPlayer) {
            // Other rows show the place from their data, while the player's row below shows its
            // position in this list and the score last seen, from which the replay starts.
            row.Initialize(session, _toModel, item, item->Place, item->Score, _targetItemSprite, tooltip);
            continue;
        }
        _ownRendererTarget = row;
        if (!profile.IsEmpty()) {
            // The profile's avatar and name are written into the shared item before both
            // Initialize calls below, which receive that same item.
            if (profile.GetAvatar()) item->SetAvatarId(*profile.GetAvatar());
            item->Name = *profile.GetNickname();
        }
        row.Initialize(session, _toModel, item, place, state.SeenScore, _targetItemSprite, tooltip);
        // The player's row exists twice. The one in the list keeps the slot but hides its content;
        // _ownRenderer shows the content and follows that slot, or stays at the edge of the view
        // when the slot is scrolled out.
        row.HideContent();
        _ownRenderer->GetNode().SetActive(true);
        _ownRenderer->Initialize(session, _toModel, item, place, state.SeenScore, _targetItemSprite, tooltip);
        _ownRenderer->Attach(node);
    }

    // With a change to replay, the list starts at the player's old row so that the move can be
    // watched; otherwise it starts at the first row.
    if (_ownRendererTarget && (state.Score != state.SeenScore || state.Place != state.SeenPlace))
        Scroll(_ownRendererTarget->GetNode());
    else if (!_renderers.empty())
        Scroll(_renderers.front()->GetNode());

    StartReplay(startIndex, finalIndex);
}

// The shift is skipped when the player is missing or the position is unchanged. The score replay
// runs in either case and returns by itself when there is no row of the player.
void TOLeaderboardPopup::StartReplay(int startIndex, int finalIndex) {
    if (finalIndex >= 0 && finalIndex != startIndex) {
        // Dragging is off while the content offset is being tweened; the end of the shift in
        // AnimateShift turns it on again.
        EnableScroll(false);
        AnimateShift(startIndex, finalIndex);
    }
    AnimateScore();
}

// Gives the scroll offset that leaves two rows visible above the given one. With 20 rows of height
// 100 in a view of 800, index 7 starts at 700 and gives 500; index 2 starts at 200 and gives 0;
// index 19 starts at 1900, past 2000 - 200, and gives the bottom offset of 1200.
float TOLeaderboardPopup::GetPanelPositionY(const Node& row) const {
    const float h = row.Size().y;
    const int n = _content->ChildCount();
    if (n == 0) return 0;
    const float total = h * static_cast<float>(n);
    const float top = total * (static_cast<float>(row.SiblingIndex()) / static_cast<float>(n));
    if (2 * h < top && top < total - 2 * h) return top - 2 * h;
    if (top <= 2 * h) return 0;
    const float viewport = _scroller->GetNode().Size().y;
    // Content shorter than the view cannot scroll, so the offset stays 0 and does not turn
    // negative.
    return total >= viewport ? total - viewport : 0;
}

void TOLeaderboardPopup::Scroll(const Node& row) {
    _scroller->SetOffset(std::min(GetPanelPositionY(row), _scroller->MaxOffset()));
}

void TOLeaderboardPopup::EnableScroll(bool enable) {
    _scrollEnabled = enable;
    _scroller->GetNode().SetInteractable(enable);
}

// Moves the player's row across the list while the rows it passes step one slot the other way.
// From index 9 to 4 with a slot of 100, the player's row travels -500 and rows 8 down to 4 travel
// +100 each. Both indices must be valid in _renderers.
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
    // Shared because the completion callback is created before the loop below fills the list; a
    // copy taken by the callback would stay empty.
    auto rowTweens = std::make_shared<std::vector<Tween>>();
    const float travel = slot * static_cast<float>(finalIndex - startIndex);
    _tweens.push_back(Tweens::Value(this, 0.0f, travel, TWEEN_DURATION,
                                    [&own](float y) { own.SetPosition(Vec2(own.Position().x, y)); })
                          .SetDelay(_replayDelay)
                          .SetEase(Ease::OutQuad)
                          .OnComplete([this, startIndex, finalIndex, rowTweens] {
                              // The row tweens have the same delay and duration as this one. They
                              // are killed before the positions are reset, since one that still
                              // had a step to run would push its row out of its slot again.
                              for (const Tween& tween : *rowTweens) tween.Kill();
                              Node& moved = _ownRendererTarget->GetNode();
                              for (const auto& row : _renderers) row->GetNode().SetPosition(Vec2(0));
                              // The sibling index is read from the row in the final slot, because
                              // the template is a sibling too and list indices need not equal
                              // sibling indices.
                              moved.SetSiblingIndex(
                                  _renderers[static_cast<std::size_t>(finalIndex)]->GetNode().SiblingIndex());
                              auto handle = _renderers[static_cast<std::size_t>(startIndex)];
                              // Keeps _renderers in the same order as the rows on screen. Erasing
                              // first works in both directions, since finalIndex then still lies
                              // within the shortened list or at its end.
                              _renderers.erase(_renderers.begin() + startIndex);
                              _renderers.insert(_renderers.begin() + finalIndex, handle);
                              EnableScroll(true);
                          }));
    // Starts next to the player's row and walks toward the final index, so the test turns round
    // with the direction: up to finalIndex when moving down the list, down to it when climbing.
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

// Counts place and score together from what the floating row shows to the current state. Moving
// from place 9 to 4, the tween passes 6.2, which is shown as 6.
void TOLeaderboardPopup::AnimateScore() {
    if (!_ownRendererTarget) return;
    const TOStateDataBase& state = _toModel->TOBaseState();
    TOOwnLeaderboardRenderer& own = *_ownRenderer;
    const int fromPlace = own.Place(), fromScore = own.Score();
    const int toPlace = state.Place, toScore = state.Score;
    // The id and the target values are copied, so what is recorded as seen at the end is what the
    // animation showed, even if the state changes while it runs.
    const std::string toId = state.Id;
    Sequence sequence = Sequence(this);
    sequence
        .Append(Tweens::Value(this, static_cast<float>(fromPlace), static_cast<float>(toPlace), TWEEN_DURATION,
                              [&own](float place) { own.SetPlace(static_cast<int>(std::lround(place))); }))
        .Join(Tweens::Value(this, static_cast<float>(fromScore), static_cast<float>(toScore), TWEEN_DURATION,
                            [&own](float score) { own.SetScore(static_cast<int>(std::lround(score))); }));
    // The flag is read when the replay starts. The win event is published with or without it; only
    // the seen score and place, from which the next opening starts, depend on it.
    const bool record = _recordSeenAtEnd;
    sequence.SetDelay(_replayDelay).OnComplete([this, toId, toScore, toPlace, record] {
        GlobalEventManager::Publish(TOLeaderWinAnimationEvent{toId});
        if (record)
            Session().CommandProcessor().TryExecute(TOSetSeenGlobalScoreAndPlaceCommand(toId, toScore, toPlace));
    });
    _tweens.push_back(sequence);
}

// Keeps the player's floating row on its slot while the slot is fully in view and pins it to the
// nearer edge otherwise. With a view from 100 to 900 and a slot from 950 to 1050, the row is
// placed from 800 to 900.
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
    // The comparison uses top edges, but a node is positioned by its pivot, so this offset is
    // added back: a row 100 high with its pivot at 0.5 and its top at 800 is set to y 850.
    const float pivotOffset = rowHeight * own.Pivot().y;
    if (rowTop < viewTop) {
        _ownRenderer->Constraint = false;
        own.SetWorldPosition(Vec3(at.x, viewTop + pivotOffset, at.z));
    } else if (viewBottom < rowBottom) {
        _ownRenderer->Constraint = false;
        own.SetWorldPosition(Vec3(at.x, viewBottom - rowHeight + pivotOffset, at.z));
    } else {
        // Constraint is true only while the whole slot is in view; both pinned cases clear it.
        _ownRenderer->Constraint = true;
        own.SetWorldPosition(Vec3(at.x, rowTop + pivotOffset, at.z));
    }
}

// Looks up the reward for the row's place in the league the player started with. A place without a
// reward, or a reward with nothing in it, shows no tooltip.
void TOLeaderboardPopup::ShowRewardTooltip(TOLeaderBoardRenderer& row) {
    const TOStateDataBase& state = _toModel->TOBaseState();
    const TournamentRewardTypes type =
        _toModel->TOBaseConfig().GetLeagueResultReward(state.LeagueStartedWith, row.LeaderBoardData()->Place);
    if (type == TournamentRewardTypes::NONE) return;
    const std::vector<Reward> rewards = _toModel->GetRewardByType(type);
    if (rewards.empty()) return;
    Handle<TOLeaderBoardRenderer> handle(row);
    // The tooltip opens on the next frame, by which time the row may be gone; the handle is
    // therefore checked before use, and the rewards are captured by value.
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
    // Without an account manager the click does nothing. A failed login, or one without a user,
    // leaves the row as it was; a successful one changes the name and avatar of the floating row.
    auto* account = Session().Managers.TryGet<IFacebookManager>();
    if (!account) return;
    account->LoginAndLoadUserData(true, {this, [this, account](bool success) {
                                             if (!success || !account->User()) return;
                                             _ownRenderer->SetUserName(account->User()->FirstName());
                                             _ownRenderer->SetAvatar(account->User()->GetAvatarUri());
                                         }});
}

void TOLeaderboardPopup::OnInfoButtonClickHandler() {
    // Only TOModel offers the league information here, so for another kind of tournament model the
    // button does nothing.
    if (auto* model = dynamic_cast<TOModel*>(_toModel.get())) model->ShowLeagueInfoPopup();
}

// --- Rewards

void TORewardChestPanel::Initialize(TournamentRewardTypes chestType) {
    _currentChest = nullptr;
    Node* wood = nullptr;
    for (int i = 0; i < _chests->ChildCount(); ++i) {
        Node& chest = _chests->Child(i);
        chest.SetActive(false);
        if (chest.Id() == std::string("chest_") + std::string(EnumName(chestType))) _currentChest = &chest;
        if (chest.Id() == "chest_Wood") wood = &chest;
    }
    if (!_currentChest) _currentChest = wood;
    if (_currentChest) _currentChest->SetActive(true);
    _shine->SetActive(false);
}

float TORewardChestPanel::GetCurrentAnimationDuration() const {
    const Animator* animator = _currentChest ? _currentChest->Get<Animator>() : nullptr;
    // Zero stands for a missing chest or animator, and the delays derived from it then shrink to
    // zero as well.
    return animator ? animator->ClipLength("open") : 0;
}

void TORewardChestPanel::AnimateOpen(Action onComplete) {
    _opening.Renew();
    const float duration = GetCurrentAnimationDuration();
    if (Animator* animator = _currentChest ? _currentChest->Get<Animator>() : nullptr)
        animator->Play("open", &_opening, std::move(onComplete));
    else
        RunNextFrame(&_opening, std::move(onComplete));
    // The shine starts at 40% of the clip: after 0.8 seconds when the clip lasts 2.
    RunAfter(&_opening, 0.4f * duration, [this] { _shine->SetActive(true); });
}

void TORewardChestPanel::AnimateClose(float duration) {
    Tweens::Fade(this, GetNode(), 0, duration);
    Tweens::Scale(this, GetNode(), 0.0f, duration);
}

void TORewardUI::InitializeAsInitialReward(const std::string& toId, Action onClick, Action onComplete) {
    // The initial and the result reward take the same path; which reward is shown depends on the
    // model's GetRewardType and not on the method called.
    Init(Session().Managers.Get<TOManager>().GetModel(toId), std::move(onClick), std::move(onComplete));
}

void TORewardUI::InitializeAsResultReward(const std::string& toId, Action onClick, Action onComplete) {
    Init(Session().Managers.Get<TOManager>().GetModel(toId), std::move(onClick), std::move(onComplete));
}

void TORewardUI::Init(std::shared_ptr<TOModelBase> toModel, Action onClick, Action onComplete) {
    // Checked before any member changes, because everything below reads the model.
    if (!toModel) throw std::logic_error("The tournament of this reward is gone");
    _toModel = std::move(toModel);
    _onClickAction = std::move(onClick);
    _onCompleteAction = std::move(onComplete);
    const TournamentRewardTypes type = _toModel->GetRewardType();
    // The chest has to be chosen before the duration is asked for below, since that is the length
    // of the chosen chest's clip.
    _chestPanel->Initialize(type);
    const std::vector<Reward> rewards = _toModel->GetRewardByType(type);
    _rewardsPanel->Initialize(Session().GameData, rewards);
    if (_title) _title->SetTextId("daily.bonus.reward.title");
    _continueText->SetTextId("popup.tap_to_get_reward");
    _continueText->GetNode().SetAlpha(0);
    _closable = false;
    // Taps are ignored until the chest has opened, so the reward cannot be dismissed before it has
    // been shown.
    SetCloseAction([this] {
        if (_closable) OnClose();
    });
    TweenIn();
    _chestPanel->AnimateOpen([this] { OnChestOpenCompleted(); });
    // For a clip of 2 seconds the rewards appear after 0.6 seconds, and the window can be closed
    // when the clip ends at 2.
    RunAfter(this, 0.3f * _chestPanel->GetCurrentAnimationDuration(), [this] { ShowReward(); });
}

void TORewardUI::ShowReward() {
    _rewardsPanel->OnOpenClicked();
    // The member is emptied before the callback runs, so the callback runs once at most, even if
    // it leads back here.
    if (_onClickAction) std::exchange(_onClickAction, {})();
}

void TORewardUI::OnChestOpenCompleted() {
    Tweens::Fade(this, _continueText->GetNode(), 1, TweenDuration());
    _closable = true;
}

void TORewardUI::HandleDeviceExitButton() {
    if (_closable) OnClose();
}

void TORewardUI::OnClose() {
    // Cleared first, so that a second tap or the exit button cannot start the closing again while
    // the rewards and the chest are leaving.
    _closable = false;
    _rewardsPanel->OnTweenOutRewards();
    _rewardsPanel->OnCloseClicked(TweenDuration());
    _chestPanel->AnimateClose(TweenDuration());
    RunAfter(this, TweenDuration(), [this] { OnCloseCompleted(); });
}

void TORewardUI::OnCloseCompleted() {
    // A window without its own veil fades as a whole.
    Node* veil = _blackVeil ? &_blackVeil->GetNode() : &GetNode();
    Tweens::Fade(this, *veil, 0, TweenDuration()).SetEase(Ease::Linear).OnComplete([this] {
        // The callback is taken out of the window before CloseUI, and it runs last without
        // touching a member, so it works even if closing ends the window's life.
        const Action done = std::exchange(_onCompleteAction, {});
        CloseUI();
        if (done) done();
    });
}

// --- Leagues

const std::vector<TOLeagueChangePopup::LeagueItemParameters> TOLeagueChangePopup::ItemsParameters = {
    {{-700, -55}, 0},   {{-600, -50}, 0.3f}, {{-455, -40}, 0.5f}, {{-262, -20}, 0.7f}, {{0, 0}, 1},
    {{262, -20}, 0.7f}, {{455, -40}, 0.5f},  {{600, -50}, 0.3f},  {{700, -55}, 0}};

Node& TOLeagueChangePopup::Item(int league) const {
    // A league outside the list makes at() throw, so callers check a league they were given before
    // they use it here.
    return *_items.at(static_cast<std::size_t>(league));
}

void TOLeagueChangePopup::PlayItem(int league, std::string_view state) const {
    if (auto* animator = Item(league).Get<Animator>()) animator->Play(state);
}

// Gives an item's slot when the league `centre` stands in the middle. With five items and centre
// 2, item 2 gets 2 + 5 - 2 - 1 = 4, the middle slot, and item 0 gets 2. The middle works out only
// for five items; with six, the centred one would land in slot 5.
int TOLeagueChangePopup::SlotOf(int item, int centre) const {
    const int slot = item + static_cast<int>(_items.size()) - centre - 1;
    return std::clamp(slot, 0, static_cast<int>(ItemsParameters.size()) - 1);
}

// Places the items around the old league, tweens in, waits for the initial delay and then plays
// the change. The popup cannot be closed until the items have reached their new slots.
void TOLeagueChangePopup::Initialize(const std::string& toId, const std::string& bundleId, int fromLeague, int toLeague,
                                     bool promote) {
    _toId = toId;
    _bundleId = bundleId;
    // The items in league order; drawing them in order moves them among their siblings.
    _items.clear();
    for (int i = 0; i < _leagueItems->ChildCount(); ++i) _items.push_back(&_leagueItems->Child(i));
    if (_title) _title->SetTextId(OfferText(bundleId, promote ? "promotion.title" : "demotion.title"));
    _leagueText->Initialize(LeagueName(toLeague));
    _continueText->SetTextId("popup.puzzle.info.description");
    _closable = false;
    SetCloseAction([this] {
        if (_closable) TweenOutAndClose();
    });
    InitializeLeagues(fromLeague);
    TweenIn();
    Sequence(this).AppendInterval(_initialAnimationDelay).OnComplete([this, fromLeague, toLeague, promote] {
        ChangeLeague(fromLeague, toLeague, promote);
    });
}

void TOLeagueChangePopup::HandleDeviceExitButton() {
    if (_closable) TweenOutAndClose();
}

void TOLeagueChangePopup::InitializeLeagues(int from) {
    for (int i = 0; i < static_cast<int>(_items.size()); ++i) {
        const LeagueItemParameters& slot = ItemsParameters[static_cast<std::size_t>(SlotOf(i, from))];
        Item(i).SetPosition(slot.Position);
        Item(i).SetScale(slot.Scale);
        // Leagues below the old one count as passed, those above it as locked.
        PlayItem(i, i == from ? "Idle" : i < from ? "Passed" : "Locked");
    }
    UpdateSortingOrders(from);
}

void TOLeagueChangePopup::ChangeLeague(int from, int to, bool promote) {
    // An old league outside the list has no item to animate, so the move to the new league starts
    // at once.
    if (from < 0 || from >= static_cast<int>(_items.size())) return MoveLeagues(to, promote);
    // The old league first shrinks to the scale of the slot it is about to take: going from 1 to 2
    // with five items, that is slot 3 with scale 0.7. The move starts once the shrinking is over.
    const float scale = ItemsParameters[static_cast<std::size_t>(SlotOf(from, to))].Scale;
    PlayItem(from, promote ? "Promote_Old" : "Demote_Old");
    Tweens::Scale(this, Item(from), scale, 0.267f).SetEase(Ease::Linear).OnComplete([this, to, promote] {
        MoveLeagues(to, promote);
    });
}

void TOLeagueChangePopup::MoveLeagues(int to, bool promote) {
    const float angle = promote ? 20.0f : -20.0f;
    for (int i = 0; i < static_cast<int>(_items.size()); ++i) {
        Node& item = Item(i);
        const LeagueItemParameters& slot = ItemsParameters[static_cast<std::size_t>(SlotOf(i, to))];
        // Every item reports the end of its move. The moves last equally long, and the handler
        // only sets a flag, so repeated calls change nothing.
        Tweens::Move(this, item, slot.Position, 0.267f).SetEase(Ease::Linear).OnComplete([this] {
            OnChangeLeagueCompleted();
        });
        Tweens::Scale(this, item, slot.Scale, 0.267f).SetEase(Ease::Linear);
        // The tilt goes out and back to 0 in 0.466 seconds, a little longer than the move, so the
        // items still settle after they arrive.
        Sequence(this)
            .Append(Tweens::Rotate(this, item, angle, 0.133f).SetEase(Ease::Linear))
            .Append(Tweens::Rotate(this, item, 0, 0.333f).SetEase(Ease::Linear));
    }
    if (to >= 0 && to < static_cast<int>(_items.size())) PlayItem(to, promote ? "Promote_New" : "Demote_New");
    UpdateSortingOrders(to);
}

void TOLeagueChangePopup::OnChangeLeagueCompleted() {
    _closable = true;
}

// Works outward from the centre and puts each item in front of those already handled. With five
// items and centre 2 the calls go 2, 1, 3, 0, 4, which leaves the sibling order 4, 0, 3, 1, 2,
// with the centred league last.
void TOLeagueChangePopup::UpdateSortingOrders(int centre) {
    const int n = static_cast<int>(_items.size());
    std::vector<Node*> nodes;
    for (int i = 0; i < n; ++i) nodes.push_back(&Item(i));
    for (int i = 0; i < n; ++i) {
        if (centre - i >= 0 && centre - i < n) nodes[static_cast<std::size_t>(centre - i)]->SetAsFirstSibling();
        // At i = 0 both sides name the centre itself, so the right side starts at 1.
        if (i > 0 && centre + i >= 0 && centre + i < n)
            nodes[static_cast<std::size_t>(centre + i)]->SetAsFirstSibling();
    }
}

void TOLeagueChampionPopup::Initialize(const std::string& bundleId, int place) {
    // The place selects both the text keys and the cup, so another value is refused before the
    // popup changes.
    if (place < 1 || place > 3) throw std::invalid_argument("League champion place must be 1, 2 or 3");
    _bundleId = bundleId;
    _place = place;
    const std::string placeText = std::to_string(place);
    if (_title) _title->SetTextId(OfferText(bundleId, "champion." + placeText + ".title"));
    _placeText->SetTextId(OfferText(bundleId, "champion." + placeText + ".subtitle"));
    _continueText->SetTextId("popup.puzzle.info.description");
    // Places start at 1 and children at 0, so the winner gets the first cup.
    ShowChild(*_cups, place - 1);
    CloseOnDismiss();
    TweenIn();
}

void TOLeaguePanelItem::Initialize(int thisLeague, int currentLeague) {
    _activeText->GetNode().SetActive(false);
    _passiveText->GetNode().SetActive(false);
    // A league already passed uses the active text but the passive visual. With the current league
    // at 2, league 1 has active text and no grey, league 2 also has the active visual, and league
    // 3 has passive text and the grey effect.
    LocalizedText& text = thisLeague > currentLeague ? *_passiveText : *_activeText;
    text.SetTextId("competition.league." + std::to_string(thisLeague));
    text.GetNode().SetActive(true);
    for (int i = _leagues->ChildCount() - 1; i >= 0; --i) {
        if (i != thisLeague) _leagues->Child(i).Destroy();
    }
    if (thisLeague < _leagues->ChildCount()) {
        Node& emblem = _leagues->Child(thisLeague);
        emblem.SetActive(true);
        if (auto* animator = emblem.Get<Animator>())
            animator->Play(thisLeague == currentLeague  ? "Idle"
                           : thisLeague < currentLeague ? "Passed_Panel_Icon"
                                                        : "Locked_Panel_Icon");
    }
    _activeVisual->SetActive(thisLeague == currentLeague);
    _passiveVisual->SetActive(thisLeague != currentLeague);
    _grayscaleEffect->SetActive(thisLeague > currentLeague);
}

// Creates one item for each league from 0 up to and including leaguesCount, so 4 gives five items.
// Run it once for a panel, since it destroys the template at the end.
void TOLeagueBasePanelUI::Initialize(std::shared_ptr<TOModel> toModel, int leaguesCount, bool topFirst) {
    _toModel = std::move(toModel);
    const int current = _toModel->TypedState().LeagueStartedWith;
    _titleText->SetTextId("competition.leagues.word");
    for (int league = 0; league <= leaguesCount; ++league) {
        Node& node = _itemTemplate->Clone(_itemTemplate->Parent());
        node.SetActive(true);
        node.SetId("league_" + std::to_string(league));
        auto& item = node.Require<TOLeaguePanelItem>();
        item.Initialize(league, current);
        _currentItems.emplace_back(item);
        // Moving each new item to the front leaves the highest league first on screen, while
        // _currentItems stays in league order and can be indexed by league.
        if (topFirst) node.SetAsFirstSibling();
    }
    _itemTemplate->Destroy();
}

// Scrolls to the current league, leaving two items before it, along the axis in which the scroller
// runs. Five items of 200 in a view of 700 give 0 for sibling 2, and for sibling 3 the end offset
// of 300.
void TOLeagueBasePanelUI::HandleOrientation() {
    const int current = _toModel ? _toModel->TypedState().LeagueStartedWith : 0;
    if (current < 0 || current >= static_cast<int>(_currentItems.size())) return;
    const Node& item = _currentItems[static_cast<std::size_t>(current)]->GetNode();
    const Node& content = item.Parent() ? *item.Parent() : item;
    const bool horizontal = _scroller->IsHorizontal();
    const float h = horizontal ? item.Size().x : item.Size().y;
    const int n = content.ChildCount();
    const float total = h * static_cast<float>(n);
    // Uses the sibling index and not the league, because the two run in opposite directions when
    // the top league comes first.
    const float top = n ? total * static_cast<float>(item.SiblingIndex()) / static_cast<float>(n) : 0;
    const float viewport = horizontal ? _scroller->GetNode().Size().x : _scroller->GetNode().Size().y;
    float offset = 0;
    if (2 * h < top && top < total - 2 * h)
        offset = top - 2 * h;
    else if (top > 2 * h)
        offset = total >= viewport ? total - viewport : 0;
    _scroller->SetOffset(std::min(offset, _scroller->MaxOffset()));
}

void TOLeagueBasePanelUI::OnClose(Action completed) {
    Tweens::Fade(this, GetNode(), 0, 0.15f).SetEase(Ease::Linear).OnComplete(std::move(completed));
}

void TOLeaguePanelUI::Initialize(std::shared_ptr<TOModel> model, int leaguesCount) {
    // Both layouts are filled up front, so turning the device only switches between them. The
    // horizontal one puts the top league first.
    _verticalPanel->Initialize(model, leaguesCount, false);
    _hozirontalPanel->Initialize(model, leaguesCount, true);
    HandleOrientation();
}

void TOLeaguePanelUI::HandleOrientation() {
    const bool landscape = DeviceHelper::Orientation() == MobileOrientation::Landscape;
    _verticalPanel->GetNode().SetActive(!landscape);
    _hozirontalPanel->GetNode().SetActive(landscape);
    _verticalPanel->HandleOrientation();
    _hozirontalPanel->HandleOrientation();
}

void TOLeaguePanelUI::OnOrientationChange(MobileOrientation) {
    HandleOrientation();
}

void TOLeaguePanelUI::OnClose() {
    // Closing takes the length of a fade, and a second call during it must not start another one.
    if (_closing) return;
    _closing = true;
    // Only the panel on screen fades; the end of its fade closes the whole window.
    TOLeagueBasePanelUI& shown = _verticalPanel->GetNode().IsActiveSelf() ? *_verticalPanel : *_hozirontalPanel;
    shown.OnClose([this] { CloseUI(); });
}

// --- Information

void TOInfoPopup::Init(std::shared_ptr<TOModel> toModel) {
    // Stored on the first call only, since later the popup may already have been enlarged.
    if (!_originalPopupSize) _originalPopupSize = Popup().Size();
    _toModel = std::move(toModel);
    _timer.Renew();
    UpdateTimer();
    MonoGameHelper::AddTimer(&_timer, 1, [this] { UpdateTimer(); });
    SetCloseAction([this] { OnClose(); });
    const std::string bundleId = _toModel->State->Manifest.BundleId();
    if (_title) _title->SetTextId(OfferText(bundleId, "info.title"));
    _hintText->SetTextId(OfferText(bundleId, "info.tip.init"));
    _playButton->SetLocalizedText("button.ok");
    TweenIn();
    Session().CommandProcessor().TryExecute(SetOfferWindowWasOpened(_toModel->State->Id));
}

void TOInfoPopup::Describe(const char* first, const char* second) {
    // The two texts are joined with an empty line between them.
    const std::string bundleId = _toModel->State->Manifest.BundleId();
    _descriptionText->Initialize(std::vector<TextDataBase>{LocalizedTextData(OfferText(bundleId, first)),
                                                           ConstTextData("\n\n"),
                                                           LocalizedTextData(OfferText(bundleId, second))});
}

void TOInfoPopup::InitializeAsNotJoined(std::shared_ptr<TOModel> toModel) {
    _notJoinedBack->SetActive(true);
    _joinedBack->SetActive(false);
    // A player who has not joined gets no play button here, and this is the variant that reports
    // the offer as shown to analytics.
    _playButton->GetNode().SetActive(false);
    Init(std::move(toModel));
    Describe("info.description1.init", "info.description2.init");
    _actor->Init(TOSpineActor::Place::Info);
    SetAdditionalSize(Vec2(0, 20));
    AnalyticsHelper::OnOfferShown(Session().PlayerProgress(), _toModel->State->Id, "", false, false);
}

void TOInfoPopup::InitializeAsJoined(std::shared_ptr<TOModel> toModel) {
    _notJoinedBack->SetActive(false);
    _joinedBack->SetActive(true);
    _playButton->SetCallback(this, [this] {
        // The callback keeps its own hold on the model, so the model can still be used after the
        // popup has begun to close.
        const auto model = _toModel;
        OnClose();
        model->OnOffersIconClicked();
    });
    Init(std::move(toModel));
    Describe("info.description1.progress", "info.description2.progress");
    SetAdditionalSize(Vec2(0, 20));
}

void TOInfoPopup::InitializeAsLeagueInfo(std::shared_ptr<TOModel> toModel, GameSession& /*gameSession*/) {
    // Set before Init and HandleOrientation, which picks the popup's size by this flag.
    _leagueInfo = true;
    // Has to be read before Init moves toModel away. Closing the league information of a
    // tournament that is not finished opens the leaderboard.
    _openLeaderboardOnClose = !toModel->State->IsFinished();
    _notJoinedBack->SetActive(false);
    _joinedBack->SetActive(true);
    for (int i = 0; i < _leaguesAnimators->ChildCount(); ++i) {
        Node& league = _leaguesAnimators->Child(i);
        if (auto* animator = league.Get<Animator>())
            animator->Play(league.Id() + "Idle", static_cast<float>(GlobalRandom().NextRange(0, 1000)) / 1000.0f);
    }
    _playButton->SetCallback(this, [this] { OnClose(); });
    Init(std::move(toModel));
    Describe("info.description2.progress", "info.description.leagues");
    _leaguesPanel = &_toModel->GetToLeagueInfoPanelUi();
    // The top league's index is what the panel needs, because it counts up to and including that
    // number.
    _leaguesPanel->Initialize(_toModel, _toModel->TypedConfig().GetTopLeagueIndex());
    HandleOrientation();
}

void TOInfoPopup::SetAdditionalSize(Vec2 extra) {
    if (!_originalPopupSize) return;
    // The extra is added to the original size, so repeated turns of the device do not add up: 470
    // in portrait is followed by the original height in landscape.
    Popup().SetSize(*_originalPopupSize + extra);
    UpdateScale();
}

void TOInfoPopup::HandleOrientation() {
    if (!_leagueInfo) return SetAdditionalSize(Vec2(0, 20));
    SetAdditionalSize(DeviceHelper::Orientation() == MobileOrientation::Landscape ? Vec2(0, 0) : Vec2(0, 470));
}

void TOInfoPopup::OnOrientationChange(MobileOrientation) {
    HandleOrientation();
}

void TOInfoPopup::UpdateTimer() {
    if (_toModel) _timerText->Initialize(TimeUntil(_toModel->ResultStateStartTimestamp()));
}

void TOInfoPopup::OnClose() {
    if (IsClosed()) return;
    // The pointer is compared with the panel that the manager currently holds before it is used,
    // so a panel that has been closed in the meantime is not touched.
    if (_leaguesPanel && UiManager::GetUI<TOLeaguePanelUI>() == _leaguesPanel) _leaguesPanel->OnClose();
    _leaguesPanel = nullptr;
    const auto model = _toModel;
    // The wish is cleared as it is read, so the leaderboard opens once at most.
    const bool openLeaderboard = std::exchange(_openLeaderboardOnClose, false);
    TweenOutAndClose();
    if (openLeaderboard && model) model->ShowLeaderboard();
}

// --- In the level

void TOCountLevelPopup::Initialize(int count) {
    _countText->InitializeConstant("+" + std::to_string(count));
    _countAndGlowAnim->SetActive(false);
    _closable = false;
    SetCloseAction([this] {
        if (_closable) OnClose();
    });
    TweenIn([this] {
        _autoClose.Renew();
        RunAfter(&_autoClose, _autoCloseTimeSec, [this] { OnClose(); });
        _countAndGlowAnim->SetActive(true);
        if (_actor) _actor->Init(TOSpineActor::Place::Win);
        _closable = true;
    });
}

void TOCountLevelPopup::HandleDeviceExitButton() {
    if (_closable) OnClose();
}

void TOCountLevelPopup::OnClose() {
    // Ends the wait for the automatic closing, so that it does not close the popup again after a
    // tap or the exit button.
    _autoClose.Renew();
    _closable = false;
    TweenOutAndClose();
}

// --- Town icon

void IconSlotTO::Initialize(GameSession& gameSession, const TOStateData& state) {
    _gameSession = &gameSession;
    _toModel = gameSession.Managers.Get<TOManager>().GetModel(state.Id);
    // The tournament may have no model; the icon is then set up without automatic opening and
    // without a leaderboard request.
    IconSlotOfferBase::Initialize(state, _toModel && _toModel->Config->AutoOpenOnActive, false);
    SetCurrentLeagueIcon(state.LeagueStartedWith);
    if (_toModel) _toModel->UpdateLeaderBoard();
    Subscribe();
}

void IconSlotTO::SetCurrentLeagueIcon(int currentLeague) {
    ShowChild(*_leagueIcons, currentLeague);
}

void IconSlotTO::OnEvent(const TOLeagueStartedWithChangedEvent& e) {
    // The event reaches the icons of other tournaments too, so the id decides whether this one
    // changes.
    if (OfferState && e.ToId == OfferState->Id) SetCurrentLeagueIcon(e.NewLeague);
}

UILocalizedTextData IconSlotTO::TimeLeft() const {
    return TimeUntil(_toModel->ResultStateStartTimestamp());
}

void IconSlotTO::OnUpdate() {
    // The state methods and TimeLeft use the model without a check and rely on this one.
    if (!_toModel) return;
    // The state is asked for on every update, so the icon changes by itself when the tournament
    // moves on to its next phase.
    switch (_toModel->GetTOFlowState()) {
        case TOProgressState::INIT: return SetInitState();
        case TOProgressState::PROGRESS: return SetInProgressState();
        case TOProgressState::RESULTS: return SetResultState();
    }
}

void IconSlotTO::SetInitState() {
    Btn->SetLocalizedText(std::vector<TextDataBase>{
        ConstTextData(fmt::format("{}/{}", _toModel->TypedState().Score, _toModel->TypedConfig().InitRewardScore()))});
    _giftIcon->SetActive(true);
    if (_playerLeaderboardPositionIcon) _playerLeaderboardPositionIcon->SetActive(false);
}

void IconSlotTO::SetInProgressState() {
    Btn->SetLocalizedText(TimeLeft());
    _giftIcon->SetActive(false);
    UpdateCurrentPlaceInLeaderboard();
}

void IconSlotTO::SetResultState() {
    Btn->SetLocalizedText(TextId::GetTOResultLabel(_toModel->State->Manifest.BundleId()));
    _giftIcon->SetActive(false);
    UpdateCurrentPlaceInLeaderboard();
}

void IconSlotTO::UpdateCurrentPlaceInLeaderboard() {
    if (!_playerLeaderboardPositionIcon || !_playerLeaderboardPositionText) return;
    // Without a downloaded leaderboard there is no place to show, so the badge is hidden and its
    // text left as it was.
    const bool held = _toModel->IsLeaderboardDownloaded();
    _playerLeaderboardPositionIcon->SetActive(held);
    if (held) _playerLeaderboardPositionText->InitializeConstant(std::to_string(_toModel->GetPlayerLeaderboardPlace()));
}

void IconSlotTO::OnBtnClicked() {
    // The icon opens nothing itself; it announces the click with the tournament's id.
    if (OfferState) GlobalEventManager::Publish(ShowTOClickedEvent{OfferState->Id});
}

}  // namespace Kavro
