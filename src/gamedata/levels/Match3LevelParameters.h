// The named parameters and cell grids of a level. The fields are spelt as the level files spell them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace Kavro {

class XmlElement;

inline constexpr int LevelSide = 9;

// A value for each cell, row after row from the top. Empty when the level does not give the grid.
template <class T>
struct LevelGrid {
    std::vector<T> Cells;

    bool IsMissing() const { return Cells.empty(); }

    // `whenMissing` for a grid that was not given; throws for a cell outside one that was.
    T At(int x, int y, T whenMissing = {}) const {
        if (IsMissing()) return whenMissing;
        if (x < 0 || x >= LevelSide || y < 0 || y >= LevelSide)
            throw std::out_of_range("The cell lies outside the level");
        return Cells[y * LevelSide + x];
    }

    int Count(const T& value) const { return static_cast<int>(std::ranges::count(Cells, value)); }
    int CountOtherThan(const T& value) const { return static_cast<int>(Cells.size()) - Count(value); }
};

struct Match3LevelParameters {
    // Reads the parameters of a level's element. Throws when a required one is missing or a strict one is malformed.
    explicit Match3LevelParameters(const XmlElement& root);

    std::uint32_t seed = 0;
    int colors = 0;
    int time = 0;
    int turns = 0;
    float unbreakable = 0;

    int arrowMin = 0, arrowMax = 0;
    int iceMin = 0, iceMax = 0;
    int blockMin = 0, blockMax = 0;
    int cogwheelMin = 0, cogwheelMax = 0;
    int bombMin = 0, bombMax = 0;
    int magicBallsMin = 0, magicBallsMax = 0;
    int roadTurnMin = 0, roadTurnMax = 0;
    int petardMin = 0, petardMax = 0;
    int ticketMin = 0, ticketMax = 0;

    bool obliqueFalling = false;
    bool createWithEmpty = false;
    bool blockingHoles = false;
    bool specialShuffable = false;
    bool shuffleUndertile = false;
    bool boostersLocked = false;
    bool disabledHintOnIdle = false;

    int bombTicks = 0;
    float cannonPropability = 0;
    float violetProbability = 0;
    int CatMax = 0;
    int toadMax = 0;
    glm::ivec2 pandaPosition{-1, -1};
    int pandaMax = 0;
    int pandaColor = 0;

    // Always at least eleven entries.
    // Absent when the level gives none: such a level cannot be built.
    std::optional<std::vector<float>> magicBallChances;
    std::vector<float> colorWeights;
    std::vector<int> coverCounters;

    LevelGrid<int> fieldPattern, cannonPattern, colorPattern, superPattern, modifiersPattern;
    LevelGrid<int> tilesPattern, jamPattern, gumPattern, specialsPattern, roadPattern, toadPattern, chestPattern,
        coverPattern;
    LevelGrid<std::string> undertilePattern;

private:
    void RefuseWhatNoBoardCanHold() const;
};

}  // namespace Kavro
