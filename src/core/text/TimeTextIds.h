// Text keys of the durations and times of day that the time helpers write. They sit with the time helpers, below the
// rest of the catalogue, which includes them.
#pragma once

namespace Kavro::TextId {

inline constexpr auto OfferTimerDays = "offer.timer.days";
inline constexpr auto OfferTimerHours = "offer.timer.hours";
inline constexpr auto TimerSecondsShort = "timer.item.seconds";
inline constexpr auto TimerMinutsShort = "timer.item.minutes";
inline constexpr auto TimerHoursShort = "timer.item.hours";
inline constexpr auto TimerDaysShort = "timer.item.days";
inline constexpr auto ClanChatMessageDateAgoText = "community.chat.message.post_date.ago";
inline constexpr auto ClanChatMessageDateNowText = "community.chat.message.post_date.now";

}  // namespace Kavro::TextId
