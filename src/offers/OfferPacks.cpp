#include "offers/OfferPacks.h"

#include "gamedata/GameData.h"
#include "shop/store/InAppData.h"

namespace Kavro {

OfferPackManager::OfferPackManager(GameSession& gameSession) : BaseOfferManager(gameSession) {
    AddSupportedManifestEntryType("none");
    SetCurrentGeneration(0);
    _doNotHandleManifestLoad = true;
    ListenToOwnEvents();
}

void OfferPackManager::OnEvent(const BankUIShownEvent&) {
    TrySpawnNewOfferPacks();
}

void OfferPackManager::TrySpawnNewOfferPacks() {
    for (const OfferPackTemplate& pack : _gameSession.GameData.Templates().GetAllOfferPackTemplates()) {
        TryExecute(SpawnOPCommand(pack));
        TryExecute(StartOPCommand(pack));
    }
}

void OfferPackManager::UpdateOffers() {
    for (const auto& pack : _gameSession.PlayerProgress().OffersState.GetActiveOffers<OPStateData>())
        TryExecute(FinishExpiredOfferCommand(pack->Id));
}

void OfferPackManager::OnEvent(const InAppPurchaseFinishedEvent& e) {
    if (!e.Result.IsSuccess || !e.Result.Product) return;
    const std::string& productId = e.Result.Product->GetID();
    const TemplatesData& templates = _gameSession.GameData.Templates();
    for (const auto& pack : _gameSession.PlayerProgress().OffersState.GetActiveOffers<OPStateData>()) {
        const OfferPackTemplate* packTemplate = templates.GetOfferPackTemplate(pack->Id);
        if (packTemplate && packTemplate->InAppProductId == productId) TryExecute(ApplyOfferPackCommand(pack->Id));
    }
}

std::vector<std::string> OfferPackManager::RunningOfferPacks(const PlayerProgress& progress) {
    std::vector<std::string> ids;
    for (const auto& pack : progress.OffersState.GetActiveOffers<OPStateData>()) {
        if (pack->IsStarted()) ids.push_back(pack->Id);
    }
    return ids;
}

}  // namespace Kavro
