#include "playtest/live/LivePlays.h"

namespace Kavro {

std::vector<std::unique_ptr<LivePlay>> MakeLivePlays() {
    std::vector<std::unique_ptr<LivePlay>> plays;
    plays.push_back(PlayOfferKind("news_message", ""));
    plays.push_back(PlayOfferKind("unique_pack_offer", "upIcon/button"));
    plays.push_back(PlayOfferKind("regular_offer", "roIcon/button"));
    plays.push_back(PlayOfferKind("segmented_offer", "soIcon/button"));
    plays.push_back(PlayTrainRace());
    return plays;
}

}  // namespace Kavro
