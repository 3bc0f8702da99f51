/*
 * Checks how offers of the older save, given as XML elements, turn into offer states inside a
 * PlayerProgress. Most tests build an element from attribute text, run a converter on an empty
 * progress with default GameData, then fetch the state from OffersState by its id; a null result
 * means that the offer was left out. The ManualClock is handed to no call and works by being
 * alive, so it has to be declared before the conversion wherever the outcome depends on the
 * present time. Windows are written either as plain epoch seconds or as offsets from Now.
 */
#include <gmock/gmock.h>

#include "core/xml/Xml.h"
#include "gamedata/GameData.h"
#include "gamedata/levels/LevelInfo.h"
#include "legacy/AirToVelqorMigrateHelper.h"
#include "legacy/offers/OfferConversion.h"
#include "legacy/offers/OfferConversions.h"
#include "offers/blackfriday/BFOffer.h"
#include "offers/casket/MCOOffer.h"
#include "offers/cryptex/COOffer.h"
#include "offers/lantern/LOOffer.h"
#include "platform/base/Clock.h"
#include "progress/PlayerProgress.h"
#include "progress/offers/OfferPackState.h"
#include "support/ExpectedErrors.h"

namespace Kavro {
namespace {

using namespace testing;
using namespace AirToVelqorMigrateHelper;

// Noon on 5 January 2026, the test clock's start, in epoch seconds.
constexpr std::int64_t Now = 1767614400;

// The text is pasted in as it stands, so a double quote inside a value has to arrive as &quot; or
// the element won't parse.
XmlElement Offer(std::string_view attributes) {
    return XmlElement::Parse(fmt::format("<OfferData {}/>", attributes));
}

// The attributes must carry id="bf_1", since the result is looked up under that id alone. The
// shared pointer keeps the state alive after the local progress is gone.
std::shared_ptr<BFStateData> ConvertedBlackFriday(std::string_view attributes) {
    PlayerProgress progress;
    ConvertBlackFriday(Offer(attributes), progress, GameData());
    return progress.OffersState.GetOffer<BFStateData>("bf_1");
}

TEST(OfferConversion, TheWindowRoundsHalvesToTheEvenSecondAndTheManifestLeadsToTheBundle) {
    ManualClock clock;
    const AirOfferDistributionStruct window =
        GetDistributionStruct(Offer(R"(from="1767600000.5" till="1767700001.5" duration="3600")"), "fixed");
    // Both inputs lie exactly halfway. 1767600000.5 goes down to the even ...000, where rounding
    // half up would give ...001; 1767700001.5 goes up to the even ...002, where cutting off the
    // fraction would give ...001.
    EXPECT_EQ(window.From, 1767600000);
    EXPECT_EQ(window.Till, 1767700002);
    EXPECT_EQ(window.Duration, 3600);
    // A time that the field can't hold reads as none.
    EXPECT_EQ(GetDistributionStruct(Offer(R"(from="1e300" till="-9.3e18")"), "fixed").From, 0);
    // -9.3e18 lies just below the smallest 64-bit integer, about -9.22e18. Casting such a double
    // without a range check is undefined behaviour in C++, so both ends of the range are tried.
    EXPECT_EQ(GetDistributionStruct(Offer(R"(from="1e300" till="-9.3e18")"), "fixed").Till, 0);

    BFStateData state("bf_1", false, {}, 1);
    // The manifest is written into the state passed in. The window was read as "fixed", yet
    // "float" is expected below, so the word given to GetDistributionStruct doesn't settle the
    // manifest's type by itself.
    GenerateManifestForOffer("black_friday", state, window, true);
    EXPECT_EQ(state.Manifest.Type(), "black_friday");
    EXPECT_EQ(state.Manifest.BundleId(), "bf_1");
    EXPECT_EQ(state.Manifest.DistributionType(), "float");
    EXPECT_THAT(state.Manifest.Url(), HasSubstr("bf_1"));

    const struct {
        const char* type;
        const char* bundle;
    } bundles[] = {{"tournament_offer_medals", "SB_TO_Medals"},
                   {"train_offer", "SB_TRO_Trains"},
                   {"casket_offer", "SB_MCO"},
                   {"black_friday", "bf_1"},
                   {"battle_pass", "bf_1"}};
    // Tournament, train and casket offers get a bundle named after their type, whatever the id;
    // Black Friday and the battle pass use the offer's own id.
    for (const auto& [type, bundle] : bundles) EXPECT_EQ(GenerateBundleId("bf_1", type), bundle) << type;
}

// The older client wrote the time of the last look at an offer with a fraction of a second; any look opens the window.
TEST(OfferConversion, AnOfferLookedAtWithAFractionalTimeHasItsWindowOpened) {
    ManualClock clock;
    constexpr std::string_view window = R"(id="o_1" from="1767600000" till="1767700000")";
    const struct {
        std::string_view type;
        OfferConverter convert;
        // Only the cryptex row brings custom data, as JSON with its quotes escaped for the XML
        // attribute.
        std::string_view custom;
    } kinds[] = {{"cryptex_offer", ConvertCOOffer, R"(customDataStr="{&quot;levelProgress&quot;: 2}")"},
                 {"lantern_offer", ConvertLOOffer, ""},
                 {"casket_offer", ConvertMCOOffer, ""}};
    for (const auto& [type, convert, custom] : kinds) {
        // 1767600100.25 falls 100 seconds into the window, and "0" stands for an offer never
        // looked at. The first pair spells out its type because bare braces give the compiler
        // nothing to deduce it from.
        for (const auto& [lastVisit, opened] : {std::pair{"1767600100.25", true}, {"0", false}}) {
            PlayerProgress progress;
            convert(Offer(fmt::format(R"({} {} lastVisit="{}")", window, custom, lastVisit)), progress, GameData());
            // Read through the base class, so that one loop serves three different state types.
            const auto state = progress.OffersState.GetOffer<OfferStateBase>("o_1");
            ASSERT_NE(state, nullptr) << type;
            EXPECT_EQ(state->WindowWasOpened, opened) << type << " " << lastVisit;
        }
    }
}

// The conversion itself never makes a lantern or casket look that the game has no name for; the number costs that
// field.
TEST(OfferConversion, ALanternOrCasketNumberBeyondTheGamesCostsThatField) {
    ManualClock clock;
    constexpr std::string_view window = R"(from="1767600000" till="1767700000")";
    // Stage 3 is Gold, while 7 and -2 both fall back to Bronze. For the last seen stage, -1 has a
    // meaning of its own, NoLanternStarted, whereas 2147483647 and 4 become None.
    const struct {
        const char* stages;
        LOLevel current;
        LOLevel seen;
    } lanterns[] = {{R"(stage="3" lastSeenStage="-1")", LOLevel::Gold, NoLanternStarted},
                    {R"(stage="7" lastSeenStage="2147483647")", LOLevel::Bronze, LOLevel::None},
                    {R"(stage="-2" lastSeenStage="4")", LOLevel::Bronze, LOLevel::None}};
    for (const auto& [stages, current, seen] : lanterns) {
        PlayerProgress progress;
        ConvertLOOffer(XmlElement::Parse(fmt::format(R"(<OfferData id="lo" {}><customData><fx:Object {}/>)"
                                                     R"(</customData></OfferData>)",
                                                     window, stages)),
                       progress, GameData());
        const auto state = progress.OffersState.GetOffer<LOStateData>("lo");
        ASSERT_TRUE(state) << stages;
        EXPECT_EQ(state->CurrentLOLevel, current) << stages;
        EXPECT_EQ(state->LastSeenInBriefingLOLevel, seen) << stages;
    }

    PlayerProgress progress;
    // The progress needs its buildings before the conversion: three of them, matching the three
    // numbers in each list and the three attempt records expected below.
    progress.Buildings.States.resize(3);
    ConvertMCOOffer(XmlElement::Parse(fmt::format(R"(<OfferData id="mco" {}><customData><fx:Object )"
                                                  R"(casketLevelSeen="2147483647,3,4" housesLoses="5,6,7"/>)"
                                                  R"(</customData></OfferData>)",
                                                  window)),
                    progress, GameData());
    const auto casket = progress.OffersState.GetOffer<MCOStateData>("mco");
    ASSERT_TRUE(casket);
    // Stops the test here if the size differs, as the lines below index the vector without a
    // check.
    ASSERT_EQ(casket->LevelsAttempts.size(), 3u);
    // Of the seen values 2147483647, 3 and 4, only 3 maps to a named state here. The refused first
    // value leaves its neighbour alone: that building still gets its 5 attempts.
    EXPECT_EQ(casket->LevelsAttempts[0].LastSeenState, MCOBriefRewardState::None);
    EXPECT_EQ(casket->LevelsAttempts[0].Attempts, 5);
    EXPECT_EQ(casket->LevelsAttempts[1].LastSeenState, MCOBriefRewardState::Disappeared);
    EXPECT_EQ(casket->LevelsAttempts[2].LastSeenState, MCOBriefRewardState::None);
}

// The text splits at the colon, and blanks around either half don't count. A "_loop2" ending is
// cut from the group and gives Cycle 2.
TEST(OfferConversion, LevelTextsGiveTheirGroupLoopAndId) {
    const auto loop = GetLevelInfoFromAirLevelData(" saga_loop2 : 15 ");
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop->LevelGroup, "saga");
    EXPECT_EQ(loop->Cycle, 2);
    EXPECT_EQ(loop->LevelId, 15);
    // An id that isn't a number reads as 0 and the level is still returned, but an empty id, as in
    // "saga:" below, gives no level at all.
    const auto easy = GetLevelInfoFromAirLevelData("easy:x");
    ASSERT_TRUE(easy);
    EXPECT_EQ(easy->LevelGroup, "easy");
    EXPECT_FALSE(easy->Cycle);
    EXPECT_EQ(easy->LevelId, 0);
    EXPECT_FALSE(GetLevelInfoFromAirLevelData("saga:"));
}

TEST(OfferConversion, ABlackFridayKeepsItsVariantItsPacksAndItsFinalReward) {
    ManualClock clock;
    const std::string window = fmt::format(R"(id="bf_1" from="{}" till="{}" duration="0")", Now - 100, Now + 100);
    // The first part is the variant, falling back to 1 for "x". The next three belong to packs 1
    // to 3, and any count above zero lists the pack once: "0|3|0" gives {2}. The last part says
    // whether the final reward was given; "true" wins even with one pack bought, and with "false"
    // the reward is Ready in the row where all three packs are bought.
    const struct {
        const char* custom;
        int variant;
        BFOfferFinalRewardState finalReward;
        std::vector<int> bought;
    } cases[] = {
        {"2|1|1|1|x|false", 2, BFOfferFinalRewardState::Ready, {1, 2, 3}},
        {"1|0|3|0||true", 1, BFOfferFinalRewardState::Given, {2}},
        {"x|0|0|0||false", 1, BFOfferFinalRewardState::NotReady, {}},
    };
    for (const auto& [custom, variant, finalReward, bought] : cases) {
        const auto state = ConvertedBlackFriday(fmt::format(R"({} customDataStr="{}")", window, custom));
        ASSERT_TRUE(state) << custom;
        EXPECT_EQ(state->OfferVariantUid, variant) << custom;
        EXPECT_EQ(state->FinalRewardState, finalReward) << custom;
        EXPECT_EQ(state->AirPurchased, bought) << custom;
        // The window ends 100 seconds after Now, so the offer is still running and has no
        // finishing time.
        EXPECT_EQ(state->FinishedSec, 0) << custom;
        EXPECT_EQ(state->Manifest.DistributionType(), "fixed") << custom;
    }

    // Its window over: finished at its end.
    const auto over = ConvertedBlackFriday(
        fmt::format(R"(id="bf_1" from="{}" till="{}" customDataStr="1|1|0|0||false")", Now - 200, Now - 100));
    ASSERT_TRUE(over);
    // The finishing time is the window's end, not the moment of conversion, which comes 100
    // seconds later.
    EXPECT_EQ(over->FinishedSec, Now - 100);
}

TEST(OfferConversion, ABlackFridayWithoutItsWindowOrItsSixPartsIsLeftOut) {
    ManualClock clock;
    const std::string window = fmt::format(R"(id="bf_1" from="{}" till="{}")", Now - 100, Now + 100);
    // The trailing bar makes an empty fifth part, so this text is still one part short.
    EXPECT_FALSE(ConvertedBlackFriday(window + R"( customDataStr="1|1|1|1|")"));
    EXPECT_FALSE(ConvertedBlackFriday(window));
    EXPECT_FALSE(ConvertedBlackFriday(R"(id="bf_1" customDataStr="1|1|1|1||false")"));

    // The index in the message counts from zero, so 5 is the sixth part. The expectation has to
    // exist before the conversion that logs the line.
    const ExpectedErrors said{"Migration BF: bf_1 ivalid custom data arg 5:maybe"};
    EXPECT_FALSE(ConvertedBlackFriday(window + R"( customDataStr="1|1|1|1||maybe")"));
}

// The beginner's starting pack becomes an offer pack that runs for the time it ran; other special bundles stay behind.
TEST(OfferConversion, TheBeginnersStartingPackRunsForItsTimeFromItsStart) {
    ManualClock clock;
    PlayerProgress progress;
    MigrateSpecialBundleData(XmlElement::Parse(fmt::format(R"(<State><specialBundleData>
        <SpecialBundleData uid="bundle_beginner" from="{}" till="{}"/>
        <SpecialBundleData uid="bundle_other" from="1" till="2"/></specialBundleData></State>)",
                                                           Now - 600, Now + 3000)),
                             progress, GameData());

    // The pack is stored under "starting_pack", not under the uid "bundle_beginner" that it had in
    // the old save.
    const auto pack = progress.OffersState.GetOffer<OPStateData>("starting_pack");
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->StartedSec, Now - 600);
    EXPECT_EQ(pack->Manifest.BundleId(), "starting_pack");
    EXPECT_EQ(pack->Manifest.DistributionType(), "float");
    // A count of one shows that "bundle_other" left no pack behind.
    EXPECT_EQ(progress.OffersState.GetOffersByType<OPStateData>().size(), 1u);

    // A run of 9000000000 seconds doesn't fit a 32-bit integer, whose largest value is 2147483647;
    // the expected result is an exception rather than a wrapped duration.
    PlayerProgress tooLong;
    EXPECT_THROW(MigrateSpecialBundleData(XmlElement::Parse(R"(<State><specialBundleData>
        <SpecialBundleData uid="bundle_beginner" from="0" till="9000000000"/></specialBundleData></State>)"),
                                          tooLong, GameData()),
                 std::out_of_range);
}

}  // namespace
}  // namespace Kavro
