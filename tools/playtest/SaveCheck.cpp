#include "playtest/SaveCheck.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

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

std::string AtTheEdge(std::string_view path, std::string_view number) {
    return fmt::format("{}: {} is at the edge of its type", path, number);
}

// Meets the save's values as the parser reads them, without building the document: a save of a long manifest holds
// hundreds of thousands of them, and is looked at twice a sitting.
class EdgeFinder final : public nlohmann::json::json_sax_t {
public:
    std::vector<std::string> Found;

    bool null() override { return Scalar(); }
    bool boolean(bool) override { return Scalar(); }
    bool number_integer(std::int64_t value) override {
        BeginValue();
        if (IsAtAnEdge(value)) Hold(AtTheEdge(_path, std::to_string(value)));
        return true;
    }
    bool number_unsigned(std::uint64_t value) override {
        BeginValue();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max() / 2) ||
            IsAtAnEdge(static_cast<std::int64_t>(value)))
            Hold(AtTheEdge(_path, std::to_string(value)));
        return true;
    }
    bool number_float(double value, const std::string&) override {
        BeginValue();
        if (!std::isfinite(value) || std::abs(value) > 1e15) Hold(AtTheEdge(_path, nlohmann::json(value).dump()));
        return true;
    }
    bool string(std::string& text) override {
        BeginValue();
        if (!_levels.empty() && _levels.back().key == "_distributionType")
            _levels.back().isPermanent = text == ManifestEntry::PERMANENT;
        return true;
    }
    bool binary(nlohmann::json::binary_t&) override { return Scalar(); }
    bool start_object(std::size_t) override { return Enter(true); }
    bool key(std::string& name) override {
        Level& level = _levels.back();
        level.key = name;
        _path.resize(level.length);
        _path += '.';
        _path += name;
        return true;
    }
    bool end_object() override { return Leave(); }
    bool start_array(std::size_t) override { return Enter(false); }
    bool end_array() override { return Leave(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    struct Level {
        bool isObject;
        // The path's length at this object or list.
        std::size_t length;
        std::size_t index = 0;
        std::string key;
        // A manifest entry that never ends says so with the largest time there is: what its "_till" holds waits here
        // until the whole entry has been read.
        bool isPermanent = false;
        std::vector<std::string> held;
    };

    bool Scalar() {
        BeginValue();
        return true;
    }
    // An element of a list is named by its place; a member of an object was named by its key.
    void BeginValue() {
        if (_levels.empty()) return;
        Level& level = _levels.back();
        if (level.isObject) {
            if (level.key == "_distributionType") level.isPermanent = false;
            return;
        }
        _path.resize(level.length);
        _path += fmt::format("[{}]", level.index++);
    }
    bool Enter(bool isObject) {
        BeginValue();
        _levels.push_back({isObject, _path.size()});
        return true;
    }
    bool Leave() {
        Level left = std::move(_levels.back());
        _levels.pop_back();
        if (!left.isPermanent)
            for (std::string& found : left.held) Hold(std::move(found));
        return true;
    }
    void Hold(std::string found) {
        for (auto level = _levels.rbegin(); level != _levels.rend(); ++level) {
            if (level->isObject && level->key == "_till") return level->held.push_back(std::move(found));
        }
        Found.push_back(std::move(found));
    }

    std::vector<Level> _levels;
    std::string _path;
};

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
    const Match3LevelsState& levels = progress.Match3Levels;
    // One more than the levels won in it. Once the town is restored its last building goes on counting the wins of
    // every round of the saga, so the bound is the one the game holds a handed-back save to, not the set's size.
    const std::int64_t sagaLevelsWon =
        ReplyBounds(data, now).SagaLevelsWon(levels.NextLevelId, levels.SagaLoopsFinished, levels.SagaLoopsLevelIndex);
    for (const BuildingState& building : progress.Buildings.States) {
        const std::string where = fmt::format("building {}", building.Id);
        if (!templates.BuildingExists(building.Id)) findings.Add(where + ": no such building");
        findings.Count(where + " level", building.LevelNumber, 1, sagaLevelsWon + 1);
        if (const auto& level = building.Match3LevelInfo()) CheckLevel(findings, data, where, *level);
    }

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
    EdgeFinder finder;
    if (!nlohmann::json::sax_parse(saveText, &finder)) return {"the save is no JSON"};
    return std::move(finder.Found);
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
