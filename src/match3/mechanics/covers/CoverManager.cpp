/*
 * Groups the covered chips by colour into covers when the level loads, then counts down a cover as
 * pieces of its colour are destroyed. Each collected piece starts a flight that lowers the logical
 * count at take-off and the visual count on landing. When the visual count falls below 1, the
 * cover leaves the list and a timed step unlocks its cells. The covered chips keep their HasCover
 * flag until Reset.
 */
#include "match3/mechanics/covers/CoverManager.h"

#include <algorithm>

#include "gamedata/levels/ILevelStructure.h"
#include "match3/engine/chips/ChipSteps.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/tuning/Timings.h"

namespace Kavro::Match3 {
namespace {

constexpr CellState CoveredCellStates[] = {CellState::LOCK_FROM_FALL_IN_ME, CellState::LOCK_FROM_FALL_FROM_ME,
                                           CellState::PROTECT_FROM_HIT_TUNER_TILE};

}  // namespace

void ChipModelCover::OnAddedIntoChip() {
    RootChip->Properties.HasCover = true;
    RootChip->Properties.CoverColor = _color;
}

void CoverManager::OnLevelLoaded() {
    Core().Grid->ForeachExistingChip([this](Chip& chip) {
        if (chip.Properties.HasCover) AddToCover(chip);
    });

    for (Cover* cover : _covers) SetUp(*cover);
    if (!_covers.empty()) Subscribe();
}

void CoverManager::AddToCover(Chip& chip) {
    const auto [x, y] = chip.Pos;

    Cover* cover = Find(chip.Properties.CoverColor);
    if (!cover) {
        cover = _covers.emplace_back(New<Cover>());
        cover->Color = chip.Properties.CoverColor;
        // The block starts as a single cell and is stretched by each further chip: (2, 1) and then
        // (3, 2) give columns 2 to 3 and rows 1 to 2.
        cover->Block = {x, x, y, y};
    }

    IRect& block = cover->Block;
    block = {std::min(block.MinX, x), std::max(block.MaxX, x), std::min(block.MinY, y), std::max(block.MaxY, y)};
    cover->Chips.push_back(&chip);
}

void CoverManager::SetUp(Cover& cover) {
    const IPoint topLeft{cover.Block.MinX, cover.Block.MinY};
    // The view is created at the first chip's cell and measured from there, so that chip has to be
    // the top-left one.
    if (cover.Chips.front()->Pos != topLeft) RefuseLevel(topLeft, "a cover must lie on the top-left cell of its block");

    cover.LevelLogical = cover.LevelVisual = _levelStructure.GetCoverLevel(cover.Color);
    Start<SetCover_LogicProcess>(&cover);
    if (WithVisual()) cover.CreateVisual();
}

void CoverManager::OnEvent(const Match3OnChipModelDestroyedEvent& e) {
    const Cover* cover = Find(static_cast<ChipColor>(e.ChipModel->RootChip->Properties.Color));
    if (cover && e.ChipModel->IsValidToRemoveCover()) {
        Start<CollectCoverFly_LogicProcess>(e.ChipModel, cover->CollectPosition(), cover->Color, -1);
    }
}

void CoverManager::AmountChanged(ChipColor color, int delta) {
    // The count may go below zero here, as pieces can still take off for a cover while the last
    // ones it needs are in the air.
    if (Cover* cover = Find(color)) cover->LevelLogical += delta;
}

void CoverManager::VisualAmountChanged(ChipColor color, int delta) {
    Cover* cover = Find(color);
    if (!cover) return;

    cover->LevelVisual += delta;
    if (WithVisual()) cover->ShowCharge();
    // Opening waits for the landing: with a count of 2 and two pieces in flight, the second to
    // arrive opens the cover. A third finds no cover of that colour and changes nothing.
    if (cover->LevelVisual < 1) RemoveCover(color);
}

void CoverManager::RemoveCover(ChipColor color) {
    Cover* cover = Find(color);
    if (!cover) return;

    Start<RemoveCover_LogicProcess>(cover);
    // Only the pointer leaves the list; the cover itself is still used by the step just started
    // and by the next line. From here on Find no longer returns it, so it can't be opened twice.
    std::erase(_covers, cover);
    _pendingDestroy.insert(_pendingDestroy.end(), cover->Chips.begin(), cover->Chips.end());
}

void CoverManager::Reset() {
    for (Chip* chip : _pendingDestroy) chip->Properties.HasCover = false;
    _pendingDestroy.clear();
}

Cover* CoverManager::Find(ChipColor color) const {
    const auto found = std::ranges::find(_covers, color, &Cover::Color);
    return found == _covers.end() ? nullptr : *found;
}

void SetCover_LogicProcess::DoOnEnter() {
    for (Chip* chip : _cover->Chips) {
        // RemoveCover_LogicProcess goes through the same list of states, so a state added to the
        // list is both set and cleared.
        for (const CellState state : CoveredCellStates) Core().Grid->GetCell(chip->Pos)->AddState(state);
        Hold(*chip);
    }
}

CollectCoverFly_LogicProcess::CollectCoverFly_LogicProcess(const ChipModelBase* model, Vec2 coverPos, ChipColor color,
                                                           int delta)
    : _model(model), _startPos(model->RootChip->Pos), _coverPos(coverPos), _color(color), _delta(delta) {
    // Grid rows count downwards while world height counts upwards, so a piece at (2, 3) is
    // measured from (2, -3), in the same space as the cover's position.
    const float distance = glm::distance(Vec2(_startPos.X, -_startPos.Y), coverPos);
    SetTimer(Timings::CoverFlyDurationByDistanceCurve.Evaluate(distance) + Timings::CoverDelayBeforeFly);
}

void CollectCoverFly_LogicProcess::DoOnEnter() {
    Core().CoverManager->AmountChanged(_color, _delta);
}

void CollectCoverFly_LogicProcess::DoOnExit() {
    Core().CoverManager->VisualAmountChanged(_color, _delta);
}

RemoveCover_LogicProcess::RemoveCover_LogicProcess(const Cover* cover)
    : LogicProcessTimedBase(Timings::CoverRemoveDuration), _cover(cover) {}

void RemoveCover_LogicProcess::DoOnExit() {
    // This runs when the step's time is up, so the cells stay locked and the chips held while the
    // cover opens.
    for (Chip* chip : _cover->Chips) {
        for (const CellState state : CoveredCellStates) Core().Grid->GetCell(chip->Pos)->RemoveState(state);
        Release(*chip);
        AddChildProcess(New<DestroyChipModel_LogicProcess>(chip->TopModel(), DestroyOptions{.Duration = 0.0f}));
    }
}

}  // namespace Kavro::Match3
