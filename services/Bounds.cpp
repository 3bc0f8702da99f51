#include "services/Bounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iostream>
#include <limits>
#include <mutex>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "core/CountBounds.h"
#include "services/Endpoints.h"
#include "services/Formats.h"

namespace Kavro::Services {
namespace {

using Json = nlohmann::ordered_json;
constexpr int64_t Most = std::numeric_limits<int64_t>::max();
// The older client numbers the saga's levels from this one.
constexpr int64_t OlderClientFirstLevel = 989;

// The ids of the levels of a level set as the build makes it, "<task id="N" ...>" each.
std::vector<int64_t> LevelIdsIn(const std::string& text) {
    std::vector<int64_t> ids;
    constexpr std::string_view task = "<task id=\"";
    for (std::size_t at = text.find(task); at != std::string::npos; at = text.find(task, at + 1))
        ids.push_back(std::atoll(text.c_str() + at + task.size()));
    return ids;
}

// None when the file can't be read.
std::vector<int64_t> LevelIds(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return LevelIdsIn(std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>()));
}

// The saga's set (and the easy one, when given) as the names' level bounds: the larger of what they had and these.
void WidenLevels(DesignNames& names, const std::vector<int64_t>& saga, const std::vector<int64_t>& easy) {
    if (saga.empty()) return;
    names.HasLevels = true;
    names.LastLevelId = std::max(names.LastLevelId, *std::max_element(saga.begin(), saga.end()));
    names.SagaLevels = std::max(names.SagaLevels, static_cast<int64_t>(saga.size()));
    if (easy.empty()) return;
    names.LastEasyLevelId = std::max(names.LastEasyLevelId, *std::max_element(easy.begin(), easy.end()));
    names.EasyLevels = std::max(names.EasyLevels, static_cast<int64_t>(easy.size()));
}

// What either allows.
void Widen(DesignNames& names, const DesignNames& other) {
    for (const auto& [into, from] :
         {std::pair{&names.Items, &other.Items}, std::pair{&names.Collections, &other.Collections},
          std::pair{&names.Avatars, &other.Avatars}, std::pair{&names.Unlimited, &other.Unlimited}})
        into->insert(from->begin(), from->end());
    for (const auto& [id, quests] : other.BuildingQuests)
        names.BuildingQuests[id] = std::max(names.BuildingQuests[id], quests);
    if (!other.HasLevels) return;
    names.HasLevels = true;
    names.LastLevelId = std::max(names.LastLevelId, other.LastLevelId);
    names.SagaLevels = std::max(names.SagaLevels, other.SagaLevels);
    names.LastEasyLevelId = std::max(names.LastEasyLevelId, other.LastEasyLevelId);
    names.EasyLevels = std::max(names.EasyLevels, other.EasyLevels);
}

// A premium airship that the game offers, by this client's id.
bool IsPremiumAirship(std::string_view id) {
    return std::ranges::find(CountBounds::PremiumAirships, id) != CountBounds::PremiumAirships.end();
}

// The older client names an airship "premium_airship_" where this one says "premium_": each is replaced, as the game
// reads a sync answer.
std::string FromOlderAirshipId(std::string id) {
    constexpr std::string_view older = "premium_airship_", own = "premium_";
    for (std::size_t at = id.find(older); at != std::string::npos; at = id.find(older, at + own.size()))
        id.replace(at, older.size(), own);
    return id;
}

int64_t Ahead(int64_t now, int64_t seconds) {
    return now > Most - seconds ? Most : now + seconds;
}

int64_t AddSaturated(int64_t a, int64_t b) {
    return a > Most - b ? Most : a + b;
}

// The levels that a building can have won, counted as the game counts them: the saga's levels before its next one,
// a whole round of the saga (its levels but the first few) for each finished round and the place in the current
// one, and every easy level in as many rounds as the saga allows. Each part is bounded first, so that nothing
// overflows, whatever a record of an earlier build holds.
int64_t LevelsWon(const Json& data, const DesignNames& design) {
    using namespace CountBounds;
    const auto number = [&data](const char* key) -> int64_t {
        if (!data.contains(key) || !data[key].is_number_integer()) return 0;
        return data[key].is_number_unsigned() ? Most : data[key].get<int64_t>();
    };
    const int64_t loopLength = std::max<int64_t>(design.SagaLevels - SagaLoopSkipsFirstLevels, 0);
    // "lastAssignedLevel" is the next level less one, in the older client's numbers.
    const int64_t nextLevel =
        std::clamp<int64_t>(number("lastAssignedLevel"), 0, Most / 2) - (OlderClientFirstLevel - 1);
    const int64_t before = std::clamp<int64_t>(nextLevel - 1, 0, design.LastLevelId);
    const int64_t loops = std::clamp<int64_t>(number("sagaLoopsFinished"), 0, MaxSagaLoops);
    const int64_t index = std::clamp<int64_t>(number("lastAssignedSagaLoopLevelID"), 0, loopLength);
    return before + loops * loopLength + index + design.EasyLevels * MaxSagaLoops;
}

// Holds each number that it is shown to its bounds, as the mode says. Numbers only: the kinds are checked where a
// request is read, and a record of an earlier build keeps what is not a number as it is.
class Holder {
public:
    Holder(OutOfBounds mode, std::string what) : _mode(mode), _what(std::move(what)) {}

