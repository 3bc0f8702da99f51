// The train race of the older client's save: the tickets and lap, the board's ids, what the map last showed, and the
// cutscenes and tutorial that the player has been through, all in the attributes of its "customData" block.
#include "core/xml/XmlUtils.h"
#include "legacy/OldOfferRecords.h"
#include "legacy/offers/OfferConversion.h"
#include "legacy/offers/OfferConversions.h"
#include "progress/PlayerProgress.h"
#include "tournaments/train/TROConfig.h"

namespace Kavro::AirToVelqorMigrateHelper {

namespace {

// The results period that the older client gave every race.
constexpr int OldTakeRewardSeconds = 86400;

}  // namespace

void ConvertTROOffer(const XmlElement& offer, PlayerProgress& progress, const GameData&) {
    const std::unique_ptr<TROAirData> record = TROAirData::Parse(offer);
    const AirOfferDistributionStruct distribution = GetDistributionStruct(offer, "fixed");
    if (!record || !IsAccepted(offer, distribution)) return;

    auto state = std::make_shared<TROStateData>(XmlUtils::GetAttributeString(offer, "id"), ManifestEntry(),
                                                OldTakeRewardSeconds);
    FillBaseOfferState(*state, offer, distribution);
    const bool visited = XmlUtils::GetAttributeDouble(offer, "lastVisit") > 0;
    state->WindowWasOpened = visited;
    state->IsWelcomeScreenSeen = visited;
    state->Score = record->Score;
    state->InternalUserID = record->InternalUserID;
    state->LeaderboardID = record->LeaderboardID;
    state->WelcomeRepeatSceneSeen = record->WelcomeSceneSeen;
    state->TrainSceneSeen = record->WelcomeSceneSeen;
    state->Iteration = record->IterationIndex;
    state->LastScoreSeenOnMap = record->LastSeenScore;
    state->RewardPendingForStation = -1;
    GenerateManifestForOffer("train_offer", *state, distribution, GetActiveFromData(offer));
    PopulateOffers(progress.OffersState, state);

    OffersState& offers = progress.OffersState;
    if (record->WelcomeSceneSeen) {
        if (offers.TROWelcomeSceneSeen) {
            ++offers.TROWelcomeRepeatSceneSeenCount;
        } else {
            offers.TROWelcomeSceneSeen = true;
            offers.TROWelcomeRepeatSceneSeenCount = 0;
        }
    }
    if (record->TutorialComplete) progress.TutorialsState.TROMapTutorialCompleted = true;
    if (record->FirstStationSceneSeen) offers.TROFirstStationSceneSeen = true;
    if (record->LastStationSceneSeen) offers.TROFinalStationSceneSeen = true;
}

}  // namespace Kavro::AirToVelqorMigrateHelper
