/*
 * A dice keeps its colour in its chip's properties, where matching and the view can read it. A hit
 * first goes through the base model, then to the surroundings, and last starts the step that rolls
 * a new colour and asks for a match check.
 */
#include "match3/mechanics/dice/Dice.h"

#include "core/random/RandomUtils.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/hits/HitCell.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/mechanics/wax/WaxSteps.h"

namespace Kavro::Match3 {

ChipModelDice::ChipModelDice(Chip* chip, ChipColor startColor, int level)
    : Flagged(chip, level), _startColor(startColor) {
    // The roll leaves out the present colour, so a level with a single colour could leave nothing
    // to draw from.
    if (GetLevelColors().size() < 2) RefuseLevel(chip->Pos, "a dice needs at least two colours");
}

void ChipModelDice::OnAddedIntoChip() {
    Flagged::OnAddedIntoChip();
    RootChip->Properties.Color = static_cast<int>(_startColor);
}

void ChipModelDice::OnRemovedFromChip() {
    Flagged::OnRemovedFromChip();
    RootChip->Properties.Color = -1;
}

void ChipModelDice::OnHit(const HitReasonBase& hitReason) {
    Flagged::OnHit(hitReason);

    // To the board around it, a dice that survives is as good as a destroyed piece.
    if (hitReason.IsColored()) Start<HitNeighbourCells_LogicProcess>(Core().Grid->GetCell(RootChip->Pos), hitReason);
    Start<DestroyTunerWax_LogicProcess>(RootChip->Pos, hitReason);

    Start<HitDice_LogicProcess>(this);
}

std::string ChipModelDice::GetFlyUiElementName() const {
    return Match3Constants::UiElementsPath_TaskFly_Path +
           ("DiceCollected_" + std::to_string(RootChip->Properties.Color));
}

void HitDice_LogicProcess::DoOnEnter() {
    int& chipColor = _model->RootChip->Properties.Color;

    std::vector<ChipColor> others = GetLevelColors();
    // With colours A, B and C and B showing, the draw is between A and C, so a roll always changes
    // the colour.
    std::erase(others, static_cast<ChipColor>(chipColor));
    _newColor = RandomUtils::GetRandomElementFromList(*Core().Random, others);
    // This writes through the reference into the chip, so the new colour counts at once.
    chipColor = static_cast<int>(_newColor);
}

void HitDice_LogicProcess::DoOnExit() {
    // The new colour may complete a match although nothing has moved.
    RequestMatchCheck();
}

}  // namespace Kavro::Match3
