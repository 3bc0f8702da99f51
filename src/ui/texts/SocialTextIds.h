// Text keys of lives, gifts, friends and local notifications.
#pragma once

namespace Kavro::TextId {

// The constants are plain character pointers, so == between two of them compares addresses. Wrap
// one in a std::string_view to compare the text. Being inline, each is a single object shared by
// the source files that include it.
inline constexpr auto LivesViralDescription = "viral.description";
inline constexpr auto LivesViralDescriptionFull = "viral.description.full";
inline constexpr auto LivesViralDescriptionTake = "viral.description.take";
// Several keys here are also the beginning of longer ones: "viral.ask" starts "viral.ask.lives",
// which starts "viral.ask.lives.request". They have to be matched as whole keys and not by prefix.
inline constexpr auto LivesViralAsk = "viral.ask";
inline constexpr auto LivesViralAskLives = "viral.ask.lives";
inline constexpr auto LivesViralAskLivesRequest = "viral.ask.lives.request";
inline constexpr auto LivesViralAskDeny = "viral.ask.deny";
inline constexpr auto LivesViralSend = "viral.send";
inline constexpr auto LivesViralSendLives = "viral.send.lives";
inline constexpr auto LivesViralSendDeny = "viral.send.deny";
inline constexpr auto LivesViralReceivedHeader = "viral.received.header";
// Received gifts and requests each have a separate key for one and for several, so the caller
// chooses by the number before the lookup.
inline constexpr auto LivesViralReceivedDescriptionSingle = "viral.received.description.single";
inline constexpr auto LivesViralReceivedDescriptionSeveral = "viral.received.description.several";
inline constexpr auto LivesViralRequestDescriptionSingle = "viral.request.description.single";
inline constexpr auto LivesViralRequestDescriptionSeveral = "viral.request.description.several";
inline constexpr auto LivesViralFullLives = "viral.full.lives";
inline constexpr auto LivesViralTake = "viral.take";
inline constexpr auto LivesTutorialGiftsLives = "tutorial.gifts.lives";
inline constexpr auto LivesTutorialGiftsInbox = "tutorial.gifts.inbox";
inline constexpr auto FBSelectFriendsTitleText = "popup.select_friends.title";
// Differs from the title above by "_min" alone, so the two are easily confused when keys are
// edited.
inline constexpr auto FBAcceptGiftsTitleText = "popup.select_friends_min.title";
inline constexpr auto FBLoginProcessText = "fb.login.loading";
// Lies under the same "popup.select_friends" prefix as the title, despite the shorter constant
// name.
inline constexpr auto SelectAllText = "popup.select_friends.select_all";
inline constexpr auto HelpToFriendsByGiftText = "help.friends.sending.lives";
inline constexpr auto NoFriendsGiftsAvailableText = "no.friends.gifts.available";
inline constexpr auto GiftRecieved1ArgText = "gifts.gift.received";
inline constexpr auto LoadGiftsProgressText = "gifts.loading";
inline constexpr auto CannotLoadGiftsText = "cannot.load.gifts";
inline constexpr auto FBLoadFriendsProgressText = "fb.friends.loading";

// The clan's gift of lives in the inbox.
inline constexpr auto ClanInboxLivesTitle = "community.inbox.lives.title";
inline constexpr auto ClanInboxLivesDescription = "community.inbox.lives.description";

// A stem and not a finished key. DailyGiftNotification appends ".title" or ".description", and for
// a variation such as 2 also ".var.2". Changing this value moves all the daily gift notification
// keys at once.
inline constexpr auto DailyBonusNotificationId = "notification.local.daily";
// The notification texts come as a title and a description, and a change to one key's stem has to
// be made in its partner too.
inline constexpr auto LiveRestoredNotificationTitle = "notification.local.life.restore.title";
inline constexpr auto LiveRestoredNotificationDescription = "notification.local.life.restore.description";
inline constexpr auto TutorialNotificationTitle = "notification.local.tutor.title";
inline constexpr auto TutorialNotificationDescription = "notification.local.tutor.description";
// These two keys have no "local" part, unlike the other notification keys here, so a filter on
// "notification.local." would pass them over. The description also stands before the title.
inline constexpr auto HouseDisenchantNotificationDescription = "notification.house_disenchant.description";
inline constexpr auto HouseDisenchantNotificationTitle = "notification.house_disenchant.title";
// The offer notifications use the short lower-case stems sbo, mco, lo and co, not the "offer.SB_"
// prefix of the offers' own texts.
inline constexpr auto SBONotificationTitle = "notification.local.sbo.title";
inline constexpr auto SBONotificationDescription = "notification.local.sbo.description";
inline constexpr auto MCONotificationTitle = "notification.local.mco.title";
inline constexpr auto MCONotificationDescription = "notification.local.mco.description";
inline constexpr auto LONotificationTitle = "notification.local.lo.title";
inline constexpr auto LONotificationDescription = "notification.local.lo.description";
inline constexpr auto CONotificationTitle = "notification.local.co.title";
inline constexpr auto CONotificationDescription = "notification.local.co.description";

}  // namespace Kavro::TextId
