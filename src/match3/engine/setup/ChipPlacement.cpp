// Lays the chips of a new board.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <vector>

#include "core/events/GlobalEventManager.h"
#include "core/log/GameLogger.h"
#include "core/random/RandomUtils.h"
#include "match3/engine/chips/Chip.h"
#include "match3/engine/grid/ElementCodes.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/Match3Events.h"
#include "match3/engine/setup/ChipGeneratorManager.h"
#include "match3/engine/setup/LevelInitializeHelper.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/view/VisualFactory.h"
#include "match3/mechanics/fish/FishManager.h"
#include "match3/mechanics/wax/WaxManager.h"

namespace Kavro::Match3 {
namespace {

using namespace Common;

// Being negative, it fails each `>= 0` test below, so one value marks both a cell whose type must
// be drawn and a place where nothing can match.
constexpr int RandomType = -1;

// The pairs of places around a cell with which it would make a line of three.
constexpr std::array<std::pair<IPoint, IPoint>, 6> LinePartners{{
    {{-2, 0}, {-1, 0}},
    {{2, 0}, {1, 0}},
    {{-1, 0}, {1, 0}},
    {{0, -2}, {0, -1}},
    {{0, 2}, {0, 1}},
    {{0, -1}, {0, 1}},
}};

void AddOnce(std::vector<int>& types, int type) {
    if (std::ranges::find(types, type) == types.end()) types.push_back(type);
}

// Adds the values that would complete a line at `pos`. `valueAt` gives a negative value where nothing can match.
void AddExcludedTypesForAutomatch(IPoint pos, auto valueAt, std::vector<int>& excluded) {
    // For a cell at (3, 4), the first pair is (1, 4) and (2, 4). If both give 2, a 2 here would
    // make a line, so 2 is excluded.
    for (const auto& [first, second] : LinePartners) {
        const int value = valueAt(pos + first);
        // The sign test comes first because two places that cannot match both give -1, and that
        // equality must not count as a pair.
        if (value >= 0 && value == valueAt(pos + second)) AddOnce(excluded, value);
    }
}

// The one random colour that a level's marked cells share: none that the layout has a pair of, anywhere.
int GeneratePredefinedColor(const Grid& grid, const ILevelStructure& level) {
    if (!level.ColorPatternHasPredefined()) return RandomType;

    // The partners of an edge cell lie up to two places outside the grid, so the bounds are tested
    // before the level is asked.
    const auto colorInConfig = [&](IPoint pos) {
        const int type = grid.IsInGridBounds(pos) ? level.GetChipType(pos.X, pos.Y) : RandomType;
        return IsColorChipType(type) ? type : RandomType;
    };

    std::vector<int> excluded;
    for (int x = 0; x < grid.Width; ++x) {
        for (int y = 0; y < grid.Height; ++y) AddExcludedTypesForAutomatch({x, y}, colorInConfig, excluded);
    }

    // The excluded colours are erased from a local map, and a colour that has no weight in it is
    // simply not found.
    auto colors = level.GetAvailableColorsByWeights();
    for (const int color : excluded) colors.erase(static_cast<ChipColor>(color));
    // With no colour left the result is -1, which makes `TypeAt` treat the marked cells as
    // ordinary random ones.
    return colors.empty() ? RandomType : static_cast<int>(RandomUtils::GetRandomWithWeight(*Core().Random, colors));
}

// The kinds of extra that are not scattered at the start, because the level places them itself.
std::vector<MinMaxType> GetPredefinedTypesToSkipMinMaxOnInit(const ILevelStructure& level) {
    std::vector<MinMaxType> kinds;
    // One code with a positive count is enough: a level that places only SPECIAL_ICE_2 still holds
    // back the whole ICE kind.
    const auto skipIfPlaced = [&](MinMaxType kind, std::initializer_list<int> codes) {
        if (std::ranges::any_of(codes, [&](int code) { return level.GetPredefinedCount(code) > 0; }))
            kinds.push_back(kind);
    };

    skipIfPlaced(MinMaxType::COGWHEEL, {COGWHEEL_TYPE_1, COGWHEEL_TYPE_2});
    skipIfPlaced(MinMaxType::ICE, {SPECIAL_ICE, SPECIAL_ICE_2});
    skipIfPlaced(MinMaxType::BLOCK, {SPECIAL_BLOCK, SPECIAL_BLOCK2});
    skipIfPlaced(MinMaxType::ARROW, {SPECIAL_ARROW});
    skipIfPlaced(MinMaxType::MAGIC_BALL, {MODIFIER_MAGIC_BALL});
    skipIfPlaced(MinMaxType::BOMB, {MODIFIER_BOMB});
    skipIfPlaced(MinMaxType::PETARD, {MODIFIER_PETARD});
    return kinds;
}

bool IsDice(int modifier) {
    return modifier >= MODIFIED_DICE_1 && modifier <= MODIFIED_DICE_6;
}

// `DrawType` keeps UNBREAKABLE_TYPE and VIOLET_GEM out of the draw for these modifiers.
bool NeedsColorChip(int modifier) {
    return modifier == MODIFIER_ARROW || modifier == MODIFIER_BOMB || modifier == MODIFIER_MAGIC_BALL ||
           modifier == MODIFIER_PETARD || IsDice(modifier);
}

// Glass codes are consecutive, so SPECIAL_GLASS + 2 gives Glass 3. A code that matches no case
// leaves the data as it was.
void SetSpecial(ChipGenerateData& data, int special) {
    switch (special) {
        case SPECIAL_ICE: data.Ice = 1; break;
        case SPECIAL_ICE_2: data.Ice = 2; break;
        case SPECIAL_BLOCK: data.Block = 1; break;
        case SPECIAL_BLOCK2: data.Block = 2; break;
        case SPECIAL_ARROW: data.Arrow = true; break;
        default:
            if (special >= SPECIAL_GLASS && special <= SPECIAL_GLASS_5) data.Glass = special - SPECIAL_GLASS + 1;
    }
}

void SetModifier(ChipGenerateData& data, int modifier) {
    // A modifier of 0 skips the reset, so a cell with only a special keeps what `SetSpecial` has
    // just written.
    if (modifier > 0) data.ResetModifiers();

    switch (modifier) {
        case MODIFIER_BONUS_BLAST: data.Bonus = BonusType::BLAST; break;
        case MODIFIER_BONUS_STAR: data.Bonus = BonusType::STAR; break;
        case MODIFIER_BONUS_LIGHTNING: data.Bonus = BonusType::LIGHTNING; break;
        case BONUS_BOX_BLAST: data.BonusBoxType = BonusType::BLAST; break;
        case BONUS_BOX_STAR: data.BonusBoxType = BonusType::STAR; break;
        case BONUS_BOX_LIGHTNING: data.BonusBoxType = BonusType::LIGHTNING; break;
        case MODIFIER_ARROW: data.Arrow = true; break;
        case MODIFIER_BOMB: data.TimeBomb = true; break;
        case MODIFIER_MAGIC_BALL: data.MagicBall = true; break;
        case MODIFIER_TORNADO: data.Tornado = true; break;
        case MODIFIER_PETARD: data.Petard = true; break;
        case MODIFIER_LIZARD_MOVE: data.LizardMove = true; break;
        default:
            // The dice codes are consecutive too: MODIFIED_DICE_1 + 2 gives Dice 3.
            if (IsDice(modifier)) data.Dice = modifier - MODIFIED_DICE_1 + 1;
    }
}

// Carries one board through its passes. The shared colour and the skipped kinds are settled in the
// constructor, before any chip is laid, so the colour's random draw precedes those of the chips.
// Grid and level are held by reference and must outlive the placer.
class ChipPlacer {
public:
    ChipPlacer(const Grid& grid, const ILevelStructure& level)
        : _grid(grid),
          _level(level),
          _generator(*Core().ChipGeneratorManager),
          _predefinedColor(GeneratePredefinedColor(grid, level)),
          _skippedKinds(GetPredefinedTypesToSkipMinMaxOnInit(level)) {}

