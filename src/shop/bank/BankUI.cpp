/*
 * Runs one visit to the bank: it gathers what is on sale, hands the same list to a portrait and a
 * landscape panel, and turns clicks and purchase events into animations, input locks and
 * analytics. A buy click locks the window and publishes an event; the answer comes back through
 * the OnEvent handlers, which either unlock the window or lead on to the flight of the rewards and
 * the closing. Both panels are kept in step, but the one on screen decides when the visit ends.
 * Each way out goes through CloseWithResult, where _isLeaving lets the opener's callback run once.
 */
#include "shop/bank/BankUI.h"

#include <limits>

#include "core/Constants.h"
#include "core/analytics/IAnalyticsManager.h"
#include "platform/scene/Routine.h"
#include "progress/offers/OfferStateBase.h"
#include "progress/town/BuildingsHelper.h"
#include "session/GameSession.h"
#include "shop/ShopHooks.h"
#include "shop/purchases/InAppPurchaseGameManager.h"
#include "shop/purchases/PurchaseCompleteUI.h"
#include "ui/messages/BlockerUI.h"
#include "ui/messages/MessageWindows.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

constexpr float RepeatedClickSeconds = 0.5f;
constexpr float SecondsToAdmireRubies = 0.9f;

// Offer packs go before the bank rows. An id without a template is skipped, so three running ids
// of which one is unknown, together with five rows, make seven entries. With no hook set, only the
// five rows remain.
std::vector<BankSlotData> SlotsOnSale(const GameSession& session) {
    const TemplatesData& templates = session.GameData.Templates();
    std::vector<BankSlotData> slots;

    if (const auto& runningPacks = ShopHooks::Instance().RunningOfferPacks) {
        for (const std::string& id : runningPacks(session.PlayerProgress())) {
            if (const OfferPackTemplate* pack = templates.GetOfferPackTemplate(id)) slots.emplace_back(*pack);
        }
    }
    for (const BankTemplate& row : templates.GetAllBankTemplates()) slots.emplace_back(row);
    return slots;
}

}  // namespace

KAVRO_COMPONENT(BankUI);

void BankUI::Initialize(Callback<bool> completed) {
    // Stored ahead of the check below, since a second call returns there and must still hand over
    // its callback.
    _completed = std::move(completed);
    if (std::exchange(_isOpened, true)) return;

    GlobalEventManager::Publish(BankUIShownEvent{});
    SetCloseAction([this] { OnCloseClicked(); });

    const std::vector<BankSlotData> slots = SlotsOnSale(Session());
    for (BankSlotsPanel* panel : Panels()) {
        panel->Initialize(Session(), slots, {this, [this](BankSlotPurchaseBase& slot) { OnBuyButtonClicked(slot); }},
                          {this, [this] { OnCloseClicked(); }});
    }
    UpdateScale();
    HandleOrientation();
    TweenIn();

    // Both variables must be set before bankOpen goes out, because SendAnalyticsEvent reads them
    // back. The random id ties the events of one visit together.
    Analytics().SetVar(AnalyticsVar::RubyAmount, Session().PlayerProgress().Items.GetItemCount(Constants::RubyItemId));
    Analytics().SetVar(AnalyticsVar::BankVisitId, GlobalRandom().NextRange(0, std::numeric_limits<int>::max()));
    SendAnalyticsEvent("bankOpen", {{"source", Analytics().GetVarString(AnalyticsVar::BankPopupSource)}});
}

// Whatever is not Portrait gets the landscape panel, so there is a result for each orientation
// value.
BankSlotsPanel& BankUI::CurrentPanel() const {
    return DeviceHelper::Orientation() == MobileOrientation::Portrait ? *_verticalPanel : *_horizontalPanel;
}

void BankUI::HandleOrientation() {
    for (BankSlotsPanel* panel : Panels()) {
        panel->SetShown(panel == &CurrentPanel());
        panel->HandleOrientation();
    }
}

void BankUI::OnEvent(const InAppManagerInitializedEvent& e) {
    // A failed start leaves the slots as they are; a later event that reports success can still
    // activate them.
    if (!e.IsSuccess) return;
    for (const BankSlotsPanel* panel : Panels()) panel->ActivateAllSlots();
}

void BankUI::OnUnfoldButtonClickedHandler() {
    _expanded = true;
    SetInteractable(false);
    for (BankSlotsPanel* panel : Panels()) panel->Unfold();

    // The list fades out and then in again, 0.4 seconds each, so input returns after 0.8 seconds.
    RunAfter(this, 2 * BankSlotsPanel::UnfoldFadeSeconds, [this] { SetInteractable(true); });
    SendAnalyticsEvent("bankExpand");
}

void BankUI::OnBuyButtonClicked(BankSlotPurchaseBase& slot) {
    // This flag works apart from the input lock. A refusal may unlock the window at once, yet for
    // half a second after an accepted click a further one is still dropped.
    if (std::exchange(_isBuyButtonClicked, true)) return;
    RunAfter(this, RepeatedClickSeconds, [this] { _isBuyButtonClicked = false; });

    SetInteractable(false);
    GlobalEventManager::Publish(
        BuyInAppClickedEvent{.InappId = slot.ProductId(),
                             .ReferrerType = Analytics().GetVarString(AnalyticsVar::BankPopupSource),
                             .Position = CurrentPanel().GetSlotIndex(slot)});
    SendAnalyticsEvent("bankClick", {{"store_id", slot.ProductId()}});
}

