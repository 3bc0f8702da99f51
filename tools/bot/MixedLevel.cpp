#include "bot/MixedLevel.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/random/RandomUtils.h"
#include "gamedata/levels/ILevelStructure.h"
#include "match3/engine/grid/CellMap.h"

namespace Kavro::Match3 {
namespace {

using Words = std::vector<std::string_view>;

// Elements that may stand in any cell, with the settings and the goal that go with them.
struct Scatter {
    Words Choices;
    std::string_view Lines = {};
};

const Scatter Scatters[] = {
    {{"hole"}},
    {{"wall:below", "wall:right"}},
    {{"stone", "stone:3", "redstone", "bluestone:2", "black", "cog", "cog:2", "moves:1"}},
    {{"blackstone", "blackstone:2"}, "goal blackstones"},
    {{"blast", "star", "lightning", "blast ice", "star chain"}, "goal blast 9"},
    {{"ice", "ice:2", "chain", "chain:2", "cog ice"}, "goal ice 25\nice 1 3\nchains 0 2"},
    {{"owl glass", "owl glass:3", "red glass:2"}, "goal owls"},
    {{"glass", "same"}, "goal line 4 20"},
    {{"web", "metalweb", "metalweb:2", "spider"}, "goal webs"},
    {{"wax", "wax:2", "stone wax"}, "goal wax"},
    {{"tile", "tile:2", "tile:3 stone"}, "goal tiles"},
    {{"tile gold:1x1", "tile pack:1x1"}, "goal gold"},
    {{"jam"}, "goal jam"},
    {{"arrow", "clockwork"}, "goal arrows 30"},
    {{"bomb"}, "ticks 14\nbombs 0 1"},
    {{"magic"},
     "magic 1 2\nticks 14\nmagic-chances web=1 stone=1 stone:2=1 cog=1 bomb=1 blast=1 star=1 lightning=1 wax=1 "
     "petard=1"},
    {{"petard"}, "petards 1 3"},
    {{"violet"}, "violet 0.6"},
    {{"tornado"}},
    {{"dice", "dice:2", "dice:4"}, "goal dice"},
    {{"raven"}},
    {{"flower", "flower:open"}, "goal flowers"},
    {{"shell", "shell:closed"}},
    {{"fishbox fish", "fishbox:2", "fishbox:3 fish"}, "goal fish"},
    {{"box:blast", "box:star", "box:lightning"}},
    {{"hourglass"}, "goal hourglasses 9"},
    {{"cannon:bomb,ice", "cannon:cog,arrow,petard"}, "ticks 14"},
};

const Words Switches = {"no-diagonal", "blocking-holes", "start-empty", "shuffle-specials",
                        "cogs 1 2",    "cat 8",          "black 0.2"};

class Mixer {
public:
    explicit Mixer(int id) : _random(static_cast<std::uint32_t>(id)), _source(fmt::format("level {}\n", id)) {}

    std::string Mix() {
        AddLine(fmt::format("moves 15\ncolors {}\ngoal red 45", 4 + Below(2)));
        for (const std::string_view line : Switches) {
            if (Below(6) == 0) AddLine(line);
        }

        if (Below(6) == 0) AddRoad();
        if (Below(6) == 0) AddToads();
        if (Below(8) == 0) AddChest();
        if (Below(8) == 0) AddBlock({2, 2}, "clock");
        if (Below(8) == 0 && AddBlock({2, 2}, "shelf")) AddLine("goal books");
        if (Below(8) == 0) AddBlock(Below(2) == 0 ? IPoint{3, 1} : IPoint{1, 2}, "lamp");
        if (Below(8) == 0 && AddBlock({3, 2}, "cover:green")) AddLine("covers green=6");

        for (const Scatter& scatter : Scatters) {
            if (Below(6) == 0) AddScatter(scatter);
        }
        return _source + "\n";
    }

private:
    int Below(int limit) { return _random.NextRange(0, limit); }

    void AddLine(std::string_view line) { _source += fmt::format("{}\n", line); }

    void Put(IPoint pos, std::string_view words) {
        _taken[pos] = true;
        AddLine(fmt::format("at {},{} = {}", pos.X, pos.Y, words));
    }

    // Somewhere, if all its cells there are free.
    bool AddBlock(IPoint size, std::string_view words) {
        const int left = Below(LevelSide + 1 - size.X);
        const int top = Below(LevelSide + 1 - size.Y);

        std::vector<IPoint> places;
        for (int x = 0; x < size.X; ++x) {
            for (int y = 0; y < size.Y; ++y) places.push_back({left + x, top + y});
        }
        if (std::ranges::any_of(places, [&](IPoint pos) { return _taken[pos]; })) return false;

        for (const IPoint pos : places) Put(pos, words);
        return true;
    }

    void AddScatter(const Scatter& scatter) {
        bool isPlaced = false;
        for (int count = 1 + Below(5); count > 0; --count) {
            isPlaced |= AddBlock({1, 1}, RandomUtils::GetRandomElementFromList(_random, scatter.Choices));
        }
        if (isPlaced) AddLine(scatter.Lines);
    }

    void AddRoad() {
        AddLine("goal lizard\ntokens 2 5");

        const int y = 1 + Below(LevelSide - 1);
        Put({0, y}, "lizard road:right");
        for (int x = 1; x < 6; ++x) Put({x, y}, "road:right");
        Put({6, y}, "target road:right");
    }

    void AddToads() {
        AddLine("goal toads 12\ntoads 3");

        for (const int x : {7, 8}) {
            for (int y = 0; y < LevelSide; ++y) _taken[{x, y}] = true;
            Put({x, LevelSide - 1}, "toads");
        }
    }

    void AddChest() {
        if (!AddBlock({2, 2}, "chest spread:1")) return;

        for (int count = 0; count < 4; ++count) AddBlock({1, 1}, "spread:1");
    }

    XoroshiroRandom _random;
    std::string _source;
    CellMap<bool> _taken{LevelSide, LevelSide};
};

}  // namespace

std::string MixedLevelsSource(int count) {
    std::string source;
    for (int id = 0; id < count; ++id) source += Mixer(id).Mix();
    return source;
}

}  // namespace Kavro::Match3