    // Must run before the random pass, because `DrawType` looks at the chips already on the grid
    // to avoid ready-made lines.
    void PlaceNamedChips() {
        for (Cell* cell : _grid.GetAllExistingCells()) {
            if (TypeAt(cell->Pos) >= 0) Place(cell, GenerateChipData_OnGridCreate(cell->Pos));
        }
    }

    // Takes exactly the cells that the named pass left, as both split on the sign of `TypeAt`. No
    // cell is generated twice, which matters because generating also registers wax and fish.
    void PlaceRandomChips() {
        for (Cell* cell : _grid.GetAllExistingCells()) {
            if (TypeAt(cell->Pos) >= 0) continue;

            Place(cell, GenerateChipData_OnGridCreate(cell->Pos));
            // Only chips of this pass are announced, each before the next cell is drawn.
            GlobalEventManager::Publish(Match3ChipCreatedEvent{cell->Chip->TopModel()});
        }
    }

    // Leaves the plain random cells empty that no falling chip could have reached.
    void RemoveUnreachableChips() {
        // The marking is finished before any chip is removed, since `MarkAccessible` reads the
        // chips to find what blocks a fall. Removing on the way would open paths that the full
        // board does not have.
        CellMap<bool> accessible(_grid.Width, _grid.Height);
        for (int x = 0; x < _grid.Width; ++x) {
            const std::vector<Cell*> column = _grid.GetCellsOfX(x);
            if (!column.empty()) MarkAccessible(column.front()->Pos, accessible);
        }

        for (Cell* cell : _grid.GetAllExistingCells()) {
            const auto [x, y] = cell->Pos;
            // Wax of 1 still counts as plain. A configured cell, heavier wax or a cover keeps the
            // chip even when it is out of reach.
            const bool isPlain = !_level.IsSetInConfig(x, y) && _level.GetTunerWax(x, y) <= 1 &&
                                 _level.GetCoverColor(x, y) == ChipColor::NONE;
            // The cell is emptied before the models are removed, so the removal already runs
            // against an empty cell.
            if (isPlain && !accessible[cell->Pos]) std::exchange(cell->Chip, nullptr)->RemoveAllModels();
        }
    }

private:
    // Both passes and the generation ask here rather than the level, so they agree on which marked
    // cells have a colour and which are random.
    int TypeAt(IPoint pos) const {
        const int type = _level.GetChipType(pos.X, pos.Y);
        return type == COLOR_PREDEFINED_TYPE ? _predefinedColor : type;
    }

