// The registration of each live feature, one function for each, defined in this folder.
#pragma once

#include "app/FeatureRegistration.h"

namespace Kavro {

// The manifest, the bundles, the downloads of design data, levels and texts, and the save-and-restore exchange.
FeatureRegistration RegisterContentDelivery();
// The older client's save, converted once, and the exchange of progress with its server.
FeatureRegistration RegisterLegacySync();
// The player's clan profile, the clan operations, the push channel and the clan chat.
FeatureRegistration RegisterClans();
// Lives that friends send and ask for, through the message service's inbox.
FeatureRegistration RegisterGifts();
// Reminders, the rate prompt, problem reports and achievements.
FeatureRegistration RegisterPlayerServices();
// The framework of the timed offers: the offer packs, and the question which offers can give an item.
FeatureRegistration RegisterOffers();
// The unique pack: one pack of rewards for a limited time, the variant chosen by what the player spends.
FeatureRegistration RegisterUniquePack();
// The news inbox's messages, with their rewards, links and update requests.
FeatureRegistration RegisterNewsMessages();
// The regular offer: one product at a discount, the variant chosen from the audience's block of groups.
FeatureRegistration RegisterRegularOffer();
// The segmented offer: two packs whose rewards grow with what the player spends.
FeatureRegistration RegisterSegmentedOffer();
// The train race: tickets from levels drive a train past stations of rewards, lap after lap.
FeatureRegistration RegisterTrainRace();

}  // namespace Kavro
