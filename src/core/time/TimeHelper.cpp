/*
 * Turns the current Clock's time into second counts, positions within the day and yes-or-no
 * checks. Whether a count is UTC or local depends on the kind of DateTime handed to ToUnixTime,
 * which does not convert. The duration texts split the seconds with Duration and choose a unit by
 * size; most are returned as parts, to be put into words when the label is rendered.
 */
#include "core/time/TimeHelper.h"

#include <fmt/format.h>
#include <algorithm>

#include "core/text/TimeTextIds.h"
#include "platform/base/Clock.h"

namespace Kavro::TimeHelper {
namespace {

// Longer durations are told in days.
constexpr std::int64_t MaxHoursShown = 72;

struct Duration {
    explicit Duration(std::int64_t seconds) : Total(std::max<std::int64_t>(seconds, 0)) {}

    // Total has to stay first: members are initialised in the order they are declared, and the
    // others are computed from it. Hours covers the whole duration, not what is left after the
    // days, so 90000 seconds give 1 day and 25 hours.
    std::int64_t Total;
    std::int64_t Days = Total / DAY_IN_S;
    std::int64_t Hours = Total / HOUR_IN_S;
    std::int64_t MinutesPart = Total / MINUTE_IN_S % 60;
    std::int64_t SecondsPart = Total % MINUTE_IN_S;
};

UILocalizedTextData WithWord(std::int64_t count, std::string_view keyPrefix) {
    return UILocalizedTextData(CasesUtil::getFormById(count, keyPrefix, true, " "));
}

template <class Number>
UILocalizedTextData WithUnit(Number count, std::string_view key) {
    return UILocalizedTextData(std::vector<TextDataBase>{ConstTextData(fmt::to_string(count)), LocalizedTextData(key)});
}

}  // namespace

std::int64_t NowTotalSeconds() {
    return ToUnixTime(UtcNow());
}
std::int64_t NowLocalTotalSeconds() {
    // GetTimestamp would not do here, since it would turn the local reading back into UTC.
    return ToUnixTime(Now());
}
std::int64_t NowTotalDays() {
    // Counts UTC days, so the number changes at midnight UTC, while SecondsSinceCurrentDay starts
    // from local midnight.
    return NowTotalSeconds() / DAY_IN_S;
}
DateTime Now() {
    return UtcNow().ToLocalTime();
}
DateTime UtcNow() {
    return {Clock::Current().Now().time_since_epoch(), DateTimeKind::Utc};
}
std::int64_t SecondsSinceCurrentDay() {
    return NowLocalTotalSeconds() % DAY_IN_S;
}
std::int64_t SecondsLeftToNextDay() {
    return DAY_IN_S - 1 - SecondsSinceCurrentDay();
}

int TimeZoneOffsetMinutes() {
    const Clock& clock = Clock::Current();
    return static_cast<int>(-clock.ZoneOffset(clock.Now()).count() / MINUTE_IN_S);
}

std::int64_t UnixTimeStampUTC() {
    return static_cast<std::int32_t>(NowTotalSeconds());
}

std::int64_t GetTimestamp(const DateTime& date) {
    return ToUnixTime(date.ToUniversalTime());
}
std::int64_t GetTimestampMillis(const DateTime& date) {
    return date.ToUniversalTime().SinceEpoch().count();
}
std::int64_t ToUnixTime(const DateTime& time) {
    return time.SinceEpoch().count() / SECOND_IN_MS;
}

DateTime ConvertEpochTotalSecondsToDateTime(std::int64_t value) {
    // "Never" is stored as a number of seconds far beyond any calendar.
    const std::int64_t latest = ToUnixTime(DateTime(9999, 12, 31, 23, 59, 59));
    // The clamp has to come before the conversion to milliseconds, which multiplies by 1000 and
    // would overflow for a value near the largest 64-bit integer.
    return {std::chrono::seconds(std::clamp(value, ToUnixTime(DateTime()), latest)), DateTimeKind::Utc};
}

bool IsTimeElapsed(std::int64_t endTime) {
    return NowTotalSeconds() >= endTime;
}

bool IsPeriodExpired(std::int64_t startTimeSeconds, std::int64_t checkPeriod) {
    // The last second counts as expired: a start of 1000 with a period of 60 expires at 1060.
    return NowTotalSeconds() - startTimeSeconds >= checkPeriod;
}

bool NowIsBetweenDates(const DateTime& startDate, const DateTime& endDate) {
    const std::int64_t now = NowTotalSeconds();
    return GetTimestamp(startDate) <= now && now <= GetTimestamp(endDate);
}

std::string SecondsToDurationTime(std::int64_t seconds, bool hideHoursIfNeeded) {
    const Duration span(seconds);
    // The hours are 0 in this range, so hiding them loses nothing: 1800 gives "30:00" and 1801
    // gives "00:30:01".
    if (hideHoursIfNeeded && span.Total <= HOUR_IN_S / 2)
        return fmt::format("{:02}:{:02}", span.MinutesPart, span.SecondsPart);
    return fmt::format("{:02}:{:02}:{:02}", span.Hours, span.MinutesPart, span.SecondsPart);
}

UILocalizedTextData SecondsToDurationTimer72Hour(std::int64_t seconds, bool hideHoursIfNeeded) {
    const Duration span(seconds);
    // Compares whole hours, so 72:59:59 is still a clock text. Days start at 73 hours, or 262800
    // seconds, which reads as 3 days.
    if (span.Hours > MaxHoursShown) return WithWord(span.Days, TextId::OfferTimerDays);
    return UILocalizedTextData::CreateSimpleConstText(SecondsToDurationTime(seconds, hideHoursIfNeeded));
}

UILocalizedTextData SecondsToDurationRewardLong(std::int64_t seconds) {
    const Duration span(seconds);
    if (span.Hours > MaxHoursShown) return WithWord(span.Days, TextId::OfferTimerDays);
    if (span.Hours == 0) return WithUnit(span.MinutesPart, TextId::TimerMinutsShort);
    return WithWord(span.Hours, TextId::OfferTimerHours);
}

UILocalizedTextData SecondsToDurationRewardShort(std::int64_t seconds) {
    const Duration span(seconds);
    if (span.Hours > MaxHoursShown) return WithUnit(span.Days, TextId::TimerDaysShort);
    // Below two hours the text stays in minutes unless the minutes part is 0: 5400 seconds count
    // as 90 minutes, where SecondsToDurationRewardLong says 1 hour, but 3600 count as 1 hour. The
    // division keeps fractions, so 90 seconds are 1.5 minutes.
    if (span.Hours <= 1 && span.MinutesPart != 0) {
        return WithUnit(static_cast<double>(span.Total) / MINUTE_IN_S, TextId::TimerMinutsShort);
    }
    return WithUnit(span.Hours, TextId::TimerHoursShort);
}

UILocalizedTextData SecondsToDurationChat(std::int64_t seconds) {
    // Takes in negative ages too, and keeps the long form below from saying 0 minutes.
    if (seconds < MINUTE_IN_S) return UILocalizedTextData(TextId::ClanChatMessageDateNowText);

    UILocalizedTextData text = SecondsToDurationRewardLong(seconds);
    text.AddTextData(ConstTextData(" "));
    text.AddTextData(LocalizedTextData(TextId::ClanChatMessageDateAgoText));
    return text;
}

std::string GetMessageWithForm(std::int64_t num, std::string_view keyPrefix) {
    return CasesUtil::getFormKey(num, keyPrefix);
}

}  // namespace Kavro::TimeHelper
