// Propellers and tickets: marks that a competition scatters over plain chips, and counts when those are destroyed.
// They are placed by chance of their own, so a level plays the same with them as without.
#pragma once

#include "match3/engine/processes/LogicProcess.h"

namespace Kavro::Match3 {

class Chip;

enum class ChipMark { Propeller, Ticket };

// Offers the mark to all but four of the chips that could carry it.
template <ChipMark Mark>
class AddMarksOnField_LogicProcess final : public ImmediateProcessBase {
public:
    explicit AddMarksOnField_LogicProcess(float percent) : _probability(percent / 100) {}

private:
    void DoOnEnter() override;

    float _probability;
};

// Skipped when the chip cannot carry a mark, and by chance. `withAnim` is for the chips that a level starts with.
template <ChipMark Mark>
class PlaceMark_LogicProcess final : public ImmediateProcessBase {
public:
    PlaceMark_LogicProcess(Chip* chip, bool withAnim, float probability)
        : _chip(chip), _withAnim(withAnim), _probability(probability) {}

private:
    bool CheckPreconditions() override;
    void DoOnEnter() override;
    VisualProcessBase* GetVisualProcess() override;

    Chip* _chip;
    bool _withAnim;
    float _probability;
};

using AddPropellersOnField_LogicProcess = AddMarksOnField_LogicProcess<ChipMark::Propeller>;
using AddTicketsOnField_LogicProcess = AddMarksOnField_LogicProcess<ChipMark::Ticket>;
using PlacePropeller_LogicProcess = PlaceMark_LogicProcess<ChipMark::Propeller>;
using PlaceTicket_LogicProcess = PlaceMark_LogicProcess<ChipMark::Ticket>;

}  // namespace Kavro::Match3
