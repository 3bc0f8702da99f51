/*
 * Turns the offer schedule, kept as JSON, into entries, works out which occurrences are live at a
 * given moment, and builds the addresses of their bundles. Load gathers text from one file or a
 * folder and hands it to Parse, which reads each row with ReadEntry; as a failure passes up, each
 * level adds where it happened. LiveAt computes occurrences afresh from the stored entries and
 * keeps no state between calls. Its results point into the calendar, which must outlive them.
 */
#include "services/Calendar.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Kavro::Services {
namespace {

using Json = nlohmann::json;

// Types whose folder leaves out the type's own name. GetRemoteDir puts a type that is absent here
// and has no branch of its own under "feature/offer/".
const char* const SingleBundleTypes[] = {"cryptex_offer",
                                         "lantern_offer",
                                         "casket_offer",
                                         "strongbox_offer",
                                         "tournament_offer_airships",
                                         "tournament_offer_bonuses",
                                         "tournament_offer_colors",
                                         "tournament_offer_medals",
                                         "train_offer"};

// The search resumes after the inserted text, so a replacement that contains `from` is not
// expanded again. `from` must not be empty: an empty text is found everywhere and the loop would
// not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// "2026-01-05T12:00:00Z", or milliseconds since the epoch.
int64_t ReadMoment(const Json& value) {
    if (value.is_number_integer()) return value.get<int64_t>();
    using namespace std::chrono;
    const std::string text = value.get<std::string>();
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char zone = 0;
    // The zone letter is the seventh conversion, so a text that stops after the seconds is
    // refused. The calendar check catches days that a month lacks, such as 2026-02-30.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &zone) != 7 || zone != 'Z' ||
        !year_month_day{year(y), month(mo), day(d)}.ok() || h > 23 || mi > 59 || s > 59)
        throw std::runtime_error("a moment must read like 2026-01-05T12:00:00Z: " + text);
    const sys_seconds moment = sys_days{year(y) / mo / d} + hours(h) + minutes(mi) + seconds(s);
    return std::chrono::duration_cast<std::chrono::milliseconds>(moment.time_since_epoch()).count();
}

// "7d", "1d12h", "90m", "30s", or seconds.
int64_t ReadSpan(const Json& value) {
    // A bare number is in seconds here, while ReadMoment takes one as milliseconds.
    if (value.is_number_integer()) return value.get<int64_t>() * 1000;
    const std::string text = value.get<std::string>();
    int64_t total = 0, number = 0;
    bool hasDigits = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            number = number * 10 + (c - '0');
            hasDigits = true;
            continue;
        }
        const int64_t unit = c == 'd' ? 86'400'000 : c == 'h' ? 3'600'000 : c == 'm' ? 60'000 : c == 's' ? 1000 : 0;
        if (!unit || !hasDigits) throw std::runtime_error("a span must read like 7d, 1d12h, 90m or 30s: " + text);
        // "1d12h" adds 1 * 86,400,000 and 12 * 3,600,000, giving 129,600,000 ms.
        total += number * unit;
        number = 0;
        hasDigits = false;
    }
    // Digits left over have no unit, so the text "90" is refused although the number 90 is
    // accepted.
    if (hasDigits || text.empty()) throw std::runtime_error("a span must end with its unit: " + text);
    return total;
}

CalendarEntry ReadEntry(const Json& row) {
    CalendarEntry entry;
    entry.Type = row.at("type").get<std::string>();
    entry.Id = row.at("id").get<std::string>();
    entry.Bundle = row.value("bundle", entry.Id);
    entry.Version = std::max(1, row.value("version", 1));
    entry.Audience = row.value("audience", "");
    entry.Distribution = row.value("distribution", "fixed");
    if (entry.Distribution != "fixed" && entry.Distribution != "float" && entry.Distribution != "permanent")
        throw std::runtime_error("the distribution must be fixed, float or permanent");
    // Left unset when absent, so that a missing "active" stays distinct from false.
    if (row.contains("active")) entry.Active = row.at("active").get<bool>();
    if (row.contains("lifetime")) entry.Lifetime = ReadSpan(row.at("lifetime"));
    if (row.contains("requires")) entry.Requires = row.at("requires").get<std::map<std::string, double>>();
    entry.ForVersionsBelow = row.value("for_versions_below", "");

    const Json& schedule = row.at("schedule");
    entry.FirstStart = ReadMoment(schedule.at("first_start"));
    if (schedule.contains("period")) entry.Period = ReadSpan(schedule.at("period"));
    entry.Duration = ReadSpan(schedule.at("duration"));
    if (schedule.contains("count")) entry.Count = schedule.at("count").get<int>();
    // A text span can't carry a sign, but a plain number can be negative, so the signs are checked
    // here. LiveAt divides by the period and treats 0 as a single occurrence.
    if (entry.Duration <= 0) throw std::runtime_error("the duration must be positive");
    if (entry.Period < 0) throw std::runtime_error("the period can't be negative");
    return entry;
}

}  // namespace

