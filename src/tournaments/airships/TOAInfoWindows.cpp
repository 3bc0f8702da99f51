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

KAVRO_COMPONENT(TOAInitialInfoPopup);
KAVRO_COMPONENT(TOAInfoPopup);

using namespace TOWindowParts;

// --- Introduction and rules

void TOAInitialInfoPopup::Init(const std::string& tournamentId, std::function<void()> closeCallback) {
    _toModel = TOAModelOf(Session(), tournamentId);
    if (!_toModel) throw std::logic_error("The airship race " + tournamentId + " is gone");
    _closeCallback = std::move(closeCallback);
    _step = 1;
    const std::string bundleId = _toModel->BundleId();
    const std::string ship =
        TextId::GetTOASelectAirshipNameShip(bundleId, _toModel->TypedState().SelectedAirshipNameKey);
    _step1Text->Initialize(UILocalizedTextData(LocalizedTextData(TextId::GetTOAInitialInfo(bundleId, 1)),
                                               {ReplaceTextDataLocalized("/airship_name", ship)}));
    _step2Text->SetTextId(TextId::GetTOAInitialInfo(bundleId, 2));
    _continueText->SetTextId("popup.puzzle.info.description");
    _step1->SetActive(true);
    _step2->SetActive(false);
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
    // The introduction ends on the way to the race: the board's Play lights up.
    if (auto* board = UiManager::GetUI<TOALeaderboardPopup>()) board->PlayButtonHighlight().SetActive(true);
    TweenOutAndClose();
    if (_closeCallback) std::exchange(_closeCallback, {})();
}

void TOAInfoPopup::Init(const std::string& bundleId) {
    Node* steps[] = {&*_lblsStep1, &*_lblsStep2, &*_lblsStep3};
    for (int i = 0; i < 3; ++i) {
        for (LocalizedText* label : steps[i]->GetAllInChildren<LocalizedText>())
            label->SetTextId(TextId::GetTOAInfoStep(bundleId, i + 1));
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
    _animator->Play(orientation == MobileOrientation::Landscape ? "airship_info_hor" : "airship_info_ver", 1.0f);
}

}  // namespace Kavro