    void Number(Json& value, std::string_view name, int64_t low, int64_t high) {
        if (value.is_number_float()) {
            const double number = value.get<double>();
            if (number >= static_cast<double>(low) && number <= static_cast<double>(high)) return;
            Break(name, std::to_string(number), low, high);
            value = std::clamp(std::isnan(number) ? 0.0 : number, static_cast<double>(low), static_cast<double>(high));
            return;
        }
        if (!value.is_number_integer()) return;
        const int64_t number =
            value.is_number_unsigned()
                ? static_cast<int64_t>(std::min<uint64_t>(value.get<uint64_t>(), static_cast<uint64_t>(Most)))
                : value.get<int64_t>();
        if (number >= low && number <= high) return;
        Break(name, std::to_string(number), low, high);
        value = std::clamp(number, low, high);
    }

    void Field(Json& object, const char* key, int64_t low, int64_t high) {
        if (object.is_object() && object.contains(key)) Number(object[key], "\"" + std::string(key) + "\"", low, high);
    }

    void Map(Json& object, const char* key, int64_t low, int64_t high) {
        if (!object.is_object() || !object.contains(key) || !object[key].is_object()) return;
        for (auto& [id, value] : object[key].items())
            Number(value, "\"" + std::string(key) + "\" entry \"" + id + "\"", low, high);
    }

    // Each entry of a map whose key names what the game has: one that names nothing of it refuses the request, or is
    // dropped from a record.
    template <class Known>
    void Names(Json& object, const char* key, const Known& known) {
        if (!object.is_object() || !object.contains(key) || !object[key].is_object()) return;
        Json kept = Json::object();
        auto& into = kept.get_ref<Json::object_t&>();
        for (auto& [id, value] : object[key].get_ref<Json::object_t&>()) {
            if (known(id)) {
                into.emplace_back(id, std::move(value));
                continue;
            }
            if (_mode == OutOfBounds::Refuse)
                throw BadRequest(_what + " has \"" + key + "\" entry \"" + id + "\", which the game does not have");
        }
        // Rebuilt rather than erased from, which would move every entry after each one that goes.
        object[key] = std::move(kept);
    }

private:
    void Break(std::string_view name, const std::string& value, int64_t low, int64_t high) {
        if (_mode == OutOfBounds::Refuse)
            throw BadRequest(_what + " has " + std::string(name) + " at " + value + ", outside " + std::to_string(low) +
                             ".." + std::to_string(high));
    }

    OutOfBounds _mode;
    std::string _what;
};

}  // namespace

