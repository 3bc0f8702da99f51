// The older client's cryptex, lantern, casket and strongbox offers, as the offer kinds of this client take them over.
#include <gmock/gmock.h>

#include "core/xml/Xml.h"
#include "gamedata/GameData.h"
#include "gamedata/levels/LevelInfo.h"
#include "legacy/offers/OfferConversions.h"
#include "offers/casket/MCOOffer.h"
#include "offers/cryptex/COOffer.h"
#include "offers/lantern/LOOffer.h"
#include "offers/strongbox/SBOOffer.h"
#include "platform/base/Clock.h"
#include "progress/PlayerProgress.h"

namespace Kavro {
namespace {

using namespace testing;
using namespace AirToVelqorMigrateHelper;

// Noon on 5 January 2026, the test clock's start, in epoch seconds.
constexpr std::int64_t Now = 1767614400;

// Builds an offer whose time window runs from 100 seconds before Now to 100 after, so it is open
// at the test clock's start. The attributes and custom text go in as they are and must already be
// well-formed XML attributes; braces of JSON within them are safe, since fmt reads placeholders
// only in the format string. With no custom text the customData element is left out altogether.
XmlElement Offer(std::string_view id, std::string_view attributes, std::string_view custom = {}) {
    const std::string block = custom.empty() ? "" : fmt::format("<customData><fx:Object {}/></customData>", custom);
    return XmlElement::Parse(fmt::format(R"(<OfferData id="{}" from="{}" till="{}" {}>{}</OfferData>)", id, Now - 100,
                                         Now + 100, attributes, block));
}

TEST(LevelOfferConversion, ACryptexKeepsItsWinsAndItsScene) {
    ManualClock clock;
    PlayerProgress progress;
    // This offer's state is JSON within an attribute, which is single-quoted so that the JSON's
    // double quotes can stand unescaped.
    ConvertCOOffer(Offer("co_1", R"(lastVisit="5" customDataStr='{"levelProgress":4,"welcomeSceneSeen":true}')"),
                   progress, GameData());
    const auto state = progress.OffersState.GetOffer<COStateData>("co_1");
    // Stops the test here if the offer was not taken over, since the lines below dereference the
    // state.
    ASSERT_TRUE(state);
    EXPECT_EQ(state->LevelProgress, 4);
    EXPECT_TRUE(state->WindowWasOpened);
    // The one welcomeSceneSeen flag must reach both the offer's own state and the tutorial flag
    // that OffersState keeps outside the offer.
    EXPECT_TRUE(state->WelcomeRepeatSceneSeen);
    EXPECT_TRUE(progress.OffersState.COTutorialSceneSeen);
    EXPECT_EQ(state->Manifest.Type(), "cryptex_offer");
    EXPECT_EQ(state->Manifest.BundleId(), "SB_CO");

    // One that no won level has turned is left out.
    ConvertCOOffer(Offer("co_2", R"(customDataStr='{"levelProgress":0}')"), progress, GameData());
    EXPECT_FALSE(progress.OffersState.GetOffer<COStateData>("co_2"));
}

TEST(LevelOfferConversion, ALanternKeepsTheLanternsHeldAndShown) {
    ManualClock clock;
    PlayerProgress progress;
    ConvertLOOffer(Offer("lo_1", "", R"(welcomeSceneSeen="true" stage="2" lastSeenStage="3")"), progress, GameData());
    const auto state = progress.OffersState.GetOffer<LOStateData>("lo_1");
    ASSERT_TRUE(state);
    // The stage held and the stage last shown are converted apart: 2 becomes Silver and 3 becomes
    // Gold, so neither may be copied from the other.
    EXPECT_EQ(state->CurrentLOLevel, LOLevel::Silver);
    EXPECT_EQ(state->LastSeenInBriefingLOLevel, LOLevel::Gold);
    // Unlike the cryptex above, this offer carries no lastVisit, and a seen welcome scene alone
    // must not mark the window as opened.
    EXPECT_FALSE(state->WindowWasOpened);
    EXPECT_TRUE(progress.OffersState.LOTutorialSceneSeen);
}

TEST(LevelOfferConversion, ACasketKeepsEachHousesLevelCasketAndLosses) {
    ManualClock clock;
    PlayerProgress progress;
    // The order matters: the old lists name no house, so their first entry belongs to level 3 and
    // their second to level 7.
    for (int level : {3, 7}) {
        BuildingState building;
        building.SetMatch3LevelInfoSilently(std::make_shared<LevelInfo>(level, "saga", 1));
        progress.Buildings.States.push_back(std::move(building));
    }
    ConvertMCOOffer(Offer("mco_1", "", R"(casketLevelSeen="-1,1" housesLoses="5,2")"), progress, GameData());
    const auto state = progress.OffersState.GetOffer<MCOStateData>("mco_1");
    ASSERT_TRUE(state);
    // The first house has -1 for its casket and gets no entry, despite its five losses. The
    // second, with casket 1 and two losses, gives level 7, Silver and two attempts.
    ASSERT_EQ(state->LevelsAttempts.size(), 1u);
    EXPECT_EQ(state->LevelsAttempts[0].Level->LevelId, 7);
    EXPECT_EQ(state->LevelsAttempts[0].Attempts, 2);
    EXPECT_EQ(state->LevelsAttempts[0].LastSeenState, MCOBriefRewardState::Silver);

    // A house beyond the list of buildings is a broken save.
    EXPECT_THROW(ConvertMCOOffer(Offer("mco_2", "", R"(casketLevelSeen="0,0,0")"), progress, GameData()),
                 std::out_of_range);
}

TEST(LevelOfferConversion, AStrongboxKeepsItsCohortAndRubies) {
    ManualClock clock;
    PlayerProgress progress;
    // lastChanceMode stands on the offer element itself, the other values on the inner object, so
    // both places have to be read.
    ConvertSBOOffer(Offer("sbo_1", R"(lastChanceMode="true")",
                          R"(cohortOffer="c1" collectedRubies="70" fullTimesShown="2" welcomePopupSeen="true")"),
                    progress, GameData());
    const auto state = progress.OffersState.GetOffer<SBOStateData>("sbo_1");
    ASSERT_TRUE(state);
    EXPECT_EQ(state->CohortId, "c1");
    EXPECT_EQ(state->CollectedCount, 70);
    EXPECT_EQ(state->FullAnimationShowsCount, 2);
    // No attribute states this flag directly; it has to follow from the other values, here 70
    // rubies and a full animation shown twice.
    EXPECT_TRUE(state->MaxRubiesCollectedSeen);
    EXPECT_TRUE(state->WelcomeSeen);
    EXPECT_TRUE(state->WindowWasOpened);
    EXPECT_TRUE(state->LastChanceData.HasLastChance());

    // Without its cohort it is left out.
    ConvertSBOOffer(Offer("sbo_2", "", R"(collectedRubies="70")"), progress, GameData());
    // The collected rubies alone do not save the record.
    EXPECT_FALSE(progress.OffersState.GetOffer<SBOStateData>("sbo_2"));
}

}  // namespace
}  // namespace Kavro
