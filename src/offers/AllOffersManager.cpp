/*
 * Searches the live models of a session's offer managers for those that can provide an item. Both
 * searches take the managers afresh from OfferManagerBase::ManagersOf and walk kind by kind; one
 * returns the models, the other a single offer id.
 */
#include "offers/AllOffersManager.h"

#include "core/random/Random.h"
#include "offers/BaseOfferManager.h"

namespace Kavro {

std::vector<std::shared_ptr<BaseOfferModel>> AllOffersManager::FindOfferWithReward(const std::string& itemId) const {
    const std::vector<OfferManagerBase*> managers = OfferManagerBase::ManagersOf(_gameSession);
    std::vector<std::shared_ptr<BaseOfferModel>> found;
    for (OfferType kind : Kinds) {
        for (const OfferManagerBase* manager : managers) {
            // A manager that never set its offer type holds an empty optional, which differs from
            // every kind, so it is skipped.
            if (manager->GetOfferType() != kind) continue;
            for (const auto& model : manager->AllOfferModels()) {
                if (model->CanGiveReward(itemId, _gameSession.GameData, _gameSession.PlayerProgress()))
                    found.push_back(model);
            }
        }
    }
    return found;
}

std::optional<std::string> AllOffersManager::FindOfferWithMate(const std::string& itemId) {
    const std::vector<OfferManagerBase*> managers = OfferManagerBase::ManagersOf(_gameSession);
    std::vector<std::string> ids;
    for (OfferType kind : {OfferType::UP, OfferType::BF}) {
        for (const OfferManagerBase* manager : managers) {
            if (manager->GetOfferType() != kind) continue;
            for (const auto& model : manager->AllOfferModels()) {
                if (model->SellsReward(itemId, _gameSession.GameData, _gameSession.PlayerProgress()))
                    ids.push_back(model->OfferId());
            }
        }
    }
    // The draw below needs at least one id, so the empty case leaves first.
    if (ids.empty()) return std::nullopt;
    return ids[GlobalRandom().NextRange(0, static_cast<int>(ids.size()))];
}

}  // namespace Kavro
