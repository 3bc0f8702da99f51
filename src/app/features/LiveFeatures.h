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

}  // namespace Kavro
