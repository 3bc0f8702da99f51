/*
 * Runs the black-friday offers from spawning to the final reward. BFManager spawns them from the
 * repositories' configurations, ends expired ones and asks each live BFModel whether its window
 * should open. The model opens nothing directly but queues a town step, which comes back to
 * TryAutoOpenWindow when its turn arrives. SettleBFSale records each sale and finishes the offer
 * once all its rewards are bought; OnOfferFinished then applies the final reward and queues its
 * popup.
 */
#include "offers/blackfriday/BFManager.h"

#include <algorithm>

#include "progress/PlayerProgress.h"
#include "progress/analytics/AnalyticsHelper.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/offers/OfferCommands.h"
#include "shop/purchases/InAppPurchaseGameManager.h"
#include "ui/windows/UIUtils.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

namespace {

std::string CohortOf(const BFStateData& state) {
    // Variant 12 is reported to analytics as "offer12".
    return "offer" + std::to_string(state.OfferVariantUid);
}

}  // namespace

BFModel::BFModel(GameSession& gameSession, std::shared_ptr<BFConfig> config, std::shared_ptr<BFStateData> state,
                 OfferResourcesConfig resourcesConfig)
    : BaseOfferModel(gameSession, std::move(config), std::move(state), std::move(resourcesConfig)),
      _inAppManager(gameSession.Managers.TryGet<InAppPurchaseGameManager>()) {
    // Subscribing comes last, when the store manager is already set, because the event handlers
    // use it.
    Subscribe();
}

void BFModel::Dispose() {
    // From here on CheckIfCanOpenWindow reports an uninitialized store, so a disposed model passes
    // no opening check.
    _inAppManager = nullptr;
    BaseOfferModel::Dispose();
}

bool BFModel::SellsReward(std::string_view itemId, const GameData&, const PlayerProgress&) const {
    const std::vector<Reward> rewards = TypedConfig()->GetFinalRewards();
    return std::ranges::any_of(rewards, [&](const Reward& reward) { return reward.Id == itemId; });
}

void BFModel::OnEvent(const ShowBFClickedEvent& e) {
    // The event carries an offer id, and a model must ignore clicks meant for another offer.
    if (e.OfferId != OfferId()) return;
    if (OpensOnClick(CheckIfCanOpenWindow(), _inAppManager)) EnqueueAutoOpenAction();
}

// The first obstacle found is the one reported: with the store not ready and another window open,
// the answer is InAppManagerNotInitialized.
CantOpenWindowReason BFModel::CheckIfCanOpenWindow() const {
    if (!_inAppManager || !_inAppManager->IsInited()) return CantOpenWindowReason::InAppManagerNotInitialized;
    if (RequirementChecks::BFOfferInAppIsValid(*TypedConfig(), _gameSession.GameData, _gameSession.PlayerProgress(),
                                               _gameSession.Managers) != RequirementCheckResult::Ok)
        return CantOpenWindowReason::InvalidInApp;
    if (UIHelper::IsAnyWindowOpened()) return CantOpenWindowReason::OtherWindowOpened;
    return CantOpenWindowReason::None;
}

void BFModel::EnqueueAutoOpenAction() {
    BFAutoOpenPopupAction::Enqueue<BFAutoOpenPopupAction>(_gameSession, OfferId());
}

void BFModel::AutoOpenWindowIfNeeded() {
    // A window is due at most for two reasons: the offer opens by itself and has not been shown,
    // or its last chance runs and has not been shown. UpdateOffers may ask repeatedly, since
    // Enqueue adds nothing while a step is waiting.
    const auto& state = *TypedState();
    if ((TypedConfig()->AutoOpenOnActive && !state.WindowWasOpened) ||
        (!state.IsFinished() && state.IsInLastChanceCooldownTime() && !state.WindowWasOpenedWithLastChance))
        EnqueueAutoOpenAction();
}

bool BFModel::TryAutoOpenWindow() {
    // False makes the queue step complete at once, so the queue is not held up by a window that
    // cannot open.
    if (!CanOpenWindow()) return false;
    // The start is tried before the window is filled; its result is not checked, so the window
    // opens either way.
    _gameSession.CommandProcessor().TryExecute(StartOfferCommand(OfferId()));
    GetBFPopup().Initialize(OfferId());
    return true;
}

// A black-friday entry's id is its bundle's.
BFOfferUI& BFModel::GetBFPopup() {
    return OfferResources::GetOrCreateUi<BFOfferUI>(_gameSession, OfferId(),
                                                    ResourcesConfig.GetResourceName("PREF_UI_BFOfferUI"));
}

IconSlotBF& BFModel::GetBFSlotIcon() {
    return OfferResources::GetSlotIcon<IconSlotBF>(_gameSession, OfferId(),
                                                   ResourcesConfig.GetResourceName("PREF_IconSlot"));
}

