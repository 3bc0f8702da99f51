#include "playtest/SaveCheck.h"

#include <fmt/format.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "core/Constants.h"
#include "core/CountBounds.h"
#include "core/log/GameLogger.h"
#include "gamedata/GameData.h"
#include "gamedata/TemplatesData.h"
#include "gamedata/levels/LevelInfo.h"
#include "gamedata/levels/Match3LevelsData.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/ReplyBounds.h"
#include "progress/offers/ManifestEntry.h"

namespace Kavro {
namespace {

// The bounds that the game holds every grant, reply and restored save to, and the services every request.
constexpr std::int64_t MaxCount = CountBounds::MaxCount;
constexpr std::int64_t MaxUnlimitedAheadSeconds = CountBounds::MaxUnlimitedSeconds;
// How near the edge of a type a number must be to count as being at it.
constexpr std::int64_t EdgeMargin = 100'000;

class Findings {
public:
    void Count(std::string_view where, std::int64_t value, std::int64_t low, std::int64_t high) {
        if (value < low || value > high)
            _found.push_back(fmt::format("{}: {} (from {} to {})", where, value, low, high));
    }
    void Add(std::string text) { _found.push_back(std::move(text)); }
    std::vector<std::string> Take() { return std::move(_found); }

private:
    std::vector<std::string> _found;
};

bool IsAtAnEdge(std::int64_t value) {
    constexpr std::int64_t int32Edge = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t uint32Edge = std::numeric_limits<std::uint32_t>::max();
    const std::int64_t size = value == std::numeric_limits<std::int64_t>::min()
                                  ? std::numeric_limits<std::int64_t>::max()
                                  : (value < 0 ? -value : value);
    return std::abs(size - int32Edge) <= EdgeMargin || std::abs(size - uint32Edge) <= EdgeMargin ||
           size >= std::numeric_limits<std::int64_t>::max() / 2 ||
           // Nothing in a save is so far below zero: times, counts and ids are positive, and -1 stands for none.
           value < -EdgeMargin;
}

void FindEdges(const nlohmann::json& json, std::string& path, std::vector<std::string>& found) {
    const std::size_t length = path.size();
    if (json.is_object()) {
        for (const auto& [key, value] : json.items()) {
            // A manifest entry that never ends says so with the largest time there is.
            if (const auto type = json.find("_distributionType");
                key == "_till" && type != json.end() && *type == ManifestEntry::PERMANENT)
                continue;
            path += "." + key;
            FindEdges(value, path, found);
            path.resize(length);
        }
    } else if (json.is_array()) {
        for (std::size_t i = 0; i < json.size(); ++i) {
            path += fmt::format("[{}]", i);
            FindEdges(json[i], path, found);
            path.resize(length);
        }
    } else if (json.is_number_unsigned()) {
        if (json.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max() / 2) ||
            IsAtAnEdge(static_cast<std::int64_t>(json.get<std::uint64_t>())))
            found.push_back(fmt::format("{}: {} is at the edge of its type", path, json.dump()));
    } else if (json.is_number_integer()) {
        if (IsAtAnEdge(json.get<std::int64_t>()))
            found.push_back(fmt::format("{}: {} is at the edge of its type", path, json.dump()));
    } else if (json.is_number_float()) {
        if (const double value = json.get<double>(); !std::isfinite(value) || std::abs(value) > 1e15)
            found.push_back(fmt::format("{}: {} is at the edge of its type", path, json.dump()));
    }
}

void CheckLevel(Findings& findings, const GameData& data, std::string_view where, const LevelInfo& level) {
    const auto& levels =
        level.LevelGroup == Constants::EASY_GROUP_ID ? data.Match3EasyLevels().Levels : data.Match3Levels().Levels;
    const bool isSaga = level.LevelGroup.empty() || level.LevelGroup == Constants::SAGA_GROUP_ID ||
                        level.LevelGroup == Constants::EASY_GROUP_ID;
    // The levels of special events come with the events, and are checked by their own readers.
    if (isSaga && !levels.contains(level.LevelId))
        findings.Add(fmt::format("{}: level {} of \"{}\" is not in the set", where, level.LevelId, level.LevelGroup));
    findings.Count(fmt::format("{} attempts", where), level.Attempts, 0, MaxCount);
}

}  // namespace

