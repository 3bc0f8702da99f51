// The current time for the whole game, and the texts of durations. Time stamps are whole seconds since the Unix epoch
// in UTC; days begin at midnight on the device's clock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/text/UILocalizedTextData.h"
#include "core/time/DateTime.h"

namespace Kavro::TimeHelper {

inline constexpr std::int64_t MINUTE_IN_S = 60;
inline constexpr std::int64_t HOUR_IN_S = 3600;
inline constexpr std::int64_t DAY_IN_S = 86400;
inline constexpr int SECOND_IN_MS = 1000;

// The game's universal time stamp.
std::int64_t NowTotalSeconds();
// The same count as if the local clock were UTC.
std::int64_t NowLocalTotalSeconds();
std::int64_t NowTotalDays();
DateTime Now();
DateTime UtcNow();
std::int64_t SecondsSinceCurrentDay();
// To the last second of the local day, so one less than to midnight.
std::int64_t SecondsLeftToNextDay();
// Negative east of Greenwich.
int TimeZoneOffsetMinutes();
// NowTotalSeconds cut to 32 bits.
std::int64_t UnixTimeStampUTC();

std::int64_t GetTimestamp(const DateTime& date);
std::int64_t GetTimestampMillis(const DateTime& date);
// Takes the reading as it is, without converting it to UTC.
std::int64_t ToUnixTime(const DateTime& time);
DateTime ConvertEpochTotalSecondsToDateTime(std::int64_t value);

bool IsTimeElapsed(std::int64_t endTime);
bool IsPeriodExpired(std::int64_t startTimeSeconds, std::int64_t checkPeriod);
bool NowIsBetweenDates(const DateTime& startDate, const DateTime& endDate);

// In the texts a negative duration reads as 0.

// "01:02:03", or "02:03" up to half an hour when the hours may be hidden.
std::string SecondsToDurationTime(std::int64_t seconds, bool hideHoursIfNeeded = false);
// "3 days" above 72 hours, else the clock text.
UILocalizedTextData SecondsToDurationTimer72Hour(std::int64_t seconds, bool hideHoursIfNeeded = false);
UILocalizedTextData SecondsToDurationRewardLong(std::int64_t seconds);
UILocalizedTextData SecondsToDurationRewardShort(std::int64_t seconds);
UILocalizedTextData SecondsToDurationChat(std::int64_t seconds);
// The prefix with ".form1", ".form2" or ".form3".
std::string GetMessageWithForm(std::int64_t num, std::string_view keyPrefix);

}  // namespace Kavro::TimeHelper
