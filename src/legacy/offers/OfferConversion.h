// What the conversions of the older client's offers share: the time window, the common fields of every offer state,
// the manifest entry that leads the offer framework to the offer's bundle, and the adding without a spawn.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Kavro {

class OfferStateBase;
class OffersState;
class XmlElement;
struct LevelInfo;

namespace AirToVelqorMigrateHelper {

struct AirOfferDistributionStruct {
    std::string Type;
    // Epoch seconds.
    std::int64_t From = 0;
    std::int64_t Till = 0;
    int Duration = 0;
};

// "from" and "till" as numbers rounded to the nearest whole second, halves to the even one; "duration".
AirOfferDistributionStruct GetDistributionStruct(const XmlElement& offer, std::string type);
// An old offer is converted only with a window and an id, unless its conversion says otherwise.
bool IsAccepted(const XmlElement& offer, const AirOfferDistributionStruct& distribution);
// The start and finish, a last chance that the old offer used, and a finish at the window's end once it has passed.
void FillBaseOfferState(OfferStateBase& offer, const XmlElement& element,
                        const AirOfferDistributionStruct& distribution);
// "active", true without it.
bool GetActiveFromData(const XmlElement& offer);
void GenerateManifestForOffer(std::string_view offerType, OfferStateBase& offer,
                              const AirOfferDistributionStruct& distribution, bool active);
std::string GenerateBundleId(std::string_view offerId, std::string_view offerType);
// Added without a spawn, when it has a manifest entry.
void PopulateOffers(OffersState& offersState, const std::shared_ptr<OfferStateBase>& offer);
// "group:id" or "saga_loopN:id"; none for a text without both.
std::optional<LevelInfo> GetLevelInfoFromAirLevelData(std::string_view text);

}  // namespace AirToVelqorMigrateHelper
}  // namespace Kavro
