/*
 * Runs the tournament's information popup and the small popup that shows a count won in a level.
 * The information popup has three entry methods, which set up backgrounds and button for their
 * case and share Init for the timer, texts, close action and opening tween. The count popup
 * refuses to close until its opening tween ends, then closes by itself after a delay or earlier on
 * request.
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
#include "ui/texts/TextId.h"
#include "ui/widgets/Tooltips.h"
#include "ui/windows/UiManager.h"

#include "tournaments/TOWindowParts.h"

namespace Kavro {

KAVRO_COMPONENT(TOInfoPopup);
KAVRO_COMPONENT(TOCountLevelPopup);

using namespace TOWindowParts;

// --- Information

void TOInfoPopup::Init(std::shared_ptr<TOModel> toModel) {
    // Taken on the first Init only, before SetAdditionalSize alters the popup; a later Init would
    // otherwise take an enlarged size for the original one.
    if (!_originalPopupSize) _originalPopupSize = Popup().Size();
    _toModel = std::move(toModel);
    _timer.Renew();
    // Fills the text at once instead of leaving it to the timer.
    UpdateTimer();
    MonoGameHelper::AddTimer(&_timer, 1, [this] { UpdateTimer(); });
    SetCloseAction([this] { OnClose(); });
    const std::string bundleId = _toModel->State->Manifest.BundleId();
    if (_title) _title->SetTextId(TextId::GetTONameTextId(bundleId));
    _hintText->SetTextId(TextId::GetTOInfoTipInit(bundleId));
    _playButton->SetLocalizedText(TextId::ButtonOk);
    TweenIn();
    Session().CommandProcessor().TryExecute(SetOfferWindowWasOpened(_toModel->State->Id));
}

void TOInfoPopup::Describe(const std::string& first, const std::string& second) {
    _descriptionText->Initialize(
        std::vector<TextDataBase>{LocalizedTextData(first), ConstTextData("\n\n"), LocalizedTextData(second)});
}

void TOInfoPopup::InitializeAsNotJoined(std::shared_ptr<TOModel> toModel) {
    _notJoinedBack->SetActive(true);
    _joinedBack->SetActive(false);
    _playButton->GetNode().SetActive(false);
    // Init has to come before Describe and the analytics call: it moves the argument into
    // _toModel, which they read.
    Init(std::move(toModel));
    Describe(TextId::GetTODescription1Init(_toModel->State->Manifest.BundleId()),
             TextId::GetTODescription2Init(_toModel->State->Manifest.BundleId()));
    _actor->Init(TOSpineActor::Place::Info);
    SetAdditionalSize(Vec2(0, 20));
    AnalyticsHelper::OnOfferShown(Session().PlayerProgress(), _toModel->State->Id, "", false, false);
}

void TOInfoPopup::InitializeAsJoined(std::shared_ptr<TOModel> toModel) {
    _notJoinedBack->SetActive(false);
    _joinedBack->SetActive(true);
    // May be set before Init, since _toModel is read when the button is pressed and not when the
    // callback is made.
    _playButton->SetCallback(this, [this] {
        _toModel->OnOffersIconClicked();
        OnClose();
    });
    Init(std::move(toModel));
    Describe(TextId::GetTODescription1Progress(_toModel->State->Manifest.BundleId()),
             TextId::GetTODescription2Progress(_toModel->State->Manifest.BundleId()));
    SetAdditionalSize(Vec2(0, 20));
}

void TOInfoPopup::InitializeAsLeagueInfo(std::shared_ptr<TOModel> toModel, GameSession& /*gameSession*/) {
    // Read from the argument because _toModel is not set until Init, and Init moves the argument
    // away. A finished tournament does not lead back to its leaderboard.
    _openLeaderboardOnClose = !toModel->State->IsFinished();
    _notJoinedBack->SetActive(false);
    _joinedBack->SetActive(true);
    _leaguesAnimators.clear();
    for (int i = 0; i < _leaguesRoot->ChildCount(); ++i) {
        Node& league = _leaguesRoot->Child(i);
        if (auto* animator = league.Get<Animator>()) _leaguesAnimators.push_back({league.Id(), animator});
    }
    // The animation's name is built from the node's id, so a node "Gold" plays "GoldIdle". The
    // second value is a random fraction, 250 giving 0.25, drawn anew for each league so that they
    // are not all handed the same one.
    for (const LeagueAnimatorInfo& league : _leaguesAnimators)
        league.LeagueAnimator->Play(league.LeagueName + "Idle",
                                    static_cast<float>(GlobalRandom().NextRange(0, 1000)) / 1000.0f);
    _playButton->SetCallback(this, [this] { OnClose(); });
    Init(std::move(toModel));
    Describe(TextId::GetTODescription2Progress(_toModel->State->Manifest.BundleId()),
             TextId::GetTOLeagueDescription(_toModel->State->Manifest.BundleId()));
    _leaguesPanel = &_toModel->GetToLeagueInfoPanelUi();
    _leaguesPanel->Initialize(_toModel, _toModel->TypedConfig().GetTopLeagueIndex());
    // Comes after Init, which records the original size; before that SetAdditionalSize would
    // return without effect.
    HandleOrientation();
}

void TOInfoPopup::SetAdditionalSize(Vec2 extra) {
    if (!_originalPopupSize) return;
    // Counts from the original size, so calls replace one another: (0, 20) followed by (0, 470)
    // adds 470 to the height, not 490.
    Popup().SetSize(*_originalPopupSize + extra);
    UpdateScale();
}

// Turning the device sizes every page for its orientation, a page first opened at (0, 20) too.
void TOInfoPopup::HandleOrientation() {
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
    // The stored pointer is compared with the panel now open before it is used, so a panel that
    // has been replaced or closed meanwhile is not called through it.
    if (_leaguesPanel && UiManager::GetUI<TOLeaguePanelUI>() == _leaguesPanel) _leaguesPanel->OnClose();
    _leaguesPanel = nullptr;
    // The flag is cleared as it is read, so a second call to OnClose cannot open the leaderboard
    // again.
    if (std::exchange(_openLeaderboardOnClose, false) && _toModel) _toModel->ShowLeaderboard();
    TweenOutAndClose();
}

// --- In the level

void TOCountLevelPopup::Initialize(int count) {
    _countText->InitializeConstant("+" + std::to_string(count));
    _countAndGlowAnim->SetActive(false);
    // Until the opening tween ends, both the close action and the device's exit button are
    // ignored.
    _closable = false;
    SetCloseAction([this] {
        if (_closable) OnClose();
    });
    TweenIn([this] {
        // The delay starts counting after the tween, so the count gets its full time on screen.
        _autoClose.Renew();
        RunAfter(&_autoClose, _autoCloseTimeSec, [this] { OnClose(); });
        _countAndGlowAnim->SetActive(true);
        if (_actor) _actor->Init(TOSpineActor::Place::Win);
        _closable = true;
        OnCountShown();
    });
}

void TOCountLevelPopup::HandleDeviceExitButton() {
    if (_closable) OnClose();
}

void TOCountLevelPopup::OnClose() {
    // Resets the pending automatic close and then shuts out further close requests while the
    // closing tween runs.
    _autoClose.Renew();
    _closable = false;
    TweenOutAndClose();
}

}  // namespace Kavro
