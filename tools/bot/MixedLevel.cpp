/*
 * Builds level sources from random draws seeded with the level's id, so that the same id gives the
 * same text. Settings, goals and "at x,y = words" lines are appended to one string, while a map of
 * bits records which parts of each cell are in use. The road and the blocks go down first, while
 * there is room, and the small elements of a table then fill in around them. All draws come from
 * one generator, so a new draw, a new table row or another order changes the levels that the ids
 * stand for.
 */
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

// What an element takes up of its cell. Elements share a cell as long as they need different parts of it.
enum Slots {
    Piece = 1 << 0,
    Layer = 1 << 1,
    Lid = 1 << 2,
    Tile = 1 << 3,
    Wax = 1 << 4,
    Jam = 1 << 5,
    Wall = 1 << 6,
    Path = 1 << 7,
    // Values are masks: a cell with a stone (Piece | Layer = 3) refuses ice (Layer = 2), as 3 & 2
    // is not zero, but a cell with a cog (Piece = 1) takes it.
    Fixture = Piece | Layer,
    WholeCell = 0xff,
};

// Elements that may stand in any cell, with the settings and the goal that go with them.
struct Scatter {
    // One mask for all of Choices, so an element that takes up more than the others needs a row of
    // its own, as "wax:2" has.
    int Needs;
    Words Choices;
    std::string_view Lines = {};
};

// Rows are tried from top to bottom, so the earlier ones have first pick of the room. "ticks 14"
// belongs to three rows and can occur more than once in a level, each time with the same value.
const Scatter Scatters[] = {
    {WholeCell, {"hole"}},
    {Wall, {"wall:below", "wall:right"}},
    {Fixture, {"stone", "stone:3", "redstone", "bluestone:2"}},
    {Piece, {"black", "cog", "cog:2", "moves:1"}},
    {Fixture, {"blackstone", "blackstone:2"}, "goal blackstones"},
    {Piece, {"blast", "star", "lightning"}, "goal blast 9"},
    {Fixture, {"owl glass", "owl glass:3", "red glass:2"}, "goal owls"},
    {Fixture, {"glass", "same"}, "goal line 4 20"},
    {Fixture, {"web", "metalweb", "metalweb:2", "spider"}, "goal webs"},
    {Piece, {"arrow"}, "arrows 0 2"},
    {Fixture, {"clockwork"}, "goal arrows 6"},
    {Piece, {"bomb"}, "ticks 14\nbombs 0 1"},
    {Piece,
     {"magic"},
     "magic 1 2\nticks 14\nmagic-chances web=1 stone=1 stone:2=1 cog=1 bomb=1 blast=1 star=1 lightning=1 wax=1 "
     "petard=1"},
    {Piece, {"petard"}, "petards 1 3"},
    {Piece, {"violet"}, "violet 0.6"},
    {Fixture, {"tornado"}},
    {Piece, {"dice", "dice:2", "dice:4"}, "goal dice"},
    {Fixture, {"raven"}},
    {Fixture, {"flower", "flower:open"}, "goal flowers"},
    {Piece, {"shell", "shell:closed"}},
    {Fixture, {"box:blast", "box:star", "box:lightning"}},
    {Fixture, {"hourglass"}, "goal hourglasses 9"},
    {Fixture | Lid | Path, {"cannon:bomb,ice", "cannon:cog,arrow,petard", "cannon:hourglass,token"}, "ticks 14"},
    {Layer, {"ice", "ice:2", "chain", "chain:2"}, "goal ice 25\nice 1 3\nchains 0 2"},
    {Wax, {"wax"}, "goal wax"},
    {Wax | Layer, {"wax:2"}},
    {Tile, {"tile", "tile:2", "tile:3"}, "goal tiles"},
    {Tile, {"tile gold:1x1", "tile pack:1x1"}, "goal gold"},
    {Jam, {"jam"}, "goal jam"},
};

const Words Switches = {"no-diagonal", "blocking-holes", "start-empty", "shuffle-specials",
                        "cogs 1 2",    "cat 8",          "black 0.2"};

class Mixer {
public:
    // The rarity runs from 3 to 6: id 4 gets 3 + 0 and is crowded, id 7 gets 3 + 3 and is sparse.
    explicit Mixer(int id) : _random(static_cast<std::uint32_t>(id)), _rarity(3 + id % 4) {}

    std::string Mix() {
        AddLine(fmt::format("moves 15\ncolors {}\ngoal red 45", 4 + Below(2)));
        // These have a fixed chance of one in six, whatever the level's rarity.
        for (const std::string_view line : Switches) {
            if (Below(6) == 0) AddLine(line);
        }

        // The road must come first: AddRoad doesn't look at what Put returns, and only on an empty
        // grid is each part of the road sure of its cell.
        if (Chance()) AddRoad();
        if (Chance()) AddToads();
        if (Chance()) AddChest();
        if (Chance()) AddPond();
        if (Chance()) AddBlock({2, 2}, BigElement, "clock");
        if (Chance() && AddBlock({2, 2}, BigElement, "shelf")) AddLine("goal books");
        if (Chance()) AddBlock(Below(2) == 0 ? IPoint{3, 1} : IPoint{1, 2}, BigElement, "lamp");
        // A cover takes the lid alone, so pieces and layers can still land in its cells later, but
        // no cannon can.
        if (Chance() && AddBlock({3, 2}, Lid, "cover:green")) AddLine("covers green=6");
        if (Chance() && AddBlock({2, 4}, Lid, "cover:blue")) AddLine("covers green=6 blue=9");

        for (const Scatter& scatter : Scatters) {
            if (Chance()) AddScatter(scatter);
        }
        return _source;
    }

private:
    static constexpr int BigElement = Fixture | Lid | Path;

