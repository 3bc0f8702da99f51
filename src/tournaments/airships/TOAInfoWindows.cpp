/*
 * Runs the two-step introduction to an airship race and its page of rules. The introduction moves
 * on with each close action: the first tap leads from the greeting to the presents, the second
 * ends it and calls back to the opener. During the second step it works on the leaderboard popup
 * beneath it, if there is one, by raising that popup's progress bar. The bar has to be lowered
 * again on every way out. The rules page needs just a bundle id and picks its animation by screen
 * orientation.
 */
#include "tournaments/airships/TOAWindows.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/Constants.h"
#include "core/device/DeviceHelper.h"
#include "core/log/GameLogger.h"
#include "core/random/RandomUtils.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/time/TimeHelper.h"
#include "match3/engine/level/M3Core.h"
#include "match3/screens/defeat/DontGiveUpUI.h"
#include "match3/screens/defeat/PreDefeatUI.h"
#include "platform/draw/Image.h"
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
#include "ui/widgets/TutorialWidgets.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(TOAInitialInfoPopup);
KAVRO_COMPONENT(TOAInfoPopup);

using namespace TOWindowParts;

// --- Introduction and rules

namespace {

// Handed to each tutorial message as the figure that speaks it.
constexpr char PilotBust[] = "airship_bust";
// The order that popups are drawn at, where a window sets none of its own.
constexpr int PopupSortingOrder = 10;

}  // namespace

void TOAInitialInfoPopup::Init(const std::string& tournamentId, std::function<void()> closeCallback) {
    _toModel = TOAModelOf(Session(), tournamentId);
    // Thrown before any member of the window besides the model is set, since both steps take their
    // texts from the model.
    if (!_toModel) throw std::logic_error("The airship race " + tournamentId + " is gone");
    _closeCallback = std::move(closeCallback);
    _step = 1;
    const std::string bundleId = _toModel->BundleId();
    // The name is looked up from the key saved on joining, so the race should be joined before
    // this window opens. It replaces "/airship_name" in the first message.
    const std::string ship =
        TextId::GetTOASelectAirshipNameShip(bundleId, _toModel->TypedState().SelectedAirshipNameKey);
    _continueText->SetTextId(TextId::TapToContinue);
    _step1->SetActive(true);
    _step2->SetActive(false);
    ShowMessage(*_step1_MessageContainer, UILocalizedTextData(LocalizedTextData(TextId::GetTOAInitialInfo(bundleId, 1)),
                                                              {ReplaceTextDataLocalized("/airship_name", ship)}));
    _step1_Shine->Play("rays_idle");
    // The close action does not close at once: it advances the step, and Next decides when the
    // window really goes.
    SetCloseAction([this] { Next(); });
    TweenIn();
}

void TOAInitialInfoPopup::ShowMessage(Node& container, UILocalizedTextData text) {
    // Earlier messages are removed first, so calling this again replaces the text instead of
    // stacking a second bubble.
    for (Node* old : container.Children()) old->Destroy();
    Template::Load(Constants::PREF_TutorialMessageUI)
        .Instantiate(&container)
        .Require<TutorialMessageUI>()
        .Initialize(std::move(text), true, PilotBust);
}

// Raises the given board's bar above this popup, or with null just lowers the one raised before.
// Lowering clears the bar's own sorting order and does not bring back an earlier value.
void TOAInitialInfoPopup::LiftProgressBar(TOALeaderboardPopup* board) {
    if (_liftedBar) _liftedBar->SetSortingOrder(std::nullopt);
    _liftedBar = {};
    if (!board) return;
    Node& bar = board->ProgressBar().GetNode();
    // One above this window is enough to show over its veil. A window with no order of its own
    // counts as 10, so the bar gets 11.
    bar.SetSortingOrder(GetNode().SortingOrder().value_or(PopupSortingOrder) + 1);
    _liftedBar = bar;
}

void TOAInitialInfoPopup::Next() {
    if (_step == 1) {
        _step = 2;
        _step1->SetActive(false);
        _step2->SetActive(true);
        // The second step tells of the board's presents, which it shows over the veil; without the board it says
        // nothing.
        auto* board = UiManager::GetUI<TOALeaderboardPopup>();
        LiftProgressBar(board);
        _step2Presents->SetActive(!board);
        // Cleared here as well because ShowMessage, which does its own clearing, is skipped when
        // there is no board.
        for (Node* old : _step2_MessageContainer->Children()) old->Destroy();
        if (board)
            ShowMessage(*_step2_MessageContainer,
                        UILocalizedTextData(TextId::GetTOAInitialInfo(_toModel->BundleId(), 2)));
        return;
    }
    // The bar goes back under before the window fades, so it does not stay on top of whatever
    // opens next.
    LiftProgressBar(nullptr);
    // The introduction ends on the way to the race: the board's Play lights up.
    if (auto* board = UiManager::GetUI<TOALeaderboardPopup>()) board->PlayButtonHighlight().SetActive(true);
    TweenOutAndClose();
    // The callback is moved out before it runs, so another tap during the closing finds it empty
    // and cannot call it twice. It runs right after the closing has been started.
    if (_closeCallback) std::exchange(_closeCallback, {})();
}

// Covers a window destroyed before its second tap, which would otherwise leave the board's bar
// raised. After a normal end there is no bar left to lower.
void TOAInitialInfoPopup::OnDoDestroy() {
    LiftProgressBar(nullptr);
    UIPopupBase::OnDoDestroy();
}

void TOAInfoPopup::Init(const std::string& bundleId) {
    Node* steps[] = {&*_lblsStep1, &*_lblsStep2, &*_lblsStep3};
    // The texts are numbered from one, so container 0 takes step 1 and container 2 takes step 3.
    // Every label under a container gets the same text, which lets a layout hold more than one
    // copy.
    for (int i = 0; i < 3; ++i) {
        for (LocalizedText* label : steps[i]->GetAllInChildren<LocalizedText>())
            label->SetTextId(TextId::GetTOAInfoStep(bundleId, i + 1));
    }
    // The title is optional in the layout, unlike the labels below, which are used without a test.
    if (_title) _title->SetTextId(TextId::GetTONameTextId(bundleId));
    _lblWin->SetTextId(TextId::GetTOAInfoWin(bundleId));
    _lblContinue->SetTextId(TextId::GetTOATapToGoBack(bundleId));
    SetCloseAction([this] { TweenOutAndClose(); });
    TweenIn();
    _animator->Play(DeviceHelper::Orientation() == MobileOrientation::Landscape ? "airship_info_hor"
                                                                                : "airship_info_ver");
}

// Switches to the clip of the new orientation while the page is open. The two clip names must stay
// the same as those in Init.
void TOAInfoPopup::OnOrientationChange(MobileOrientation orientation) {
    UIPopupBase::OnOrientationChange(orientation);
    _animator->Play(orientation == MobileOrientation::Landscape ? "airship_info_hor" : "airship_info_ver", 1.0f);
}

}  // namespace Kavro
