// Text keys of the kinds of offers: most builders return a key, the "description" ones a text with its markers
// filled. Ids are filled into their templates; numbers are written in plain decimal.
#pragma once

#include <string>
#include <string_view>

#include "core/text/UILocalizedTextData.h"

namespace Kavro::TextId {

// Strongbox offer.
std::string GetSBOInfoStep1TextId();
// Keys returned as std::string carry no replacements. A text with a marker needs one of the
// getters that return UILocalizedTextData, or the caller has to supply the replacement.
std::string GetSBOInfoStep2TextId();
std::string GetSBOInfoStep3TextId();
std::string GetSBOInfoVictoryTextId();
std::string GetSBOInfoContinueTextId();
std::string GetSBOMainTitleTextId();
std::string GetSBOMainButtonBuyTextId();
std::string GetSBOIconFullTextId();
// The return type differs from that of the neighbouring getters although the name also ends in
// TextId. The result is a complete description and not a key, so it cannot be stored as a
// std::string.
UILocalizedTextData GetSBODescriptionStep1TextId();
UILocalizedTextData GetSBODescriptionStep2TextId();
std::string GetSBOBuyTextId();
UILocalizedTextData GetSBOTooltipTitleTextId();
std::string GetSBODescriptionLastChanceTextId();
std::string GetSBOTitleLastChanceTextId();
// The number fills the {count} marker of the translated text; the key is the same for each amount.
UILocalizedTextData GetSBOMainDescriptionText(int minRubiesToBuy);
UILocalizedTextData GetSBODescriptionStep0TextId(int minRubiesToBuy);
UILocalizedTextData GetSBOTooltipDescriptionText(int minRubiesToBuy);

// Train race.
std::string GetTROInfoStep1();
std::string GetTROInfoStep2();
std::string GetTROInfoStep3();
std::string GetTROInfoVictory();
std::string GetTROInfoContinue();
std::string GetTROMainTitle();
std::string GetTROTakeRewardBtn();
std::string GetTROStationRewardPopupTitle();
std::string GetTROFinalStationRewardPopupTitle();
std::string GetTRONextIterationPopupTitle();
std::string GetTRONextIterationPopupDescription();
// Shares its key with the final station title above, so the two popups cannot be worded
// differently without a new key.
std::string GetTROConsolationRewardPopupTitle();
std::string GetTROConsolationRewardPopupDescription();
std::string GetTROM3Tutorial();
std::string GetTROMapFinalStationTutorial();
std::string GetTROMapLeaderboardsTutorial();
// Takes text where the next counted getter takes an int: nothing here depends on the number's
// value, so no plural form is chosen.
UILocalizedTextData GetTROTooltipTitle(std::string_view count);
// The count and the plural of the tickets, by the plural rule of the text language.
UILocalizedTextData GetTROConsolationRewardTickets(int count);

// Cryptex offer.
std::string GetCOInfoTitle();
std::string GetCOInfoDescription();
std::string GetCOTooltipReward1();
std::string GetCOTooltipReward2();
std::string GetCOTooltipReward3();
// Unlike its SBO and TRO counterparts, this getter has a key of its own, apart from the info
// description.
std::string GetCOContinue();
std::string GetCORewardTitle();

// Lantern offer.
std::string GetLOMainTitle();
std::string GetLOMainDescription();
std::string GetLOInfoStep1();
std::string GetLOInfoStep2();
std::string GetLOInfoStep3();
std::string GetLOInfoOk();
std::string GetLOInfoDescription();
// Indexes run from 0 to 3 and pair with the description getters below. A caller holding the index
// as a number has to choose the function itself.
std::string GetLOTooltipTitle0();
std::string GetLOTooltipTitle1();
std::string GetLOTooltipTitle2();
std::string GetLOTooltipTitle3();
std::string GetLOTooltipDescription0();
std::string GetLOTooltipDescription1();
std::string GetLOTooltipDescription2();
std::string GetLOTooltipDescription3();

// Casket offer.
std::string GetMCOMainTitle();
std::string GetMCOMainDescription();
// Gold, silver and bronze stand for the key suffixes 0, 1 and 2 throughout this group.
std::string GetMCOGoldCasketName();
std::string GetMCOSilverCasketName();
std::string GetMCOBronzeCasketName();
std::string GetMCOMatch3InfoTitleGold();
std::string GetMCOMatch3InfoTitleSilver();
std::string GetMCOMatch3InfoTitleBronze();
std::string GetMCOMatch3InfoDescriptionGold();
std::string GetMCOMatch3InfoDescriptionSilver();
std::string GetMCOMatch3InfoDescriptionBronze();
std::string GetMCORewardDescriptionGold();
std::string GetMCORewardDescriptionSilver();
std::string GetMCORewardDescriptionBronze();

// Following, pioneer, regular and unique-pack offers, news messages.
std::string GetFOSaleTextId(std::string_view id);
// The id starts the key with no "offer." prefix, unlike the ids of the offers in this group.
std::string GetNMForceUpdateTitleTextId(std::string_view id);
std::string GetNMForceUpdateDescriptionTextId(std::string_view id);
std::string GetNMForceUpdateButtonTextId(std::string_view id);
std::string GetPOBuyBtnTextId(std::string_view id);
// The id goes into the key before the lookup, so the result can be rendered without any further
// replacement.
UILocalizedTextData GetPOConfirmLocalizedData(std::string_view id);
// The unique pack getters take a bundle id, while GetUPBuyRubiesButtonLabel below takes an offer
// id. Both are string_views, so a mix-up compiles and yields a key for the wrong text.
std::string GetUniquePackOfferTitleTextId(std::string_view bundleId);
std::string GetUniquePackDescriptionTextId(std::string_view bundleId);
std::string GetUniquePackDescriptionLastChanceTextId(std::string_view bundleId);
std::string GetUniquePackSaleTextId(std::string_view bundleId);
std::string GetUniquePackTitleLastChanceTextId(std::string_view bundleId);
std::string GetROTitle(std::string_view bundleID);
std::string GetROLastChance(std::string_view bundleID);
std::string GetUPBuyRubiesButtonLabel(std::string_view offerId);

}  // namespace Kavro::TextId
