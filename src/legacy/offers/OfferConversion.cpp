/*
 * Turns the attributes of an old offer element into the parts of a new offer state. A conversion
 * reads the window with GetDistributionStruct, may test it with IsAccepted, fills the state, and
 * only then builds the manifest entry and hands the state to PopulateOffers. The same window
 * struct travels through these steps, so the finish time and the manifest agree on when the offer
 * ends. Nothing is kept between calls; results live in the state passed in.
 */
#include "legacy/offers/OfferConversion.h"

#include <cmath>

#include "core/time/TimeHelper.h"
#include "core/utils/CommonUtils.h"
#include "core/utils/Parsing.h"
#include "core/xml/Xml.h"
#include "core/xml/XmlUtils.h"
#include "gamedata/levels/LevelInfo.h"
#include "progress/offers/OfferStateBase.h"
#include "progress/offers/OffersState.h"
#include "server/client/ServerConfigData.h"
#include "server/manifest/ManifestConfig.h"

namespace Kavro::AirToVelqorMigrateHelper {
namespace {

// To the nearest whole number, halves to the even one. A time beyond what the field holds reads as 0, which no offer
// is accepted with.
std::int64_t RoundedSeconds(const XmlElement& offer, std::string_view name) {
    const double value = std::nearbyint(XmlUtils::GetAttributeDouble(offer, name));
    constexpr double Bound = 9.2e18;
    // Casting a double that does not fit into 64 bits is undefined, so the size is tested first,
    // against a bound a little under 2^63 (about 9.22e18). NaN and the infinities fail isfinite
    // and give 0 too.
    return std::isfinite(value) && std::abs(value) < Bound ? static_cast<std::int64_t>(value) : 0;
}

}  // namespace

AirOfferDistributionStruct GetDistributionStruct(const XmlElement& offer, std::string type) {
    return {.Type = std::move(type),
            .From = RoundedSeconds(offer, "from"),
            .Till = RoundedSeconds(offer, "till"),
            .Duration = XmlUtils::GetAttributeInt(offer, "duration")};
}

// Zero is also what RoundedSeconds gives for an unusable time, so one bad end of the window is
// enough to refuse the offer.
bool IsAccepted(const XmlElement& offer, const AirOfferDistributionStruct& distribution) {
    return distribution.Till > 0 && distribution.From > 0 && !XmlUtils::GetAttributeString(offer, "id").empty();
}

void FillBaseOfferState(OfferStateBase& offer, const XmlElement& element,
                        const AirOfferDistributionStruct& distribution) {
    offer.StartedSec = XmlUtils::GetAttributeLong(element, "activatedSec");
    offer.FinishedSec = XmlUtils::GetAttributeLong(element, "finishedSec");
    offer.FinishedGameTime = XmlUtils::GetAttributeLong(element, "finishedGameTime");
    if (XmlUtils::GetAttributeBool(element, "lastChance") && offer.LastChanceData.HasLastChance())
        offer.LastChanceData.SetLastChanceModeUsed();
    // A finish already recorded is kept. With Till 1000, now 2000 and a recorded finish of 0 the
    // offer finishes at 1000, not at the moment of conversion.
    if (distribution.Till < TimeHelper::NowTotalSeconds() && offer.FinishedSec == 0)
        offer.FinishedSec = distribution.Till;
}

bool GetActiveFromData(const XmlElement& offer) {
    return offer.Attribute("active") ? XmlUtils::GetAttributeBool(offer, "active") : true;
}

std::string GenerateBundleId(std::string_view offerId, std::string_view offerType) {
    static constexpr std::pair<std::string_view, std::string_view> Shared[] = {
        {"tournament_offer_colors", "SB_TO_Colors"},
        {"tournament_offer_bonuses", "SB_TO_Bonuses"},
        {"tournament_offer_medals", "SB_TO_Medals"},
        {"tournament_offer_airships", "SB_TO_Airships"},
        {"train_offer", "SB_TRO_Trains"},
        {"cryptex_offer", "SB_CO"},
        {"strongbox_offer", "SB_SBO"},
        {"casket_offer", "SB_MCO"},
        {"lantern_offer", "SB_LO"},
    };
    // A listed type shares one bundle among its offers, whatever their ids: "train_offer" always
    // gives "SB_TRO_Trains". An unlisted type uses the offer's own id as its bundle.
    for (const auto& [type, bundle] : Shared) {
        if (type == offerType) return std::string(bundle);
    }
    return std::string(offerId);
}

void GenerateManifestForOffer(std::string_view offerType, OfferStateBase& offer,
                              const AirOfferDistributionStruct& distribution, bool active) {
    const std::string bundleId = GenerateBundleId(offer.Id, offerType);
    // A duration counts as floating only when it is set and differs from the window's length. From
    // 1000 to 4600, a duration of 3600 or 0 gives "fixed", and 600 gives "float".
    const bool floats = distribution.Duration != 0 && distribution.Duration != distribution.Till - distribution.From;
    // The offer's Id must be set by now, since it names the entry and may name the bundle. The
    // "{p}{d}" goes into the address as plain text; nothing is filled in here.
    AirManifestStruct air{.Id = offer.Id,
                          .Type = std::string(offerType),
                          .BundleId = bundleId,
                          .Version = 1,
                          .Url = ServerConfigData::Load().CurrentUrlsData().offersHome +
                                 ManifestConfig::GetRemoteDir(offerType, bundleId) + "{p}{d}" + bundleId,
                          .DistributionType = floats ? "float" : "fixed",
                          .From = distribution.From,
                          .Till = distribution.Till,
                          .Duration = distribution.Duration,
                          .Active = active,
                          .Audience = ""};
    ManifestEntry entry;
    entry.InitFromAirManifestStruct(air);
    offer.SetManifest(std::move(entry));
}

void PopulateOffers(OffersState& offersState, const std::shared_ptr<OfferStateBase>& offer) {
    // GenerateManifestForOffer has to run before this, or the test sees the entry that the state
    // was constructed with.
    if (offer && offer->Manifest.IsValid()) offersState.AddOffer(offer, false);
}

std::optional<LevelInfo> GetLevelInfoFromAirLevelData(std::string_view text) {
    std::vector<std::string> pieces;
    // Blanks go, and so do empty pieces.
    for (std::string& piece : CommonUtils::Split(text, ':')) pieces.push_back(std::move(piece));
    // Pieces after the second are ignored, so "saga:12:x" reads like "saga:12".
    if (pieces.size() < 2) return std::nullopt;

    std::string group = pieces[0];
    std::optional<int> cycle;
    // "saga_loop3:12" becomes group "saga", cycle 3, level 12, while "saga:12" keeps the cycle
    // unset. The number is cut off before the group is overwritten, as it is part of the same
    // string.
    if (group.starts_with("saga_loop")) {
        cycle = CommonUtils::GetIntSafe(group.substr(std::string_view("saga_loop").size()));
        group = "saga";
    }
    return LevelInfo(CommonUtils::GetIntSafe(pieces[1]), cycle, std::move(group), 0, 0);
}

}  // namespace Kavro::AirToVelqorMigrateHelper
