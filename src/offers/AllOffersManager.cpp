#include "offers/AllOffersManager.h"

#include "offers/BaseOfferManager.h"

namespace Kavro {

std::vector<std::shared_ptr<BaseOfferModel>> AllOffersManager::FindOfferWithReward(const std::string& itemId) const {
    const std::vector<OfferManagerBase*> managers = OfferManagerBase::ManagersOf(_gameSession);
    std::vector<std::shared_ptr<BaseOfferModel>> found;
    for (OfferType kind : Kinds) {
        for (const OfferManagerBase* manager : managers) {
            if (manager->GetOfferType() != kind) continue;
            for (const auto& model : manager->AllOfferModels()) {
                if (model->CanGiveReward(itemId, _gameSession.GameData, _gameSession.PlayerProgress()))
                    found.push_back(model);
            }
        }
    }
    return found;
}

}  // namespace Kavro
