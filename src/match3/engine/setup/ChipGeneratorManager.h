// Decides which chip comes next, at set-up and from spawners, and builds it.
// The number and order of draws here is part of every level's design: a seed must keep giving the same board.
#pragma once

#include <array>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "gamedata/GameEnums.h"
#include "gamedata/levels/ILevelStructure.h"

namespace Kavro::Match3 {

class Cell;

// The description of a chip that is yet to be built.
struct ChipGenerateData {
    void ResetModifiers();
    void ResetSpecials();
    std::string ToString() const;

    int Type = 0;  // An element code; -1 for a cell that gets only a cover.

    // Layers on top, by level.
    int Ice = 0;
    int Block = 0;
    int Glass = 0;
    int TunerWax = 0;
    ChipColor CoverColor = ChipColor::NONE;

    // What a colour chip is turned into.
    bool Arrow = false;
    bool MagicBall = false;
    bool TimeBomb = false;
    bool Petard = false;
    bool Tornado = false;
    bool LizardMove = false;
    bool Ticket = false;
    BonusType Bonus = BonusType::NONE;
    int Dice = 0;

    BonusType BonusBoxType = BonusType::NONE;
};

// Picks a colour, an unbreakable chip or a violet gem by the level's weights.
class GeneratorByWeights {
public:
    explicit GeneratorByWeights(const ILevelStructure& level);

    // One draw. With every type excluded the answer is the first colour all the same.
    int GetRandomTypeByWeights(std::span<const int> excludedTypes = {}) const;
    float GetWeightOfType(int type) const;

private:
    std::vector<std::pair<int, float>> _typesByWeights;
    float _sumWeights = 0;
};

enum class MinMaxType { ARROW, ICE, BLOCK, COGWHEEL, BOMB, MAGIC_BALL, PETARD, LIZARD_MOVE };

// Keeps each kind of extra between the level's least and greatest count.
class GeneratorByMinMax {
public:
    explicit GeneratorByMinMax(const ILevelStructure& level);

    // Whether the chip being made should carry one more of the kind. Always draws.
    bool CheckCreateByMinMax(MinMaxType type);

    // Has the needs drawn again before the next check.
    void SetNeedUpdateFlag() { _needUpdate = true; }

    int GetMin(MinMaxType type) const { return _kinds[static_cast<size_t>(type)].Min; }
    int GetMax(MinMaxType type) const { return _kinds[static_cast<size_t>(type)].Max; }

    static int CountChips(MinMaxType type);
    static int GetFreeCellsCount();

private:
    struct MinMaxParam {
        int Min = 0;
        int Max = 0;
        int Need = 0;
    };

    void UpdateNeeds();

    std::array<MinMaxParam, 8> _kinds;
    bool _needUpdate = false;
};

class GeneratorByCannon {
public:
    explicit GeneratorByCannon(const ILevelStructure& level);

    // Always three draws: a colour, whether to fire, and one of the cannon's types.
    ChipGenerateData GetRandomChipFromCannon(std::span<const CannonGenerateType> typesToGenerate) const;

private:
    float _cannonPropability;
    OrderedMap<ChipColor, float> _colorsWeights;
};

class ChipGeneratorManager {
public:
    explicit ChipGeneratorManager(const ILevelStructure& level);

    // A chip for a common spawner.
    ChipGenerateData GenerateRandomChipData_OnRuntime(std::span<const int> excludedTypes = {});

    // Gives the chip at most one extra, of a kind that is not among `skippedKinds`.
    void GenerateRandomModifierByMinMax(ChipGenerateData& data, std::span<const MinMaxType> skippedKinds = {});

    // Builds the described chip in the cell, without a view. False when the cell is left empty, because the code names
    // no element.
    bool GenerateChip(Cell* cell, const ChipGenerateData& data) const;

    Match3::GeneratorByWeights GeneratorByWeights;
    Match3::GeneratorByMinMax GeneratorByMinMax;
    GeneratorByCannon GeneratorCannon;
};

}  // namespace Kavro::Match3
