/*
 * Watches purchases while a following offer runs and turns a finished one into a pack window. A
 * click on a product chooses the pack and keeps it in _inAppData, a successful finish of that
 * product sets _autoOpenPending, and the next window close with nothing else open queues the town
 * action. TryAutoOpenWindow then starts the offer and shows the kept pack. The steps depend on
 * that order, since each reads what the one before it left. The manager spawns and finishes the
 * offers through commands.
 */
#include "offers/following/FOManager.h"

#include "core/random/Random.h"
#include "core/time/TimeHelper.h"
#include "gamedata/GameData.h"
#include "progress/PlayerProgress.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/items/RewardHelper.h"
#include "progress/offers/OfferCommands.h"
#include "shop/purchases/InAppPurchaseGameManager.h"
#include "ui/windows/UIUtils.h"

namespace Kavro {

FOModel::FOModel(GameSession& gameSession, std::shared_ptr<FOConfig> config, std::shared_ptr<FOStateData> state,
                 OfferResourcesConfig resourcesConfig)
    : BaseOfferModel(gameSession, std::move(config), std::move(state), std::move(resourcesConfig)),
      _inAppManager(gameSession.Managers.TryGet<InAppPurchaseGameManager>()) {
    Subscribe();
}

std::optional<FOOfferVariantGroup> FOModel::GetInAppDataByProductId(const std::string& productId) const {
    const FOConfig& config = *TypedConfig();
    const PlayerProgress& progress = _gameSession.PlayerProgress();
    // Counted at the click: the purchase being made is not among them yet.
    if (progress.PaymentsState.RealSpentCount < config.MinPurchasesCountToShowFO) return std::nullopt;
    const auto variant = config.SelectOfferVariantForPlayer(progress);
    if (!variant) return std::nullopt;
    const FOOfferVariantGroup* pack = FOOfferHelper::FindPack(*variant, productId, _gameSession.GameData);
    if (!pack) return std::nullopt;
    // The draw comes after the variant and pack are known, so a product that no pack follows
    // leaves the shared random source untouched.
    if (!FOOfferHelper::PassesShowProbability(config.ShowProbabilities, progress.PaymentsState.RealSpentDate,
                                              TimeHelper::NowTotalSeconds(), GlobalRandom()))
        return std::nullopt;
    if (!_inAppManager || !_inAppManager->GetProductById(pack->ProductId)) return std::nullopt;
    return *pack;
}

std::vector<Reward> FOModel::GetOfferRewards(const FOOfferVariantGroup& pack) const {
    const auto& followed = _gameSession.GameData.Templates().GetInAppProductTemplate(pack.FollowedProductId);
    return RewardHelper::SumRewards(followed.Rewards, pack.AddedRewards());
}

void FOModel::OnEvent(const BuyInAppClickedEvent& e) {
    // Each click replaces the earlier choice, also with nothing, so a finished purchase is
    // compared with the pack of the latest click only.
    _inAppData = GetInAppDataByProductId(e.InappId);
}

void FOModel::OnEvent(const InAppPurchaseFinishedEvent& e) {
    if (e.Result.IsSuccess && _inAppData && e.Result.Product &&
        e.Result.Product->GetID() == _inAppData->FollowedProductId)
        _autoOpenPending = true;
}

void FOModel::OnEvent(const UIClosedEvent&) {
    // The flag stays set while another window is open, so the next close tries again. It is
    // cleared before queuing, so one purchase queues one action.
    if (!_autoOpenPending || UIHelper::IsAnyWindowOpened()) return;
    _autoOpenPending = false;
    AutoOpenWindowIfNeeded();
}

void FOModel::AutoOpenWindowIfNeeded() {
    FOAutoOpenPopupAction::Enqueue<FOAutoOpenPopupAction>(_gameSession, OfferId());
}

bool FOModel::IsOpenWindowActionScheduled() const {
    return TownActionQueueManager::Instance().HasAction<FOAutoOpenPopupAction>();
}

bool FOModel::CanOpenWindow() const {
    return _inAppManager && _inAppManager->IsInited() && !UIHelper::IsAnyWindowOpened();
}

bool FOModel::TryAutoOpenWindow() {
    // ShowPopup dereferences _inAppData unchecked, so a pack must be present before it is called.
    if (!_inAppData || !CanOpenWindow()) return false;
    ShowPopup();
    return true;
}

void FOModel::ShowPopup() {
    _gameSession.CommandProcessor().TryExecute(StartOfferCommand(OfferId()));
    const FOOfferVariantGroup pack = *_inAppData;
    GetFOPopup().Initialize(OfferId(), pack, GetOfferRewards(pack));
}

FOOfferUI& FOModel::GetFOPopup() {
    return OfferResources::GetOrCreateUi<FOOfferUI>(_gameSession, BundleId(),
                                                    ResourcesConfig.GetResourceName("PREF_UI_FOOfferUI"));
}

FOManager::FOManager(GameSession& gameSession) : BaseOfferManager(gameSession) {
    AddSupportedManifestEntryType("following_offer");
    SetCurrentGeneration(0);
}

void FOManager::TrySpawnFOOffers() {
    // Loops over a copy, so the iteration stays valid even if a command changes _repositories.
    // Repeated calls rely on the preconditions of SpawnFOCommand to keep an offer from being
    // spawned twice.
    for (const auto& repository : std::vector(_repositories)) {
        if (repository->HasConfig()) TryExecute(SpawnFOCommand(repository->Entry(), repository->Config()));
    }
}

void FOManager::OnTownEnter() {
    TrySpawnFOOffers();
}

void FOManager::UpdateOffers() {
    TrySpawnFOOffers();
    for (const auto& state : _gameSession.PlayerProgress().OffersState.GetActiveOffers<FOStateData>())
        TryExecute(FinishExpiredOfferCommand(state->Id));
}

}  // namespace Kavro
