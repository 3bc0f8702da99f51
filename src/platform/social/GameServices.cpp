/*
 * Keeps a local player's achievements in one small JSON file and answers the game from it. Each
 * change reads the file with ReadKept, edits the result in memory and hands it to WriteKept, so no
 * copy is held between calls. The requests that take a callback do their work in a later frame
 * through RunNextFrame, while SignOut and ShowAchievementsUI act inside the call. The catalogue
 * decides which ids may be recorded.
 */
#include "platform/social/GameServices.h"

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/scene/Routine.h"
#include "platform/storage/Files.h"
#include "platform/storage/JsonDepth.h"
#include "platform/storage/Resources.h"

namespace Kavro {
namespace {

using nlohmann::ordered_json;

constexpr char PlayerId[] = "local-games-player";

std::filesystem::path KeptPath() {
    return Files::DataFolder() / "gameservices" / "achievements.json";
}

// A missing file and one that is too large, too deep or malformed lead to the same fresh state:
// signed out, with no achievements.
ordered_json ReadKept() {
    try {
        if (const auto text = Files::Read(KeptPath(), Files::SmallFileMaxBytes)) {
            // The throw lands in the catch below, so a text that nests too deeply gets the same
            // warning as one that doesn't parse.
            if (!JsonNestsWithin(*text)) throw std::runtime_error("nested too deeply");
            return ordered_json::parse(*text);
        }
    } catch (const std::exception& e) {
        Log::Warning(std::string("The game services' file is unreadable and starts anew: ") + e.what());
    }
    return {{"signed_in", false}, {"achievements", ordered_json::object()}};
}

void WriteKept(const ordered_json& kept) {
    // A failed write does not throw: the bytes wait in memory, and Files::Read gives them to the
    // next ReadKept.
    Files::WriteSideFile(KeptPath(), kept.dump(2));
}

std::vector<AchievementDescription> Catalogue() {
    std::vector<AchievementDescription> all;
    // A bundle may bring its own, by the same key.
    const auto text = Resources::Read("Platform/GameServicesCatalog.json");
    if (!text || !JsonNestsWithin(*text)) return all;
    const ordered_json catalogue = ordered_json::parse(*text);
    for (const auto& row : catalogue.at("achievements")) {
        // A row must have an id, or at() throws; a missing title or description becomes empty.
        all.push_back({row.at("id").get<std::string>(), row.value("title", ""), row.value("description", "")});
    }
    return all;
}

}  // namespace

void LocalGameServices::Authenticate(std::function<void(bool)> done) {
    RunNextFrame(this, [done] {
        ordered_json kept = ReadKept();
        kept["signed_in"] = true;
        WriteKept(kept);
        done(true);
    });
}

std::string LocalGameServices::LocalUserId() const {
    return PlayerId;
}

void LocalGameServices::LoadAchievementDescriptions(
    std::function<void(std::optional<std::vector<AchievementDescription>>)> done) {
    RunNextFrame(this, [done] { done(Catalogue()); });
}

void LocalGameServices::LoadAchievements(std::function<void(std::optional<std::vector<AchievementProgress>>)> done) {
    RunNextFrame(this, [done] { done(Kept()); });
}

void LocalGameServices::ReportProgress(const std::string& id, double percent, std::function<void(bool)> done) {
    RunNextFrame(this, [id, percent, done] {
        const auto catalogue = Catalogue();
        const bool known = std::ranges::any_of(catalogue, [&](const auto& row) { return row.id == id; });
        ordered_json kept = ReadKept();
        if (known && kept.value("signed_in", false)) {
            auto& achievements = kept["achievements"];
            // Progress never falls: with 40 kept, a report of 25 leaves 40, and one of 130 is
            // clamped and kept as 100.
            achievements[id] = std::max(achievements.value(id, 0.0), std::clamp(percent, 0.0, 100.0));
            WriteKept(kept);
        }
        // The answer tells whether the report was accepted, not whether the disk took it.
        if (done) done(known && kept.value("signed_in", false));
    });
}

std::vector<AchievementProgress> LocalGameServices::Kept() {
    std::vector<AchievementProgress> all;
    const ordered_json kept = ReadKept();
    for (const auto& [id, percent] : kept.at("achievements").items()) {
        const double value = percent.get<double>();
        all.push_back({id, value >= 100, value});
    }
    return all;
}

void LocalGameServices::ShowAchievementsUI() {
    std::string list;
    const auto kept = Kept();
    for (const AchievementDescription& row : Catalogue()) {
        // An achievement without a kept entry finds the end and is listed as not done.
        const auto found = std::ranges::find(kept, row.id, &AchievementProgress::id);
        const bool done = found != kept.end() && found->completed;
        // Each one as a phone's list shows it: the title, and below it what earns it.
        list += (list.empty() ? "" : "\n\n") + std::string(done ? "\u2714 " : "\u2022 ") + row.title;
        if (!row.description.empty()) list += "\n" + row.description;
    }
    _sheet.Open("Platform/AchievementsSheet", {{"list", list}}, [](const std::string&) {});
}

// Only the flag changes. The achievements stay for the next Authenticate, and until then
// ReportProgress records nothing.
void LocalGameServices::SignOut() {
    ordered_json kept = ReadKept();
    kept["signed_in"] = false;
    WriteKept(kept);
}

}  // namespace Kavro
