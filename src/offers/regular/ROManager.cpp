/*
 * Creates regular offers from the manifest and decides when the window of one opens. On town entry
 * ROManager tries to spawn an offer from each repository that has a config; UpdateOffers finishes
 * expired offers and asks the models of the rest whether a window is due. A model does not open
 * the window there but queues an action, and TryAutoOpenWindow makes the final check before
 * opening. A click on the offer skips the queue. A product found invalid stops UpdateOffers from
 * queueing that offer until the next town entry.
 */
#include "offers/regular/ROManager.h"

#include "progress/commands/CommandProcessor.h"
#include "shop/purchases/InAppPurchaseGameManager.h"
#include "ui/windows/UIUtils.h"

namespace Kavro {

ROModel::ROModel(GameSession& gameSession, std::shared_ptr<ROConfig> config, std::shared_ptr<ROStateData> state,
                 OfferResourcesConfig resourcesConfig)
    : BaseOfferModel(gameSession, std::move(config), std::move(state), std::move(resourcesConfig)),
      _inAppPurchaseGameManager(gameSession.Managers.TryGet<InAppPurchaseGameManager>()) {
    Subscribe();
}

// A found variant is copied into _offer, so the returned pointer stays valid as long as the model.
// A failed lookup is not remembered, and the next call searches again.
const ROOfferVariant* ROModel::Offer() {
    if (!_offer) {
        const ROOfferVariant* found = TypedConfig()->GetOffer(TypedState()->OfferID);
        if (!found) return nullptr;
        _offer = *found;
    }
    return &*_offer;
}

void ROModel::Dispose() {
    BaseOfferModel::Dispose();
    // With no manager, CheckIfCanOpenWindow answers InAppManagerNotInitialized from here on.
    _inAppPurchaseGameManager = nullptr;
}

void ROModel::OnEvent(const ShowROClickedEvent& e) {
    if (e.OfferId == OfferId()) TryShowOfferByClick();
}

void ROModel::OnOfferStarted() {
    if (TypedConfig()->AutoOpenOnActive) EnqueueAutoOpenAction();
}

void ROModel::AutoOpenWindowIfNeeded() {
    if (_isInAppInvalid) return;
    const auto& state = *TypedState();
    // Two separate reasons: a first window for a config that opens by itself, or one more window
    // in the last-chance time. With AutoOpenOnActive off, an offer in that time is still queued
    // until WindowWasOpenedWithLastChance is set.
    if ((TypedConfig()->AutoOpenOnActive && !state.WindowWasOpened) ||
        (!state.IsFinished() && state.IsInLastChanceCooldownTime() && !state.WindowWasOpenedWithLastChance))
        EnqueueAutoOpenAction();
}

void ROModel::EnqueueAutoOpenAction() {
    ROAutoOpenPopupAction::Enqueue<ROAutoOpenPopupAction>(_gameSession, OfferId());
}

bool ROModel::IsOpenWindowActionScheduled() const {
    return TownActionQueueManager::Instance().HasAction<ROAutoOpenPopupAction>();
}

CantOpenWindowReason ROModel::CheckIfCanOpenWindow() {
    // Must come before the product check, which answers Ok while the purchase manager is not ready
    // and would let the window through.
    if (!_inAppPurchaseGameManager || !_inAppPurchaseGameManager->IsInited())
        return CantOpenWindowReason::InAppManagerNotInitialized;
    const ROStateData& state = *TypedState();
    if (RequirementChecks::ROOfferInAppIsValid(state.BlockID, state.GroupID, state.OfferID, *TypedConfig(),
                                               _gameSession.Managers) != RequirementCheckResult::Ok) {
        _isInAppInvalid = true;
        return CantOpenWindowReason::InvalidInApp;
    }
    if (UIHelper::IsAnyWindowOpened()) return CantOpenWindowReason::OtherWindowOpened;
    return CantOpenWindowReason::None;
}

bool ROModel::TryAutoOpenWindow() {
    return CanOpenWindow() && StartOfferAndShowPopup();
}

bool ROModel::StartOfferAndShowPopup() {
    // The result is ignored: whether the window opens from here depends on the variant alone.
    _gameSession.CommandProcessor().TryExecute(StartOfferCommand(OfferId()));
    const ROOfferVariant* offer = Offer();
    if (offer) GetROPopup().Initialize(OfferId(), *offer);
    return offer != nullptr;
}

void ROModel::TryShowOfferByClick() {
    if (OpensOnClick(CheckIfCanOpenWindow(), _inAppPurchaseGameManager)) StartOfferAndShowPopup();
}

ROOfferUI& ROModel::GetROPopup() {
    return OfferResources::GetOrCreateUi<ROOfferUI>(_gameSession, BundleId(),
                                                    ResourcesConfig.GetResourceName("PREF_UI_ROOfferUI"));
}

IconSlotRO& ROModel::GetROSlotIcon() {
    return OfferResources::GetSlotIcon<IconSlotRO>(_gameSession, BundleId(),
                                                   ResourcesConfig.GetResourceName("PREF_IconSlot"));
}

ROManager::ROManager(GameSession& gameSession) : BaseOfferManager(gameSession) {
    AddSupportedManifestEntryType("regular_offer");
    SetCurrentGeneration(OfferGenerationsConfig::RO);
    SetOfferType(OfferType::RO);
}

void ROManager::OnTownEnter() {
    // Walks a copy, so a command that changes _repositories cannot invalidate the loop.
    for (const auto& repository : std::vector(_repositories)) {
        if (!repository->HasConfig()) continue;
        TryExecute(SpawnROCommand(repository->Entry(), repository->Config(), _gameSession.GameData,
                                  _gameSession.PlayerProgress()));
    }
    for (const auto& state : _gameSession.PlayerProgress().OffersState.GetActiveOffers<ROStateData>()) {
        TryExecute(SetOfferLastChanceModeUsed(state->Id));
        if (const auto model = GetModel(state->Id)) model->OnTownEnter();
    }
}

void ROManager::UpdateOffers() {
    for (const auto& state : _gameSession.PlayerProgress().OffersState.GetActiveOffers<ROStateData>()) {
        // An offer finished here gets no window in the same pass.
        if (TryExecute(FinishExpiredOfferCommand(state->Id))) continue;
        if (const auto model = GetModel(state->Id)) model->AutoOpenWindowIfNeeded();
    }
}

void ROManager::OnOfferStarted(const std::string& id) {
    if (const auto model = GetModel(id)) model->OnOfferStarted();
}

}  // namespace Kavro
