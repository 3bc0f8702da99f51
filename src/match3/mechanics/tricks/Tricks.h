// The four tools that the player applies to the board between moves: what each accepts, and what using it starts.
#pragma once

#include "gamedata/GameEnums.h"
#include "match3/engine/grid/IPoint.h"

namespace Kavro::Match3 {

class Grid;

class BaseTrick {
public:
    explicit BaseTrick(TrickId id) : Id(id) {}
    virtual ~BaseTrick() = default;

    bool IsAffordable() const;

    // Has the board's input wait for this trick's target.
    virtual void SetUseTrick();

    virtual bool CanUseTrick(const Grid& grid, IPoint pos) const = 0;
    virtual void UseTrick(const Grid& grid, IPoint pos) = 0;

    const TrickId Id;

protected:
    // After the trick's step has started: takes the item, and has the board settle before the next trick.
    void Pay() const;
    void Report() const;
};

// Swaps two neighbours, match or no match, without using a move.
class TrickGlove final : public BaseTrick {
public:
    TrickGlove() : BaseTrick(TrickId::trickGlove) {}

    void SetUseTrick() override;

    bool CanUseTrick(const Grid&, IPoint) const override { return false; }
    void UseTrick(const Grid&, IPoint) override {}

    bool CanUseTrick(const Grid& grid, IPoint pos1, IPoint pos2) const;
    void UseTrick(const Grid& grid, IPoint pos1, IPoint pos2);
};

namespace TrickFactory {

BaseTrick* Create(TrickId id);

}  // namespace TrickFactory

}  // namespace Kavro::Match3
