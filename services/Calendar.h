// services/calendar/: what the manifest offers, and when, in a file per topic. docs/services.md describes the files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Kavro::Services {

struct CalendarEntry {
    std::string Type;
    // May hold "{n}", the number of the occurrence from 1, so that each occurrence is a content of its own.
    std::string Id;
    std::string Bundle;
    int Version = 1;
    // Sent as it stands; the empty text sends none.
    std::string Audience;
    // "fixed", "float" or "permanent".
    std::string Distribution = "fixed";
    std::optional<bool> Active;
    // The schedule, in milliseconds: the first start, the time from one start to the next (0: once), how long each
    // occurrence is live, and how many occurrences there are (none: no end).
    int64_t FirstStart = 0;
    int64_t Period = 0;
    int64_t Duration = 0;
    std::optional<int> Count;
    // The life of one offer once the player has it, sent as the distribution's "duration".
    std::optional<int64_t> Lifetime;
    // Segmentation parameters and the least value of each for which the entry is sent.
    std::map<std::string, double> Requires;
    // A dotted version: the entry goes only to clients of an older one, such as a message that asks them to update.
    std::string ForVersionsBelow;
};

// One occurrence of an entry that is live at some moment.
struct LiveEntry {
    const CalendarEntry* Entry;
    std::string Id;
    int64_t From = 0;
    int64_t Till = 0;
};

class Calendar {
public:
    // A file, or a folder of *.json files read in name order. Throws std::runtime_error naming the file and the entry
    // when one is not a calendar.
    static Calendar Load(const std::filesystem::path& path);
    static Calendar Parse(const std::string& text);

    const std::vector<CalendarEntry>& Entries() const { return _entries; }
    // The occurrences live at `now` (from <= now < till), in the calendar's order.
    std::vector<LiveEntry> LiveAt(int64_t now) const;

private:
    std::vector<CalendarEntry> _entries;
};

// The server folder of a bundle, as the game's client builds it.
std::string GetRemoteDir(const std::string& type, const std::string& id);
// The address that the manifest gives for an entry's bundle: offersHome, the remote folder, "{p}{d}" and the bundle.
std::string BundleUrl(const std::string& offersHome, const CalendarEntry& entry);
// The bundle's file name that the game asks for at that address: the client turns "{p}" into "android-", "{d}"
// into "downscale-" or nothing, and puts the colour and bonus tournaments into one folder.
std::string RequestedBundleName(const std::string& url);

}  // namespace Kavro::Services
