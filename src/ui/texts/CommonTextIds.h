// Text keys of common buttons, prompts, timers and settings, and the markers that stand inside texts.
#pragma once

namespace Kavro::TextId {

inline constexpr auto BillingNoConnectinTextId = "billing.buy_rubies_item.loading";
inline constexpr auto LivePanelFull = "live_panel.full";
inline constexpr auto PopupBuyLivesTitle = "popup.buy_lives.title";
inline constexpr auto Tutorial = "help.xml.help.screen.1.title";
inline constexpr auto OfferTimerDays = "offer.timer.days";
inline constexpr auto OfferTimerHours = "offer.timer.hours";
inline constexpr auto TimerSecondsShort = "timer.item.seconds";
inline constexpr auto TimerMinutsShort = "timer.item.minutes";
inline constexpr auto TimerHoursShort = "timer.item.hours";
inline constexpr auto TimerDaysShort = "timer.item.days";
inline constexpr auto PopupBugreportSendRequest = "popup.bugreport.sendrequest";
inline constexpr auto PopupBugreportThanksForRequest = "popup.bugreport.thanksforrequest";
inline constexpr auto PopupSettingsTitleSettings = "popup.settings.title";
inline constexpr auto PopupSettingsTitleNews = "sideview.inbox.title";
inline constexpr auto PopupSettingsReport = "popup.settings.report";
inline constexpr auto PopupSettingsLanguage = "popup.settings.language";
inline constexpr auto PopupBankTitle = "popup.bank.title";
inline constexpr auto PopupBankMoreText = "bank.common.horizontal.more.text";
inline constexpr auto PopupBankMoreButton = "bank.common.vertical.more.button";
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
inline constexpr auto PopupPromptTitleBillingNoInternet = "viral.no_internet";
inline constexpr auto BillingBuyRubiesItemLoading = "billing.buy_rubies_item.loading";
inline constexpr auto BuyNow = "common.buy_now";
inline constexpr auto TapToGetReward = "popup.tap_to_get_reward";
inline constexpr auto CommonLastChance = "common.last_chance";
inline constexpr auto ProgressRestorePopupTitle = "popup.progress_restore.title";
inline constexpr auto ProgressRestorePopupMessage = "popup.progress_restore.message";
inline constexpr auto ProgressRestorePopupButton = "popup.progress_restore.button";
inline constexpr auto ProgressRestorePopupObsoleteClientTitle = "popup.progress_restore.obsolete_client_title";
inline constexpr auto ProgressRestorePopupObsoleteClientMessage = "popup.progress_restore.obsolete_client_message";
inline constexpr auto ProgressRestorePopupObsoleteClientButton = "popup.progress_restore.obsolete_client_button";
inline constexpr auto SkipVideo = "popup.video_player.skip";
inline constexpr auto SendGiftsButtonText = "button.send";
inline constexpr auto SettingsNoNewText = "pupup.settings.no_news";
inline constexpr auto SettingsNoNewButton = "popup.settings.no_news_go_button";
inline constexpr auto CutsceneButtonSkip = "cutscene.button.skip";
inline constexpr auto InappCompleteSucceedDescription = "popup.purchasedone.description";
inline constexpr auto InappCompleteSucceedTitle = "popup.purchasedone.title";
inline constexpr auto PROMPT_CLOSE = "prompt.close";

inline constexpr auto Substring_Current = "{current}";
inline constexpr auto Substring_Total = "{total}";
inline constexpr auto Substring_Price = "{price}";
inline constexpr auto Substring_Version = "{version}";
inline constexpr auto Substring_Param0 = "{0}";

}  // namespace Kavro::TextId
