// The tournaments of the older client's save: one old kind, "tournament_offer", whose id tells the colour or bonus
// tournament, the medal tournament and the airship race apart; each keeps its score, places and server ids, the medal
// tournament its tries per level, the airship race its airship and the opponents it has shown.
#include <fmt/format.h>

#include <cmath>
#include <string>

#include "core/log/GameLogger.h"
#include "core/xml/XmlUtils.h"
#include "legacy/OldOfferRecords.h"
#include "legacy/offers/OfferConversion.h"
#include "legacy/offers/OfferConversions.h"
#include "platform/base/EnumNumbers.h"
#include "progress/PlayerProgress.h"
#include "tournaments/TOStateDataBase.h"
#include "tournaments/airships/TOAStateData.h"
#include "tournaments/medals/TOMStateData.h"

namespace Kavro::AirToVelqorMigrateHelper {

namespace {

// Common to all tournament kinds. One visit time answers both for the window and for the welcome
// screen. The last place seen becomes the current place as well, so the two start out equal, while
// score and seen score are read separately and may differ.
void FillBaseTOStateData(TOStateDataBase& state, const ToBaseAirData& record, const XmlElement& offer) {
    const double lastVisit = XmlUtils::GetAttributeDouble(offer, "lastVisit");
    state.WindowWasOpened = lastVisit > 0;
    state.IsWelcomeScreenSeen = lastVisit > 0;
    state.Score = record.Score;
    state.Place = record.LastPlaceSeen;
    state.SeenPlace = record.LastPlaceSeen;
    state.SeenScore = record.LastSeenScore;
    state.InitRewardTaken = record.InitRewardTaken;
    state.FinishRewardTaken = record.FinishRewardTaken;
    state.InternalUserID = record.InternalUserId;
    state.LeaderboardID = record.LeaderboardId;
}

// Serves both colour and bonus tournaments, which differ only in the type given to the manifest
// and so in their bundle.
void ConvertTOOffer(const XmlElement& offer, PlayerProgress& progress, const std::string& id, const char* type) {
    const auto record = TOAirData::Parse(offer);
    const AirOfferDistributionStruct distribution = GetDistributionStruct(offer, "fixed");
    if (!record || !IsAccepted(offer, distribution)) return;
    // The league comes from the player's progress, not from the old record, so it has to be in
    // place there before the tournaments are converted.
    auto state = std::make_shared<TOStateData>(id, ManifestEntry(), progress.League);
    FillBaseOfferState(*state, offer, distribution);
    FillBaseTOStateData(*state, *record, offer);
    GenerateManifestForOffer(type, *state, distribution, GetActiveFromData(offer));
    PopulateOffers(progress.OffersState, state);
}

// Beyond the common fields this carries over the goals taken and, for each level, the tries and
// the medal last seen.
void ConvertTOMOffer(const XmlElement& offer, PlayerProgress& progress, const std::string& id) {
    const auto record = TOMAirData::Parse(offer);
    const AirOfferDistributionStruct distribution = GetDistributionStruct(offer, "fixed");
    if (!record || !IsAccepted(offer, distribution)) return;
    auto state = std::make_shared<TOMStateData>(id, ManifestEntry(), progress.LeagueMedals);
    FillBaseOfferState(*state, offer, distribution);
    FillBaseTOStateData(*state, *record, offer);
    // A missing or empty list leaves the rewards as the state was constructed.
    if (record->TakenGoals && !record->TakenGoals->empty()) state->ScoreRewardsTaken = *record->TakenGoals;
    for (const auto& [text, attempts] : record->LevelsPlayed) {
        const auto level = GetLevelInfoFromAirLevelData(text);
        // A level text without both group and id is passed over; the remaining levels are still
        // converted.
        if (!level) continue;
        // A reference into the state, so the writes below land there without being stored again.
        LevelAttemptsInfo& info = state->InitLevelAttemptsInfo(*level);
        info.Attempts = attempts;
        // The old medals count from 0 for gold; one beyond them costs the medal seen, not the tries.
        const auto seen = record->MedalsSeen.find(text);
        // Tries and medals are separate maps with the same text as key. A level that was tried but
        // has no medal seen keeps its tries.
        if (seen == record->MedalsSeen.end()) continue;
        // An old 0 becomes 1 and an old 2 becomes 3. The sum is made in 64 bits, so even the
        // largest 32-bit number does not overflow before it is checked against the enum.
        if (const auto medal = EnumFromNumber<BriefRewardState>(std::int64_t{seen->second} + 1))
            info.LastSeenState = *medal;
        else
            GameLogger::LogWarning(fmt::format("Migration TOM: no medal {} seen on {}", seen->second, text),
                                   LogTag::Migrate);
    }
    GenerateManifestForOffer("tournament_offer_medals", *state, distribution, GetActiveFromData(offer));
    PopulateOffers(progress.OffersState, state);
}

void ConvertTOAOffer(const XmlElement& offer, PlayerProgress& progress, const std::string& id) {
    const auto record = TOAAirData::Parse(offer);
    const AirOfferDistributionStruct distribution = GetDistributionStruct(offer, "fixed");
    if (!record || !IsAccepted(offer, distribution)) return;
    auto state = std::make_shared<TOAStateData>(id, ManifestEntry(), progress.LeagueAirships);
    FillBaseTOStateData(*state, *record, offer);
    FillBaseOfferState(*state, offer, distribution);
    int airship = record->AirshipId;
    state->SelectedAirship = airship;
    // No airship was chosen, so the state keeps -1 and the initial reward counts as not taken,
    // whatever the record says. This has to follow FillBaseTOStateData, which copies the record's
    // flag.
    if (airship == -1) {
        state->InitRewardTaken = false;
    } else {
        // The old ids count regular airships from 1, and premium ones from 1000.
        state->SelectedAirshipNameKey = std::to_string(airship);
        // Regular airships count from 0 in the new state. An old 5 gets the name key "5" and the
        // selection 4; an old 1000 keeps 1000 in both and is marked premium. The key is made first
        // because it holds the old number.
        if (airship <= 99) --airship;
        state->SelectedAirship = airship;
        if (airship > 999) state->IsPremiumAirshipSelected = true;
    }
    // Opponents carry their ids as text, so the player's own id is turned into text once to be
    // compared with each.
    const std::string own = std::to_string(state->InternalUserID);
    std::vector<TOAStateData::OpponentInfo> opponents;
    for (const auto& opponent : record->OpponentInfos) {
        // The old list may contain the player, who must not appear among the opponents.
        if (opponent.UserInternalId == own) continue;
        opponents.push_back({opponent.UserInternalId, opponent.AirshipInd - 1, opponent.SeenScore});
    }
    state->Opponents = std::move(opponents);
    if (!record->ScoreRewardsReceived.empty()) state->GainedPersonalRewards = record->ScoreRewardsReceived;
    state->SeenScore = record->LastSeenScore;
    GenerateManifestForOffer("tournament_offer_airships", *state, distribution, GetActiveFromData(offer));
    PopulateOffers(progress.OffersState, state);
    // These two flags belong to the offers as a whole, not to this race. They are only ever raised
    // here, so a race without them does not undo what an earlier one set.
    if (record->WelcomeSceneSeen) progress.OffersState.TOAWelcomeSceneSeen = true;
    if (record->TutorialSeen) progress.OffersState.TOAInitialInfoSeen = true;
}

}  // namespace

// The first part found in the id decides, so the order of the tests matters: an id with both
// "TOMedals" and "Colors" is a medal tournament. The search respects case. An id with none of the
// four parts adds nothing.
void ConvertTournament(const XmlElement& offer, PlayerProgress& progress, const GameData& /*gameData*/) {
    const std::string id = XmlUtils::GetAttributeString(offer, "id");
    if (id.find("TOMedals") != std::string::npos) return ConvertTOMOffer(offer, progress, id);
    if (id.find("TOAirships") != std::string::npos) return ConvertTOAOffer(offer, progress, id);
    if (id.find("Bonuses") != std::string::npos) return ConvertTOOffer(offer, progress, id, "tournament_offer_bonuses");
    if (id.find("Colors") != std::string::npos) return ConvertTOOffer(offer, progress, id, "tournament_offer_colors");
}

}  // namespace Kavro::AirToVelqorMigrateHelper
