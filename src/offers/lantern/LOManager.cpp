#include "offers/lantern/LOManager.h"

#include "progress/commands/CommandProcessor.h"

namespace Kavro {

LOModel::LOModel(GameSession& gameSession, std::shared_ptr<LOConfig> config, std::shared_ptr<LOStateData> state,
                 OfferResourcesConfig resourcesConfig)
    : BaseOfferModel(gameSession, std::move(config), std::move(state), std::move(resourcesConfig)) {
    Subscribe();
}

void LOModel::OnEvent(const Match3::Match3StartedEvent& e) {
    if (e.Context) _gameSession.CommandProcessor().TryExecute(LOMatch3StartedCommand(OfferId(), *e.Context));
}

void LOModel::OnEvent(const Match3WonEvent& e) {
    if (e.Context) _gameSession.CommandProcessor().TryExecute(LOMatch3WinCommand(OfferId(), *e.Context));
}

LOManager::LOManager(GameSession& gameSession) : BaseOfferManager(gameSession) {
    AddSupportedManifestEntryType("lantern_offer");
    SetCurrentGeneration(OfferGenerationsConfig::LO);
    SetOfferType(OfferType::LO);
}

void LOManager::UpdateOffers() {
    for (const auto& repository : std::vector(_repositories)) {
        if (repository->HasConfig()) TryExecute(SpawnLOCommand(repository->Entry(), repository->Config()));
    }
    for (const auto& state : _gameSession.PlayerProgress().OffersState.GetActiveOffers<LOStateData>())
        TryExecute(FinishExpiredOfferCommand(state->Id));
}

std::vector<std::shared_ptr<BaseOfferModel>> LOManager::GetAllModelsForState(OfferPanelState offerPanelState) const {
    if (offerPanelState == OfferPanelState::Se) return {};
    return AllOfferModels();
}

}  // namespace Kavro
