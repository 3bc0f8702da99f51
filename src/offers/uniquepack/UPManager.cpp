/*
 * Spawns unique packs from the manager's repositories, finishes the expired ones and lets the
 * model of each remaining pack decide whether to queue its window. The offer id ties a pack's
 * saved state, its live model and the commands together. Queuing and opening are separate steps:
 * the update pass only enqueues an action, while the window itself opens in
 * StartOfferAndShowPopup, reached from TryAutoOpenWindow or from a click. SettleUPSale stands
 * apart from the models and also works when none is alive.
 */
#include "offers/uniquepack/UPManager.h"

#include <algorithm>

#include "progress/commands/CommandProcessor.h"
#include "shop/purchases/InAppPurchaseGameManager.h"
#include "ui/windows/UIUtils.h"

namespace Kavro {

// The purchase manager comes from TryGet, so the stored pointer may be null, and code that uses it
// has to allow for that as CheckIfCanOpenWindow does.
UPModel::UPModel(GameSession& gameSession, std::shared_ptr<UPConfig> config, std::shared_ptr<UPStateData> state,
                 OfferResourcesConfig resourcesConfig)
    : BaseOfferModel(gameSession, std::move(config), std::move(state), std::move(resourcesConfig)),
      _inAppPurchaseGameManager(gameSession.Managers.TryGet<InAppPurchaseGameManager>()) {
    Subscribe();
}

bool UPModel::SellsReward(std::string_view itemId, const GameData&, const PlayerProgress& playerProgress) const {
    // The variant is picked from the player's spending now, not from the saved BaseInAppId, so for
    // a running pack the answer can differ from the variant its window shows.
    const auto variant = UPOfferHelper::SelectOfferVariantForPlayer(playerProgress, *TypedConfig());
    if (!variant) return false;
    const std::vector<Reward> rewards = variant->GetRewards();
    return std::ranges::any_of(rewards, [&](const Reward& reward) { return reward.Id == itemId; });
}

void UPModel::OnEvent(const ShowUPClickedEvent& e) {
    if (e.OfferId == OfferId()) TryShowOfferByClick();
}

void UPModel::OnOfferStarted() {
    if (TypedConfig()->AutoOpenOnActive) EnqueueAutoOpenAction();
}

void UPModel::AutoOpenWindowIfNeeded() {
    const auto& state = *TypedState();
    // Two separate reasons to open. The first showing needs AutoOpenOnActive; the last-chance
    // showing ignores that setting and has its own flag, so a pack already seen once is shown
    // again. UPOfferUI::Initialize runs the commands for both flags, so until the window has
    // opened this condition can hold again on the next pass.
    if ((TypedConfig()->AutoOpenOnActive && !state.WindowWasOpened) ||
        (!state.IsFinished() && state.IsInLastChanceCooldownTime() && !state.WindowWasOpenedWithLastChance))
        EnqueueAutoOpenAction();
}

void UPModel::EnqueueAutoOpenAction() {
    UPAutoOpenPopupAction::Enqueue<UPAutoOpenPopupAction>(_gameSession, OfferId());
}

bool UPModel::IsOpenWindowActionScheduled() const {
    // The search goes by action type with no offer id, so the waiting window of another unique
    // pack counts too.
    return TownActionQueueManager::Instance().HasAction<UPAutoOpenPopupAction>();
}

// The store test has to come first: UPOfferInAppIsValid answers Ok while the store is not ready,
// so without it an uninitialized store would pass as a valid product.
CantOpenWindowReason UPModel::CheckIfCanOpenWindow() const {
    if (!_inAppPurchaseGameManager || !_inAppPurchaseGameManager->IsInited())
        return CantOpenWindowReason::InAppManagerNotInitialized;
    if (RequirementChecks::UPOfferInAppIsValid(OfferId(), *TypedConfig(), _gameSession.PlayerProgress(),
                                               _gameSession.Managers) != RequirementCheckResult::Ok)
        return CantOpenWindowReason::InvalidInApp;
    if (UIHelper::IsAnyWindowOpened()) return CantOpenWindowReason::OtherWindowOpened;
    return CantOpenWindowReason::None;
}

bool UPModel::TryAutoOpenWindow() {
    return CanOpenWindow() && StartOfferAndShowPopup();
}

bool UPModel::StartOfferAndShowPopup() {
    // A pack that ended while its window waited (bought, or run out) has nothing left to show.
    if (!_gameSession.PlayerProgress().OffersState.GetActiveOffer<UPStateData>(OfferId())) return false;
    // The result is not looked at, so the window goes on to open whether or not this call started
    // the pack.
    _gameSession.CommandProcessor().TryExecute(StartOfferCommand(OfferId()));
    // Looks up the product saved at spawn instead of selecting again, so the player keeps the same
    // variant even if the spending average has moved since.
    const auto variant = GetOfferVariantByInAppId(TypedState()->BaseInAppId);
    if (!variant) {
        // The bundle changed under a running offer: it has no window to show any more.
        GameLogger::LogError("Unique pack " + OfferId() + " has no variant " + TypedState()->BaseInAppId);
        return false;
    }
    GetUPPopup().Initialize(OfferId(), TypedState()->Manifest.BundleId(), *variant);
    return true;
}

void UPModel::TryShowOfferByClick() {
    if (OpensOnClick(CheckIfCanOpenWindow(), _inAppPurchaseGameManager)) StartOfferAndShowPopup();
}

std::optional<InAppOfferVariant> UPModel::GetOfferVariantByInAppId(const std::string& baseInAppId) const {
    return UPOfferHelper::GetOfferVariantByInAppId(*TypedConfig(), baseInAppId);
}

UPOfferUI& UPModel::GetUPPopup() {
    return OfferResources::GetOrCreateUi<UPOfferUI>(_gameSession, BundleId(),
                                                    ResourcesConfig.GetResourceName("PREF_UI_UPOfferUI"));
}

IconSlotUP& UPModel::GetUPOfferSlotIcon() {
    return OfferResources::GetSlotIcon<IconSlotUP>(_gameSession, BundleId(),
                                                   ResourcesConfig.GetResourceName("PREF_IconSlot"));
}

UPManager::UPManager(GameSession& gameSession) : BaseOfferManager(gameSession) {
    AddSupportedManifestEntryType("unique_pack_offer");
    SetCurrentGeneration(OfferGenerationsConfig::UP);
    SetOfferType(OfferType::UP);
}

void UPManager::TrySpawnUPOffers() {
    // Walks a copy of the list, so the loop stays valid if a spawn changes _repositories.
    for (const auto& repository : std::vector(_repositories)) {
        if (repository->HasConfig()) TryExecute(SpawnUPCommand(repository->Entry(), repository->Config()));
    }
}

void UPManager::OnTownEnter() {
    TrySpawnUPOffers();
    for (const auto& state : _gameSession.PlayerProgress().OffersState.GetActiveOffers<UPStateData>())
        TryExecute(SetOfferLastChanceModeUsed(state->Id));
}

void UPManager::UpdateOffers() {
    TrySpawnUPOffers();
    for (const auto& state : _gameSession.PlayerProgress().OffersState.GetActiveOffers<UPStateData>()) {
        // A pack finished here must not reach its model, or its window could be queued after its
        // end.
        if (TryExecute(FinishExpiredOfferCommand(state->Id))) continue;
        if (const auto model = GetModel(state->Id)) model->AutoOpenWindowIfNeeded();
    }
}

void UPManager::OnOfferStarted(const std::string& id) {
    if (const auto model = GetModel(id)) model->OnOfferStarted();
}

void SettleUPSale(const CommandContext& context, OfferStateBase& offer, const std::string& /*productId*/) {
    const auto* manager = context.Managers.TryGet<UPManager>();
    const auto model = manager ? manager->GetModel(offer.Id) : nullptr;
    // The live model's configuration decides. A sale that the store delivers at a start, before the model is made
    // again, still ends the pack: a unique pack is not to be sold twice because its configuration was not at hand.
    const auto repository = !model && manager ? manager->GetRepository(offer.Id, true) : nullptr;
    // A live model answers from its own config, else the repository's config answers, and with
    // neither the pack ends. CompleteOnSuccess = false therefore keeps a pack running only when a
    // config was found to say so.
    const bool ends = model ? model->Config->CompleteOnSuccess : !repository || repository->Config()->CompleteOnSuccess;
    if (ends) offer.Finish(OfferFinishReason::Success, context.Progress.SessionsState.InGameTime);
}

}  // namespace Kavro
