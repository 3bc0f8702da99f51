/*
 * Maps the saved state of a tournament to named JSON fields and picks the running tournaments out
 * of the player's offers. The base state describes the offer's own fields first and then its
 * tournament fields, among them the drawn collection rewards, which describe themselves in turn.
 */
#include "tournaments/TOStateDataBase.h"

#include "core/json/JsonFields.h"
#include "core/json/JsonTypes.h"
#include "progress/offers/OffersState.h"

namespace Kavro {

namespace {
const JsonSubclass<TOStateData, OfferStateBase> toStateType("TOStateData");
}  // namespace

void TOCollectionStateData::Describe(JsonFields& fields) {
    fields.Add("Rewards", Rewards);
}

void TOStateDataBase::Describe(JsonFields& fields) {
    OfferStateBase::Describe(fields);
    // These strings are the keys of the saved progress, so a renamed key no longer matches
    // progress that was saved under the old one.
    fields.Add("Score", Score);
    fields.Add("Place", Place);
    fields.Add("FriendsBoardPlace", FriendsBoardPlace);
    fields.Add("IsWelcomeScreenSeen", IsWelcomeScreenSeen);
    fields.Add("IsProfileScreenSeen", IsProfileScreenSeen);
    fields.Add("InitRewardTaken", InitRewardTaken);
    fields.Add("FinishRewardTaken", FinishRewardTaken);
    fields.Add("InternalUserID", InternalUserID);
    fields.Add("LeaderboardID", LeaderboardID);
    fields.Add("LeagueStartedWith", LeagueStartedWith);
    fields.Add("SeenScore", SeenScore);
    fields.Add("SeenFriendsBoardScore", SeenFriendsBoardScore);
    fields.Add("SeenPlace", SeenPlace);
    fields.Add("SeenFriendsBoardPlace", SeenFriendsBoardPlace);
    fields.Add("CollectionRewards", CollectionRewards);
    fields.Add("CollectionPersonalRewards", CollectionPersonalRewards);
}

std::vector<std::shared_ptr<TOStateData>> GetActiveTOs(const OffersState& offers) {
    return offers.GetActiveOffers<TOStateData>();
}

}  // namespace Kavro