void HoldSyncRecord(Json& data, OutOfBounds mode, bool hasItemChanges, const DesignNames& design) {
    using namespace CountBounds;
    Holder hold(mode, "the field \"data\"");
    // The types and the bounds that hold without the design data are the record's format's, which the caller holds
    // it to first: these are what the design data and the record's own place in the saga bound further.
    hold.Map(data, "materials", hasItemChanges ? -MaxCount : 0, MaxCount);
    // The stage of a building is its completed quests less one: -1 before the first, and a building without quests is
    // reported at 0. The game checks no building that its design data lacks.
    if (data.contains("houseStage") && data["houseStage"].is_object()) {
        for (auto& [id, stage] : data["houseStage"].items()) {
            const auto building = design.BuildingQuests.find(id);
            const int64_t last =
                building == design.BuildingQuests.end() ? MaxCount : std::max<int64_t>(building->second - 1, 0);
            hold.Number(stage, "\"houseStage\" entry \"" + id + "\"", -1, last);
        }
    }
    // The saga's place as the game believes it: the next level (the last assigned one, in the older client's numbers,
    // from 989) at most one past the last level, and a round's level within a round. Past them the game refuses every
    // answer of the record, and the merge, which keeps the larger, would never bring it back.
    if (design.HasLevels) {
        hold.Field(data, "lastAssignedLevel", 0, OlderClientFirstLevel + design.LastLevelId);
        hold.Field(data, "lastAssignedSagaLoopLevelID", 0,
                   std::max<int64_t>(design.SagaLevels - SagaLoopSkipsFirstLevels, 0));
    }
    // One more than the levels won in a building: no more than the saga and the easy levels can have given by the
    // saga's place that the same record tells.
    hold.Map(data, "houseLevel", 0, design.HasLevels ? AddSaturated(LevelsWon(data, design), 1) : MaxCount);
    // A level that has no round, in the older client's numbers (from 989): 0 for none, and no further than one past
    // the last of the level sets.
    hold.Map(
        data, "houseGame", 0,
        design.HasLevels ? OlderClientFirstLevel + std::max(design.LastLevelId, design.LastEasyLevelId) + 1 : MaxCount);
    // An avatar's key is its id with "avatar_" before it, as the game reads it: without any "avatar_" it is the id.
    hold.Names(data, "avatars", [&design](const std::string& key) {
        std::string id = key;
        for (std::size_t at = id.find("avatar_"); at != std::string::npos; at = id.find("avatar_")) id.erase(at, 7);
        return id.empty() || design.Avatars.contains(id);
    });
    // The older client's id of an airship that the game offers.
    hold.Names(data, "airships", [](const std::string& key) { return IsPremiumAirship(FromOlderAirshipId(key)); });
    hold.Names(data, "collections", [&design](const std::string& id) { return design.Collections.contains(id); });
}

