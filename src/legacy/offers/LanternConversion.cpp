// The lantern offer of the older client's save: the lantern held, the one the briefing showed last, and whether its
// welcome scene was seen.
#include "core/xml/XmlUtils.h"
#include "legacy/OldOfferRecords.h"
#include "legacy/offers/OfferConversion.h"
#include "legacy/offers/OfferConversions.h"
#include "offers/lantern/LOOffer.h"
#include "progress/PlayerProgress.h"

namespace Kavro::AirToVelqorMigrateHelper {

void ConvertLOOffer(const XmlElement& offer, PlayerProgress& progress, const GameData&) {
    const std::unique_ptr<LOAirData> record = LOAirData::Parse(offer);
    const AirOfferDistributionStruct distribution = GetDistributionStruct(offer, "fixed");
    if (!record || !IsAccepted(offer, distribution)) return;

    auto state = std::make_shared<LOStateData>(XmlUtils::GetAttributeString(offer, "id"), ManifestEntry());
    FillBaseOfferState(*state, offer, distribution);
    state->WindowWasOpened = XmlUtils::GetAttributeDouble(offer, "lastVisit") > 0;
    state->WelcomeRepeatSceneSeen = record->WelcomeSceneSeen;
    if (record->WelcomeSceneSeen) progress.OffersState.LOTutorialSceneSeen = true;
    state->CurrentLOLevel = static_cast<LOLevel>(record->Stage);
    state->LastSeenInBriefingLOLevel = static_cast<LOLevel>(record->LastSeenStage);
    GenerateManifestForOffer("lantern_offer", *state, distribution, GetActiveFromData(offer));
    PopulateOffers(progress.OffersState, state);
}

}  // namespace Kavro::AirToVelqorMigrateHelper
