// The black-friday offer of the older client's save: its variant, the packs bought, and whether its final reward was
// given, all in "customDataStr".
#include <fmt/format.h>

#include "core/log/GameLogger.h"
#include "core/utils/CommonUtils.h"
#include "core/utils/Parsing.h"
#include "core/utils/Strings.h"
#include "core/xml/XmlUtils.h"
#include "legacy/offers/OfferConversion.h"
#include "legacy/offers/OfferConversions.h"
#include "offers/blackfriday/BFOffer.h"
#include "progress/PlayerProgress.h"

namespace Kavro::AirToVelqorMigrateHelper {

// Rebuilds the black-friday state from a text of pieces split at "|". The pieces are checked and
// parsed before the state is created, so a record that is turned down leaves the progress
// untouched. The state is then filled, given its manifest and handed to the offers.
void ConvertBlackFriday(const XmlElement& offer, PlayerProgress& progress, const GameData&) {
    const std::string id = XmlUtils::GetAttributeString(offer, "id");
    const AirOfferDistributionStruct distribution = GetDistributionStruct(offer, "fixed");
    const std::string custom = XmlUtils::GetAttributeString(offer, "customDataStr");
    if (id.empty() || distribution.From <= 0 || distribution.Till <= 0 || custom.empty()) return;

    const std::vector<std::string> pieces = Strings::Split(custom, "|");
    // Piece 5 is the highest one read below, so six are needed. Piece 4 is skipped.
    if (pieces.size() < 6) return;

    const int variant = CommonUtils::GetIntSafe(pieces[0], 1);
    const int bought[] = {CommonUtils::GetIntSafe(pieces[1]), CommonUtils::GetIntSafe(pieces[2]),
                          CommonUtils::GetIntSafe(pieces[3])};
    bool finalRewardGiven = false;
    try {
        // Unlike the counts, an unreadable flag drops the whole offer, with an error in the log.
        finalRewardGiven = CommonUtils::GetBool(pieces[5]);
    } catch (const std::invalid_argument&) {
        GameLogger::LogError(fmt::format("Migration BF: {} ivalid custom data arg 5:{}", id, pieces[5]));
        return;
    }

    auto state = std::make_shared<BFStateData>(id, XmlUtils::GetAttributeBool(offer, "lastChanceMode"), ManifestEntry(),
                                               variant);
    FillBaseOfferState(*state, offer, distribution);
    // A reward already given wins over the counts. Otherwise all three must be above zero: 1, 2, 1
    // is Ready, while 1, 0, 1 leaves the state unchanged.
    if (finalRewardGiven) {
        state->FinalRewardState = BFOfferFinalRewardState::Given;
    } else if (bought[0] > 0 && bought[1] > 0 && bought[2] > 0) {
        state->FinalRewardState = BFOfferFinalRewardState::Ready;
    }
    state->AirPurchased.clear();
    for (int place = 1; place <= 3; ++place) {
        // Places count from 1 and amounts are dropped: 2, 0, 1 becomes the list 1, 3.
        if (bought[place - 1] > 0) state->AirPurchased.push_back(place);
    }
    GenerateManifestForOffer("black_friday", *state, distribution, GetActiveFromData(offer));
    PopulateOffers(progress.OffersState, state);
}

}  // namespace Kavro::AirToVelqorMigrateHelper
