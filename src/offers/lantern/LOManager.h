// The lantern offer's live side: the manager that spawns and expires the offers, and the model of a running one,
// which moves its lantern with the levels started and won.
#pragma once

#include <memory>
#include <string>

#include "gamedata/levels/LevelOutcome.h"
#include "match3/engine/level/Match3Events.h"
#include "offers/BaseOfferManager.h"
#include "offers/lantern/LOOffer.h"

namespace Kavro {

class LOModel : public BaseOfferModel,
                public ISubscriber<Match3::Match3StartedEvent>,
                public ISubscriber<Match3WonEvent> {
public:
    LOModel(GameSession& gameSession, std::shared_ptr<LOConfig> config, std::shared_ptr<LOStateData> state,
            OfferResourcesConfig resourcesConfig);

    std::shared_ptr<LOStateData> TypedState() const {
        return std::static_pointer_cast<LOStateData>(BaseOfferModel::State);
    }
    std::shared_ptr<LOConfig> TypedConfig() const { return std::static_pointer_cast<LOConfig>(BaseOfferModel::Config); }

    void OnEvent(const Match3::Match3StartedEvent& e) override;
    void OnEvent(const Match3WonEvent& e) override;
};

class LOManager : public BaseOfferManager<LORepository, LOConfig, LOModel, LOStateData> {
public:
    explicit LOManager(GameSession& gameSession);

    std::vector<std::shared_ptr<BaseOfferModel>> GetAllModelsForState(OfferPanelState offerPanelState) const override;

protected:
    void OnTownEnter() override { UpdateOffers(); }
    void UpdateOffers() override;
};

}  // namespace Kavro
