// Text keys of common buttons, prompts, timers and settings, and the markers that stand inside texts.
#pragma once

#include <string>

#include "core/text/TimeTextIds.h"

namespace Kavro::TextId {

// The same key as BillingBuyRubiesItemLoading below, so both names show one text and a change of
// the key has to be made in both places.
inline constexpr auto BillingNoConnectinTextId = "billing.buy_rubies_item.loading";
inline constexpr auto LivePanelFull = "live_panel.full";
inline constexpr auto PopupBuyLivesTitle = "popup.buy_lives.title";
// A declaration with constexpr auto gives a const char pointer: == between two of them compares
// addresses, not letters, and joining them with + needs a std::string on one side.
inline constexpr auto Tutorial = "help.xml.help.screen.1.title";
inline constexpr auto PopupBugreportSendRequest = "popup.bugreport.sendrequest";
inline constexpr auto PopupBugreportThanksForRequest = "popup.bugreport.thanksforrequest";
inline constexpr auto PopupSettingsTitleSettings = "popup.settings.title";
// The name speaks of settings, but the key belongs to the inbox of the side view, so a change to
// that text shows here too.
inline constexpr auto PopupSettingsTitleNews = "sideview.inbox.title";
inline constexpr auto PopupSettingsReport = "popup.settings.report";
inline constexpr auto PopupSettingsLanguage = "popup.settings.language";
inline constexpr auto PopupBankTitle = "popup.bank.title";
inline constexpr auto PopupBankMoreText = "bank.common.horizontal.more.text";
inline constexpr auto PopupBankMoreButton = "bank.common.vertical.more.button";
// This key and the next one are repeated further down as BankLentaPopular and BankLentaBestValue;
// keep each pair equal.
inline constexpr auto PopupBankMostPopular = "bank.lenta.popular";
inline constexpr auto PopupBankBestPrice = "bank.lenta.best_value";
inline constexpr auto PopupSettingsLogout = "popup.settings.logout";
inline constexpr auto PopupSettingsSound = "popup.settings.sound";
inline constexpr auto PopupSettingsMusic = "popup.settings.music";
inline constexpr auto PopupSettingsRotate = "popup.settings.rotate";
inline constexpr auto PopupSettingsAchievemens = "popup.settings.achievements";
inline constexpr auto PopupSettingsHelp = "popup.settings.help";
inline constexpr auto PopupSettingsName = "popup.settings.name";
inline constexpr auto PopupSettingsQuit = "popup.settings.quit";
// From here the keys leave the popup.settings prefix, so the keys of this group cannot be built
// from a common beginning.
inline constexpr auto PopupSettingsProfile = "profile.title";
inline constexpr auto PopupProfileSettingsLabelAvatar = "profile.label.avatar";
inline constexpr auto PopupProfileSettingsLabelNickname = "profile.label.nickname";
inline constexpr auto PopupRateTitle = "rate.popup.question";
inline constexpr auto PopupRateLater = "rate.popup.later";
inline constexpr auto PopupRateRate = "rate.popup.rate";
inline constexpr auto PopupRateDescription = "rate.popup.description";
inline constexpr auto ButtonOk = "button.ok";
inline constexpr auto RestartCaseText = "alert.reload";
inline constexpr auto RestartCaseButtonText = "alert.reload.button";
inline constexpr auto PopupPromptYes = "popup.prompt.yes";
inline constexpr auto PopupPromptNo = "popup.prompt.no";
inline constexpr auto ConfirmQuitToTown = "confirm.quit_to_town";
inline constexpr auto BankLentaPopular = "bank.lenta.popular";
inline constexpr auto BankLentaBestValue = "bank.lenta.best_value";
// The names declared as std::string are single objects shared by the whole program, and they are
// not const: an assignment anywhere would change the key for every user. They also can't be used
// in constant expressions, unlike the constexpr ones.
inline std::string PopupPromptTitleBillingNoInternet = "viral.no_internet";
inline std::string BillingBuyRubiesItemLoading = "billing.buy_rubies_item.loading";
inline std::string BuyNow = "common.buy_now";
inline std::string TapToGetReward = "popup.tap_to_get_reward";
inline std::string CommonLastChance = "common.last_chance";
inline constexpr auto ProgressNotSavedMessage = "popup.progress_not_saved.message";
// Title, message and button belong to one popup. The three names with ObsoleteClient repeat the
// same parts under their own keys, so a new part needs a key in both sets.
inline std::string ProgressRestorePopupTitle = "popup.progress_restore.title";
inline std::string ProgressRestorePopupMessage = "popup.progress_restore.message";
inline std::string ProgressRestorePopupButton = "popup.progress_restore.button";
inline std::string ProgressRestorePopupObsoleteClientTitle = "popup.progress_restore.obsolete_client_title";
inline std::string ProgressRestorePopupObsoleteClientMessage = "popup.progress_restore.obsolete_client_message";
inline std::string ProgressRestorePopupObsoleteClientButton = "popup.progress_restore.obsolete_client_button";
inline std::string SkipVideo = "popup.video_player.skip";
inline constexpr auto SendGiftsButtonText = "button.send";
inline constexpr auto SettingsNoNewText = "pupup.settings.no_news";
inline constexpr auto SettingsNoNewButton = "popup.settings.no_news_go_button";
inline constexpr auto CutsceneButtonSkip = "cutscene.button.skip";
// Description and title share the prefix popup.purchasedone, though the names say InappComplete;
// search for the key, not the name, when looking for the text.
inline constexpr auto InappCompleteSucceedDescription = "popup.purchasedone.description";
inline constexpr auto InappCompleteSucceedTitle = "popup.purchasedone.title";
inline constexpr auto PROMPT_CLOSE = "prompt.close";

// From here on the values are not keys to look up but markers inside a finished text. A text
// "{current}/{total}" filled with 3 and 10 reads "3/10". The braces are part of the marker.
inline constexpr auto Substring_Current = "{current}";
inline constexpr auto Substring_Total = "{total}";
inline constexpr auto Substring_Price = "{price}";
inline constexpr auto Substring_Version = "{version}";
// A marker by number instead of by name, for texts whose one value has no name of its own.
inline constexpr auto Substring_Param0 = "{0}";
// A whole pattern with two markers, not a key: with "Level" for {txt} and 12 for {lvl} it gives
// "Level: 12".
inline constexpr auto ClanMemberLevelFormat = "{txt}: {lvl}";

}  // namespace Kavro::TextId
