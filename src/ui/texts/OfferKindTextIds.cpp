/*
 * Builds the text keys of offers, and UILocalizedTextData where a caller needs a whole text
 * description. Getters without parameters return fixed keys. Getters that take an id put it into
 * the key itself, mostly through FillTemplate, so the id decides which text is found. Getters that
 * take a count keep the key fixed and pass the count as a replacement for a marker inside the
 * translated text, so the count decides what the found text says. No state is kept, so the getters
 * can be called in any order.
 */
#include "ui/texts/OfferKindTextIds.h"

#include "ui/texts/OfferTextIds.h"
#include "ui/texts/TextIdTemplates.h"

namespace Kavro::TextId {
namespace {

// Each marker has to match, character for character and in case, the one written in its templates.
// A template and its marker therefore change together.
constexpr auto FO_SUBSTRING_TO_REPLACE_BY_ID = "<FOID>";
constexpr auto FO_SALE = "offer.<FOID>.sale";
constexpr auto PO_SUBSTRING_TO_REPLACE_BY_ID = "<POID>";
constexpr auto PO_BUY_BTN = "offer.<POID>.buy";
constexpr auto PO_CONFIRM_TEXT = "offer.<POID>.prompt";
// This marker stands in the translated texts and not in a key, so renaming it here means changing
// the translations too.
constexpr auto SBO_COUNT = "{count}";
constexpr auto ROBundleID = "<BundleID>";
constexpr auto ROTitle = "offer.<BundleID>.title";
constexpr auto ROLastChance = "offer.<BundleID>.last_chance";
constexpr auto TRO_COUNT = "{count}";
constexpr auto TRO_ITEMS = "{items}";
// A stem and not a complete key: TicketsForm adds the digit of the plural form.
constexpr auto TROTicketsForm = "offer.SB_TRO_Trains.tickets.form";

// A count of 50 becomes the constant text "50" for the {count} marker. The number is not checked,
// so zero and negative values are written as they are.
UILocalizedTextData WithCount(std::string_view textId, int count) {
    return UILocalizedTextData(LocalizedTextData(textId), {ReplaceTextDataConst(SBO_COUNT, std::to_string(count))});
}

// The plural's number follows the stem directly: "offer.SB_TRO_Trains.tickets.form1".
std::string TicketsForm(int count) {
    // Made a std::string first, because two plain character pointers cannot be joined with +.
    const std::string stem = TROTicketsForm;
    // The three candidates are passed in the order of their digits, and getForm picks one by
    // count. What comes back is a key, so the caller still has to have it translated.
    return CasesUtil::getForm(count, stem + "1", stem + "2", stem + "3");
}

}  // namespace

std::string GetSBOInfoStep1TextId() {
    return "offer.SB_SBO.info.step1";
}

std::string GetSBOInfoStep2TextId() {
    return "offer.SB_SBO.info.step2";
}

std::string GetSBOInfoStep3TextId() {
    return "offer.SB_SBO.info.step3";
}

// The key ends in "win", not "victory"; the TRO getter for the same step follows the same wording.
std::string GetSBOInfoVictoryTextId() {
    return "offer.SB_SBO.info.win";
}

// The Continue getter uses the key that ends in "info.description", as GetTROInfoContinue does.
// The CO offer differs: it has separate keys for its description and for continue.
std::string GetSBOInfoContinueTextId() {
    return "offer.SB_SBO.info.description";
}

std::string GetSBOMainTitleTextId() {
    return "offer.SB_SBO.main.title";
}

std::string GetSBOMainButtonBuyTextId() {
    return "offer.SB_SBO.main.button";
}

std::string GetSBOIconFullTextId() {
    return "offer.SB_SBO.icon.full";
}

// Returns a description though no replacement is given, so a caller can handle it the same way as
// the counted step 0. Passing it to LocalizedText::Initialize replaces the label's whole
// description, whereas passing a bare key keeps the label's earlier replacements.
UILocalizedTextData GetSBODescriptionStep1TextId() {
    return UILocalizedTextData("offer.SB_SBO.main.description.1");
}

UILocalizedTextData GetSBODescriptionStep2TextId() {
    return UILocalizedTextData("offer.SB_SBO.main.description.2");
}

std::string GetSBOBuyTextId() {
    return "offer.SB_SBO.buy.success";
}

UILocalizedTextData GetSBOTooltipTitleTextId() {
    return UILocalizedTextData("offer.SB_SBO.main.tooltip.title");
}

// The SBO keys write "last.chance" with a dot, while the unique pack and RO keys write
// "last_chance" with an underscore. A search for one spelling misses the other.
std::string GetSBODescriptionLastChanceTextId() {
    return "offer.SB_SBO.main.last.chance";
}

std::string GetSBOTitleLastChanceTextId() {
    return "offer.SB_SBO.title.last.chance";
}
UILocalizedTextData GetSBOMainDescriptionText(int minRubiesToBuy) {
    return WithCount("offer.SB_SBO.main.description", minRubiesToBuy);
}

// Step 0 is the one numbered step that takes the count; steps 1 and 2 are plain texts.
UILocalizedTextData GetSBODescriptionStep0TextId(int minRubiesToBuy) {
    return WithCount("offer.SB_SBO.main.description.0", minRubiesToBuy);
}

UILocalizedTextData GetSBOTooltipDescriptionText(int minRubiesToBuy) {
    return WithCount("offer.SB_SBO.main.tooltip.description", minRubiesToBuy);
}

std::string GetTROInfoStep1() {
    return "offer.SB_TRO_Trains.info.step1";
}

std::string GetTROInfoStep2() {
    return "offer.SB_TRO_Trains.info.step2";
}

std::string GetTROInfoStep3() {
    return "offer.SB_TRO_Trains.info.step3";
}

std::string GetTROInfoVictory() {
    return "offer.SB_TRO_Trains.info.win";
}

std::string GetTROInfoContinue() {
    return "offer.SB_TRO_Trains.info.description";
}

std::string GetTROMainTitle() {
    return "offer.SB_TRO_Trains.main.title";
}

std::string GetTROTakeRewardBtn() {
    return "offer.SB_TRO_Trains.popup_choice.button.reward";
}

// The popup's title is read from a key that ends in "popup_choice.description", next to the button
// key of the same popup.
std::string GetTROStationRewardPopupTitle() {
    return "offer.SB_TRO_Trains.popup_choice.description";
}

std::string GetTROFinalStationRewardPopupTitle() {
    return "offer.SB_TRO_Trains.popup_final_reward.title";
}

std::string GetTRONextIterationPopupTitle() {
    return "offer.SB_TRO_Trains.restart.title";
}

std::string GetTRONextIterationPopupDescription() {
    return "offer.SB_TRO_Trains.restart.description";
}

// Returns the same key as GetTROFinalStationRewardPopupTitle, so a change to that translation
// shows in both popups. The descriptions are not shared: this popup has its own key below.
std::string GetTROConsolationRewardPopupTitle() {
    return "offer.SB_TRO_Trains.popup_final_reward.title";
}

std::string GetTROConsolationRewardPopupDescription() {
    return "offer.SB_TRO_Trains.booby.popup.description";
}

std::string GetTROM3Tutorial() {
    return "offer.SB_TRO_Trains.tutorial.step.match3.tickets";
}

// The map tutorial steps are numbered in their keys, 1 for the final station and 2 for the
// leaderboards, while the match-3 step has a named key.
std::string GetTROMapFinalStationTutorial() {
    return "offer.SB_TRO_Trains.tutorial.step.1";
}

std::string GetTROMapLeaderboardsTutorial() {
    return "offer.SB_TRO_Trains.tutorial.step.2";
}
// The count arrives as text and is passed on as given, so its format is up to the caller.
UILocalizedTextData GetTROTooltipTitle(std::string_view count) {
    return UILocalizedTextData(LocalizedTextData("offer.SB_TRO_Trains.tooltip.title"),
                               {ReplaceTextDataConst(TRO_COUNT, count)});
}

// Two markers are filled. For a count of 5, {count} gets the constant "5", and {items} gets the
// key that TicketsForm picked for 5. That one goes through ReplaceTextDataLocalized because it is
// a key to be translated, and as a constant it would appear on screen as the raw key.
UILocalizedTextData GetTROConsolationRewardTickets(int count) {
    return UILocalizedTextData(LocalizedTextData("offer.SB_TRO_Trains.booby.popup.tickets.count"),
                               {ReplaceTextDataConst(TRO_COUNT, std::to_string(count)),
                                ReplaceTextDataLocalized(TRO_ITEMS, TicketsForm(count))});
}

std::string GetCOInfoTitle() {
    return "offer.SB_CO.info.title";
}

std::string GetCOInfoDescription() {
    return "offer.SB_CO.info.description";
}

std::string GetCOTooltipReward1() {
    return "offer.SB_CO.tooltip.reward.1";
}

std::string GetCOTooltipReward2() {
    return "offer.SB_CO.tooltip.reward.2";
}

std::string GetCOTooltipReward3() {
    return "offer.SB_CO.tooltip.reward.3";
}

std::string GetCOContinue() {
    return "offer.SB_CO.info.continue";
}

std::string GetCORewardTitle() {
    return "offer.SB_CO.reward.title";
}
std::string GetLOMainTitle() {
    return "offer.SB_LO.main.title";
}

std::string GetLOMainDescription() {
    return "offer.SB_LO.main.description";
}

std::string GetLOInfoStep1() {
    return "offer.SB_LO.info.step1";
}

std::string GetLOInfoStep2() {
    return "offer.SB_LO.info.step2";
}

std::string GetLOInfoStep3() {
    return "offer.SB_LO.info.step3";
}

std::string GetLOInfoOk() {
    return "offer.SB_LO.info.ok";
}

std::string GetLOInfoDescription() {
    return "offer.SB_LO.info.description";
}

// Tooltip titles and descriptions share the suffixes 0 to 3, so title 2 belongs with description
// 2. Numbering starts at 0 here, but at 1 for the info steps above.
std::string GetLOTooltipTitle0() {
    return "offer.SB_LO.tooltip.title.0";
}

std::string GetLOTooltipTitle1() {
    return "offer.SB_LO.tooltip.title.1";
}

std::string GetLOTooltipTitle2() {
    return "offer.SB_LO.tooltip.title.2";
}

std::string GetLOTooltipTitle3() {
    return "offer.SB_LO.tooltip.title.3";
}

std::string GetLOTooltipDescription0() {
    return "offer.SB_LO.tooltip.description.0";
}

std::string GetLOTooltipDescription1() {
    return "offer.SB_LO.tooltip.description.1";
}

std::string GetLOTooltipDescription2() {
    return "offer.SB_LO.tooltip.description.2";
}

std::string GetLOTooltipDescription3() {
    return "offer.SB_LO.tooltip.description.3";
}
std::string GetMCOMainTitle() {
    return "offer.SB_MCO.main.title";
}

std::string GetMCOMainDescription() {
    return "offer.SB_MCO.main.description";
}

// The casket names double as tooltip titles. Gold is 0, silver is 1 and bronze is 2, and the
// match-3 and reward keys below keep the same order; swapping digits in one group would put one
// casket's text beside another's.
std::string GetMCOGoldCasketName() {
    return "offer.SB_MCO.tooltip.title.0";
}

std::string GetMCOSilverCasketName() {
    return "offer.SB_MCO.tooltip.title.1";
}

std::string GetMCOBronzeCasketName() {
    return "offer.SB_MCO.tooltip.title.2";
}

std::string GetMCOMatch3InfoTitleGold() {
    return "offer.SB_MCO.match3.tooltip.title.0";
}

std::string GetMCOMatch3InfoTitleSilver() {
    return "offer.SB_MCO.match3.tooltip.title.1";
}

std::string GetMCOMatch3InfoTitleBronze() {
    return "offer.SB_MCO.match3.tooltip.title.2";
}

std::string GetMCOMatch3InfoDescriptionGold() {
    return "offer.SB_MCO.match3.tooltip.description.0";
}

std::string GetMCOMatch3InfoDescriptionSilver() {
    return "offer.SB_MCO.match3.tooltip.description.1";
}

std::string GetMCOMatch3InfoDescriptionBronze() {
    return "offer.SB_MCO.match3.tooltip.description.2";
}

// The reward texts have descriptions by casket but no titles of their own here.
std::string GetMCORewardDescriptionGold() {
    return "offer.SB_MCO.reward.description.0";
}

std::string GetMCORewardDescriptionSilver() {
    return "offer.SB_MCO.reward.description.1";
}

std::string GetMCORewardDescriptionBronze() {
    return "offer.SB_MCO.reward.description.2";
}
// An id of "spring" gives "offer.spring.sale".
std::string GetFOSaleTextId(std::string_view id) {
    return FillTemplate(FO_SALE, FO_SUBSTRING_TO_REPLACE_BY_ID, id);
}

// These templates begin with the marker and have no "offer." in front, so the id "news1" gives
// "news1.forceUpdate.title". The id has to be the complete first part of the key.
std::string GetNMForceUpdateTitleTextId(std::string_view id) {
    return FillTemplate(NM_FORCE_UPDATE_TITLE, OfferIdSubstringToReplace, id);
}

std::string GetNMForceUpdateDescriptionTextId(std::string_view id) {
    return FillTemplate(NM_FORCE_UPDATE_DESCRIPTION, OfferIdSubstringToReplace, id);
}

std::string GetNMForceUpdateButtonTextId(std::string_view id) {
    return FillTemplate(NM_FORCE_UPDATE_BUTTON, OfferIdSubstringToReplace, id);
}

std::string GetPOBuyBtnTextId(std::string_view id) {
    return FillTemplate(PO_BUY_BTN, PO_SUBSTRING_TO_REPLACE_BY_ID, id);
}

// The key is looked up with the id in it: a marker left in the key would only show the key.
UILocalizedTextData GetPOConfirmLocalizedData(std::string_view id) {
    return UILocalizedTextData(FillTemplate(PO_CONFIRM_TEXT, PO_SUBSTRING_TO_REPLACE_BY_ID, id));
}

std::string GetUniquePackOfferTitleTextId(std::string_view bundleId) {
    // The template is written out here, but its marker comes from OfferTextIds.h. The text
    // "(?P<bundle_id>)" has to stay identical in both places, here and in the four getters below.
    return FillTemplate("offer.(?P<bundle_id>).title", BundleIdSubstringToReplace, bundleId);
}

std::string GetUniquePackDescriptionTextId(std::string_view bundleId) {
    return FillTemplate("offer.(?P<bundle_id>).description", BundleIdSubstringToReplace, bundleId);
}

std::string GetUniquePackDescriptionLastChanceTextId(std::string_view bundleId) {
    return FillTemplate("offer.(?P<bundle_id>).description.last_chance", BundleIdSubstringToReplace, bundleId);
}

std::string GetUniquePackSaleTextId(std::string_view bundleId) {
    return FillTemplate("offer.(?P<bundle_id>).sale", BundleIdSubstringToReplace, bundleId);
}

std::string GetUniquePackTitleLastChanceTextId(std::string_view bundleId) {
    return FillTemplate("offer.(?P<bundle_id>).title.last_chance", BundleIdSubstringToReplace, bundleId);
}

std::string GetROTitle(std::string_view bundleID) {
    return FillTemplate(ROTitle, ROBundleID, bundleID);
}

// The RO key puts "last_chance" directly after the id, so "b1" gives "offer.b1.last_chance", with
// no title or description part as in the unique pack keys.
std::string GetROLastChance(std::string_view bundleID) {
    return FillTemplate(ROLastChance, ROBundleID, bundleID);
}

// Joined by hand instead of from a template: "pack7" gives "offer.pack7.buy_now". The string_view
// is copied into a std::string because + does not join it to a string directly. An empty id is not
// caught and gives "offer..buy_now".
std::string GetUPBuyRubiesButtonLabel(std::string_view offerId) {
    return "offer." + std::string(offerId) + ".buy_now";
}

}  // namespace Kavro::TextId