void BankUI::OnEvent(const InAppPurchaseFinishedEvent& e) {
    if (_isLeaving) return;
    // Only a cancelled purchase gives input back here. A success keeps the lock on the way to
    // closing, and a failure keeps it until the error window is closed.
    SetInteractable(e.Result.IsUserCancelled);

    if (e.Result.IsSuccess) {
        SendAnalyticsEvent("bankPurchase", {{"store_id", e.Result.Product->GetID()}});

        // A product without rewards has no popup to wait for.
        RunNextFrame(this, [this] {
            if (!UiManager::GetUI<PurchaseCompleteUI>()) CloseWithSuccess();
        });
    } else if (!e.Result.IsUserCancelled) {
        UiManager::GetOrCreateUi<NoConnectionUI>(Session()).Initialize();
        _isShowingFailure = true;
    }
}

void BankUI::OnEvent(const UIClosedEvent& e) {
    if (_isLeaving) return;

    // The flag limits this to a failure that the bank itself has reported. It is cleared only when
    // a NoConnectionUI closes, as the exchange is not reached for other windows.
    if (e.As<NoConnectionUI>() && std::exchange(_isShowingFailure, false)) SetInteractable(true);

    // A purchase may stay pending for days. Once the blocker has given up on it, the player is free to leave.
    if (e.As<BlockerUI>() && Session().Managers.Get<InAppPurchaseGameManager>().IsPurchaseInProgress())
        SetInteractable(true);
}

void BankUI::OnEvent(const PurchaseCompletePopupClosedEvent& e) {
    // The amount is copied into the callback now, because it is needed only when the rubies have
    // arrived. A product without a slot on the current panel counts as 0.
    const BankSlotPurchaseBase* slot = CurrentPanel().GetSlotByProductId(e.ProductId);
    const Callback<> onArrival(
        this, [this, rubies = slot ? slot->RubiesAmount() : 0] { OnRubiesAnimationCompleteHandler(rubies); });

    // Only the current panel gets the callback; with two, the rubies would be added twice. If that
    // panel returns false, no callback will follow, so the bank must close here.
    for (BankSlotsPanel* panel : Panels()) {
        if (panel != &CurrentPanel()) {
            panel->StartPurchaseAnimation(e.ProductId, {});
        } else if (!panel->StartPurchaseAnimation(e.ProductId, onArrival)) {
            CloseWithSuccess();
        }
    }
}

void BankUI::OnRubiesAnimationCompleteHandler(int rubiesAmount) {
    for (BankSlotsPanel* panel : Panels()) {
        panel->AddRubies(rubiesAmount);
        panel->UpdateRubyCount();
    }
    RunAfter(this, SecondsToAdmireRubies, [this] { CloseWithSuccess(); });
}

// The opener hears of the closing before the analytics do.
void BankUI::OnCloseClicked() {
    CloseWithResult(false);
    SendAnalyticsEvent("bankClose", {{"expanded", _expanded ? 1 : 0}});
}

void BankUI::CloseWithResult(bool result) {
    // Set before the callback runs, so that events or a second close arriving from inside it find
    // the bank already leaving.
    if (std::exchange(_isLeaving, true)) return;

    Guarded([&] { _completed(result); });
    // The callback may have closed the window itself, and then there is nothing left to tween out.
    if (!IsClosed()) TweenOutAndClose();
}

void BankUI::SendAnalyticsEvent(const char* type, const AnalyticParams& parameters) const {
    IAnalyticsManager& analytics = Analytics();
    const PlayerProgress& progress = Session().PlayerProgress();
    // Infinite lives are sent as MaxLives, with lives_infinite to tell them from a full but
    // ordinary count.
    const bool areLivesInfinite = progress.LivesState.IsInfiniteLives();
    const OffersState::Offer startingPack = progress.OffersState.FindActiveOffer("starting_pack");

    AnalyticEventData event(type,
                            {{"group_id", analytics.GetVarString(AnalyticsVar::LevelGroup)},
                             {"level_id", analytics.GetVarInt(AnalyticsVar::LevelNumber, -1)},
                             {"version", analytics.GetVarInt(AnalyticsVar::LevelVersion, -1)},
                             {"starts", analytics.GetVarInt(AnalyticsVar::GamesPlayed)},
                             {"rubies", analytics.GetVarInt(AnalyticsVar::RubyAmount)},
                             {"houses", BuildingsHelper::GetDisenchantedBuildingsCount(progress)},
                             {"lives", areLivesInfinite ? Constants::MaxLives : progress.LivesState.GetCurrentLives()},
                             {"lives_infinite", areLivesInfinite},
                             {"game_id", analytics.GetVarInt(AnalyticsVar::GameId, -1)},
                             {"cohort", progress.PaymentsState.GetPayerCohort()},
                             {"beginner_bundle_active", startingPack && startingPack->IsStarted() ? 1 : 0},
                             {"visit_id", analytics.GetVarInt(AnalyticsVar::BankVisitId)}});
    analytics.SendEvent(event.AddParams(parameters), AnalyticsApiTypes::AllButFirebase);
}

}  // namespace Kavro
