/*
 * Builds the full list of live plays, a fresh set on each call, with each play owned by the
 * returned vector.
 */
#include "playtest/live/LivePlays.h"

namespace Kavro {

std::vector<std::unique_ptr<LivePlay>> MakeLivePlays() {
    std::vector<std::unique_ptr<LivePlay>> plays;
    plays.push_back(PlayNewsMessages());
    plays.push_back(PlayOfferKind("unique_pack_offer", "upIcon/button"));
    plays.push_back(PlayOfferKind("regular_offer", "roIcon/button"));
    plays.push_back(PlayOfferKind("segmented_offer", "soIcon/button"));
    // With no icon to tap, this kind and the next never act in town and only count their offers.
    plays.push_back(PlayOfferKind("following_offer", ""));
    plays.push_back(PlayOfferKind("pioneer_offer", ""));
    plays.push_back(PlayOfferKind("black_friday", "bfIcon/button"));
    plays.push_back(PlayBattlePass());
    plays.push_back(PlayTournaments("tournament_offer_colors"));
    plays.push_back(PlayTournaments("tournament_offer_bonuses"));
    plays.push_back(PlayTournaments("tournament_offer_medals"));
    plays.push_back(PlayTournaments("tournament_offer_airships"));
    plays.push_back(PlaySpecialEvents());
    plays.push_back(PlayNewTown());
    plays.push_back(PlayCasketOffer());
    // This play and the cryptex one hold an offer-kind play of their own, so adding those kinds
    // above too would report their offers twice.
    plays.push_back(PlayLanternOffer());
    plays.push_back(PlayCryptexOffer());
    plays.push_back(PlayStrongboxOffer());
    plays.push_back(PlayClans());
    plays.push_back(PlayFriendsGifts());
    plays.push_back(PlayTrainRace());
    return plays;
}

}  // namespace Kavro