    // The limit itself is left out: Below(2) is 0 or 1.
    int Below(int limit) { return _random.NextRange(0, limit); }
    bool Chance() { return Below(_rarity) == 0; }
    void AddLine(std::string_view line) { _source += fmt::format("{}\n", line); }

    // Does nothing unless the cell has room.
    bool Put(IPoint pos, int needs, std::string_view words) {
        if (_taken[pos] & needs) return false;

        _taken[pos] |= needs;
        AddLine(fmt::format("at {},{} = {}", pos.X, pos.Y, words));
        return true;
    }

    std::vector<IPoint> AnyBlock(IPoint size) {
        // Keeps the block inside the grid: one that is 3 wide starts at LevelSide - 3 at the
        // latest.
        const int left = Below(LevelSide + 1 - size.X);
        const int top = Below(LevelSide + 1 - size.Y);

        std::vector<IPoint> places;
        for (int x = 0; x < size.X; ++x) {
            for (int y = 0; y < size.Y; ++y) places.push_back({left + x, top + y});
        }
        return places;
    }

    // Somewhere, if all its cells there have room.
    bool AddBlock(IPoint size, int needs, std::string_view words) {
        const std::vector<IPoint> places = AnyBlock(size);
        // All cells are checked before the first is taken, so a block stands whole or not at all.
        // Each of its cells then gets its own line with the same words, four of them for a clock.
        if (std::ranges::any_of(places, [&](IPoint pos) { return _taken[pos] & needs; })) return false;

        for (const IPoint pos : places) Put(pos, needs, words);
        return true;
    }

    void AddScatter(const Scatter& scatter) {
        // Whatever needs the piece's place gets at most 5 tries, the rest up to 20. A try that
        // hits a cell without room is lost, so fewer may end up on the grid.
        const int most = scatter.Needs & Piece ? 5 : 20;

        bool isPlaced = false;
        for (int count = 1 + Below(most); count > 0; --count) {
            const std::string_view words = RandomUtils::GetRandomElementFromList(_random, scatter.Choices);
            isPlaced |= AddBlock({1, 1}, scatter.Needs, words);
        }
        // Written once for the kind, and only if one was placed, or the level could ask for
        // flowers that it doesn't have.
        if (isPlaced) AddLine(scatter.Lines);
    }

    // From the left edge to the right, with a step down now and then.
    void AddRoad() {
        AddLine("goal lizard\ntokens 2 5");

        IPoint pos{0, 1 + Below(4)};
        // Leaves the Path part of the cell free for the first stretch of road, which the loop puts
        // under the lizard.
        Put(pos, Fixture | Lid, "lizard");
        while (pos.X < 6) {
            // Steps lead only right or down, so the road doesn't cross itself, and the bottom row
            // allows no further step down. The loop ends in column 6, where the target goes.
            const bool turnsDown = pos.Y < LevelSide - 1 && Below(3) == 0;
            Put(pos, Path, turnsDown ? "road:down" : "road:right");
            pos = pos + (turnsDown ? IPoint::Down : IPoint::RIGHT);
        }
        Put(pos, BigElement, "target");
    }

    // Some come in near the top, so that they burst within the level's moves.
    void AddToads() {
        AddLine("goal toads 12\ntoads 3");
        for (int count = 0; count < 4; ++count) AddBlock({1, 1}, Path, "toads");
    }

    void AddChest() {
        // Without room for the chest there are no spread cells either.
        if (!AddBlock({2, 2}, BigElement, "chest spread:1")) return;
        for (int count = 0; count < 4; ++count) AddBlock({1, 1}, Path, "spread:1");
    }

    // Tubs side by side, so that the fish have somewhere to flee to.
    void AddPond() {
        const Words tubs = {"fishbox fish", "fishbox", "fishbox:2", "fishbox:3", "fishbox:3 fish"};

        AddLine("goal fish");
        // Unlike AddBlock, this fills whatever cells have room, so a pond may have gaps. The tub
        // is drawn for a taken cell too.
        for (const IPoint pos : AnyBlock({3, 2}))
            Put(pos, Fixture, RandomUtils::GetRandomElementFromList(_random, tubs));
    }

    XoroshiroRandom _random;
    int _rarity;  // A level has one in this many of the kinds of element.
    std::string _source;
    CellMap<int> _taken{LevelSide, LevelSide};
};

}  // namespace

std::string MixedLevelSource(int id) {
    return Mixer(id).Mix();
}

std::string MixedLevelsSource(int count) {
    std::string source;
    // Each source ends with a line break of its own, so the one added here leaves an empty line
    // between levels.
    for (int id = 0; id < count; ++id) source += fmt::format("level {}\n{}\n", id, MixedLevelSource(id));
    return source;
}

}  // namespace Kavro::Match3
