// Which live offers, across the kinds, can still give the player an item.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/managers/ManagersHub.h"
#include "match3/screens/briefing/MateWindows.h"
#include "offers/BaseOfferModel.h"

namespace Kavro {

class GameSession;

/// Made after every offer manager. It asks the kinds in a fixed order; a kind that is not built is left out. It is also
/// where the mate window learns which offer sells a mate.
class AllOffersManager : public IMateOfferSource {
public:
    /// The kinds asked, in their order.
    static constexpr OfferType Kinds[] = {OfferType::UP,  OfferType::SO, OfferType::TO, OfferType::TOA, OfferType::TOM,
                                          OfferType::SE,  OfferType::CO, OfferType::RO, OfferType::BF,  OfferType::SBO,
                                          OfferType::MCO, OfferType::NM, OfferType::LO, OfferType::TRO, OfferType::BP};

    explicit AllOffersManager(GameSession& gameSession) : _gameSession(gameSession) {}

    /// Each kind's live models, in its list order, that say they can give the item.
    std::vector<std::shared_ptr<BaseOfferModel>> FindOfferWithReward(const std::string& itemId) const;

    /// The unique packs whose variant for the player gives the mate, then the black-friday offers whose final reward
    /// does; one of them at random.
    std::optional<std::string> FindOfferWithMate(const std::string& itemId) override;

    void Dispose() override {}

private:
    GameSession& _gameSession;
};

}  // namespace Kavro
