// The casket offer of the older client's save: for each house in the old order, the casket last seen on its level
// and the levels lost there.
#include <fmt/format.h>

#include <stdexcept>

#include "core/log/GameLogger.h"
#include "core/xml/XmlUtils.h"
#include "legacy/OldOfferRecords.h"
#include "legacy/offers/OfferConversion.h"
#include "legacy/offers/OfferConversions.h"
#include "offers/casket/MCOOffer.h"
#include "platform/base/EnumNumbers.h"
#include "progress/PlayerProgress.h"

namespace Kavro::AirToVelqorMigrateHelper {

void ConvertMCOOffer(const XmlElement& offer, PlayerProgress& progress, const GameData&) {
    const std::unique_ptr<MCOAirData> record = MCOAirData::Parse(offer);
    const AirOfferDistributionStruct distribution = GetDistributionStruct(offer, "fixed");
    if (!record || !IsAccepted(offer, distribution)) return;

    auto state = std::make_shared<MCOStateData>(XmlUtils::GetAttributeString(offer, "id"), ManifestEntry());
    FillBaseOfferState(*state, offer, distribution);
    state->WindowWasOpened = XmlUtils::GetAttributeDouble(offer, "lastVisit") > 0;
    state->WelcomeRepeatSceneSeen = record->WelcomeSceneSeen;
    if (record->WelcomeSceneSeen) progress.OffersState.MCOTutorialSceneSeen = true;

    const auto& buildings = progress.Buildings.States;
    for (std::size_t i = 0; i < record->CasketLevelSeen.size(); ++i) {
        const int seen = record->CasketLevelSeen[i];
        if (seen < 0) continue;
        if (i >= buildings.size())
            throw std::out_of_range("The old casket offer names a house beyond the list of buildings");
        MCOStateData::LevelAttemptsInfo info;
        if (const auto& level = buildings[i].Match3LevelInfo()) info.Level = *level;
        info.Attempts = i < record->HousesLoses.size() ? record->HousesLoses[i] : 0;
        // The old caskets count from 0 for gold; one beyond them costs the look, not the tries.
        if (const auto look = EnumFromNumber<MCOBriefRewardState>(std::int64_t{seen} + 1))
            info.LastSeenState = *look;
        else
            GameLogger::LogWarning(fmt::format("Migration MCO: no casket {} seen on house {}", seen, i),
                                   LogTag::Migrate);
        state->LevelsAttempts.push_back(std::move(info));
    }
    GenerateManifestForOffer("casket_offer", *state, distribution, GetActiveFromData(offer));
    PopulateOffers(progress.OffersState, state);
}

}  // namespace Kavro::AirToVelqorMigrateHelper
