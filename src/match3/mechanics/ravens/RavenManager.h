// Sends the ravens away together when the last of them has been woken.
#pragma once

#include <cstdint>
#include <vector>

#include "core/random/Random.h"
#include "match3/engine/grid/IPoint.h"
#include "match3/engine/processes/LogicProcess.h"

namespace Kavro::Match3 {

class ChipModelRaven;

class RavenManager {
public:
    explicit RavenManager(std::uint32_t levelSeed) : _timing(levelSeed) {}

    void OnLevelLoaded();

    bool CheckNeedRavensFlyAway() const;
    // Hits every raven with the only hit that removes a woken one. There is one such step in a level.
    LogicProcessTimedBase* GetRavensFlyAwayProcess();

    // The birds' ragged timing has a source of its own: it replays with the level's seed and costs the board no draw.
    float DrawSeconds(float min, float max);

private:
    std::vector<ChipModelRaven*> _ravens;
    SplitmixRandom _timing;
};

// A raven's flight across the screen, which the board waits for.
class RavenFly_LogicProcess final : public LogicProcessTimedBase {
public:
    explicit RavenFly_LogicProcess(IPoint startCell) : _startCell(startCell) {}

private:
    void DoOnEnter() override;
    VisualProcessBase* GetVisualProcess() override;

    IPoint _startCell;
};

}  // namespace Kavro::Match3