    // Builds the data for one cell and has side effects: it takes random draws and creates the wax
    // and the fish. Call it once per cell.
    ChipGenerateData GenerateChipData_OnGridCreate(IPoint pos) {
        const int modifier = _level.GetModifier(pos.X, pos.Y);
        const int special = _level.GetSpecials(pos.X, pos.Y);
        const bool isConfigured = modifier > 0 || special > 0;

        ChipGenerateData data{.Type = TypeAt(pos) >= 0 ? TypeAt(pos) : DrawType(pos, isConfigured, modifier)};
        if (isConfigured) {
            SetSpecial(data, special);
            SetModifier(data, modifier);
        } else {
            // This also applies to a named chip, as long as the level gives its cell no modifier
            // or special.
            _generator.GenerateRandomModifierByMinMax(data, _skippedKinds);
        }

        const int wax = _level.GetTunerWax(pos.X, pos.Y);
        // Any positive wax is created in the manager, but only a value of 2 is recorded in the
        // chip's data as well.
        if (wax > 0) Core().WaxManager->CreateTunerWax(pos);
        if (wax == 2) data.TunerWax = wax;

        // A cover over a plain random cell hides nothing, though the draws for the chip stay taken.
        data.CoverColor = _level.GetCoverColor(pos.X, pos.Y);
        if (data.CoverColor != ChipColor::NONE && TypeAt(pos) == RandomType && !isConfigured) {
            // With wax of 2 the drawn type is kept and only modifiers and specials are cleared;
            // otherwise the type goes back to -1.
            if (data.TunerWax == 0) data.Type = RandomType;
            data.ResetModifiers();
            data.ResetSpecials();
        }

        if (_level.GetTunerFish(pos.X, pos.Y)) Core().FishManager->CreateFish(pos);
        return data;
    }

    // A code that names no element leaves its cell empty, for the falls to fill, and the level plays on: what the
    // designer meant there is told in the log.
    void Place(Cell* cell, const ChipGenerateData& data) const {
        if (!_generator.GenerateChip(cell, data)) GameLogger::LogError(data.ToString());
    }

