// Covers: coloured lids that take a block of cells out of play until enough pieces of their colour are collected.
#pragma once

#include <vector>

#include "core/events/GlobalEventManager.h"
#include "match3/engine/level/Match3Events.h"
#include "match3/engine/processes/LogicProcess.h"
#include "match3/mechanics/common/Elements.h"
#include "platform/base/Math.h"

namespace Kavro {
class ILevelStructure;
}

namespace Kavro::Match3 {

class CoverController;

// One cell's share of a cover. It takes no hits and draws nothing.
class ChipModelCover final : public ChipModelBase {
public:
    ChipModelCover(Chip* chip, ChipColor color) : ChipModelBase(chip), _color(color) {}

    void OnAddedIntoChip() override;
    // HasCover stays up until the manager's next reset.
    void OnRemovedFromChip() override { RootChip->Properties.CoverColor = ChipColor::NONE; }

    void OnHit(const HitReasonBase&) override {}
    void OnDestroy(const HitReasonBase&) override {}
    bool IsValidForGrowWaxUnderneathMe() const override { return false; }

    std::string GetPrefabName() const override { return ElementPath("PREF_Empty"); }

private:
    ChipColor _color;
};

struct Cover {
    // Where collected pieces fly to, in world space.
    Vec2 CollectPosition() const { return Vec2(Block.MinX + Block.MaxX, -(Block.MinY + Block.MaxY)) * 0.5f; }

    // Only while the board has views.
    void CreateVisual();
    void ShowCharge() const;

    ChipColor Color = ChipColor::NONE;
    std::vector<Chip*> Chips;
    IRect Block;
    int LevelLogical = 0;  // Drops when a piece takes off.
    int LevelVisual = 0;   // Drops when it lands, and opens the cover.
    Handle<CoverController> Controller;
};

class CoverManager final : public ISubscriber<Match3OnChipModelDestroyedEvent> {
public:
    explicit CoverManager(const ILevelStructure& level) : _levelStructure(level) {}

    void OnLevelLoaded();
    void Dispose() { Unsubscribe(); }

    void OnEvent(const Match3OnChipModelDestroyedEvent& e) override;

    // Null once the cover of that colour has begun to open.
    const Cover* FindCover(ChipColor color) const { return Find(color); }

    // These do nothing for a colour without a closed cover.
    void AmountChanged(ChipColor color, int delta);
    void VisualAmountChanged(ChipColor color, int delta);
    void RemoveCover(ChipColor color);

    // From here on, the chips of opened covers no longer count as covered.
    void Reset();

private:
    Cover* Find(ChipColor color) const;
    void AddToCover(Chip& chip);
    void SetUp(Cover& cover);

    const ILevelStructure& _levelStructure;
    std::vector<Cover*> _covers;
    std::vector<Chip*> _pendingDestroy;
};

// Locks the covered cells and holds their chips.
class SetCover_LogicProcess final : public ImmediateProcessBase {
public:
    explicit SetCover_LogicProcess(const Cover* cover) : _cover(cover) {}

private:
    void DoOnEnter() override;
    VisualProcessBase* GetVisualProcess() override;

    const Cover* _cover;
};

// Carries a collected piece to its cover.
class CollectCoverFly_LogicProcess final : public LogicProcessTimedBase {
public:
    CollectCoverFly_LogicProcess(const ChipModelBase* model, Vec2 coverPos, ChipColor color, int delta);

private:
    void DoOnEnter() override;
    void DoOnExit() override;
    VisualProcessBase* GetVisualProcess() override;

    const ChipModelBase* _model;
    IPoint _startPos;
    Vec2 _coverPos;
    ChipColor _color;
    int _delta;
};

// The cells come back into play when the step ends.
class RemoveCover_LogicProcess final : public LogicProcessTimedBase {
public:
    explicit RemoveCover_LogicProcess(const Cover* cover);

private:
    void DoOnExit() override;
    VisualProcessBase* GetVisualProcess() override;

    const Cover* _cover;
};

}  // namespace Kavro::Match3
