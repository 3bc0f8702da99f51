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
// The following offer: a bigger pack offered right after the player bought a product.
FeatureRegistration RegisterFollowingOffer();
// The pioneer offer: a pack at a discount on the way back to the town after a lost level.
FeatureRegistration RegisterPioneerOffer();
// The black-friday offer: several discounted packs, each sold once, and a reward for buying them all.
FeatureRegistration RegisterBlackFriday();
// The battle pass: seasons of daily and weekly tasks, a road of free and gold rewards, and the gold pass.
FeatureRegistration RegisterBattlePass();
// The colour or bonus tournament: a league race on the leaderboard server, scored by won levels.
FeatureRegistration RegisterTournaments();
// The special events: chains of their own levels from their bundles, with stage rewards.
FeatureRegistration RegisterSpecialEvents();
// The towns after the first, each delivered as the content of a "new_town" entry of the manifest.
FeatureRegistration RegisterNewTownOffer();
// The casket offer: a casket won with each of a level's first three starts, gold, silver and bronze.
FeatureRegistration RegisterCasketOffer();
// The lantern offer: boosters and extra moves at each level's start, more of them after each win.
FeatureRegistration RegisterLanternOffer();
// The train race: tickets from levels drive a train past stations of rewards, lap after lap.
FeatureRegistration RegisterTrainRace();
// The cryptex offer: a run of won levels turns the cryptex, and each of its stages pays when it is reached.
FeatureRegistration RegisterCryptexOffer();
// The strongbox offer: won levels fill a box with rubies, which the player may buy once it holds enough.
FeatureRegistration RegisterStrongboxOffer();

}  // namespace Kavro