void BFModel::ApplyBFFinalReward() {
    _gameSession.CommandProcessor().TryExecute(ApplyBFOfferFinalRewardCommand(OfferId(), TypedConfig()));
}

void BFModel::ShowFinalRewardPopup() {
    QueueInTown<BFOfferGetFinalRewardQueueAction>(_gameSession, TypedConfig()->GetFinalRewards(), TypedState());
}

void BFOfferGetFinalRewardQueueAction::DoExecute() {
    UiManager::GetOrCreateUi<DisenchantRewardPopupUI>(_gameSession).Initialize(_gameSession.GameData, _rewards);
    AnalyticsHelper::OnOfferPurchaseReward(_state->Id, CohortOf(*_state), _state->IsInLastChanceCooldownTime());
}

BFManager::BFManager(GameSession& gameSession) : BaseOfferManager(gameSession) {
    AddSupportedManifestEntryType("black_friday");
    SetCurrentGeneration(0);
    SetOfferType(OfferType::BF);
}

void BFManager::TrySpawnBFOffers() {
    // The loop walks a copy of the list, so it stays valid if a spawn changes the repositories.
    for (const auto& repository : std::vector(_repositories)) {
        if (repository->HasConfig()) TryExecute(SpawnBFCommand(repository->Entry(), repository->Config()));
    }
}

void BFManager::OnTownEnter() {
    TrySpawnBFOffers();
    // The active offers are read after spawning, so one that has just appeared is handled on the
    // same visit.
    for (const auto& state : _gameSession.PlayerProgress().OffersState.GetActiveOffers<BFStateData>())
        TryExecute(SetOfferLastChanceModeUsed(state->Id));
}

void BFManager::UpdateOffers() {
    TrySpawnBFOffers();
    for (const auto& state : _gameSession.PlayerProgress().OffersState.GetActiveOffers<BFStateData>()) {
        // An offer that expires now is skipped, so that no window is queued for it.
        if (TryExecute(FinishExpiredOfferCommand(state->Id))) continue;
        if (const auto model = GetModel(state->Id)) model->AutoOpenWindowIfNeeded();
    }
}

void BFManager::OnOfferStarted(const std::string& id) {
    const auto model = GetModel(id);
    if (model && model->TypedConfig()->AutoOpenOnActive) model->EnqueueAutoOpenAction();
}

void BFManager::OnOfferFinished(const std::string& id) {
    const auto state = _gameSession.PlayerProgress().OffersState.GetOffer<BFStateData>(id);
    const auto repository = GetRepository(id, true);
    // Only a successful finish brings the reward; an expired offer stops here. The configuration
    // is needed too, because it lists the rewards.
    if (!state || state->FinishReason != OfferFinishReason::Success || !repository || !repository->HasConfig()) return;
    TryExecute(ApplyBFOfferFinalRewardCommand(id, repository->Config()));
    // Shown even when the reward was given before, so that the player sees what the offer brought.
    QueueInTown<BFOfferGetFinalRewardQueueAction>(_gameSession, repository->Config()->GetFinalRewards(), state);
}

bool BFManager::ValidateOfferDataCompatibility(const BFStateData& state, const BFRepository& repository) {
    const auto saved = _gameSession.PlayerProgress().OffersState.GetOffer<BFStateData>(state.Id);
    if (!saved) return false;
    // The command runs before the check, and both use the saved state, so the verdict covers
    // whatever the command changed in it.
    _gameSession.CommandProcessor().Execute(ValidateBFCommand(saved, repository.Config()));
    return ValidateBFCommand::IsValid(*saved, *repository.Config());
}

void SettleBFSale(const CommandContext& context, OfferStateBase& offer, const std::string& productId) {
    auto* state = dynamic_cast<BFStateData*>(&offer);
    const auto* manager = context.Managers.TryGet<BFManager>();
    const auto repository = manager ? manager->GetRepository(offer.Id, true) : nullptr;
    // An offer of another kind is left untouched.
    if (!state) return;
    // The sale is kept even while the offer's configuration is away; its last sale is weighed when it is back.
    state->SetOfferRewardInAppPurchased(productId);
    if (!repository || !repository->HasConfig()) return;
    // With three rewards, the first two sales are only recorded; the third makes the final reward
    // ready and finishes the offer. The reward is marked ready first, so an offer finished here
    // already carries the mark.
    if (BFOfferHelper::IsAllOfferRewardsPurchased(*repository->Config(), *state)) {
        state->FinalRewardState = BFOfferFinalRewardState::Ready;
        offer.Finish(OfferFinishReason::Success, context.Progress.SessionsState.InGameTime);
    }
}

}  // namespace Kavro
