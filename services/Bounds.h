// The bounds that the services hold what they are sent to: the same numbers as the game's (CountBounds.h, made by
// the build from the one data file), and the names of the shipped design data. What breaks them is refused with a
// 400 before it changes anything; a record kept by an earlier build that breaks them is mended when it is next read.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace Kavro::Services {

// What to do with a value out of its bounds: refuse the whole request (BadRequest), or bring it within them.
enum class OutOfBounds { Refuse, Mend };

struct DesignNames;

// A sync report or record of the older client, in the form of Sync's "data", already held to the record's format
// (services/Formats.h), to the bounds that the design data sets. With `hasItemChanges` the item counts
// are changes, which may be negative. A building of the design data is at no stage past its quests.
void HoldSyncRecord(nlohmann::ordered_json& data, OutOfBounds mode, bool hasItemChanges, const DesignNames& design);

// A progress as the game saves it, uploaded or to be handed back: its item counts, lives (every field, by their
// format), unlimited times, collections, premium airships and waiting grants. An older client's save (XML) has
// nothing of these and passes; a text that is neither it nor a JSON object is refused.
void RequireBoundedProgress(const std::string& progress, int64_t nowSeconds, const DesignNames& design);

// What a grant may name, as the shipped design data has it.
struct DesignNames {
    std::set<std::string, std::less<>> Items, Collections, Avatars;
    // The items that an unlimited time can be granted of.
    std::set<std::string, std::less<>> Unlimited;
    // Each building's quests.
    std::map<std::string, int64_t, std::less<>> BuildingQuests;
    // The level sets beside it: the id of the last level of the saga's and of the easy one, and how many each holds.
    // Without them a level is bounded only by the most of one count.
    bool HasLevels = false;
    int64_t LastLevelId = 0, LastEasyLevelId = 0, SagaLevels = 0, EasyLevels = 0;
};
// The design data beside the program's folder (its assets/), read once.
const DesignNames& ShippedDesignNames();
// What the game may hold: the shipped design data and level sets, widened by each design data and saga level set that
// the content folder publishes for the game to download in their place (gamedata/<version>_gd,
// levels/<version>/levels.zip), so that a player who plays a published set is not refused. Read again when what is
// published changes.
std::shared_ptr<const DesignNames> ServedDesignNames(const std::filesystem::path& contentDir);
// Read from a design-data file, and the level sets beside it; empty when it can't be read.
DesignNames ReadDesignNames(const std::filesystem::path& file);

}  // namespace Kavro::Services
