/*
 * Compares the localization keys and text descriptions that the TextId builders return with
 * strings written out here. Ids and numbers go into templates by way of markers, and a builder
 * gives back either a bare key or a UILocalizedTextData, which pairs a key with replacements for
 * the shown text. No translation is checked: the tests stop at the key. The text language is
 * global state that the plural test changes and has to restore.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/UILocalizedTextData.h"
#include "ui/texts/TextId.h"
#include "ui/texts/TextIdTemplates.h"

namespace Kavro {
namespace {

struct KeyCase {
    std::string Built;
    std::string Expected;
};

TEST(TextIdTest, BuildersFillTheirTemplates) {
    // Numbers go in as plain digits: 1000 gives "step1000" without a separator, and a league of -1
    // is printed as it is. In the daily gift's title, though, -1 means no variant and drops the
    // "var" part, while 0 in its description is a variant like any other.
    const std::vector<KeyCase> cases = {
        {TextId::GetFOSaleTextId("fo_1"), "offer.fo_1.sale"},
        {TextId::GetPOBuyBtnTextId("po_2"), "offer.po_2.buy"},
        {TextId::GetROTitle("ro_3"), "offer.ro_3.title"},
        {TextId::GetROLastChance("ro_3"), "offer.ro_3.last_chance"},
        {TextId::GetUniquePackTitleLastChanceTextId("up"), "offer.up.title.last_chance"},
        {TextId::GetUPBuyRubiesButtonLabel("up"), "offer.up.buy_now"},
        {TextId::GetNMForceUpdateButtonTextId("news"), "news.forceUpdate.button"},
        {TextId::GetSEMapRollBackInfo("se_4"), "special.event.se_4.town.plate"},
        {TextId::GetMarathonNextStageNotificationDescription("m"),
         "special.event.m.notification.stage.next.description"},
        {TextId::GetTOChampionSubtitle("to_5", 3), "offer.to_5.champion.3.subtitle"},
        {TextId::GetTOLeagueTitle(2), "competition.league.2"},
        {TextId::GetTOMTooltipDescription(0), "offer.SB_TO_Medals.match3.tooltip.0.description"},
        {TextId::GetTOMLeagueTitle(4), "competition.medals.league.4"},
        {TextId::GetTOMHelpStep(2), "offer.SB_TO_Medals.info.step2"},
        {TextId::GetTOAInfoStep("toa", 1000), "offer.toa.info.step1000"},
        {TextId::GetTOAInitialInfo("toa", 2), "offer.toa.tutorial.step.2"},
        {TextId::GetTOATooltipPrizePlace("toa", 1), "offer.toa.tooltip.prize.title.1"},
        {TextId::GetTOASelectAirshipNameShip("toa", "Red"), "offer.toa.selectAirshipPopup.nameShipRed"},
        {TextId::GetTOALeagueTitle(-1), "competition.airships.league.-1"},
        {TextId::GetReturnNotificationTitle(7), "notification.local.return.day.7.title"},
        {TextId::GetTONotificationDescription(12), "notification.local.to.range.12.description"},
        {TextId::GetDailyGiftNotificationTitle(-1), "notification.local.daily.title"},
        {TextId::GetDailyGiftNotificationTitle(2), "notification.local.daily.title.var.2"},
        {TextId::GetDailyGiftNotificationDescription(0), "notification.local.daily.description.var.0"},
    };
    for (const KeyCase& c : cases) EXPECT_EQ(c.Built, c.Expected);
}

TEST(TextIdTest, EveryMarkerIsFilledAndAValueIsNeverSearchedAgain) {
    // The tail "<B><A>" turns into "21": the markers stand side by side and each value lands in
    // its own place.
    EXPECT_EQ(TextId::FillTemplate("<A>.x.<A>.<B><A>", {{"<A>", "1"}, {"<B>", "2"}}), "1.x.1.21");
    EXPECT_EQ(TextId::GetSENameTextId("a<SEID>b"), "special.event.a<SEID>b.name");
    EXPECT_EQ(TextId::GetTOResultLabel("<BundleId>"), "offer.<BundleId>.icon.results");
    // Each value carries the other's marker, so filling one marker after the other over the whole
    // text would alter whichever value went in first.
    EXPECT_EQ(TextId::GetTOASelectAirshipNameShip("b<SHIP_ID>", "s<BundleId>"),
              "offer.b<SHIP_ID>.selectAirshipPopup.nameShips<BundleId>");
    EXPECT_EQ(TextId::GetNMForceUpdateTitleTextId("(?P<offer_id>)"), "(?P<offer_id>).forceUpdate.title");
    EXPECT_EQ(TextId::GetUniquePackSaleTextId("(?P<bundle_id>)"), "offer.(?P<bundle_id>).sale");
}

TEST(TextIdTest, DescriptionsHoldTheKeyAndTheNamedReplacements) {
    EXPECT_EQ(TextId::GetSBOMainDescriptionText(1500),
              UILocalizedTextData(LocalizedTextData("offer.SB_SBO.main.description"),
                                  {ReplaceTextDataConst("{count}", "1500")}));
    EXPECT_EQ(TextId::GetSBODescriptionStep1TextId(), UILocalizedTextData("offer.SB_SBO.main.description.1"));
    EXPECT_EQ(TextId::GetTROTooltipTitle("40"),
              UILocalizedTextData(LocalizedTextData("offer.SB_TRO_Trains.tooltip.title"),
                                  {ReplaceTextDataConst("{count}", "40")}));
    EXPECT_EQ(TextId::GetPOConfirmLocalizedData("po_2"), UILocalizedTextData("offer.po_2.prompt"));
}

TEST(TextIdTest, ConsolationTicketsTakeThePluralOfTheirCount) {
    Localization::SetTextLanguage(Language::RU);
    // The two replacements differ in kind: the count is fixed text, while "{items}" is itself a
    // key to be translated.
    const auto tickets = [](int count, const char* form) {
        return UILocalizedTextData(
            LocalizedTextData("offer.SB_TRO_Trains.booby.popup.tickets.count"),
            {ReplaceTextDataConst("{count}", std::to_string(count)),
             ReplaceTextDataLocalized("{items}", std::string("offer.SB_TRO_Trains.tickets.") + form)});
    };
    // Russian picks the form by the last digits: 21 goes with 1, 12 belongs to the exception from
    // 11 to 14, and 3 to the group from 2 to 4.
    EXPECT_EQ(TextId::GetTROConsolationRewardTickets(21), tickets(21, "form1"));
    EXPECT_EQ(TextId::GetTROConsolationRewardTickets(12), tickets(12, "form3"));
    EXPECT_EQ(TextId::GetTROConsolationRewardTickets(3), tickets(3, "form2"));
    // Reached even when an expectation above fails, so later tests do not run in Russian.
    Localization::SetTextLanguage(Language::EN);
}

TEST(TextIdTest, SomeBuildersShareAKey) {
    // Comparing the builders alone would pass if both changed together, so the key is spelled out
    // as well.
    EXPECT_EQ(TextId::GetMarathonInfoDescriptionTextId("m"), TextId::GetMarathonTapToContinueTextId("m"));
    EXPECT_EQ(TextId::GetMarathonInfoDescriptionTextId("m"), "special.event.m.continue");
    EXPECT_EQ(TextId::GetTROFinalStationRewardPopupTitle(), TextId::GetTROConsolationRewardPopupTitle());
    EXPECT_EQ(TextId::GetTROFinalStationRewardPopupTitle(), "offer.SB_TRO_Trains.popup_final_reward.title");
}

}  // namespace
}  // namespace Kavro
