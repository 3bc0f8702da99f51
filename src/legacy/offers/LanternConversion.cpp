// The lantern offer of the older client's save: the lantern held, the one the briefing showed last, and whether its
// welcome scene was seen.
#include <fmt/format.h>

#include "core/log/GameLogger.h"
#include "core/xml/XmlUtils.h"
#include "legacy/OldOfferRecords.h"
#include "legacy/offers/OfferConversion.h"
#include "legacy/offers/OfferConversions.h"
#include "offers/lantern/LOOffer.h"
#include "platform/base/EnumNumbers.h"
#include "progress/PlayerProgress.h"

namespace Kavro::AirToVelqorMigrateHelper {
namespace {

// A lantern of the old save, -1 for a level started without one; any other number costs the field, which keeps what
// the state was made with.
void SetStage(LOLevel& field, int stage, std::string_view id) {
    if (stage == static_cast<int>(NoLanternStarted)) {
        field = NoLanternStarted;
    } else if (const auto level = EnumFromNumber<LOLevel>(stage)) {
        field = *level;
    } else {
        GameLogger::LogWarning(fmt::format("Migration LO: {} has no lantern {}", id, stage), LogTag::Migrate);
    }
}

}  // namespace

void ConvertLOOffer(const XmlElement& offer, PlayerProgress& progress, const GameData&) {
    const std::unique_ptr<LOAirData> record = LOAirData::Parse(offer);
    const AirOfferDistributionStruct distribution = GetDistributionStruct(offer, "fixed");
    if (!record || !IsAccepted(offer, distribution)) return;

    auto state = std::make_shared<LOStateData>(XmlUtils::GetAttributeString(offer, "id"), ManifestEntry());
    FillBaseOfferState(*state, offer, distribution);
    state->WindowWasOpened = XmlUtils::GetAttributeDouble(offer, "lastVisit") > 0;
    state->WelcomeRepeatSceneSeen = record->WelcomeSceneSeen;
    if (record->WelcomeSceneSeen) progress.OffersState.LOTutorialSceneSeen = true;
    SetStage(state->CurrentLOLevel, record->Stage, state->Id);
    SetStage(state->LastSeenInBriefingLOLevel, record->LastSeenStage, state->Id);
    GenerateManifestForOffer("lantern_offer", *state, distribution, GetActiveFromData(offer));
    PopulateOffers(progress.OffersState, state);
}

}  // namespace Kavro::AirToVelqorMigrateHelper
