// The offers, tournaments and events of the old save. Their states belong to the offer kinds, which bring their own
// conversions as rows of FeatureSteps; what every kind shares is converted here.
#include <map>

#include "core/utils/CommonUtils.h"
#include "legacy/AirToVelqorMigrateHelper.h"
#include "legacy/AirshipsHelper.h"
#include "legacy/MigrationReading.h"
#include "progress/PlayerProgress.h"

namespace Kavro::AirToVelqorMigrateHelper {
using namespace MigrationReading;

namespace {

void RunFeatureSteps(std::string_view stepName, const XmlElement& root, PlayerProgress& progress,
                     const GameData& gameData) {
    // A copy, so that a step may register another.
    const std::vector<Step> steps = FeatureSteps(stepName);
    for (const Step& step : steps) step.run(root, progress, gameData);
}

std::map<std::string, OfferConverter, std::less<>>& OfferConverters() {
    static std::map<std::string, OfferConverter, std::less<>> converters;
    return converters;
}

}  // namespace

void RegisterOfferConverter(std::string_view oldType, OfferConverter converter) {
    OfferConverters()[std::string(oldType)] = converter;
}

void ConvertOffersParams(const XmlElement& root, PlayerProgress& progress, const GameData& gameData) {
    ConverPremiumAirships(root, progress, gameData);
    ConverSEsProgress(root, progress, gameData);
    ConvertOffers(root, progress, gameData);
    ConvertSpecialEvents(root, progress, gameData);
}

void ConvertOffers(const XmlElement& root, PlayerProgress& progress, const GameData& gameData) {
    for (const XmlElement& offer : Records(root, "offersData")) {
        const auto converter = OfferConverters().find(XmlUtils::GetAttributeString(offer, "type"));
        if (converter != OfferConverters().end()) converter->second(offer, progress, gameData);
    }
}

void ConvertSpecialEvents(const XmlElement& root, PlayerProgress& progress, const GameData& gameData) {
    RunFeatureSteps("ConvertSpecialEvents", root, progress, gameData);
}

void ConverPremiumAirships(const XmlElement& root, PlayerProgress& progress, const GameData&) {
    std::vector<std::string> airships;
    if (const XmlElement consumables = Consumables(root)) {
        for (const auto& [name, value] : consumables.Attributes()) {
            if (name.starts_with("premium_airship_"))
                airships.push_back(AirshipsHelper::ConvertItemIdAirToVelqor(name));
        }
    }
    progress.OffersState.AvailablePremiumAirships = std::move(airships);
}

void ConverSEsProgress(const XmlElement& root, PlayerProgress& progress, const GameData&) {
    std::vector<SEProgressData> events;
    if (const XmlElement bag = Below(Below(root, "seLevels"), "b:Uints")) {
        for (const auto& [name, value] : bag.Attributes()) {
            if (name.size() > 1) events.push_back({std::string(name.substr(1)), CommonUtils::GetIntSafe(value)});
        }
    }
    progress.OffersState.SEsProgressData = std::move(events);
}

void MigrateSpecialBundleData(const XmlElement& root, PlayerProgress& progress, const GameData& gameData) {
    RunFeatureSteps("MigrateSpecialBundleData", root, progress, gameData);
}

}  // namespace Kavro::AirToVelqorMigrateHelper
