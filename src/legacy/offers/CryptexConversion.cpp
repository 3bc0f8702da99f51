// The cryptex offer of the older client's save: the levels won towards it and whether its welcome scene was seen.
#include "core/xml/XmlUtils.h"
#include "legacy/OldOfferRecords.h"
#include "legacy/offers/OfferConversion.h"
#include "legacy/offers/OfferConversions.h"
#include "offers/cryptex/COOffer.h"
#include "progress/PlayerProgress.h"

namespace Kavro::AirToVelqorMigrateHelper {

// Turns an old cryptex record into a new offer state, or leaves the progress alone when the record
// is unusable. The manifest is generated once the state is filled, and handing it to the offers
// comes last.
void ConvertCOOffer(const XmlElement& offer, PlayerProgress& progress, const GameData&) {
    const std::unique_ptr<COAirData> record = COAirData::Parse(offer);
    const AirOfferDistributionStruct distribution = GetDistributionStruct(offer, "fixed");
    // The null check must stay first, since the last test reads the record. An offer without a
    // single level won is not carried over.
    if (!record || !IsAccepted(offer, distribution) || record->LevelProgress <= 0) return;

    auto state = std::make_shared<COStateData>(XmlUtils::GetAttributeString(offer, "id"), ManifestEntry());
    FillBaseOfferState(*state, offer, distribution);
    state->WindowWasOpened = XmlUtils::GetAttributeDouble(offer, "lastVisit") > 0;
    state->LevelProgress = record->LevelProgress;
    state->WelcomeRepeatSceneSeen = record->WelcomeSceneSeen;
    if (record->WelcomeSceneSeen) progress.OffersState.COTutorialSceneSeen = true;
    GenerateManifestForOffer("cryptex_offer", *state, distribution, GetActiveFromData(offer));
    PopulateOffers(progress.OffersState, state);
}

}  // namespace Kavro::AirToVelqorMigrateHelper
