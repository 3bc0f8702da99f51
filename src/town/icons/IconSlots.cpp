/*
 * Gives the side icons their labels, badges and taps. An offer's icon is refreshed by a timer of
 * one second, which runs UpdateOffer and through it the virtual OnUpdate, where a timed offer
 * rewrites its button's text. The daily bonus opens its window and the login goes to the account
 * manager, while the locked pass and the queue action reach the rest of the screen through global
 * events. An icon's Initialize must come before any tap, since it sets the callback.
 */
#include "town/icons/IconSlots.h"

#include "core/Constants.h"
#include "core/files/ResourcesHelper.h"
#include "core/network/NetUtils.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/time/TimeHelper.h"
#include "platform/input/Input.h"
#include "progress/town/TownEvents.h"
#include "server/client/GameServer.h"
#include "session/GameSession.h"
#include "social/account/IFacebookManager.h"
#include "town/dailybonus/DailyBonusUI.h"
#include "town/screen/TownScreenEvents.h"
#include "ui/texts/TextId.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(IconSlotArrow);
KAVRO_COMPONENT(IconSlotDailyBonus);
KAVRO_COMPONENT(IconSlotFacebook);
KAVRO_COMPONENT(IconSlotBPLocked);

void IconSlotArrow::Awake() {
    Input::Pressed().Add(this, [this](const PointerEvent&) { GetNode().Destroy(); });
}

IconSlotArrow& IconSlotBase::ShowArrow() {
    return ResourcesHelper::InstantiateUIPrefab<IconSlotArrow>("MainUIElements/PREF_IconSlotArrow", &GetNode());
}

// The state and the flag are stored first because CanAddBadge reads both. The direct UpdateOffer
// fills the label at once instead of a second later, and OnInitialized comes last so that a
// derived icon finds everything set.
void IconSlotOfferBase::Initialize(const OfferStateBase& offerState, bool autoOpenOnActive, bool isPreview) {
    OfferState = &offerState;
    _autoOpenOnActive = autoOpenOnActive;
    Btn->SetCallback(this, [this] { OnBtnClicked(); });
    if (!isPreview) AddBadge();

    UpdateOffer();
    MonoGameHelper::AddTimer(this, 1, [this] { UpdateOffer(); });
    OnInitialized();
}

// Asked both to add the badge and, every second, to keep it, so an override must stay true for as
// long as the badge should show.
bool IconSlotOfferBase::CanAddBadge() const {
    return !OfferState->WindowWasOpened && !OfferState->WindowWasOpenedWithLastChance && !_autoOpenOnActive;
}

void IconSlotOfferBase::AddBadge() {
    if (CanAddBadge()) _badge = ResourcesHelper::InstantiatePrefab(Constants::PREF_OfferIconBadgePrefab, &GetNode());
}

void IconSlotOfferBase::UpdateOffer() {
    if (_badge && !CanAddBadge()) _badge->Destroy();
    OnUpdate();
}

std::optional<UILocalizedTextData> OfferTimerLabel(const OfferStateBase& state) {
    if (!state.IsStarted()) {
        if (state.IsReadyToStart()) return UILocalizedTextData(TextId::Open);
        return std::nullopt;
    }
    if (state.IsInLastChanceCooldownTime()) return UILocalizedTextData(TextId::CommonLastChance);
    return TimeHelper::SecondsToDurationTimer72Hour(state.GetExpireTime() - TimeHelper::NowTotalSeconds());
}

void IconSlotOfferWithTimerBase::OnUpdate() {
    // Without a label the button keeps the text it has.
    if (auto label = OfferTimerLabel(*OfferState)) Btn->SetLocalizedText(std::move(*label));
}

void IconSlotDailyBonus::Initialize(GameSession& gameSession) {
    Btn->SetLocalizedText(TextId::DailyBonusIconLabel);
    Btn->SetCallback(this, [&gameSession] { UiManager::GetOrCreateUi<DailyBonusUI>(gameSession).Initialize(); });
}

void IconSlotFacebook::Initialize(GameSession& gameSession) {
    const auto login = [&gameSession](bool isOnline) {
        if (!isOnline) return GlobalEventManager::Publish(NoInternetEvent{});
        gameSession.Managers.Get<IFacebookManager>().LoginAndLoadUserData(true);
    };
    Btn->SetLocalizedText(TextId::FBConnectButtonText);
    Btn->SetCallback(this, [this, &gameSession, login] {
        // A manager that needs no connection logs in directly; otherwise the probe's answer goes
        // to the same lambda, and being offline ends in NoInternetEvent.
        if (!gameSession.Managers.Get<IFacebookManager>().NeedsInternet()) return login(true);
        NetUtils::CheckInternetAvailable(this, login, GameServer::Instance().Config().GetReachabilityProbeUri());
    });
}

void IconSlotBPLocked::Initialize(std::string unlockBuildingId, bool isUnlocked) {
    // The town asks again at every change of its offers, many at a time when a manifest is long: the tooltip is laid
    // out again only when its text changes.
    const bool textChanges = !_initialized || isUnlocked != _isUnlocked;
    // Set after the comparison, which needs the old values. Without this flag a first call with
    // isUnlocked false would match the field's default and skip the tooltip.
    _initialized = true;
    _unlockBuildingId = std::move(unlockBuildingId);
    _isUnlocked = isUnlocked;
    Btn->SetCallback(this, [this] { OnClick(); });
    if (textChanges)
        _tooltip->Initialize(isUnlocked ? TextId::BattlePassTooltipInactive : TextId::BattlePassTooltipRequirement);
}

void IconSlotBPLocked::OnClick() {
    _tooltip->ToggleTooltip();
    if (_isUnlocked) return;
    GlobalEventManager::Publish(FindBuildingOnMapEvent{_unlockBuildingId});
    GlobalEventManager::Publish(ShowBuildingHighlightEvent{_unlockBuildingId});
}

void ShowOfferArrowQueueAction::DoExecute() {
    GlobalEventManager::Publish(ShowOfferIconArrowEvent{_offerId});
    GlobalEventManager::Publish(ShowBuildingArrowEvent{});
    // Completes in the same call, so the queue does not wait for the arrow to go.
    Complete();
}

}  // namespace Kavro
