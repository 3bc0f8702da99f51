/*
 * Fills the leaderboard's rows and plays the tournament's actor. A row takes its model, player
 * data, place and score in Initialize, and SetPlace and SetScore can then be called again for each
 * step of a count. The own row builds on this with the local profile's picture, a Facebook button
 * and a link to the list row it covers. The actor chains animations by starting the next one when
 * the last ends.
 */
#include "tournaments/TOLeaderboardRows.h"

#include "core/random/Random.h"
#include "platform/draw/Image.h"
#include "platform/motion/Animator.h"
#include "platform/templates/Template.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "social/account/IFacebookManager.h"
#include "social/profile/AvatarLoader.h"
#include "social/profile/AvatarsManager.h"
#include "tournaments/TOModelBase.h"
#include "tournaments/TOStateDataBase.h"

namespace Kavro {

KAVRO_COMPONENT(TOLeaderBoardRenderer);
KAVRO_COMPONENT(TOOwnLeaderboardRenderer);
KAVRO_COMPONENT(TOSpineActor);

// An index with no child hides the whole list, and a missing list is skipped, so callers need not
// check the ends of the league range.
void TOLeaderBoardRenderer::ShowOnly(Node* list, int index) {
    if (!list) return;
    for (int i = 0; i < list->ChildCount(); ++i) list->Child(i).SetActive(i == index);
}

void TOLeaderBoardRenderer::Initialize(GameSession& gameSession, std::shared_ptr<TOModelBase> toModel,
                                       std::shared_ptr<LeaderBoardItemData> data, int place, int score,
                                       const Sprite& targetItemSprite,
                                       std::function<void(TOLeaderBoardRenderer&)> onChestClicked) {
    // Session, model and data are stored first because the avatar and place setters below read
    // them from the members.
    _gameSession = &gameSession;
    _toModel = std::move(toModel);
    _data = std::move(data);
    _promoting->SetActive(false);
    _demoting->SetActive(false);
    InitAvatar(*_data);
    _username->InitializeConstant(_data->Name);
    SetPlace(place);
    SetScore(score);
    if (_targetItemIcon && targetItemSprite) _targetItemIcon->SetSprite(targetItemSprite);
    if (_tooltipButton)
        _tooltipButton->SetCallback(this, [this, onChestClicked] {
            if (onChestClicked) onChestClicked(*this);
        });
}

// Runs again for each step of the place count, so earlier marks are taken down first. With three
// position badges, place 2 lights badge and border at index 1 and hides the number; place 7
// matches none and shows "7" with the default border.
void TOLeaderBoardRenderer::SetPlace(int place) {
    _place = place;
    _promoting->SetActive(false);
    _demoting->SetActive(false);
    bool top = false;
    for (int i = 0; i < _positions->ChildCount(); ++i) {
        const bool here = place == i + 1;
        _positions->Child(i).SetActive(here);
        if (i < _avatarBorders->ChildCount()) _avatarBorders->Child(i).SetActive(here);
        top = top || here;
    }
    _positionLabel->GetNode().SetActive(!top);
    _defaultAvatarBorder->SetActive(!top);
    if (!top) _positionLabel->InitializeConstant(std::to_string(place));
    if (!_toModel) return;

    const TOConfigBase& config = _toModel->TOBaseConfig();
    const int league = _toModel->TOBaseState().LeagueStartedWith;
    // Promotion is tested first; a place is marked for demotion only when it does not promote.
    if (config.CanPromote(league, place))
        Promote(league);
    else if (config.CanDemote(league, place))
        Demote(league);
    const TournamentRewardTypes reward = config.GetLeagueResultReward(league, place);
    if (reward != TournamentRewardTypes::NONE) ShowRewardIcon(static_cast<int>(reward));
}

void TOLeaderBoardRenderer::SetScore(int score) {
    _score = score;
    _points->InitializeConstant(std::to_string(score));
}

void TOLeaderBoardRenderer::InitAvatar(const LeaderBoardItemData& data) {
    // A photo address wins over the avatar id, which is used only when the address is empty.
    if (data.PhotoURL.empty())
        SetLocalAvatar(data.AvatarId());
    else
        _avatar->LoadAvatarPicture("", data.PhotoURL, false);
}

void TOLeaderBoardRenderer::SetLocalAvatar(const std::string& avatarId) {
    // The id "-1" leaves the current picture alone, as does an id for which no sprite is found.
    if (avatarId == "-1" || !_gameSession) return;
    Sprite sprite;
    if (const auto* avatars = _gameSession->Managers.TryGet<AvatarsManager>())
        avatars->TryGetAvatarSprite(avatarId, sprite);
    if (sprite) _avatar->SetAvatarPicture(sprite);
}

void TOLeaderBoardRenderer::Promote(int league) {
    _promoting->SetActive(true);
    _demoting->SetActive(false);
    // Shows the icon of the league the player would move to: from league 2 that is index 3. Demote
    // goes the other way, to index 1.
    ShowOnly(_promotingIcons.Get(), league + 1);
}

void TOLeaderBoardRenderer::Demote(int league) {
    _demoting->SetActive(true);
    _promoting->SetActive(false);
    ShowOnly(_demotingIcons.Get(), league - 1);
}

void TOLeaderBoardRenderer::ShowRewardIcon(int rewardType) {
    // The button is hidden first and comes back only if the reward type is the index of an
    // existing prize, so there is no button without a prize beneath it.
    if (_tooltipButton) _tooltipButton->GetNode().SetActive(false);
    ShowOnly(_prizes.Get(), rewardType);
    if (_tooltipButton && rewardType >= 0 && rewardType < _prizes->ChildCount())
        _tooltipButton->GetNode().SetActive(true);
}

void TOLeaderBoardRenderer::HideContent() {
    // The row's own node stays active, so the list goes on giving it a slot.
    _wrapper->SetActive(false);
}

void TOOwnLeaderboardRenderer::Initialize(GameSession& gameSession, std::shared_ptr<TOModelBase> toModel,
                                          std::shared_ptr<LeaderBoardItemData> data, int place, int score,
                                          const Sprite& targetItemSprite,
                                          std::function<void(TOLeaderBoardRenderer&)> onChestClicked) {
    // The base call stores the session, without which UpdateFacebookButton would find no account
    // and show the button regardless.
    TOLeaderBoardRenderer::Initialize(gameSession, std::move(toModel), std::move(data), place, score, targetItemSprite,
                                      std::move(onChestClicked));
    if (_fbConnectButton) _fbConnectButton->SetCallback(this, [this] { OnFBClickEvent(); });
    UpdateFacebookButton();
}

// Without the Facebook picture option the profile's avatar is used, or the board's id if the
// profile is empty or has none. With it, the account's picture comes first and the board's photo
// address is the fallback when there is no account, user or address.
void TOOwnLeaderboardRenderer::InitAvatar(const LeaderBoardItemData& data) {
    if (!_gameSession) return;
    const ProfileState& profile = _gameSession->PlayerProgress().ProfileState;
    if (!profile.GetUseFBProfilePicture()) {
        SetLocalAvatar(profile.IsEmpty() || !profile.GetAvatar() ? data.AvatarId() : *profile.GetAvatar());
        return;
    }
    const auto* account = _gameSession->Managers.TryGet<IFacebookManager>();
    const std::string url = account && account->User() ? account->User()->GetAvatarUri() : "";
    _avatar->LoadAvatarPicture("", url.empty() ? data.PhotoURL : url, false);
}

void TOOwnLeaderboardRenderer::OnEvent(const FBAuthCompleteEvent&) {
    UpdateFacebookButton();
}

void TOOwnLeaderboardRenderer::OnEvent(const TOLeaderWinAnimationEvent&) {
    // Raised when the score replay ends, so the animator's flag waits for the final numbers.
    if (_animator) _animator->SetBool("initialized", true);
}

void TOOwnLeaderboardRenderer::Attach(Node& source) {
    // Held weakly: the link does not keep a list row alive after the list has dropped it.
    _source = source.weak_from_this();
    Constraint = true;
}

void TOOwnLeaderboardRenderer::SetDecoration(int league) {
    const bool known = league >= 0 && league < _decorations->ChildCount();
    if (known) _decorations->Child(league).SetActive(true);
    // A league outside the list falls back to the default decoration.
    _defaultDecoration->SetActive(!known);
}

void TOOwnLeaderboardRenderer::SetUserName(const std::string& name) {
    _username->InitializeConstant(name);
}

void TOOwnLeaderboardRenderer::SetAvatar(const std::string& url) {
    _avatar->LoadAvatarPicture("", url, false);
}

void TOOwnLeaderboardRenderer::UpdateFacebookButton() {
    const auto* account = _gameSession ? _gameSession->Managers.TryGet<IFacebookManager>() : nullptr;
    // With no session or account manager the button is shown as well; only a confirmed login hides
    // it.
    const bool show = !(account && account->IsAuthenticated());
    if (_animator && _animator->HasParameter("show_facebook")) _animator->SetBool("show_facebook", show);
    if (_fbConnectButton) _fbConnectButton->GetNode().SetActive(show);
}

// On a win it shakes once and then goes to idle. Elsewhere it plays the active animation and goes
// on with random ones, each end starting another.
void TOSpineActor::Init(Place place) {
    // Must be filled before PlayRandom runs, whose bounds 0 and 3 fit these three entries; adding
    // an animation means changing both.
    AllAnims = {_anim_active, _anim_idle, _anim_shake};
    _playing.Renew();
    if (place == Place::Win) {
        _actor->Play(_anim_shake, &_playing, [this] { _actor->Play(_anim_idle); });
        return;
    }
    _actor->Play(_anim_active, &_playing, [this] { PlayRandom(); });
}

void TOSpineActor::PlayRandom() {
    const std::string& next = AllAnims[static_cast<std::size_t>(GlobalRandom().NextRange(0, 3))];
    _actor->Play(next, &_playing, [this] { PlayRandom(); });
}

}  // namespace Kavro
