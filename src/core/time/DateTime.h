// A calendar date with a time of day, read either on the device's clock or in UTC.
#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Kavro {

class JsonValue;
class JsonWriter;
struct Culture;

enum class DateTimeKind { Local, Utc };

// Comparisons and differences look at the reading alone, not at its kind.
class DateTime {
public:
    // The tick count of the last instant of the year 9999. It stands for "never" in stored expiry times, and unlike the
    // largest integer it can still have periods added.
    static constexpr std::int64_t MaxValueTicks = 3155378975999999999;

    // The first instant of the year 1.
    DateTime() : DateTime(1, 1, 1) {}
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Local);
    DateTime(std::chrono::milliseconds sinceEpoch, DateTimeKind kind) : _sinceEpoch(sinceEpoch), _kind(kind) {}

    // In a pattern, yyyy, MM, dd, HH, mm, ss and fff are fields of that many digits; anything else stands for itself.
    static std::optional<DateTime> TryParseExact(std::string_view text, std::string_view pattern,
                                                 DateTimeKind kind = DateTimeKind::Local);
    std::string ToString(std::string_view pattern = "MM/dd/yyyy HH:mm:ss") const;
    // A date as the culture writes it, with an optional time of day on a 24-hour or an AM/PM clock; a date that starts
    // with a four-digit year is read year first in any culture.
    static std::optional<DateTime> TryParse(std::string_view text, const Culture& culture);

    // ISO 8601, written and read as UTC.
    static DateTime FromCell(std::string_view text);
    std::string ToCell() const;

    DateTimeKind Kind() const { return _kind; }
    // The reading minus 1970-01-01 00:00:00 on the same clock.
    std::chrono::milliseconds SinceEpoch() const { return _sinceEpoch; }
    // Units of 100 ns since the first instant of the year 1.
    std::int64_t Ticks() const;

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    // Sunday is 0.
    int DayOfWeek() const;
    // Midnight at the start of this day.
    DateTime Date() const;

    DateTime AddSeconds(std::int64_t seconds) const { return {_sinceEpoch + std::chrono::seconds(seconds), _kind}; }
    DateTime AddDays(std::int64_t days) const { return {_sinceEpoch + std::chrono::days(days), _kind}; }
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    std::chrono::milliseconds operator-(const DateTime& other) const { return _sinceEpoch - other._sinceEpoch; }
    bool operator==(const DateTime& other) const { return _sinceEpoch == other._sinceEpoch; }
    std::strong_ordering operator<=>(const DateTime& other) const { return _sinceEpoch <=> other._sinceEpoch; }

private:
    std::chrono::milliseconds _sinceEpoch;
    DateTimeKind _kind;
};

// A local day as "yyyy-MM-dd": `fields.Add("Date", Date, JsonCustomConverterDate())`.
struct JsonCustomConverterDate {
    // Throws std::invalid_argument for any other text.
    static DateTime Deserialize(std::string_view text);

    void Read(const JsonValue& json, DateTime& date) const;
    void Write(JsonWriter& writer, const DateTime& date) const;
};

}  // namespace Kavro
