// What the element families share: keeping a chip's flags up to date, holding a chip still, and counting hits.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "match3/engine/chips/Chip.h"
#include "match3/engine/chips/ColorModels.h"
#include "match3/engine/grid/Cell.h"
#include "match3/engine/level/M3Core.h"

namespace Kavro::Match3 {

// A model that raises some of its chip's flags for as long as it lies in the chip.
template <class Base, bool ChipProperties::*... Flags>
class Flagged : public Base {
public:
    using Base::Base;

    void OnAddedIntoChip() override {
        Base::OnAddedIntoChip();
        ((this->RootChip->Properties.*Flags = true), ...);
    }

    void OnRemovedFromChip() override {
        Base::OnRemovedFromChip();
        ((this->RootChip->Properties.*Flags = false), ...);
    }
};

// A colour piece with a job of its own.
template <class Self, bool ChipProperties::*Flag>
class SpecialPiece : public Flagged<ChipModelColor, Flag> {
public:
    using Flagged<ChipModelColor, Flag>::Flagged;

    ChipModelColor* CreateCopyOfColor(Chip* chip, ChipColor color) const override { return New<Self>(chip, color); }
};

// A model that the hammer, the bomb and a landing tornado all hit.
template <class Base>
class Breakable : public Base {
public:
    using Base::Base;

    TornadoAffectType GetTornadoAffectType() const override { return TornadoAffectType::HIT; }
    bool IsValidForTrickHammer() const override { return true; }
    bool IsValidForTrickBomb() const override { return true; }
};

// A breakable model that is in the player's way.
template <class Base, bool ChipProperties::*... Flags>
class Blocker : public Flagged<Breakable<Base>, Flags...> {
public:
    using Flagged<Breakable<Base>, Flags...>::Flagged;

    bool IsBlocker() const override { return true; }
};

// The resource path of a board element's template.
inline std::string ElementPath(std::string_view name) {
    return "Prefabs/Match3Elements/" + std::string(name);
}

// While a chip is held, nothing moves it and nothing hits it.
inline void Hold(Chip& chip) {
    chip.States.Freezed.Add();
    chip.States.ProtectedFromHit.Add();
}

inline void Release(Chip& chip) {
    chip.States.Freezed.Remove();
    chip.States.ProtectedFromHit.Remove();
}

// Holds a chip in its cell until something that is on its way to it has arrived.
void Pin(Chip& chip);
void Unpin(Chip& chip);

// While a cell is locked, nothing falls into it or out of it.
inline void LockFalls(Cell& cell) {
    cell.AddState(CellState::LOCK_FROM_FALL_IN_ME);
    cell.AddState(CellState::LOCK_FROM_FALL_FROM_ME);
}

inline void UnlockFalls(Cell& cell) {
    cell.RemoveState(CellState::LOCK_FROM_FALL_IN_ME);
    cell.RemoveState(CellState::LOCK_FROM_FALL_FROM_ME);
}

// The colours that the running level plays with, in rising order.
std::vector<ChipColor> GetLevelColors();

// Starts the step that takes a model off its chip, with the model's own effect unless another is named.
void DestroyModel(ChipModelBase* model, const char* fxName = nullptr);

// What a see-through layer answers to a neighbour's hit: whatever the model under it would.
bool IsNeighbourHittableThrough(const ChipModelBase& layer, IPoint hitPosition, const HitReasonBase& hitReason);

// For the level's analytics.
void CountBlockerHit(std::string_view blockerId);

}  // namespace Kavro::Match3
