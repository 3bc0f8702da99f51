// The offers, tournaments and events of the old save. Their states belong to the offer kinds, which bring their own
// conversions as rows of FeatureSteps; what every kind shares is converted here.
#include <cstdint>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>

#include "core/utils/CommonUtils.h"
#include "legacy/AirToVelqorMigrateHelper.h"
#include "legacy/AirshipsHelper.h"
#include "legacy/MigrationReading.h"
#include "legacy/offers/OfferConversion.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/ReplyBounds.h"
#include "progress/offers/OfferPackState.h"

namespace Kavro::AirToVelqorMigrateHelper {
using namespace MigrationReading;

namespace {

// Runs the steps registered under this name one after another. An exception from one of them
// leaves the loop, so the steps behind it don't run.
void RunFeatureSteps(std::string_view stepName, const XmlElement& root, PlayerProgress& progress,
                     const GameData& gameData) {
    // A copy, so that a step may register another.
    const std::vector<Step> steps = FeatureSteps(stepName);
    for (const Step& step : steps) step.run(root, progress, gameData);
}

// The map is a static inside the function, so it is built on the first call and exists even when a
// registration runs while other statics are still being set up.
std::map<std::string, OfferConverter, std::less<>>& OfferConverters() {
    static std::map<std::string, OfferConverter, std::less<>> converters;
    return converters;
}

}  // namespace

// Assigns through the index operator, so a second registration for the same old type replaces the
// first. Converters have to be registered before ConvertOffers runs, because it looks each type up
// once and doesn't come back to it.
void RegisterOfferConverter(std::string_view oldType, OfferConverter converter) {
    OfferConverters()[std::string(oldType)] = converter;
}

// The four parts run in this order on the same progress, and an exception from one keeps the later
// ones from running.
void ConvertOffersParams(const XmlElement& root, PlayerProgress& progress, const GameData& gameData) {
    ConverPremiumAirships(root, progress, gameData);
    ConverSEsProgress(root, progress, gameData);
    ConvertOffers(root, progress, gameData);
    ConvertSpecialEvents(root, progress, gameData);
}

void ConvertOffers(const XmlElement& root, PlayerProgress& progress, const GameData& gameData) {
    for (const XmlElement& offer : Records(root, "offersData")) {
        const auto converter = OfferConverters().find(XmlUtils::GetAttributeString(offer, "type"));
        // An offer whose type has no converter is passed over without a log entry.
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
            // The name alone decides here; the attribute's value is not read.
            if (!name.starts_with("premium_airship_")) continue;
            std::string airship = AirshipsHelper::ConvertItemIdAirToVelqor(name);
            if (!ReplyBounds::IsPremiumAirship(airship))
                SkipRecord("ConverPremiumAirships", name, "no airship of the game");
            else
                airships.push_back(std::move(airship));
        }
    }
    // Replaces the whole list, also with an empty one when the save has no consumables, so a
    // repeated run doesn't add the airships twice.
    progress.OffersState.AvailablePremiumAirships = std::move(airships);
}

void ConverSEsProgress(const XmlElement& root, PlayerProgress& progress, const GameData&) {
    std::vector<SEProgressData> events;
    if (const XmlElement bag = Below(Below(root, "seLevels"), "b:Uints")) {
        for (const auto& [name, value] : bag.Attributes()) {
            // The first character of the attribute name is a prefix and is dropped: "a15" with the
            // value "3" becomes the pair "15" and 3. A name of one character would leave no id and
            // is skipped.
            if (name.size() > 1) events.push_back({std::string(name.substr(1)), CommonUtils::GetIntSafe(value)});
        }
    }
    progress.OffersState.SEsProgressData = std::move(events);
}

// The beginner's starting pack: an offer pack that the framework spawns at once, with the time it ran for.
void MigrateSpecialBundleData(const XmlElement& root, PlayerProgress& progress, const GameData& gameData) {
    const auto activeText = root.Attribute("active");
    // A missing "active" attribute counts as active; the value is read only when the attribute is
    // there.
    const bool active = !activeText || XmlUtils::GetAttributeBool(root, "active");
    for (const XmlElement& bundle : Records(root, "specialBundleData")) {
        if (XmlUtils::GetAttributeString(bundle, "uid") != "bundle_beginner") continue;
        const std::int64_t from = XmlUtils::GetAttributeLong(bundle, "from");
        const std::int64_t span = XmlUtils::GetAttributeLong(bundle, "till") - from;
        // The span is worked out in 64 bits and checked before it is narrowed to int below, where
        // a larger number would be cut silently. From 1000 till 4600 gives 3600.
        if (span < std::numeric_limits<std::int32_t>::min() || span > std::numeric_limits<std::int32_t>::max())
            throw std::out_of_range("The starting pack's time does not fit: " + std::to_string(span));
        auto pack = std::make_shared<OPStateData>("starting_pack", ManifestEntry());
        // The manifest gets only the length, with From and Till at 0; the moment of the start is
        // kept in StartedSec.
        GenerateManifestForOffer("none", *pack, {.From = 0, .Till = 0, .Duration = static_cast<int>(span)}, active);
        pack->StartedSec = from;
        progress.OffersState.AddOffer(pack, true);
    }
    // Runs after the loop, so the steps find the pack already in the progress, and they run even
    // when the save had no such bundle.
    RunFeatureSteps("MigrateSpecialBundleData", root, progress, gameData);
}

}  // namespace Kavro::AirToVelqorMigrateHelper
