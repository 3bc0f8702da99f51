/*
 * Gives a board without a move one again. Random tries permute the movable chips among their own
 * cells until there is a move and no ready match. In play, Reshuffle_LogicProcess runs this
 * search, holds the chips while they fly, and calls for the pre-defeat if it fails with goals
 * still open. At set-up a failure leads to PossibleMatchTrinity instead, which first plans and
 * then recolours three chips.
 */
#include "match3/mechanics/reshuffle/Reshuffle.h"

#include <algorithm>

#include "core/log/GameLogger.h"
#include "core/random/RandomUtils.h"
#include "gamedata/levels/ILevelStructure.h"
#include "match3/engine/chips/Chip.h"
#include "match3/engine/chips/ColorModels.h"
#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/hints/HintManager.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/matching/MatchManager.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/engine/view/VisualFactory.h"
#include "match3/mechanics/common/Elements.h"
#include "match3/mechanics/reshuffle/ReshuffleTwin.h"

namespace Kavro::Match3 {

namespace {

constexpr int MaxTries = 200;

// Sets both sides of the link between chip and cell. The cell's former chip is not told, so the
// caller must place it elsewhere or retire it.
void PutChip(Chip* chip, IPoint pos) {
    chip->Pos = pos;
    Core().Grid->GetCell(pos)->Chip = chip;
}

// The points are the chips' own cells, so once the loop is done each chip has one cell and no cell
// is left empty, although PutChip overwrites on the way.
bool TryReshuffle(const std::vector<IPoint>& points, std::vector<Chip*>& chips) {
    RandomUtils::Shuffle(chips, *Core().Random);
    for (size_t i = 0; i < chips.size(); ++i) PutChip(chips[i], points[i]);

    return Core().MatchManager->FindMatchedLines().empty() && !ReshuffleHelper::NeedReshuffle();
}

// Looking right and down is enough, since a straight line of three is met from its first cell. The
// first trinity that works ends the search; if none does, the board stays unchanged.
void ForceCreateSingleMatch(const Grid& grid) {
    for (const Cell* cell : grid.GetAllExistingCells()) {
        for (const IPoint step : {IPoint::RIGHT, IPoint::Down}) {
            PossibleMatchTrinity trinity(grid, {cell->Pos, cell->Pos + step, cell->Pos + step + step});
            if (trinity.CanCreatePossibleMatch()) return trinity.DoCreatePossibleMatch();
        }
    }
}

}  // namespace

bool ReshuffleHelper::NeedReshuffle() {
    return Core().HintManager->GetAllPossibleMoves(true).empty();
}

std::vector<Chip*> ReshuffleHelper::GetChipsToShuffle() {
    const bool withSpecials = Core().LevelStructure.NeedShuffleSpecials();
    return Core().Grid->GetChipsByFunc([withSpecials](const Chip& chip) {
        const ChipModelBase& model = *chip.TopModel();
        return chip.HasNoStates() &&
               (model.IsValidForReshuffle() || (withSpecials && model.IsValidForReshuffle_SpecialsOn()));
    });
}

// The list is taken by value, so shuffling it leaves the caller's order alone. An empty list
// counts as a failure.
bool ReshuffleHelper::DoReshuffle(std::vector<Chip*> chips) {
    if (chips.empty()) return false;

    // The cells are noted before the first try, because each try overwrites Pos.
    std::vector<IPoint> points;
    for (const Chip* chip : chips) points.push_back(chip->Pos);

    for (int attempt = 0; attempt < MaxTries; ++attempt) {
        if (TryReshuffle(points, chips)) return true;
    }
    return false;
}

void Reshuffle_LogicProcess::DoOnEnter() {
    const std::vector<Chip*> chips = ReshuffleHelper::GetChipsToShuffle();
    // The old positions must be saved before DoReshuffle moves the chips, as the flight starts
    // from them.
    for (Chip* chip : chips) _originalPositions.push_back({chip, chip->Pos});

    _reshuffleCanBeDone = ReshuffleHelper::DoReshuffle(chips);
    SetTimer(_reshuffleCanBeDone ? Timings::ReshuffleDuration : 0.0f);

    if (!_reshuffleCanBeDone) {
        // The chips stay where the last try put them, with no flight to show it: their views go there at once.
        for (Chip* chip : chips) chip->ActualizeVisualPosition();
        // The settle chain may have met the goals before this check: that level is won, not lost for want of a move.
        if (!Core().LevelTasksProgress->IsComplete()) Core().OnPreDefeat(DefeatReason::NO_AVAILABLE_MOVES);
        return;
    }

    for (Chip* chip : chips) Hold(*chip);
}

void Reshuffle_LogicProcess::DoOnExit() {
    // Only a successful start has held the chips, so only then is there something to release. The
    // settle is requested either way.
    if (_reshuffleCanBeDone) {
        for (const ShuffledChip& shuffled : _originalPositions) Release(*shuffled.Chip);
    }
    RequestSettle();
}

VisualProcessBase* Reshuffle_LogicProcess::GetVisualProcess() {
    return _reshuffleCanBeDone ? New<Reshuffle_VisualProcess>(_originalPositions, DurationFrames()) : nullptr;
}

// Tries each cell of the line as the swap point. With (3, 3), (4, 3), (5, 3) and the first as swap
// point, the other two are the ones to keep, and the side that lands on (4, 3) is skipped. Another
// side will do if its chip can be swapped and recoloured. The plan is left in the fields and holds
// only after a result of true.
bool PossibleMatchTrinity::CanCreatePossibleMatch() {
    if (!std::ranges::all_of(_points, [this](IPoint pos) { return IsValidForForceReplace(pos); })) return false;

    for (size_t i = 0; i < _points.size(); ++i) {
        if (!CanSwap(_points[i])) continue;

        _swapPoint = _points[i];
        _point1toReplace = _points[i == 0 ? 1 : 0];
        _point2toReplace = _points[i == 2 ? 1 : 2];

        for (const IPoint side : {IPoint::UP, IPoint::Down, IPoint::LEFT, IPoint::RIGHT}) {
            _neighbourToReplace = _swapPoint + side;
            if (_neighbourToReplace == _point1toReplace || _neighbourToReplace == _point2toReplace) continue;
            if (CanSwap(_neighbourToReplace) && IsValidForForceReplace(_neighbourToReplace)) return true;
        }
    }
    return false;
}

// Say the first kept chip is red: the second one and the neighbour turn red, and the swap point
// takes another colour, which keeps the line from matching already. Swapping the neighbour with
// the swap point then lines up three reds.
void PossibleMatchTrinity::DoCreatePossibleMatch() {
    const int color = _grid.GetChip(_point1toReplace)->GetMatchingValue();
    ReplaceChip(_point2toReplace, color);
    ReplaceChip(_neighbourToReplace, color);
    ReplaceChip(_swapPoint, GetAnyOtherColor(color));
}

bool PossibleMatchTrinity::CanSwap(IPoint pos) const {
    const Chip* chip = _grid.GetChip(pos);
    return chip && chip->TopModel()->IsSwapable();
}

bool PossibleMatchTrinity::IsValidForForceReplace(IPoint pos) const {
    const Chip* chip = _grid.GetChip(pos);
    // The cast is also what ReplaceChip relies on: its static_cast needs a ChipModelColor on top.
    return chip && chip->IsMatchable() && dynamic_cast<const ChipModelColor*>(chip->TopModel());
}

void PossibleMatchTrinity::ReplaceChip(IPoint pos, int color) {
    Chip* oldChip = _grid.GetChip(pos);
    const auto& oldModel = static_cast<const ChipModelColor&>(*oldChip->TopModel());

    auto* newChip = New<Chip>(pos);
    // The copy is taken from the old model, so it has to be made before that model is removed.
    ChipModelColor* newModel = oldModel.CreateCopyOfColor(newChip, static_cast<ChipColor>(color));

    // Toads and arrows are counted by their managers, which must hear that the old one has gone.
    oldChip->RemoveAllModels();
    newChip->AddModel(newModel);
    PutChip(newChip, pos);

    DestroyView(*oldChip);
    if (WithVisual()) VisualFactory::CreateVisualChip(*newChip, SetVisualLevelParams::OnStart);
}

// Prefers a colour that some chip on the board already has. If there is none but the given one, it
// logs an error and falls back: red gives green, and another colour gives red.
int PossibleMatchTrinity::GetAnyOtherColor(int color) const {
    for (const Chip* chip : _grid.GetAllExistingChips()) {
        const ChipModelColor* model = chip->Properties.HasColor() ? chip->FindModel<ChipModelColor>() : nullptr;
        if (model && static_cast<int>(model->Color) != color) return static_cast<int>(model->Color);
    }

    const auto taken = static_cast<ChipColor>(color);
    GameLogger::LogError("No other color but: " + EnumName(taken));
    return static_cast<int>(taken == ChipColor::RED ? ChipColor::GREEN : ChipColor::RED);
}

void LevelInitializeHelper::InitReshuffleAndSingleMoveCreate(const Grid& grid) {
    if (!ReshuffleHelper::NeedReshuffle()) return;

    // With no chips to shuffle, DoReshuffle fails at once and the recolouring gets its turn. No
    // flight is shown at set-up, so the views are then moved straight to their cells.
    if (!ReshuffleHelper::DoReshuffle(ReshuffleHelper::GetChipsToShuffle())) ForceCreateSingleMatch(grid);
    grid.ForeachExistingChip([](Chip& chip) { chip.ActualizeVisualPosition(); });
}

}  // namespace Kavro::Match3
