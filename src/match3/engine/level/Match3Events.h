// What a running level announces on the bus. The events that log themselves with the logic frame are enough to replay
// it.
#pragma once

#include "gamedata/GameEnums.h"
#include "gamedata/levels/LevelOutcome.h"
#include "match3/engine/grid/IPoint.h"
#include "match3/engine/level/LevelEnums.h"

namespace Kavro::Match3 {

class BaseM3Context;
class Cell;
class Chip;
class ChipModelBase;
class HitReasonBase;

// The course of a level.

struct Match3StartedEvent {
    BaseM3Context* Context;
};

struct Match3InputEnableEvent {
    bool IsEnabled;
};

struct Match3FieldStableEvent {};
struct TurnCountChangedEvent {};

// The player's stock of items changed during the level, so that a trick may have become affordable or not.
struct Match3StockChangedEvent {};

struct Match3PredefeatedEvent {
    DefeatReason Reason;
};

struct Match3DefeatedEvent {};
struct Match3ExitedEvent {};

struct Match3BuyMovesEvent {
    explicit Match3BuyMovesEvent(int amount);

    int Amount;
};

struct Match3BuyBombTicksEvent {
    Match3BuyBombTicksEvent(int amount, int extraTurns);

    int Amount;
    int ExtraTurns;
};

// Moves.

struct ChipSelectedDeselectedEvent {
    IPoint Position;  // No point when the selection is cleared.
};

struct ChipsSwappedEvent {
    IPoint Position1;
    IPoint Position2;
};

struct Match3MoveMadeEvent {
    Match3MoveMadeEvent(IPoint position1, IPoint position2);

    IPoint Position1;
    IPoint Position2;
};

// Hits and chips.

struct Match3HitCellInitializedEvent {
    const HitReasonBase* HitReason;
    Match3::Cell* Cell;
};

struct Match3HitCellDoneEvent {
    int HitReasonId;
    Match3::Cell* Cell;
    bool IsChipDestroyed;
};

struct Match3ChipCreatedEvent {
    ChipModelBase* ChipModel;
};

struct Match3ChipBonusCreatedEvent {
    ChipModelBase* ChipModel;
};

struct Match3ChipBorningEvent {
    Match3::Chip* Chip;
};

struct Match3OnChipModelHittedEvent {
    ChipModelBase* ChipModel;
};

// The model is still in its chip.
struct Match3OnChipModelDestroyedEvent {
    ChipModelBase* ChipModel;
};

struct Match3ExplodeLightningEvent {
    int ChipsDestroyed;
};

// Tricks.

struct SelectTrickEvent {
    Kavro::TrickId TrickId;
};

struct DeselectTrickEvent {};

struct TrickHammerUsedEvent {
    explicit TrickHammerUsedEvent(IPoint position);

    IPoint Position;
};

struct TrickBombUsedEvent {
    explicit TrickBombUsedEvent(IPoint position);

    IPoint Position;
};

struct TrickColorUsedEvent {
    explicit TrickColorUsedEvent(IPoint position);

    IPoint Position;
};

struct TrickGloveUsedEvent {
    TrickGloveUsedEvent(IPoint position1, IPoint position2);

    IPoint Position1;
    IPoint Position2;
};

struct Match3TrickColorUsedEvent {
    int ChipsDestroyed;
};

}  // namespace Kavro::Match3