    int DrawType(IPoint pos, bool isConfigured, int modifier) {
        // When the cell is configured or the level places cogwheels itself, the generator is not
        // even asked. A cogwheel returns before the line check, so the exclusions below do not
        // apply to it.
        const bool mayBeCogwheel = !isConfigured && std::ranges::count(_skippedKinds, MinMaxType::COGWHEEL) == 0;
        if (mayBeCogwheel && _generator.GeneratorByMinMax.CheckCreateByMinMax(MinMaxType::COGWHEEL))
            return COGWHEEL_TYPE_1;

        // Cells not filled yet give -1, so a draw is checked only against chips already laid. That
        // is enough: the last chip drawn in a possible line sees the other two.
        const auto matchingValueAt = [this](IPoint other) {
            const Chip* chip = _grid.GetChip(other);
            return chip && chip->IsMatchable() ? chip->GetMatchingValue() : RandomType;
        };

        std::vector<int> excluded;
        AddExcludedTypesForAutomatch(pos, matchingValueAt, excluded);
        if (NeedsColorChip(modifier)) {
            AddOnce(excluded, UNBREAKABLE_TYPE);
            AddOnce(excluded, VIOLET_GEM);
        }
        return _generator.GeneratorByWeights.GetRandomTypeByWeights(excluded);
    }

    // Spreads downwards from a column's first cell. The exchange marks the place and stops at one
    // already marked, so the recursion ends; the bounds test must stay first, as it guards the
    // index.
    void MarkAccessible(IPoint pos, CellMap<bool>& accessible) const {
        if (!accessible.Contains(pos) || std::exchange(accessible[pos], true)) return;

        const Cell* cell = _grid.GetCell(pos);
        // A blocker is itself marked, but nothing is passed on below it. A cell without a chip
        // lets falls through, and for a hole the level decides.
        const bool isBlocker = cell ? cell->Chip && !cell->Chip->IsStaticFallable() : _level.IsBlockingHoles();
        if (isBlocker) return;

        MarkAccessible(pos + IPoint::Down, accessible);
        // A hole passes falls straight down only. Slopes start from real cells and lead to real
        // cells.
        if (!cell || !_level.IsDiagonalFallAllowed()) return;

        for (const Direction slope : {Direction::DOWNRIGHT, Direction::DOWNLEFT}) {
            if (const Cell* below = _grid.GetNeighbourCell(pos, slope)) MarkAccessible(below->Pos, accessible);
        }
    }

    const Grid& _grid;
    const ILevelStructure& _level;
    ChipGeneratorManager& _generator;
    const int _predefinedColor;
    const std::vector<MinMaxType> _skippedKinds;
};

}  // namespace

// The order is fixed: named chips, random chips, removal, linking of parts, and views last, so a
// removed chip never gets a view. All that changes the board comes before the visual check.
void LevelInitializeHelper::InitializeChips(const Grid& grid, const ILevelStructure& level) {
    ChipPlacer placer(grid, level);
    placer.PlaceNamedChips();
    placer.PlaceRandomChips();
    if (level.IsCreateWithEmpty()) placer.RemoveUnreachableChips();

    OnAllChipsCreated(grid);

    if (!WithVisual()) return;
    for (Chip* chip : grid.GetAllExistingChips()) VisualFactory::CreateVisualChip(*chip, SetVisualLevelParams::OnStart);
}

// Makes views only for wax that already exists, so it has to follow `InitializeChips`, which
// creates the wax. Cells without any are passed over.
void LevelInitializeHelper::InitializeWax(const Grid& grid) {
    if (!WithVisual()) return;

    for (const Cell* cell : grid.GetAllExistingCells()) {
        if (TunerWax* wax = Core().WaxManager->Get(cell->Pos))
            VisualFactory::CreateVisualTunerWax(*wax, SetVisualLevelParams::OnStart);
    }
}

// Like the wax, the fish must have been created with the chips beforehand. The level argument is
// not read.
void LevelInitializeHelper::InitializeFish(const Grid& grid, const ILevelStructure&) {
    if (!WithVisual()) return;

    for (const Cell* cell : grid.GetAllExistingCells()) {
        if (TunerFish* fish = Core().FishManager->GetFish(cell->Pos)) {
            VisualFactory::CreateVisualFor(*fish, TunerFish::GetPrefabName(), fish->Pos, Match3Constants::FishZ);
        }
    }
}

}  // namespace Kavro::Match3
