// The plays of the live features, one maker per file of this folder.
#pragma once

#include "playtest/live/LivePlay.h"

namespace Kavro {

// A kind of timed offer, by the type of its manifest entries, and its icon's button on the side panel (empty: none).
std::unique_ptr<LivePlay> PlayOfferKind(std::string manifestType, std::string iconButton);
// The battle pass's seasons.
std::unique_ptr<LivePlay> PlayBattlePass();
// A kind of tournament, by the type of its manifest entries.
std::unique_ptr<LivePlay> PlayTournaments(std::string manifestType);
// The special events, counted by event bundle.
std::unique_ptr<LivePlay> PlaySpecialEvents();
// The towns after the first, and the ferry between them.
std::unique_ptr<LivePlay> PlayNewTown();
// The news messages: read in the News tab when its marks call, their rewards taken.
std::unique_ptr<LivePlay> PlayNewsMessages();
// The casket offer: its offers, and the caskets that levels carried and paid.
std::unique_ptr<LivePlay> PlayCasketOffer();
// The lantern offer: its offers, and the levels that its lanterns boosted.
std::unique_ptr<LivePlay> PlayLanternOffer();
// The cryptex offer: its offers, the levels won towards them and the stages paid.
std::unique_ptr<LivePlay> PlayCryptexOffer();
// The strongbox offer: its offers, the rubies that wins put in, and the boxes filled and bought.
std::unique_ptr<LivePlay> PlayStrongboxOffer();
std::unique_ptr<LivePlay> PlayClans();
// Lives that friends sent, taken when the player is short of them.
std::unique_ptr<LivePlay> PlayFriendsGifts();
// The train race: its map, its stations' prizes and its end.
std::unique_ptr<LivePlay> PlayTrainRace();

}  // namespace Kavro
