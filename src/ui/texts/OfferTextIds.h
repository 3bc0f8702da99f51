// Text keys of offers, news messages and the daily bonus.
#pragma once

#include "gamedata/texts/RewardTextIds.h"

#include <string>

namespace Kavro::TextId {

// The templates that start with the marker are not usable as keys until an id is filled in. With
// the id "news1" this one becomes "news1.title".
inline constexpr auto NMTitle = "(?P<offer_id>).title";
inline constexpr auto NMDescription = "(?P<offer_id>).description";
inline constexpr auto NMPostUpdateTitle = "(?P<offer_id>).postUpdate.title";
inline constexpr auto NMPostUpdateDescription = "(?P<offer_id>).postUpdate.description";
// The force-update templates are filled by the GetNMForceUpdate getters in OfferKindTextIds.cpp.
inline constexpr auto NM_FORCE_UPDATE_TITLE = "(?P<offer_id>).forceUpdate.title";
inline constexpr auto NM_FORCE_UPDATE_DESCRIPTION = "(?P<offer_id>).forceUpdate.description";
inline constexpr auto NM_FORCE_UPDATE_BUTTON = "(?P<offer_id>).forceUpdate.button";
inline constexpr auto OfferPackButtonBuy = "offer.pack.button.buy";
inline constexpr auto PopupOfferFacebookButton = "popup.offer.facebook.button";
inline constexpr auto PopupOfferGgButton = "popup.offer.gg.button";
// This and the next are std::string objects built at run time, not compile-time pointers like the
// constants around them, so they cannot be used in constant expressions.
inline std::string FBOfferFacebook = "popup.offer.facebook.text";
// Holds the same key as PopupOfferFacebookButton, so both show one translation.
inline std::string FBConnectButtonText = "popup.offer.facebook.button";
// The marker has to be spelled exactly as in the templates it fills, including those written out
// in OfferKindTextIds.cpp.
inline constexpr auto BundleIdSubstringToReplace = "(?P<bundle_id>)";
inline constexpr auto FBOfferIconLabel = "offer.fb.icon.label";
inline constexpr auto OfferIdSubstringToReplace = "(?P<offer_id>)";
// Here the marker follows "offer.", so the id "spring" gives "offer.spring.title", while the NM
// templates put the id first.
inline constexpr auto OfferTitle = "offer.(?P<offer_id>).title";
inline constexpr auto OfferTimeDescription = "offer.(?P<offer_id>).timeDescription";
inline constexpr auto BlackFridayRibbon1 = "offer.(?P<offer_id>).ribbon_1";
inline constexpr auto BlackFridayRibbon2 = "offer.(?P<offer_id>).ribbon_2";
// A short name for a key that does not contain it: the text is the icon label of an offer pack.
// The next constant likewise names a preloader text.
inline constexpr auto Open = "offer.pack.icon.label";
inline constexpr auto Soon = "offer.preloader.text";
inline constexpr auto NM_BUTTON_LINK = "news_message.button.link";
inline constexpr auto NM_BUTTON_UPDATE = "news_message.button.update";
inline constexpr auto NM_BUTTON_REWARD = "news_message.button.reward";
inline constexpr auto NM_DESCRIPTION_EXPAND = "news_message.description.expand";
inline constexpr auto NM_DESCRIPTION_COLLAPSE = "news_message.description.collapse";
// The icon label sits under "daily_gift", while the other daily bonus keys begin with
// "daily.bonus".
inline constexpr auto DailyBonusIconLabel = "daily_gift.icon.label";
inline constexpr auto DailyBonusTitle = "daily.bonus.title";
inline constexpr auto DailyBonusDay = "daily.bonus.label";
inline constexpr auto DailyBonusSpin = "daily.bonus.button";
inline constexpr auto DailyBonusRewardTitle = "daily.bonus.reward.title";
inline constexpr auto DailyBonusRewardLabel = "daily.bonus.reward.label";
inline constexpr auto DailyBonusComeTomorrow = "daily.bonus.tomorrow";

}  // namespace Kavro::TextId
