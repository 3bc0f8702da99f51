/*
 * Turns the level's weights and counts, with numbers drawn from the core's random source, into
 * descriptions of new chips. For a common spawner a due hourglass comes first, then a cogwheel,
 * then a type drawn by weight, which may get one extra. Extras are steered by a need for each
 * kind: it is drawn at construction, drawn again after SetNeedUpdateFlag, and compared with what
 * lies on the board. Cannons take a separate path that does not touch those needs. The random
 * source must exist before the generators are constructed.
 */
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/random/RandomUtils.h"
#include "match3/engine/chips/Chip.h"
#include "match3/engine/grid/ElementCodes.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/setup/ChipGeneratorManager.h"
#include "match3/mechanics/hourglasses/HourglassManager.h"

namespace Kavro::Match3 {
namespace {

// Ties a MinMaxType to its limits in the level and to the test by which its chips are counted. A
// new kind needs a value in the enum, a row at the same index in the table and a larger _kinds.
struct MinMaxKind {
    int (ILevelStructure::*GetMin)() const;
    int (ILevelStructure::*GetMax)() const;
    int PlacedCode;  // The code under which the level counts those that it places itself.
    bool (*IsOnChip)(const ChipProperties&);
};

using Level = ILevelStructure;

// In the order of MinMaxType, which is the order of their draws.
constexpr MinMaxKind MinMaxKinds[] = {
    {&Level::GetArrowMin, &Level::GetArrowMax, Common::SPECIAL_ARROW, [](auto& chip) { return chip.HasArrow; }},
    {&Level::GetIceMin, &Level::GetIceMax, Common::SPECIAL_ICE, [](auto& chip) { return chip.HasIce; }},
    {&Level::GetBlockMin, &Level::GetBlockMax, Common::SPECIAL_BLOCK, [](auto& chip) { return chip.HasChain; }},
    {&Level::GetCogWheelMin, &Level::GetCogWheelMax, Common::COGWHEEL_TYPE_1,
     [](auto& chip) { return chip.HasCogWheel; }},
    {&Level::GetBombMin, &Level::GetBombMax, Common::MODIFIER_BOMB, [](auto& chip) { return chip.IsTimeBomb(); }},
    {&Level::GetMagicBallMin, &Level::GetMagicBallMax, Common::MODIFIER_MAGIC_BALL,
     [](auto& chip) { return chip.HasMagicBall; }},
    {&Level::GetPetardMin, &Level::GetPetardMax, Common::MODIFIER_PETARD, [](auto& chip) { return chip.HasPetard; }},
    {&Level::GetRoadMoveMin, &Level::GetRoadMoveMax, Common::MODIFIER_LIZARD_MOVE,
     [](auto& chip) { return chip.IsLizardMove; }},
};

bool Contains(const auto& list, auto value) {
    return std::ranges::find(list, value) != list.end();
}

}  // namespace

void ChipGenerateData::ResetModifiers() {
    Bonus = BonusBoxType = BonusType::NONE;
    Dice = 0;
    Ticket = Tornado = LizardMove = Arrow = MagicBall = TimeBomb = Petard = false;
}

void ChipGenerateData::ResetSpecials() {
    Ice = Block = Glass = 0;
}

std::string ChipGenerateData::ToString() const {
    std::string text = fmt::format("Type: {} \n", Type);
    if (Ice > 0) text += fmt::format("Ice: {} \n", Ice);
    if (Block > 0) text += fmt::format("Block: {} \n", Block);
    if (Glass > 0) text += fmt::format("Glass: {}\n", Glass);
    if (Arrow) text += "Arrow:  \n";
    if (MagicBall) text += "MagicBall:  \n";
    if (TimeBomb) text += "TimeBomb:  \n";
    if (Petard) text += "Petard:  \n";
    if (Tornado) text += "Tornado:  \n";
    if (Bonus != BonusType::NONE) text += fmt::format("Bonus: {} \n", Bonus);
    if (BonusBoxType != BonusType::NONE) text += fmt::format("BonusBox: {} \n", BonusBoxType);
    if (Ticket) text += "Ticket:  \n";
    return text;
}

namespace {

constexpr int MinColors = 3;

}  // namespace

GeneratorByWeights::GeneratorByWeights(const ILevelStructure& level) {
    for (const auto& [color, weight] : level.GetAvailableColorsByWeights()) {
        _typesByWeights.emplace_back(static_cast<int>(color), weight);
    }
    if (_typesByWeights.empty() || !Common::IsColorChipType(_typesByWeights.back().first)) {
        throw LevelRefused("it must have from 1 to 7 colours");
    }

    // Appended after the colours, so the first entry stays a colour, which GetRandomTypeByWeights
    // falls back on.
    _typesByWeights.emplace_back(Common::UNBREAKABLE_TYPE, level.GetUnbreakableWeight());
    _typesByWeights.emplace_back(Common::VIOLET_GEM, level.GetVioletGenWeight());
    int kindCount = 0, colorCount = 0;
    for (const auto& [type, weight] : _typesByWeights) {
        // NaN is not less than 0, so the sign test alone would let it through.
        if (!std::isfinite(weight) || weight < 0) throw LevelRefused("its weights must be 0 or more");

        _sumWeights += weight;
        if (weight > 0) ++kindCount;
        // Types of weight 0 do not count. Colours weighing 1, 1 and 0 with a violet gem of 0.5
        // make 3 kinds but only 2 colours, and the level is refused.
        if (weight > 0 && Common::IsColorChipType(type)) ++colorCount;
    }
    if (kindCount < 2) throw LevelRefused("with one kind of chip its cascades would never end");
    // Two colours stand three in a line somewhere after nearly every refill, so the board would hardly ever rest.
    if (colorCount < MinColors) throw LevelRefused(fmt::format("it must have {} colours or more", MinColors));
}

// Lays the allowed weights end to end and returns the type on whose stretch the point falls. With
// weights 2, 3 and 1 and the second type excluded, the sum is 3; a point of 2.5 passes the first
// stretch, which ends at 2, and lands on the third, which ends at 3.
int GeneratorByWeights::GetRandomTypeByWeights(std::span<const int> excludedTypes) const {
    float sum = _sumWeights;
    // A type may be listed only once, as its weight is taken off at each mention. A type that is
    // not in the table takes off 0.
    for (const int type : excludedTypes) sum -= GetWeightOfType(type);

    // When rounding leaves a hair less than nothing, no draw is taken and the point is 0: the first type of the table.
    const float point = RandomUtils::RandomFromRange(*Core().Random, 0.0f, sum);

    float reached = 0;
    int lastPossible = _typesByWeights.front().first;
    for (const auto& [type, weight] : _typesByWeights) {
        if (weight > 0 && !Contains(excludedTypes, type)) {
            reached += weight;
            lastPossible = type;
        }
        if (point <= reached) return type;
    }

    // It can also leave the point just beyond the last type.
    return lastPossible;
}

float GeneratorByWeights::GetWeightOfType(int type) const {
    const auto found = std::ranges::find(_typesByWeights, type, &std::pair<int, float>::first);
    return found != _typesByWeights.end() ? found->second : 0;
}

GeneratorByMinMax::GeneratorByMinMax(const ILevelStructure& level) {
    for (size_t i = 0; i < _kinds.size(); ++i) {
        const MinMaxKind& source = MinMaxKinds[i];
        MinMaxParam& kind = _kinds[i];
        kind.Min = (level.*source.GetMin)();
        kind.Max = (level.*source.GetMax)();

        // A number is drawn for each kind even when Min equals Max, so the count of draws does not
        // depend on the limits. With Min 2, Max 5 and a draw of 0.5, aboveMin is floor(4 * 0.5) =
        // 2; if the level places 1 itself, Need is 2 + 2 - 1 = 3.
        const auto draw = static_cast<float>(Core().Random->NextDouble());
        const auto aboveMin = static_cast<int>(std::floor(static_cast<float>(kind.Max - kind.Min + 1) * draw));
        kind.Need = std::max(0, kind.Min + aboveMin - level.GetPredefinedCount(source.PlacedCode));
    }
}

bool GeneratorByMinMax::CheckCreateByMinMax(MinMaxType type) {
    // Done here rather than when the flag is set, so that the needs rest on the board as it is at
    // the check.
    if (std::exchange(_needUpdate, false)) UpdateNeeds();

    // Drawn before the need is looked at, so a kind that needs nothing uses up a number as well.
    const auto draw = static_cast<float>(Core().Random->NextDouble());
    const int need = _kinds[static_cast<size_t>(type)].Need;
    const int deficit = need > 0 ? need - CountChips(type) : 0;
    if (deficit < 1) return false;

    // What is missing is spread over the cells that are still to be filled.
    const int freeCells = GetFreeCellsCount();
    // With 2 missing and 8 cells free the chance is 0.25: a draw of 0.1 says yes, one of 0.3 says
    // no. The test for 0 free cells comes first to keep the division from a zero.
    return freeCells == 0 || static_cast<float>(deficit) / static_cast<float>(freeCells) > draw;
}

// Each kind asks for at most one more, the less likely the nearer it is to its greatest count.
void GeneratorByMinMax::UpdateNeeds() {
    for (size_t i = 0; i < _kinds.size(); ++i) {
        MinMaxParam& kind = _kinds[i];
        const int count = CountChips(static_cast<MinMaxType>(i));
        // One below Min the chance is exactly 1, and at Max it is 0. With Min 1 and Max 4, a count
        // of 2 gives (4 - 2) / 4 = 0.5. A Need equal to the count makes the check say no until a
        // chip of the kind goes or the needs are drawn again.
        const float chance = static_cast<float>(kind.Max - count) / static_cast<float>(kind.Max - kind.Min + 1);
        kind.Need = RandomUtils::GetBoolRandom(*Core().Random, chance) ? count + 1 : count;
    }
}

int GeneratorByMinMax::CountChips(MinMaxType type) {
    const auto isOnChip = MinMaxKinds[static_cast<size_t>(type)].IsOnChip;
    return Core().Grid->CountChipsByFunc([isOnChip](const Chip& chip) { return isOnChip(chip.Properties); });
}

int GeneratorByMinMax::GetFreeCellsCount() {
    return static_cast<int>(std::ranges::count(Core().Grid->GetAllExistingCells(), nullptr, &Cell::Chip));
}

GeneratorByCannon::GeneratorByCannon(const ILevelStructure& level)
    : _cannonPropability(level.GetCannonPropability()), _colorsWeights(level.GetAvailableColorsByWeights()) {}

ChipGenerateData GeneratorByCannon::GetRandomChipFromCannon(std::span<const CannonGenerateType> typesToGenerate) const {
    IRandom& random = *Core().Random;
    ChipGenerateData data;
    // These three numbers are drawn before any return, so the outcome does not shift the draws
    // that follow.
    data.Type = static_cast<int>(RandomUtils::GetRandomWithWeight(random, _colorsWeights));
    const bool fires = RandomUtils::GetBoolRandom(random, _cannonPropability);
    const CannonGenerateType kind = RandomUtils::GetRandomElementFromList(random, typesToGenerate);

    // Hourglasses come as the goal needs them, not by chance.
    if (!fires && kind != CannonGenerateType::INGREDIENT) return data;

    switch (kind) {
        case CannonGenerateType::INGREDIENT:
            // With none left to generate, the colour chip drawn above is returned. An hourglass
            // that is handed out must be reported to the manager, as the common spawner's path
            // does too.
            if (Core().HourglassManager->HourglassToGenerate <= 0) break;
            data.Type = Common::INGREDIENT;
            Core().HourglassManager->HourglassGenerated();
            break;
        case CannonGenerateType::TIME_BOMB: data.TimeBomb = true; break;
        case CannonGenerateType::COGWHEEL: data.Type = Common::COGWHEEL_TYPE_1; break;
        case CannonGenerateType::ICE: data.Ice = 1; break;
        case CannonGenerateType::ARROW: data.Arrow = true; break;
        case CannonGenerateType::PETARD: data.Petard = true; break;
        case CannonGenerateType::LIZARD_MOVE: data.LizardMove = true; break;
        case CannonGenerateType::CHAMELEON_LEGACY: break;
        case CannonGenerateType::SPAWNER: throw std::logic_error("Must be common born! Not GeneratorByCannon");
        default: throw std::logic_error(fmt::format("Unknown cannon generate type: {}", static_cast<int>(kind)));
    }
    return data;
}

ChipGeneratorManager::ChipGeneratorManager(const ILevelStructure& level)
    : GeneratorByWeights(level), GeneratorByMinMax(level), GeneratorCannon(level) {}

ChipGenerateData ChipGeneratorManager::GenerateRandomChipData_OnRuntime(std::span<const int> excludedTypes) {
    // The excluded types bear only on the draw by weights; an hourglass or a cogwheel can come
    // whatever they hold.
    if (Core().HourglassManager->NeedGenerateHourglass()) {
        Core().HourglassManager->HourglassGenerated();
        return {.Type = Common::INGREDIENT};
    }

    if (GeneratorByMinMax.CheckCreateByMinMax(MinMaxType::COGWHEEL)) return {.Type = Common::COGWHEEL_TYPE_1};

    ChipGenerateData data{.Type = GeneratorByWeights.GetRandomTypeByWeights(excludedTypes)};
    GenerateRandomModifierByMinMax(data);
    return data;
}

void ChipGeneratorManager::GenerateRandomModifierByMinMax(ChipGenerateData& data,
                                                          std::span<const MinMaxType> skippedKinds) {
    const bool isColor = Common::IsColorChipType(data.Type);
    // A violet gem can get ice or a chain but no colour extra. For the remaining types nothing is
    // drawn.
    if (!isColor && !Common::IsVioletType(data.Type)) return;

    const auto isDue = [&](MinMaxType kind) {
        // A skipped kind takes no draw, and the search stops at the first kind that is due. With
        // nothing skipped, a colour chip that gets no extra costs 7 draws and one that gets ice
        // costs 1, apart from a redraw of the needs.
        return !Contains(skippedKinds, kind) && GeneratorByMinMax.CheckCreateByMinMax(kind);
    };

    if (isDue(MinMaxType::ICE)) {
        data.Ice = 1;
    } else if (isDue(MinMaxType::BLOCK)) {
        data.Block = 1;
    } else if (isColor) {
        static constexpr std::pair<MinMaxType, bool ChipGenerateData::*> colorExtras[] = {
            {MinMaxType::ARROW, &ChipGenerateData::Arrow},
            {MinMaxType::BOMB, &ChipGenerateData::TimeBomb},
            {MinMaxType::MAGIC_BALL, &ChipGenerateData::MagicBall},
            {MinMaxType::PETARD, &ChipGenerateData::Petard},
            {MinMaxType::LIZARD_MOVE, &ChipGenerateData::LizardMove},
        };

        for (const auto& [kind, flag] : colorExtras) {
            if (!isDue(kind)) continue;
            data.*flag = true;
            return;
        }
    }
}

}  // namespace Kavro::Match3
