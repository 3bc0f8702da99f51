#include "offers/segmented/SOManager.h"

#include "progress/commands/CommandProcessor.h"
#include "shop/purchases/InAppPurchaseGameManager.h"
#include "ui/windows/UIUtils.h"

namespace Kavro {

SOModel::SOModel(GameSession& gameSession, std::shared_ptr<SOConfig> config, std::shared_ptr<SOStateData> state,
                 OfferResourcesConfig resourcesConfig)
    : BaseOfferModel(gameSession, std::move(config), std::move(state), std::move(resourcesConfig)),
      _inappManager(gameSession.Managers.TryGet<InAppPurchaseGameManager>()) {
    Subscribe();
}

void SOModel::OnEvent(const ShowSOClickedEvent& e) {
    if (e.OfferId == OfferId()) TryShowOfferByClick();
}

void SOModel::OnOfferStarted() {
    if (TypedConfig()->AutoOpenOnActive) EnqueueAutoOpenAction();
}

void SOModel::EnqueueAutoOpenAction() {
    SOAutoOpenPopupAction::Enqueue<SOAutoOpenPopupAction>(_gameSession, OfferId());
}

bool SOModel::IsOpenWindowActionScheduled() const {
    return TownActionQueueManager::Instance().HasAction<SOAutoOpenPopupAction>();
}

void SOModel::AutoOpenWindowIfNeeded() {
    const auto& state = *TypedState();
    if ((TypedConfig()->AutoOpenOnActive && !state.WindowWasOpened) ||
        (!state.IsFinished() && state.IsInLastChanceCooldownTime() && !state.WindowWasOpenedWithLastChance))
        EnqueueAutoOpenAction();
}

CantOpenWindowReason SOModel::CheckIfCanOpenWindow() const {
    if (!_inappManager || !_inappManager->IsInited()) return CantOpenWindowReason::InAppManagerNotInitialized;
    if (RequirementChecks::SOOfferInAppIsValid(*TypedConfig(), _gameSession.PlayerProgress(), _gameSession.Managers) !=
        RequirementCheckResult::Ok)
        return CantOpenWindowReason::InvalidInApp;
    if (UIHelper::IsAnyWindowOpened()) return CantOpenWindowReason::OtherWindowOpened;
    return CantOpenWindowReason::None;
}

bool SOModel::TryAutoOpenWindow() {
    if (!CanOpenWindow()) return false;
    StartOfferAndShowPopup();
    return true;
}

void SOModel::StartOfferAndShowPopup() {
    _gameSession.CommandProcessor().TryExecute(StartOfferCommand(OfferId()));
    GetSOPopup().Initialize(OfferId(), TypedState()->OfferVariant);
}

void SOModel::TryShowOfferByClick() {
    if (OpensOnClick(CheckIfCanOpenWindow(), _inappManager)) StartOfferAndShowPopup();
}

SOOfferUI& SOModel::GetSOPopup() {
    return OfferResources::GetOrCreateUi<SOOfferUI>(_gameSession, BundleId(),
                                                    ResourcesConfig.GetResourceName("PREF_UI_SOOfferUI"));
}

IconSlotSO& SOModel::GetSOSlotIcon() {
    return OfferResources::GetSlotIcon<IconSlotSO>(_gameSession, BundleId(),
                                                   ResourcesConfig.GetResourceName("PREF_IconSlot"));
}

SOManager::SOManager(GameSession& gameSession) : BaseOfferManager(gameSession) {
    AddSupportedManifestEntryType("segmented_offer");
    SetCurrentGeneration(OfferGenerationsConfig::SO);
    SetOfferType(OfferType::SO);
}

void SOManager::TrySpawnSOOffers() {
    for (const auto& repository : std::vector(_repositories)) {
        if (repository->HasConfig()) TryExecute(SpawnSOCommand(repository->Entry(), repository->Config()));
    }
}

void SOManager::OnTownEnter() {
    TrySpawnSOOffers();
    for (const auto& state : _gameSession.PlayerProgress().OffersState.GetActiveOffers<SOStateData>())
        TryExecute(SetOfferLastChanceModeUsed(state->Id));
}

void SOManager::UpdateOffers() {
    TrySpawnSOOffers();
    for (const auto& state : _gameSession.PlayerProgress().OffersState.GetActiveOffers<SOStateData>()) {
        if (TryExecute(FinishExpiredOfferCommand(state->Id))) continue;
        if (const auto model = GetModel(state->Id)) model->AutoOpenWindowIfNeeded();
    }
}

void SOManager::OnOfferStarted(const std::string& id) {
    if (const auto model = GetModel(id)) model->OnOfferStarted();
}

}  // namespace Kavro
