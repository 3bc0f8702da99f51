// The live side of one running offer: what its kind shows and does while the offer's state is active and its bundle
// is present. Its manager makes it and drops it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/events/GlobalEventManager.h"
#include "offers/OfferConfigs.h"
#include "offers/OfferResources.h"
#include "progress/offers/OfferStateBase.h"
// OfferModelCreatedEvent and OfferModelRemovedEvent, which the managers publish.
#include "town/screen/TownScreenEvents.h"

namespace Kavro {

class GameData;
class GameSession;
class PlayerProgress;

/// Held as a shared_ptr; whoever calls into one keeps a copy for the call. It does not subscribe by itself: a kind's
/// model that listens calls Subscribe().
class BaseOfferModel : public SharedSubscriber<BaseOfferModel> {
public:
    BaseOfferModel(GameSession& gameSession, std::shared_ptr<OfferConfig> config, std::shared_ptr<OfferStateBase> state,
                   OfferResourcesConfig resourcesConfig)
        : Config(std::move(config)),
          State(std::move(state)),
          ResourcesConfig(std::move(resourcesConfig)),
          _gameSession(gameSession) {}
    ~BaseOfferModel() override = default;

    /// Unsubscribes. A kind that overrides it calls this one.
    virtual void Dispose() { Unsubscribe(); }

    /// Whether a reward that the player can still win holds the item. Only the kinds with such rewards answer.
    virtual bool CanGiveReward(std::string_view itemId, const GameData& gameData,
                               const PlayerProgress& playerProgress) const;

    /// Whether buying from the offer gives the item: the kinds that sell mates answer.
    virtual bool SellsReward(std::string_view /*itemId*/, const GameData& /*gameData*/,
                             const PlayerProgress& /*playerProgress*/) const {
        return false;
    }

    /// Opens the offer's window if the offer may open it by itself now. False when it may not.
    virtual bool TryAutoOpenWindow() { return false; }

    const std::string& OfferId() const { return State->Id; }
    const std::string BundleId() const { return State->Manifest.BundleId(); }

    std::shared_ptr<OfferConfig> Config;
    std::shared_ptr<OfferStateBase> State;
    OfferResourcesConfig ResourcesConfig;

protected:
    GameSession& _gameSession;
};

}  // namespace Kavro
