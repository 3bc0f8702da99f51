/*
 * Keeps a date as a count of milliseconds since 1970 on its own clock, local or UTC, and works out
 * the calendar fields from that count when asked. The parsers build a date from the numbers in the
 * text and reject it if it does not give the same numbers back. Cells are stored in UTC, while the
 * JSON day converter writes the plain reading. Conversions between the two kinds ask the current
 * Clock for the zone offset.
 */
#include "core/time/DateTime.h"

#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <stdexcept>

#include "core/Constants.h"
#include "core/json/JsonFields.h"
#include "platform/base/Clock.h"
#include "platform/device/Cultures.h"
#include "platform/device/Regex.h"

namespace Kavro {
namespace {

using namespace std::chrono;

// FieldsOf and the indices in TryParseExact follow this order, so they have to change together
// with it. No entry begins with another, so the order does not affect matching.
constexpr std::array<std::string_view, 7> FieldPatterns = {"yyyy", "MM", "dd", "HH", "mm", "ss", "fff"};
using Fields = std::array<int, FieldPatterns.size()>;

Fields FieldsOf(const DateTime& time) {
    return {time.Year(), time.Month(), time.Day(), time.Hour(), time.Minute(), time.Second(), time.Millisecond()};
}

std::optional<std::size_t> FieldAtStartOf(std::string_view pattern) {
    for (std::size_t field = 0; field < FieldPatterns.size(); ++field) {
        if (pattern.starts_with(FieldPatterns[field])) return field;
    }
    return std::nullopt;
}

// Floors instead of truncating, so that a time before 1970 falls in its own day: -1 ms belongs to
// 1969-12-31 and reads 23:59:59.999.
sys_days DayOf(milliseconds sinceEpoch) {
    return sys_days(floor<days>(sinceEpoch));
}

hh_mm_ss<milliseconds> TimeOfDay(milliseconds sinceEpoch) {
    return hh_mm_ss(sinceEpoch - floor<days>(sinceEpoch));
}

seconds ZoneOffsetAt(milliseconds utc) {
    return Clock::Current().ZoneOffset(WallTime(utc));
}

[[noreturn]] void ThrowBadDate(std::string_view text) {
    throw std::invalid_argument(fmt::format("String '{}' can't be deserialized to DateTime", text));
}

}  // namespace

// Adds the parts up without checking them, so a day or hour that is too large carries over: 30
// February 2023 becomes 2 March, and hour 24 becomes midnight of the next day. The parsers rely on
// this to notice bad input.
DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(sys_days(std::chrono::year(year) / month / day).time_since_epoch() + hours(hour) + minutes(minute) +
                   seconds(second),
               kind) {}

std::optional<DateTime> DateTime::TryParseExact(std::string_view text, std::string_view pattern, DateTimeKind kind) {
    if (text.size() != pattern.size()) return std::nullopt;

    // Fields that the pattern does not name keep these values, which mean midnight on 1 January of
    // the year 1.
    Fields fields = {1, 1, 1};
    for (std::size_t at = 0; at < pattern.size();) {
        if (const auto field = FieldAtStartOf(pattern.substr(at))) {
            const std::string_view digits = text.substr(at, FieldPatterns[*field].size());
            if (digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;

            fields[*field] = CommonUtils::GetInt(digits);
            at += digits.size();
        } else {
            if (text[at] != pattern[at]) return std::nullopt;
            ++at;
        }
    }

    // A field that is out of range spills into the next, and so does not read back.
    const DateTime whole(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
    const DateTime time(whole._sinceEpoch + milliseconds(fields[6]), kind);
    return FieldsOf(time) == fields ? std::optional(time) : std::nullopt;
}

std::optional<DateTime> DateTime::TryParse(std::string_view text, const Culture& culture) {
    static const Regex form(
        R"(^\s*(\d{1,4})[/.\-](\d{1,2})[/.\-](\d{1,4})\.?(?:(?:\s+|T)(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm])?)?\s*$)");
    const std::vector<std::string> groups = form.Match(text);
    if (groups.empty()) return std::nullopt;

    // Where the day, the month and the year stand, by the first letter of each in the culture's pattern.
    std::string order;
    for (const char letter : culture.ShortDatePattern) {
        if ((letter == 'd' || letter == 'M' || letter == 'y') && order.find(letter) == std::string::npos)
            order += letter;
    }
    // Year first is also the fallback when the culture's pattern lacks one of the three letters.
    if (groups[1].size() == 4 || order.size() != 3) order = "yMd";

    int year = 0, month = 0, day = 0;
    for (std::size_t at = 0; at < 3; ++at) {
        const std::string& digits = groups[at + 1];
        switch (order[at]) {
            case 'y':
                // A short year is refused, not completed. The offset then leads from the culture's
                // count of years to the one used here: with an offset of 543, 2567 becomes 2024.
                if (digits.size() != 4) return std::nullopt;
                year = CommonUtils::GetInt(digits) - culture.YearOffset;
                break;
            case 'M': month = CommonUtils::GetInt(digits); break;
            default: day = CommonUtils::GetInt(digits); break;
        }
    }

    int hour = groups[4].empty() ? 0 : CommonUtils::GetInt(groups[4]);
    const int minute = groups[5].empty() ? 0 : CommonUtils::GetInt(groups[5]);
    const int second = groups[6].empty() ? 0 : CommonUtils::GetInt(groups[6]);
    if (!groups[7].empty()) {
        if (hour < 1 || hour > 12) return std::nullopt;
        const bool afternoon = groups[7][0] == 'P' || groups[7][0] == 'p';
        // The remainder makes 12 count as 0: 12 AM gives 0, 12 PM gives 12 and 3 PM gives 15.
        hour = hour % 12 + (afternoon ? 12 : 0);
    }

    // A field that is out of range spills into the next, and so does not read back.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const DateTime time(year, month, day, hour, minute, second);
    // The check above sets no upper limit for the day. 31 April has become 1 May by now, and 1
    // differs from 31.
    if (time.Day() != day) return std::nullopt;
    return time;
}

std::string DateTime::ToString(std::string_view pattern) const {
    const Fields fields = FieldsOf(*this);

    std::string text;
    while (!pattern.empty()) {
        const auto field = FieldAtStartOf(pattern);
        const std::size_t width = field ? FieldPatterns[*field].size() : 1;
        text += field ? fmt::format("{:0{}}", fields[*field], width) : std::string(1, pattern.front());
        pattern.remove_prefix(width);
    }
    return text;
}

DateTime DateTime::FromCell(std::string_view text) {
    static const Regex iso(R"(^(.{10})(?:T(.{8})(?:\.(\d+))?(Z|([+-]\d\d):(\d\d))?)?$)");
    const std::vector<std::string> groups = iso.Match(text);
    if (groups.empty()) ThrowBadDate(text);

    const std::string clock = groups[2].empty() ? "00:00:00" : groups[2];
    // Pads or cuts to three digits: "5" means 500 ms, and "1234567" becomes 123 ms.
    const std::string fraction = (groups[3] + "000").substr(0, 3);
    const auto time = TryParseExact(groups[1] + clock + fraction, "yyyy-MM-ddHH:mm:ssfff", DateTimeKind::Utc);
    if (!time) ThrowBadDate(text);

    // The minutes are matched without a sign and take that of the hours. It is read from the text
    // because the number in "-00:30" is 0 and cannot carry a minus.
    const int sign = groups[5].starts_with('-') ? -1 : 1;
    const minutes offset =
        hours(CommonUtils::GetIntSafe(groups[5])) + minutes(sign * CommonUtils::GetIntSafe(groups[6]));
    return {time->_sinceEpoch - offset, DateTimeKind::Utc};
}

std::string DateTime::ToCell() const {
    // Testing the unconverted reading is enough, as zone offsets are whole seconds and leave the
    // milliseconds unchanged.
    return ToUniversalTime().ToString(Millisecond() == 0 ? "yyyy-MM-ddTHH:mm:ssZ" : "yyyy-MM-ddTHH:mm:ss.fffZ");
}

std::int64_t DateTime::Ticks() const {
    return (*this - DateTime()).count() * 10'000;
}

int DateTime::Year() const {
    return static_cast<int>(year_month_day(DayOf(_sinceEpoch)).year());
}
int DateTime::Month() const {
    return static_cast<unsigned>(year_month_day(DayOf(_sinceEpoch)).month());
}
int DateTime::Day() const {
    return static_cast<unsigned>(year_month_day(DayOf(_sinceEpoch)).day());
}
int DateTime::Hour() const {
    return TimeOfDay(_sinceEpoch).hours().count();
}
int DateTime::Minute() const {
    return TimeOfDay(_sinceEpoch).minutes().count();
}
int DateTime::Second() const {
    return TimeOfDay(_sinceEpoch).seconds().count();
}
int DateTime::Millisecond() const {
    return TimeOfDay(_sinceEpoch).subseconds().count();
}
int DateTime::DayOfWeek() const {
    return weekday(DayOf(_sinceEpoch)).c_encoding();
}

DateTime DateTime::Date() const {
    return {floor<days>(_sinceEpoch), _kind};
}

DateTime DateTime::ToUniversalTime() const {
    if (_kind == DateTimeKind::Utc) return *this;

    // The offset depends on the instant that is being worked out; a first guess lands on the right side of a change.
    const milliseconds guess = _sinceEpoch - ZoneOffsetAt(_sinceEpoch);
    // Say the zone moves from +1 to +2 hours at 01:00 UTC and the local reading is 01:30. Taken as
    // UTC, that reading gets +2, so the guess is 23:30 of the day before. The offset there is +1,
    // which gives the right answer, 00:30 UTC.
    return {_sinceEpoch - ZoneOffsetAt(guess), DateTimeKind::Utc};
}

DateTime DateTime::ToLocalTime() const {
    if (_kind == DateTimeKind::Local) return *this;
    return {_sinceEpoch + ZoneOffsetAt(_sinceEpoch), DateTimeKind::Local};
}

DateTime JsonCustomConverterDate::Deserialize(std::string_view text) {
    const auto date = DateTime::TryParseExact(text, Constants::DATE_TIME_STRING_FORMAT);
    if (!date) ThrowBadDate(text);
    return *date;
}

void JsonCustomConverterDate::Read(const JsonValue& json, DateTime& date) const {
    Json::ReadCell(json, date, Deserialize);
}

void JsonCustomConverterDate::Write(JsonWriter& writer, const DateTime& date) const {
    // Writes the reading in its own kind. Deserialize returns a Local date, so a UTC date does not
    // keep its kind on the way through.
    writer.String(date.ToString(Constants::DATE_TIME_STRING_FORMAT));
}

}  // namespace Kavro
