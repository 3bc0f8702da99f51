/*
 * Opens a pioneer offer's window after a lost level. The model remembers the kind of level being
 * played, arms itself when a level of a configured kind ends without a win, and spends that on the
 * next attempt to open. On entering the town the manager spawns offers first and then queues an
 * opening step for the active ones. A purchase comes back through SettlePOSale and clears the
 * count of refusals.
 */
#include "offers/pioneer/POManager.h"

#include "progress/PlayerProgress.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/offers/OfferCommands.h"
#include "shop/purchases/InAppPurchaseGameManager.h"
#include "ui/windows/UIUtils.h"

namespace Kavro {

POModel::POModel(GameSession& gameSession, std::shared_ptr<POConfig> config, std::shared_ptr<POStateData> state,
                 OfferResourcesConfig resourcesConfig)
    : BaseOfferModel(gameSession, std::move(config), std::move(state), std::move(resourcesConfig)),
      _inAppManager(gameSession.Managers.TryGet<InAppPurchaseGameManager>()) {
    Subscribe();
}

void POModel::OnEvent(const Match3StateEnteredEvent& e) {
    // Kept for the finish event, whose handler judges the level by this reason.
    _runningLevelReason = e.GameReason;
}

void POModel::OnEvent(const Match3FinishEvent& e) {
    // Every finish other than a win counts as a loss. A win does not disarm a loss noted earlier.
    if (e.Reason == Match3FinishEvent::FinishReason::Win) return;
    const POConfig& config = *TypedConfig();
    if ((config.ShowOnSagaLevelFail && _runningLevelReason == Match3::Match3GameReason::Saga) ||
        (config.ShowOnSELevelFail && _runningLevelReason == Match3::Match3GameReason::SE))
        _isLevelFailed = true;
}

POOfferUI& POModel::GetPOPopup() {
    return OfferResources::GetOrCreateUi<POOfferUI>(_gameSession, BundleId(),
                                                    ResourcesConfig.GetResourceName("PREF_UI_POOfferUI"));
}

void POModel::AutoOpenWindowIfNeeded() {
    POAutoOpenPopupAction::Enqueue<POAutoOpenPopupAction>(_gameSession, OfferId());
}

bool POModel::IsOpenWindowActionScheduled() const {
    // The queue is searched by the step's type alone, so a step queued for another pioneer offer
    // also answers true.
    return TownActionQueueManager::Instance().HasAction<POAutoOpenPopupAction>();
}

bool POModel::TryAutoOpenWindow() {
    return CanOpenWindow() && ShowPopup();
}

bool POModel::CanOpenWindow() {
    if (!_isLevelFailed) return false;
    // Cleared before the remaining checks, so an attempt turned down because another window is
    // open is not repeated until a further level is lost.
    _isLevelFailed = false;
    if (!_inAppManager || !_inAppManager->IsInited() || UIHelper::IsAnyWindowOpened()) return false;
    const auto variant = TypedConfig()->SelectOfferVariantForPlayer(_gameSession.PlayerProgress());
    // The command is only asked here; ShowPopup executes it later. Without a variant the product
    // id is empty, and the command's own variant check refuses.
    return _gameSession.CommandProcessor().CheckFast(
        SetPOPopupShownCommand(OfferId(), TypedConfig(), variant ? variant->ProductId() : ""));
}

bool POModel::ShowPopup() {
    CommandProcessor& commands = _gameSession.CommandProcessor();
    commands.TryExecute(StartOfferCommand(OfferId()));
    const auto variant = TypedConfig()->SelectOfferVariantForPlayer(_gameSession.PlayerProgress());
    if (!variant) return false;
    GetPOPopup().Initialize(OfferId(), *variant);
    // Recorded once the window is set up. This adds a refusal in advance, which a purchase takes
    // back. The result is not looked at, so the window counts as opened either way.
    commands.TryExecute(SetPOPopupShownCommand(OfferId(), TypedConfig(), variant->ProductId()));
    return true;
}

void POModel::OnPurchaseComplete() {
    _gameSession.CommandProcessor().TryExecute(SetPOPurchasedCommand(OfferId()));
}

POManager::POManager(GameSession& gameSession) : BaseOfferManager(gameSession) {
    AddSupportedManifestEntryType("pioneer_offer");
    SetCurrentGeneration(0);
}

void POManager::TrySpawnPOOffers() {
    for (const auto& repository : std::vector(_repositories)) {
        if (repository->HasConfig()) TryExecute(SpawnPOCommand(repository->Entry(), repository->Config()));
    }
}

void POManager::TryAutoOpenOffers() {
    for (const auto& state : _gameSession.PlayerProgress().OffersState.GetActiveOffers<POStateData>()) {
        if (const auto model = GetModel(state->Id)) model->AutoOpenWindowIfNeeded();
    }
}

void POManager::OnTownEnter() {
    // Spawning comes first, so that an offer spawned on this visit is already among the active
    // ones below.
    TrySpawnPOOffers();
    TryAutoOpenOffers();
}

void POManager::UpdateOffers() {
    TrySpawnPOOffers();
    for (const auto& state : _gameSession.PlayerProgress().OffersState.GetActiveOffers<POStateData>())
        TryExecute(FinishExpiredOfferCommand(state->Id));
}

// Without a manager or a live model nothing happens, and the count of refusals stays as it was.
void SettlePOSale(const CommandContext& context, OfferStateBase& offer, const std::string& /*productId*/) {
    const auto* manager = context.Managers.TryGet<POManager>();
    if (const auto model = manager ? manager->GetModel(offer.Id) : nullptr) model->OnPurchaseComplete();
}

}  // namespace Kavro