void RequireBoundedProgress(const std::string& progress, int64_t nowSeconds, const DesignNames& design) {
    using namespace CountBounds;
    std::string_view text = progress;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    // The whole save is handed back as it came, in one answer that the game reads whole.
    const auto ceiling = static_cast<std::size_t>(StoredFormats::MaxBytesOf(StoredFormats::Progress));
    if (text.size() > ceiling)
        throw BadRequest("the progress takes " + std::to_string(text.size()) + " bytes, past the " +
                         std::to_string(ceiling) + " of its format");
    // An older client's save is XML, which its converter reads.
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos && text[first] == '<') return;
    // Only the parts checked below are kept: the rest, such as the thousands of states that a long manifest leaves,
    // is read for its syntax alone. A part checked below that is not named here would never be checked. Of the offers'
    // part, only the premium airships are kept.
    constexpr std::array<std::string_view, 7> Checked{"Items",      "LivesState",   "CollectionsState", "ChargesState",
                                                      "ClansState", "PuzzlesState", "OffersState"};
    std::string part;
    const auto kept = [&Checked, &part](std::size_t depth, const std::string& key) {
        if (depth == 1) {
            part = key;
            return std::ranges::find(Checked, key) != Checked.end();
        }
        return depth != 2 || part != "OffersState" || key == "AvailablePremiumAirships";
    };
    Json save = ReadJson(text, "the progress", kept);
    // Anything else is no save that the game can read.
    if (save.is_discarded() || !save.is_object())
        throw BadRequest("the progress is neither a JSON object nor an older client's save");

    Holder hold(OutOfBounds::Refuse, "the progress");
    const int64_t unlimitedEnd = Ahead(nowSeconds, MaxUnlimitedSeconds);
    if (save.contains("Items") && save["Items"].is_object() && save["Items"].contains("States") &&
        save["Items"]["States"].is_array()) {
        for (Json& item : save["Items"]["States"]) {
            hold.Field(item, "Count", 0, MaxCount);
            hold.Field(item, "InfiniteTimeEnd", 0, unlimitedEnd);
        }
    }
    // Every field of the lives, as the game's whole-progress check reads them.
    if (save.contains("LivesState") && !save["LivesState"].is_null())
        HoldFormat(save["LivesState"],
                   StoredFormats::FieldsOf(StoredFormats::FieldOf(StoredFormats::Progress, "LivesState").Value.Format),
                   nowSeconds, OutOfBounds::Refuse, "the progress \"LivesState\"");
    // In milliseconds.
    const int64_t lastMoment = Ahead(nowSeconds, MaxClockAheadSeconds);
    if (save.contains("ClansState"))
        hold.Field(save["ClansState"], "LastClanActivity", 0, lastMoment > Most / 1000 ? Most : lastMoment * 1000);
    if (save.contains("CollectionsState") && save["CollectionsState"].is_object() &&
        save["CollectionsState"].contains("States") && save["CollectionsState"]["States"].is_array()) {
        for (Json& collection : save["CollectionsState"]["States"]) {
            hold.Field(collection, "CollectedTimes", 0, MaxCount);
            // Looking a collection up adds a locked entry to the save, which holds nothing: one that is open or
            // assembled is the design data's.
            if (!collection.is_object() || !collection.contains("Id") || !collection["Id"].is_string()) continue;
            const std::string& id = collection["Id"].get_ref<const std::string&>();
            const bool holds = (collection.contains("Unlocked") && collection["Unlocked"].is_boolean() &&
                                collection["Unlocked"].get<bool>()) ||
                               (collection.contains("CollectedTimes") && collection["CollectedTimes"].is_number() &&
                                collection["CollectedTimes"].get<double>() > 0);
            if (holds && !design.Collections.contains(id))
                throw BadRequest("the progress has collection \"" + id + "\", which the game does not have");
        }
    }
    // A list of the save is read in either form: an array, or one entry a line.
    if (save.contains("OffersState") && save["OffersState"].is_object() &&
        save["OffersState"].contains("AvailablePremiumAirships")) {
        const Json& airships = save["OffersState"]["AvailablePremiumAirships"];
        std::vector<std::string> ids;
        if (airships.is_array()) {
            for (const Json& airship : airships) ids.push_back(airship.is_string() ? airship.get<std::string>() : "");
        } else if (airships.is_string()) {
            std::istringstream lines(airships.get<std::string>());
            for (std::string line; std::getline(lines, line);) ids.push_back(line);
        }
        for (const std::string& id : ids) {
            if (!IsPremiumAirship(id))
                throw BadRequest("the progress has premium airship \"" + id + "\", which the game does not have");
        }
    }
    if (save.contains("PuzzlesState"))
        hold.Field(save["PuzzlesState"], "ActivePuzzleAssembledPiecesCount", 0, PuzzlePieces);
    // A grant that waits in the save is paid on the player's next entry into the town.
    if (save.contains("ChargesState") && save["ChargesState"].is_object() && save["ChargesState"].contains("Charges") &&
        save["ChargesState"]["Charges"].is_array()) {
        // An enumeration of the save is its number or its name.
        const auto is = [](const Json& object, const char* key, int64_t number, std::string_view name) {
            if (!object.is_object() || !object.contains(key)) return false;
            const Json& value = object[key];
            return (value.is_number_integer() && value.get<int64_t>() == number) ||
                   (value.is_string() && value.get_ref<const std::string&>() == name);
        };
        for (Json& charge : save["ChargesState"]["Charges"]) {
            if (!charge.is_object() || !charge.contains("Rewards") || !charge["Rewards"].is_array()) continue;
            // One still to be granted opens a collection, or gives an avatar, of the design data.
            const bool waits = !charge.contains("Status") || is(charge, "Status", 0, "Recieved");
            for (Json& reward : charge["Rewards"]) {
                // An item's count below 0 takes the item back.
                hold.Field(reward, "Count", is(reward, "Type", 1, "Item") ? -MaxCount : 0, MaxCount);
                if (!waits || !reward.is_object() || !reward.contains("Id") || !reward["Id"].is_string()) continue;
                const std::string& id = reward["Id"].get_ref<const std::string&>();
                if ((is(reward, "Type", 8, "UnlockCollection") && !design.Collections.contains(id)) ||
                    (is(reward, "Type", 9, "PremiumAvatar") && !design.Avatars.contains(id)))
                    throw BadRequest("the progress has a grant of \"" + id + "\", which the game does not have");
            }
        }
    }
}

