#include "core/time/DateTime.h"

#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <stdexcept>

#include "core/Constants.h"
#include "core/json/JsonFields.h"
#include "platform/base/Clock.h"
#include "platform/device/Regex.h"

namespace Kavro {
namespace {

using namespace std::chrono;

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

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(sys_days(std::chrono::year(year) / month / day).time_since_epoch() + hours(hour) + minutes(minute) +
                   seconds(second),
               kind) {}

std::optional<DateTime> DateTime::TryParseExact(std::string_view text, std::string_view pattern, DateTimeKind kind) {
    if (text.size() != pattern.size()) return std::nullopt;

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
    const std::string fraction = (groups[3] + "000").substr(0, 3);
    const auto time = TryParseExact(groups[1] + clock + fraction, "yyyy-MM-ddHH:mm:ssfff", DateTimeKind::Utc);
    if (!time) ThrowBadDate(text);

    const int sign = groups[5].starts_with('-') ? -1 : 1;
    const minutes offset =
        hours(CommonUtils::GetIntSafe(groups[5])) + minutes(sign * CommonUtils::GetIntSafe(groups[6]));
    return {time->_sinceEpoch - offset, DateTimeKind::Utc};
}

std::string DateTime::ToCell() const {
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
    writer.String(date.ToString(Constants::DATE_TIME_STRING_FORMAT));
}

}  // namespace Kavro
