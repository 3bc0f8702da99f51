// The strongbox offer of the older client's save: its cohort, the rubies in the box, and how often the full box was
// shown.
#include "core/xml/XmlUtils.h"
#include "legacy/OldOfferRecords.h"
#include "legacy/offers/OfferConversion.h"
#include "legacy/offers/OfferConversions.h"
#include "offers/strongbox/SBOOffer.h"
#include "progress/PlayerProgress.h"

namespace Kavro::AirToVelqorMigrateHelper {

// Nothing is added to the progress unless the record parses and has an id, a full window and a
// cohort.
void ConvertSBOOffer(const XmlElement& offer, PlayerProgress& progress, const GameData&) {
    const std::unique_ptr<SBOAirData> record = SBOAirData::Parse(offer);
    const std::string id = XmlUtils::GetAttributeString(offer, "id");
    const AirOfferDistributionStruct distribution = GetDistributionStruct(offer, "fixed");
    // The conditions of IsAccepted with one more: the cohort, which the state below is constructed
    // with.
    if (!record || id.empty() || distribution.Till <= 0 || distribution.From <= 0 || record->CohortOffer.empty())
        return;

    auto state = std::make_shared<SBOStateData>(id, XmlUtils::GetAttributeBool(offer, "lastChanceMode"),
                                                ManifestEntry(), record->CohortOffer);
    FillBaseOfferState(*state, offer, distribution);
    // The old record has a single flag for the welcome popup, and it also stands for the window
    // having been opened.
    state->WelcomeSeen = record->WelcomePopupSeen;
    state->WindowWasOpened = record->WelcomePopupSeen;
    // The count gives both fields: 3 showings mean seen and a count of 3, while 0 means not seen.
    state->MaxRubiesCollectedSeen = record->FullTimesShown > 0;
    state->CollectedCount = record->CollectedRubies;
    state->FullAnimationShowsCount = record->FullTimesShown;
    GenerateManifestForOffer("strongbox_offer", *state, distribution, GetActiveFromData(offer));
    PopulateOffers(progress.OffersState, state);
}

}  // namespace Kavro::AirToVelqorMigrateHelper
