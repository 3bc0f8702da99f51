// The registration of each live feature, one function for each, defined in this folder.
#pragma once

#include "app/FeatureRegistration.h"

namespace Kavro {

// The manifest, the bundles, the downloads of design data, levels and texts, and the save-and-restore exchange.
FeatureRegistration ContentDelivery();
// The older client's save, converted once, and the exchange of progress with its server.
FeatureRegistration LegacySync();
// The framework of the timed offers: the offer packs, and the question which offers can give an item.
FeatureRegistration Offers();
// The unique pack: one pack of rewards for a limited time, the variant chosen by what the player spends.
FeatureRegistration UniquePackOffer();
// The news inbox's messages, with their rewards, links and update requests.
FeatureRegistration NewsMessages();

}  // namespace Kavro
