/*
 * Draws the airship race board lane by lane: a lane turns a score into an airship position with a
 * label, and a place into a picture or number with its prize. The player's lane builds on the
 * opponents' one and adds balloons with presents, which burst once the shown score reaches them.
 * Initialize stores the session, model, row and scale before it sets up the look; later SetScore
 * moves the airship and OnScrollValueChanged keeps its label in view. A touch area tells a tap
 * from a drag and hands drags and wheel turns to the scroll views.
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
#include "social/account/IFacebookManager.h"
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

KAVRO_COMPONENT(TOALeaderBoardRenderer);
KAVRO_COMPONENT(TOAOwnLeaderboardRenderer);
KAVRO_COMPONENT(TOALeaderBoardRendererTooltipButton);
KAVRO_COMPONENT(TOALeaderboardPresentBalloon);
KAVRO_COMPONENT(TOALeaderboardLeagueIcon);

using namespace TOWindowParts;

// --- Touch area

void TOALeaderBoardRendererTooltipButton::Initialize(Action clickCallback, ScrollView* horizontal,
                                                     ScrollView* vertical) {
    _clickCallback = std::move(clickCallback);
    // Either view may be null; its handle then stays empty and the events meant for it are
    // dropped.
    _horizontal = horizontal ? Handle<ScrollView>(*horizontal) : Handle<ScrollView>();
    _vertical = vertical ? Handle<ScrollView>(*vertical) : Handle<ScrollView>();
}

// A press arms the click and a drag disarms it, so that a swipe across a lane opens no tooltip
// even if it ends in a click event.
void TOALeaderBoardRendererTooltipButton::OnPointerDown(const PointerEvent&) {
    _shouldOpenTooltipOnClick = true;
}

void TOALeaderBoardRendererTooltipButton::OnPointerClick(const PointerEvent&) {
    // The flag is cleared before the callback is looked at, so a second click without a new press
    // does nothing.
    if (std::exchange(_shouldOpenTooltipOnClick, false) && _clickCallback) _clickCallback();
}

void TOALeaderBoardRendererTooltipButton::OnBeginDrag(const PointerEvent& event) {
    _shouldOpenTooltipOnClick = false;
    // The touch area receives the drag in place of the scroll views, so it passes the whole event
    // on to both; otherwise a drag begun here would not move the board.
    if (_horizontal) _horizontal->OnBeginDrag(event);
    if (_vertical) _vertical->OnBeginDrag(event);
}

void TOALeaderBoardRendererTooltipButton::OnDrag(const PointerEvent& event) {
    _shouldOpenTooltipOnClick = false;
    if (_horizontal) _horizontal->OnDrag(event);
    if (_vertical) _vertical->OnDrag(event);
}

void TOALeaderBoardRendererTooltipButton::OnEndDrag(const PointerEvent& event) {
    if (_horizontal) _horizontal->OnEndDrag(event);
    if (_vertical) _vertical->OnEndDrag(event);
}

void TOALeaderBoardRendererTooltipButton::OnScroll(const PointerEvent& event) {
    // The wheel goes down the board; a sideways wheel along it.
    PointerEvent across = event, down = event;
    // Each view gets a copy with the other axis zeroed: a delta of (3, -2) reaches the horizontal
    // view as (3, 0) and the vertical one as (0, -2).
    across.scrollDelta.y = 0;
    down.scrollDelta.x = 0;
    if (event.scrollDelta.x != 0 && _horizontal) _horizontal->OnScroll(across);
    if (event.scrollDelta.y != 0 && _vertical) _vertical->OnScroll(down);
}

// --- Lanes

void TOALeaderBoardRenderer::Initialize(GameSession& gameSession, std::shared_ptr<TOAModel> model,
                                        std::shared_ptr<LeaderBoardItemData> data, float pixelsPerScore, float width,
                                        float minScore, ChestClicked onChestClicked, ScrollView* horizontal,
                                        ScrollView* vertical) {
    // These fields come first because the calls below read them: InitAvatar the session,
    // InitAirshipVisual the model and the row, SetPlace the row's score and SetScore the scale.
    _gameSession = &gameSession;
    _toModel = std::move(model);
    _data = std::move(data);
    _pixelsPerScore = pixelsPerScore;
    _minScore = minScore;
    InitAvatar(*_data);
    InitAirshipVisual();
    GetNode().SetWidth(width);
    SetPlace(_data->Place);
    // The airship starts at the score last seen for this opponent, not at the current one; the
    // popup flies it the rest of the way.
    SetScore(static_cast<float>(_toModel->TypedState().GetOpponentSeenScore(_data->InternalId)));
    SetFxTrayEnabled(false);
    // The click holds a handle, so a callback that outlives its lane does nothing.
    const Handle<TOALeaderBoardRenderer> self(*this);
    const auto clicked = [self, onChestClicked = std::move(onChestClicked)] {
        if (self && onChestClicked) onChestClicked(*self);
    };
    _tooltipButton->Initialize(clicked, horizontal, vertical);
}

// Leaves the picture as it is when the id is "-1", when the session is not set yet or when no
// sprite is found.
void TOALeaderBoardRenderer::SetLocalAvatar(const std::string& avatarId) {
    if (avatarId == "-1" || !_gameSession) return;
    Sprite sprite;
    if (const auto* avatars = _gameSession->Managers.TryGet<AvatarsManager>())
        avatars->TryGetAvatarSprite(avatarId, sprite);
    if (sprite) _avatar->SetAvatarPicture(sprite);
}

void TOALeaderBoardRenderer::InitAvatar(const LeaderBoardItemData& data) {
    if (data.PhotoURL.empty())
        SetLocalAvatar(data.AvatarId());
    else
        _avatar->LoadAvatarPicture("", data.PhotoURL, false);
}

int TOALeaderBoardRenderer::GetAirshipInd() {
    TOAStateData& state = _toModel->TypedState();
    int index = state.GetAirshipInd(_data->InternalId);
    // -1 means that no airship is stored for this opponent yet. The command goes through the saved
    // state, so that later boards can find the same choice there. The index is read again
    // afterwards and may still be -1 if the command did not go through.
    if (index == -1) {
        _gameSession->CommandProcessor().TryExecute(
            TOASelectAirshipForNotUserCommand(state.Id, _data->InternalId, 0, _airshipLooks->ChildCount()));
        index = state.GetAirshipInd(_data->InternalId);
    }
    return index;
}

void TOALeaderBoardRenderer::InitAirshipVisual() {
    int index = GetAirshipInd();
    // An index that is still negative gets a random look, which is not stored here, so the next
    // board may show another. With no looks at all the draw is skipped, as its range would be
    // empty.
    if (index < 0 && _airshipLooks->ChildCount() > 0)
        index =
            RandomUtils::RandomFromRange(*_gameSession->PlayerProgress().Random, 0, _airshipLooks->ChildCount() - 1);
    ShowOnly(*_airshipLooks, index);
}

void TOALeaderBoardRenderer::SetPlace(int place) {
    // A score of 0 counts as no place: picture, number and prize all stay off, whatever place the
    // row carries. Otherwise a place that has a picture shows it and the others get the label.
    // With three pictures, place 2 shows child 1 and place 5 shows the label "5".
    const int shown = _data->Score == 0 ? 0 : place;
    const bool pictured = shown >= 1 && shown <= _positions->ChildCount();
    ShowOnly(*_positions, pictured ? shown - 1 : -1);
    _positionLabel->GetNode().SetActive(shown > 0 && !pictured);
    if (shown > 0 && !pictured) _positionLabel->InitializeConstant(std::to_string(shown));
    if (!_toModel) return;
    ShowRewardIcon(shown > 0
                       ? _toModel->TypedConfig().GetLeagueResultReward(_toModel->TypedState().LeagueStartedWith, shown)
                       : TournamentRewardTypes::NONE);
}

void TOALeaderBoardRenderer::ShowRewardIcon(TournamentRewardTypes prize) {
    // Children count from 0 and the prizes they stand for from 1, hence the minus one: value 2
    // shows child 1. The glow is lit only for a value that has a child.
    ShowOnly(*_prizes, static_cast<int>(prize) - 1);
    const int shown = static_cast<int>(prize);
    _prizeGlow->SetActive(shown >= 1 && shown <= _prizes->ChildCount());
}

float TOALeaderBoardRenderer::GetAirshipPosForScore(float score) const {
    // The lowest score of the race lies at 0. With a lowest score of 20 and 12 pixels per score, a
    // score of 70 stands at (70 - 20) * 12 = 600.
    return (score - _minScore) * _pixelsPerScore;
}

void TOALeaderBoardRenderer::SetScore(float score) {
    // The label is rounded but the airship is not: at 12.6 the label reads 13 while the airship
    // stands at 12.6, so it glides between whole scores.
    VisualScore = static_cast<int>(std::lround(score));
    for (LocalizedText* label : {&*_scoreLabelLeft, &*_scoreLabelRight})
        label->InitializeConstant(std::to_string(VisualScore));
    _airship->SetPosition(Vec2(GetAirshipPosForScore(score), _airship->Position().y));
}

void TOALeaderBoardRenderer::OnScrollValueChanged(const Node& viewport) {
    // The score reads after the airship while there is room for it in view, else before it; an airship ahead beyond
    // the view keeps its score at the view's right edge, so that the player sees how far ahead it is.
    const Rect ship = _airship->WorldRect(), view = viewport.WorldRect();
    Node& left = _scoreLabelLeft->GetNode();
    // The label's own place is taken on the first call, before anything here has moved it, and
    // restored on later calls; otherwise a label once pinned to the view's edge would stay there.
    if (!_leftLabelPlace) _leftLabelPlace = left.Position();
    const float labelWidth = _scoreLabelRight->GetNode().WorldRect().Width();
    // With the view's right edge at 1000 and a label 80 wide, an airship ending at 900 has its
    // score after it, since 980 fits. One ending at 950 has it before, and for one that starts at
    // 1200 the label is pinned at 1000.
    const bool right = ship.max.x + labelWidth <= view.max.x;
    _scoreLabelRight->GetNode().SetActive(right);
    left.SetActive(!right);
    left.SetPosition(*_leftLabelPlace);
    if (right || ship.min.x < view.max.x) return;
    const Vec3 at = left.WorldPosition();
    left.SetWorldPosition(Vec3(view.max.x, at.y, at.z));
}

void TOALeaderBoardRenderer::SetFxTrayEnabled(bool enabled) {
    _trail->SetActive(enabled);
}

void TOALeaderBoardRenderer::DeattachUserWrapper(Node& parent) {
    // Once moved, the user part no longer goes away with its lane and has to be destroyed
    // separately. It is put last, so the parts stand in the order in which their lanes were
    // detached.
    _userWrapper->SetParent(&parent);
    _userWrapper->SetAsLastSibling();
}

// --- The player's lane and its presents

void TOALeaderboardPresentBalloon::Init(int rewardId, int rewardScore, std::vector<Reward> rewards,
                                        std::function<void(TOALeaderboardPresentBalloon&)> clickCallback) {
    _rewardId = rewardId;
    _rewardScore = rewardScore;
    _rewards = std::move(rewards);
    _clickCallback = std::move(clickCallback);
    _tooltipBtn->SetCallback(this, [this] {
        if (_clickCallback) _clickCallback(*this);
    });
    // The player's SetScore skips a balloon without this mark, because its reward id and score are
    // not set yet.
    _initialized = true;
}

void TOAOwnLeaderboardRenderer::Initialize(GameSession& gameSession, std::shared_ptr<TOAModel> model,
                                           std::shared_ptr<LeaderBoardItemData> data, float pixelsPerScore, float width,
                                           float minScore, ChestClicked onChestClicked, ScrollView* horizontal,
                                           ScrollView* vertical) {
    TOALeaderBoardRenderer::Initialize(gameSession, model, std::move(data), pixelsPerScore, width, minScore,
                                       std::move(onChestClicked), horizontal, vertical);
    // Comes after the base setup, whose model and scale it needs to place the balloons.
    InitPersonalRewards();
}

void TOAOwnLeaderboardRenderer::SetPresentAnchors(Node& bottom, Node& top) {
    _anchorBottom = bottom;
    _anchorTop = top;
}

void TOAOwnLeaderboardRenderer::InitPersonalRewards() {
    _fxBalloonDestroy->SetActive(false);
    for (int i = 0; i < _balloons->ChildCount(); ++i) _balloons->Child(i).SetActive(false);
    // The player's lane is used again when the board is rebuilt, so the list starts empty; an id
    // left in it would keep that present from bursting.
    _flown.clear();
    const TOAStateData& state = _toModel->TypedState();
    const auto& steps = _toModel->TypedConfig().ScoreRewards();
    // Balloon i belongs to reward i; a taken reward's balloon stays hidden.
    for (int i = 0; i < std::ssize(steps) && i < _balloons->ChildCount(); ++i) {
        const TournamentScoreReward& step = steps[static_cast<std::size_t>(i)];
        if (state.IsPersonalRewardTaken(step.Id())) continue;
        Node& node = _balloons->Child(i);
        auto& present = node.Require<TOALeaderboardPresentBalloon>();
        present.Init(step.Id(), step.Score(), _toModel->GetPersonalRewards(i),
                     [this](TOALeaderboardPresentBalloon& clicked) {
                         if (_balloonClicked) _balloonClicked(clicked);
                     });
        // The present hangs where the airship's nose reaches its score.
        node.SetPosition(
            Vec2(GetAirshipPosForScore(static_cast<float>(step.Score())) + _airship->Size().x, node.Position().y));
        // With 12 pixels per score counted from 0, a step at 100 and an airship 150 wide, the
        // balloon hangs at 1200 + 150 = 1350.
        node.SetActive(true);
    }
    // Set once the balloons are in place: a present at or below the seen score that is not taken
    // yet bursts right here, so SetPresentAnchors has to be called before Initialize for its box
    // to fly.
    SetScore(static_cast<float>(state.SeenScore));
}

int TOAOwnLeaderboardRenderer::GetAirshipInd() {
    const TOAStateData& state = _toModel->TypedState();
    if (!state.IsPremiumAirshipSelected) return state.SelectedAirship;
    // Negative, because a premium airship is not among the ordinary looks. InitAirshipVisual below
    // deals with the premium case before it would call the base method, which turns a negative
    // index into a random look.
    return -2;
}

void TOAOwnLeaderboardRenderer::InitAirshipVisual() {
    const TOAStateData& state = _toModel->TypedState();
    // Both kinds of premium look are hidden first, since a lane that is set up again may still
    // show an earlier choice.
    _premiumAirshipVisual->SetActive(false);
    for (int i = 0; i < _premiumAirships->ChildCount(); ++i) _premiumAirships->Child(i).SetActive(false);
    if (!state.IsPremiumAirshipSelected) return TOALeaderBoardRenderer::InitAirshipVisual();
    ShowOnly(*_airshipLooks, -1);
    // An airship without a look of its own wears the generic premium look.
    const auto looks = PremiumAirships();
    const auto look = std::ranges::find(looks, state.SelectedAirship, &PremiumAirshipInfo::Index);
    (look != looks.end() && look->Visual ? *look->Visual : *_premiumAirshipVisual).SetActive(true);
}

std::vector<TOAOwnLeaderboardRenderer::PremiumAirshipInfo> TOAOwnLeaderboardRenderer::PremiumAirships() const {
    std::vector<PremiumAirshipInfo> looks;
    for (int i = 0; i < _premiumAirships->ChildCount(); ++i) {
        Node& look = _premiumAirships->Child(i);
        const std::string& id = look.Id();
        // The number after the eight characters of "premium_" is the airship's index, so
        // "premium_7" gives 7. Nodes with other ids are passed over.
        if (id.starts_with("premium_")) looks.push_back({std::atoi(id.c_str() + 8), Handle<Node>(look)});
    }
    return looks;
}

void TOAOwnLeaderboardRenderer::InitAvatar(const LeaderBoardItemData& data) {
    const ProfileState& profile = _gameSession->PlayerProgress().ProfileState;
    // With the Facebook picture chosen, the profile's own avatar value is loaded if there is one,
    // else the row's photo. Otherwise an empty profile takes the row's avatar id and a filled one
    // its own avatar; a filled profile without an avatar leaves the picture unchanged.
    if (profile.GetUseFBProfilePicture())
        _avatar->LoadAvatarPicture(data.InternalId, profile.GetAvatar().value_or(data.PhotoURL), false);
    else if (profile.IsEmpty())
        SetLocalAvatar(data.AvatarId());
    else if (const auto avatar = profile.GetAvatar())
        SetLocalAvatar(*avatar);
}

void TOAOwnLeaderboardRenderer::SetScore(float score) {
    // Goes first, because the loop below compares the presents with the VisualScore that it sets.
    TOALeaderBoardRenderer::SetScore(score);
    if (!_toModel) return;
    const TOAStateData& state = _toModel->TypedState();
    for (int i = 0; i < _balloons->ChildCount(); ++i) {
        Node& node = _balloons->Child(i);
        auto* balloon = node.Get<TOALeaderboardPresentBalloon>();
        if (!balloon || !node.IsActiveSelf() || !balloon->IsInitialized()) continue;
        // The rounded score counts, so a present at 100 goes off as soon as the flight reaches
        // 99.5.
        if (state.IsPersonalRewardTaken(balloon->RewardId()) || balloon->RewardScore() > VisualScore) continue;
        // SetScore runs at each step of a flight, while the state may not have the reward as taken
        // yet; the list keeps a present from starting twice.
        if (std::ranges::find(_flown, balloon->RewardId()) != _flown.end()) continue;
        _flown.push_back(balloon->RewardId());
        FlyBalloon(*balloon);
    }
}

void TOAOwnLeaderboardRenderer::FlyBalloon(TOALeaderboardPresentBalloon& balloon) {
    Node& box = balloon.Box();
    // Read before the balloon is hidden, to place the burst at the end.
    const Vec3 balloonAt = balloon.GetNode().WorldPosition();
    if (_anchorBottom && _anchorTop) {
        // The box leaves the balloon, which is hidden further down and would hide a box still
        // under it. Unless both anchors are set there is no flight, just the burst.
        box.SetParent(_anchorBottom->Parent(), true);
        const Vec3 start = box.WorldPosition();
        const Handle<Node> bottom = _anchorBottom, top = _anchorTop, flying(box);
        // The bottom anchor is read at each step, so that a turn of the screen is followed.
        Sequence(this)
            .Append(Tweens::Value(this, 0.0f, 1.0f, BOX_FLY_DURATION,
                                  [flying, bottom, start](float t) {
                                      if (!flying || !bottom) return;
                                      flying->SetWorldPosition(glm::mix(start, bottom->WorldPosition(), t));
                                      flying->SetScale(glm::mix(1.0f, 2.0f, t));
                                  })
                        .SetEase(Ease::OutCirc))
            .Append(Tweens::Value(this, 0.0f, 1.0f, BOX_FLY_DURATION, [flying, bottom, top](float t) {
                        if (!flying || !bottom || !top) return;
                        flying->SetWorldPosition(glm::mix(bottom->WorldPosition(), top->WorldPosition(), t));
                        // The second leg starts at the place and scale where the first one ends,
                        // so the box does not jump. Halfway, at t = 0.5, the scale is 1.25.
                        flying->SetScale(glm::mix(2.0f, 0.5f, t));
                    }).SetEase(Ease::InCirc));
    }
    balloon.GetNode().SetActive(false);
    // The copy hangs under the lane, since anything under the hidden balloon would not show.
    Node& fx = _fxBalloonDestroy->Clone(&GetNode());
    fx.SetWorldPosition(balloonAt);
    fx.SetScale(1.0f);
    fx.SetActive(true);
    // The copy is destroyed once it has faded, or spent bursts would pile up on the lane. The
    // handle covers a burst that is already gone by then.
    const Handle<Node> burst(fx);
    Tweens::Fade(this, fx, 0, 0.6f).OnComplete([burst] {
        if (burst) burst->Destroy();
    });
}

// --- League badge

void TOALeaderboardLeagueIcon::OnCreate() {
    ShowOnly(*_leagueIcons, -1);
    ShowOnly(*_tooltipLeaguesGlows, -1);
}

void TOALeaderboardLeagueIcon::Init(const std::string& bundleId) {
    _bundleId = bundleId;
    _tooltipBtn->SetCallback(this, [this] {
        // The tooltip is filled and opened in the next frame, outside the handling of the click
        // that asked for it.
        RunNextFrame(this, [this] {
            _tooltip->Initialize(TooltipText(UILocalizedTextData(std::vector<TextDataBase>{ConstTextData("")})),
                                 TooltipText(TextId::GetTOATooltipLeagues(_bundleId)));
            _tooltip->ShowTooltip();
        });
    });
}

void TOALeaderboardLeagueIcon::SetLeague(int leagueIndex) {
    // A wrong index is logged and the badge keeps what it showed. With eight icons, 0 to 7 are
    // valid.
    if (leagueIndex < 0 || leagueIndex >= _leagueIcons->ChildCount()) {
        GameLogger::LogWarning("Wrong TOA league index " + std::to_string(leagueIndex), LogTag::Trash);
        return;
    }
    ShowOnly(*_leagueIcons, leagueIndex);
    // Icons and glows share one index, so both nodes must hold their children in the same league
    // order.
    ShowOnly(*_tooltipLeaguesGlows, leagueIndex);
}

}  // namespace Kavro