namespace {

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream stream(file);
    if (!stream) throw std::runtime_error("Can't read the calendar " + file.string());
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

}  // namespace

Calendar Calendar::Load(const std::filesystem::path& path) {
    std::error_code error;
    // With the error code, a missing path counts as no folder instead of throwing, and ReadText
    // then reports it by name.
    if (!std::filesystem::is_directory(path, error)) return Parse(ReadText(path));

    // A folder holds a file per topic; their entries follow each other in the order of the file names.
    std::vector<std::filesystem::path> files;
    for (const auto& item : std::filesystem::directory_iterator(path)) {
        if (item.is_regular_file() && item.path().extension() == ".json") files.push_back(item.path());
    }
    // Directory iteration has no specified order; sorting keeps the order of entries the same from
    // run to run.
    std::ranges::sort(files);
    Calendar calendar;
    for (const auto& file : files) {
        try {
            Calendar part = Parse(ReadText(file));
            std::ranges::move(part._entries, std::back_inserter(calendar._entries));
        } catch (const std::exception& fault) {
            throw std::runtime_error(file.filename().string() + ": " + fault.what());
        }
    }
    return calendar;
}

Calendar Calendar::Parse(const std::string& text) {
    Calendar calendar;
    const Json document = Json::parse(text, nullptr, false);
    // Parsing without exceptions marks bad JSON as discarded, so it gets the same message as a
    // document of the wrong shape.
    if (document.is_discarded() || !document.contains("entries") || !document.at("entries").is_array())
        throw std::runtime_error("The calendar must be a JSON object with a list \"entries\"");

    for (const Json& row : document.at("entries")) {
        try {
            calendar._entries.push_back(ReadEntry(row));
        } catch (const std::exception& error) {
            // The failed row was not added, so the size plus one is its place counted from 1:
            // after two good rows it is entry 3.
            throw std::runtime_error("Calendar entry " + std::to_string(calendar._entries.size() + 1) + " (" +
                                     row.value("id", std::string("without an id")) + "): " + error.what());
        }
    }
    return calendar;
}

std::vector<LiveEntry> Calendar::LiveAt(int64_t now) const {
    std::vector<LiveEntry> live;
    for (const CalendarEntry& entry : _entries) {
        // Division truncates towards zero, so without this check a moment shortly before the first
        // start would yield occurrence 0 and pass it as live.
        if (now < entry.FirstStart) continue;
        // Occurrences overlap when they last longer than the period.
        int64_t last = entry.Period > 0 ? (now - entry.FirstStart) / entry.Period : 0;
        // Occurrences count from 0, so a count of 3 ends at number 2; a count of 0 gives -1 and
        // the loop doesn't run.
        if (entry.Count) last = std::min<int64_t>(last, *entry.Count - 1);
        const int64_t first =
            entry.Period > 0 ? std::max<int64_t>(0, (now - entry.FirstStart - entry.Duration) / entry.Period) : 0;

        for (int64_t number = first; number <= last; ++number) {
            const int64_t from = entry.FirstStart + number * entry.Period;
            // `first` is rounded down and may already be over. With start 0, period 10, duration
            // 25 and now 37, the loop runs from 1 to 3: number 1 ended at 35, while 2 (20 to 45)
            // and 3 (30 to 55) are live.
            if (now >= from + entry.Duration) continue;
            std::string id = entry.Id;
            ReplaceAll(id, "{n}", std::to_string(number + 1));
            live.push_back({&entry, std::move(id), from, from + entry.Duration});
        }
    }
    return live;
}

std::string GetRemoteDir(const std::string& type, const std::string& id) {
    if (type == "special_event_staged_default" || type == "special_event_marathon") return "special_events/" + id + "/";
    if (type == "new_town") return "feature/new_town/" + id + "/";
    for (const char* single : SingleBundleTypes) {
        if (type == single) return "feature/single_bundle/" + id + "/";
    }
    return "feature/offer/" + type + "/" + id + "/";
}

std::string BundleUrl(const std::string& offersHome, const CalendarEntry& entry) {
    // No slash is added after offersHome, so it must bring its own. The placeholders stay in the
    // address as plain text.
    return offersHome + GetRemoteDir(entry.Type, entry.Bundle) + "{p}{d}" + entry.Bundle;
}

std::string RequestedBundleName(const std::string& url) {
    std::string processed = url;
    if (processed.find("tournament_offer_colors") != std::string::npos)
        ReplaceAll(processed, "tournament_offer_colors", "tournament_offer");
    else
        ReplaceAll(processed, "tournament_offer_bonuses", "tournament_offer");
    ReplaceAll(processed, "{p}", "");
    ReplaceAll(processed, "{d}", "");
    // Without a slash, rfind gives npos, which plus one wraps to 0, so the whole text is returned.
    return processed.substr(processed.rfind('/') + 1);
}

}  // namespace Kavro::Services