namespace {

// The names of a design data; none when it is not one.
std::optional<DesignNames> DesignNamesIn(std::istream& stream) {
    DesignNames names;
    const nlohmann::json data = nlohmann::json::parse(stream, nullptr, false);
    if (data.is_discarded() || !data.is_object()) return std::nullopt;
    const auto ids = [&data](const char* table, const char* key, std::set<std::string, std::less<>>& into) {
        if (!data.contains(table) || !data[table].is_array()) return;
        for (const auto& row : data[table]) {
            if (row.is_object() && row.contains(key) && row[key].is_string()) into.insert(row[key].get<std::string>());
        }
    };
    ids("ItemTemplates", "Id", names.Items);
    ids("CollectionTemplates", "Id", names.Collections);
    ids("AvatarTemplates", "Id", names.Avatars);
    // A list of the design data is kept one entry a line.
    if (data.contains("BuildingTemplates") && data["BuildingTemplates"].is_array()) {
        for (const auto& row : data["BuildingTemplates"]) {
            if (!row.is_object() || !row.contains("Id") || !row["Id"].is_string()) continue;
            const nlohmann::json quests = row.value("QuestsToDisenchant", nlohmann::json());
            int64_t count = 0;
            if (quests.is_array()) count = static_cast<int64_t>(quests.size());
            if (quests.is_string()) {
                std::istringstream lines(quests.get<std::string>());
                for (std::string line; std::getline(lines, line);) count += line.empty() ? 0 : 1;
            }
            names.BuildingQuests[row["Id"].get<std::string>()] = count;
        }
    }
    // What the game can make unlimited: lives, and the items of its tricks, boosters and mates.
    if (names.Items.contains("live")) names.Unlimited.insert("live");
    for (const char* table : {"TrickTemplates", "BoostersTemplates", "MateTemplates"})
        ids(table, "ItemId", names.Unlimited);
    return names;
}

// What the content folder publishes for the game to download, as a stamp that changes with it: each file's path, size
// and time of writing, in the order of their paths.
struct Published {
    std::vector<std::filesystem::path> DesignData, SagaLevels;
    std::string Stamp;
};

Published FindPublished(const std::filesystem::path& contentDir) {
    namespace fs = std::filesystem;
    Published published;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(contentDir / "gamedata", error)) {
        if (entry.is_regular_file(error) && entry.path().filename().string().ends_with("_gd"))
            published.DesignData.push_back(entry.path());
    }
    for (const auto& entry : fs::directory_iterator(contentDir / "levels", error)) {
        if (entry.is_directory(error) && fs::is_regular_file(entry.path() / "levels.zip", error))
            published.SagaLevels.push_back(entry.path() / "levels.zip");
    }
    std::ranges::sort(published.DesignData);
    std::ranges::sort(published.SagaLevels);
    for (const auto* list : {&published.DesignData, &published.SagaLevels}) {
        for (const fs::path& file : *list) {
            const auto size = fs::file_size(file, error);
            const auto written = fs::last_write_time(file, error).time_since_epoch().count();
            published.Stamp += file.string() + ' ' + std::to_string(size) + ' ' + std::to_string(written) + '\n';
        }
    }
    return published;
}

}  // namespace

DesignNames ReadDesignNames(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::optional<DesignNames> names = DesignNamesIn(stream);
    if (!names) {
        std::cerr << "harrowmire-services: no design data at " << file << ": every charge is refused" << std::endl;
        return {};
    }
    WidenLevels(*names, LevelIds(file.parent_path() / "levels.xml"), LevelIds(file.parent_path() / "levels_easy.xml"));
    return *names;
}

std::shared_ptr<const DesignNames> ServedDesignNames(const std::filesystem::path& contentDir) {
    struct Cached {
        std::string Stamp;
        std::shared_ptr<const DesignNames> Names;
    };
    static std::mutex guard;
    static std::map<std::filesystem::path, Cached> cache;

    Published published = FindPublished(contentDir);
    const std::lock_guard lock(guard);
    Cached& cached = cache[contentDir];
    if (cached.Names && cached.Stamp == published.Stamp) return cached.Names;
    auto names = std::make_shared<DesignNames>(ShippedDesignNames());
    for (const std::filesystem::path& file : published.DesignData) {
        std::ifstream stream(file, std::ios::binary);
        if (const std::optional<DesignNames> more = DesignNamesIn(stream)) Widen(*names, *more);
    }
    // The game takes the easy levels from what it ships alone.
    for (const std::filesystem::path& file : published.SagaLevels) {
        if (const std::optional<std::string> text = FirstEntryOf(file)) WidenLevels(*names, LevelIdsIn(*text), {});
    }
    cached = {std::move(published.Stamp), names};
    return names;
}

const DesignNames& ShippedDesignNames() {
    static const DesignNames names = [] {
        std::error_code error;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
        const std::filesystem::path folder = error ? std::filesystem::current_path() : program.parent_path();
        return ReadDesignNames(folder / "../assets/EmbeddedGameData.json");
    }();
    return names;
}

}  // namespace Kavro::Services
