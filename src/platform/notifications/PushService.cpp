/*
 * Stores the player's tags in a JSON file and reads them back, while the rest of the service only
 * logs, does nothing or gives a fixed answer. No tags are held in memory between calls.
 */
#include "platform/notifications/PushService.h"

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/JsonDepth.h"

namespace Kavro::PushService {
namespace {

std::filesystem::path TagsPath() {
    return Files::DataFolder() / "push" / "tags.json";
}

}  // namespace

// `setup` is dropped on return, so its `opened` callback is never called.
void Start(Setup setup) {
    Log::Info("Push service set up for " + setup.appId);
}

void SetVerboseLog(bool) {}

void HideNotesInFront() {}

// A desktop shows notes without asking.
Permission GetPermission() {
    return Permission::Authorised;
}

// Replaces the whole file. For a repeated key the last value wins but keeps the first one's place:
// a=1, b=2, a=3 is stored as a=3, b=2.
void SendTags(const std::vector<std::pair<std::string, std::string>>& tags) {
    nlohmann::ordered_json kept = nlohmann::ordered_json::object();
    for (const auto& [key, value] : tags) kept[key] = value;
    Files::WriteSideFile(TagsPath(), kept.dump(2));
}

// The stand-in shows nothing, so there is nothing to take down.
void ClearNotifications() {}

std::vector<std::pair<std::string, std::string>> KeptTags() {
    std::vector<std::pair<std::string, std::string>> tags;
    try {
        if (const auto text = Files::Read(TagsPath(), Files::SmallFileMaxBytes)) {
            if (!JsonNestsWithin(*text)) throw std::runtime_error("nested too deeply");
            const nlohmann::ordered_json kept = nlohmann::ordered_json::parse(*text);
            for (const auto& [key, value] : kept.items()) {
                // A value that isn't a string throws and ends the reading, but the tags before it
                // are still returned.
                tags.emplace_back(key, value.get<std::string>());
            }
        }
    } catch (const std::exception& e) {
        Log::Warning(std::string("The push tags are unreadable: ") + e.what());
    }
    return tags;
}

}  // namespace Kavro::PushService
