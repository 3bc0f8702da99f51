/*
 * The answer for kinds without winnable rewards: no item matches.
 */
#include "offers/BaseOfferModel.h"

namespace Kavro {

bool BaseOfferModel::CanGiveReward(std::string_view, const GameData&, const PlayerProgress&) const {
    return false;
}

}  // namespace Kavro