std::vector<std::string> FindImpossibleValues(const GameData& data, const PlayerProgress& progress, std::int64_t now) {
    Findings findings;
    const TemplatesData& templates = data.Templates();

    for (const ItemState& item : progress.Items.States) {
        findings.Count(fmt::format("item {} count", item.Id), item.Count, 0, MaxCount);
        if (item.InfiniteTimeEnd != 0)
            findings.Count(fmt::format("item {} unlimited until", item.Id), item.InfiniteTimeEnd, 0,
                           now + MaxUnlimitedAheadSeconds);
    }
    const LivesState& lives = progress.LivesState;
    // The refill's end is a moment of the device's clock, which the player may set back by any span: it has no bound.
    findings.Count("lives", lives.GetFiniteLivesCount(), 0, MaxCount);
    if (lives.GetInfiniteTimeEnd() != 0)
        findings.Count("lives unlimited until", lives.GetInfiniteTimeEnd(), 0, now + MaxUnlimitedAheadSeconds);

    const int levelsInTheSet = static_cast<int>(data.Match3Levels().Levels.size());
    for (const BuildingState& building : progress.Buildings.States) {
        const std::string where = fmt::format("building {}", building.Id);
        if (!templates.BuildingExists(building.Id)) findings.Add(where + ": no such building");
        // One more than the levels won in it: never more than the set holds, which a town is restored long before.
        findings.Count(where + " level", building.LevelNumber, 1, levelsInTheSet + 1);
        if (const auto& level = building.Match3LevelInfo()) CheckLevel(findings, data, where, *level);
    }

    const Match3LevelsState& levels = progress.Match3Levels;
    const auto& saga = data.Match3Levels().Levels;
    if (!saga.empty())
        // Past the last one the levels come round again.
        findings.Count("next level", levels.NextLevelId, saga.begin()->first, saga.rbegin()->first + 1);
    if (const auto& easy = data.Match3EasyLevels().Levels; !easy.empty() && levels.NextEasyLevelId != 0)
        findings.Count("next easy level", levels.NextEasyLevelId, easy.begin()->first, easy.rbegin()->first + 1);
    findings.Count("loops finished", levels.SagaLoopsFinished, -1, CountBounds::MaxSagaLoops);
    findings.Count("place in the loop", levels.SagaLoopsLevelIndex, 0, levelsInTheSet);
    for (const auto& [name, count] : {std::pair{"levels started", levels.StartedLevelsCount},
                                      {"levels finished", levels.FinishLevelsCount},
                                      {"levels won", levels.WinLevelsCount},
                                      {"saga levels won", levels.SagaWinLevelsCount},
                                      {"wins in a row", levels.WinInRowCount},
                                      {"losses in a row", levels.LoseInRowCount},
                                      {"levels of loops finished", levels.SagaLoopsTotalLevelsFinished}})
        findings.Count(name, count, 0, MaxCount);
    findings.Count("wins beside the levels finished", levels.WinLevelsCount, 0, levels.FinishLevelsCount);

    for (const CollectionState& collection : progress.CollectionsState.States)
        findings.Count(fmt::format("collection {} assembled", collection.Id), collection.CollectedTimes, 0, MaxCount);

    findings.Count("pieces assembled in the puzzle", progress.PuzzlesState.ActivePuzzleAssembledPiecesCount, 0,
                   CountBounds::PuzzlePieces);

    // What the game would refuse of a save handed back to it.
    if (ReplyBounds bounds(data, now); !bounds.WholeProgress(progress)) findings.Add(bounds.Reason());

    for (std::string& found : FindEdgeNumbers(progress.Serialize())) findings.Add(std::move(found));
    return findings.Take();
}

std::vector<std::string> FindEdgeNumbers(std::string_view saveText) {
    // A save may begin with a byte-order mark.
    if (saveText.starts_with("\xEF\xBB\xBF")) saveText.remove_prefix(3);
    const nlohmann::json json = nlohmann::json::parse(saveText, nullptr, false);
    if (json.is_discarded()) return {"the save is no JSON"};
    std::vector<std::string> found;
    std::string path;
    FindEdges(json, path, found);
    return found;
}

bool TellsOfImpossibleValue(std::string_view line) {
    constexpr std::string_view starts[] = {
        "Impossible value", "The ledger can't explain", "The restart lost", "The sync took", "The sync gave",
        "The purchase ",    "The store charged"};
    return std::ranges::any_of(starts, [line](std::string_view start) { return line.find(start) != line.npos; });
}

int ReportImpossibleValues(std::string_view where, const std::vector<std::string>& findings) {
    for (const std::string& found : findings)
        GameLogger::LogError(fmt::format("Impossible value {}: {}", where, found));
    return static_cast<int>(findings.size());
}

}  // namespace Kavro
