// Collected elements fly to their goal's icon. The logic's amount drops as a flight starts, the shown one as it lands.
#pragma once

#include <string>

#include "match3/engine/goals/LevelTaskProgress.h"
#include "match3/engine/grid/IPoint.h"
#include "platform/base/Math.h"

namespace Kavro::Match3 {

class ICollecableInUI;

class CollectLevelTask_Fly_LogicProcess : public ChangeLevelTaskValue_LogicProcess {
public:
    // Draws from the level's random source when the element's flights vary in length.
    CollectLevelTask_Fly_LogicProcess(LevelTaskProgressBase* task, IPoint pos, int delta,
                                      const ICollecableInUI& element, float extraDuration = 0);

protected:
    VisualProcessBase* GetVisualProcess() override;

    IPoint _pos;
    const ICollecableInUI& _collectableElement;
};

// The fish swims with its nose to the goal.
class CollectLevelTaskFishFly_LogicProcess final : public CollectLevelTask_Fly_LogicProcess {
public:
    using CollectLevelTask_Fly_LogicProcess::CollectLevelTask_Fly_LogicProcess;

private:
    VisualProcessBase* GetVisualProcess() override;
};

// The toad crouches, then leaps.
class CollectLevelTaskToadFly_LogicProcess final : public CollectLevelTask_Fly_LogicProcess {
public:
    using CollectLevelTask_Fly_LogicProcess::CollectLevelTask_Fly_LogicProcess;

private:
    VisualProcessBase* GetVisualProcess() override;
};

// The owl takes its time to wake up.
class CollectLevelTaskOwlFly_LogicProcess final : public CollectLevelTask_Fly_LogicProcess {
public:
    CollectLevelTaskOwlFly_LogicProcess(LevelTaskProgressBase* task, IPoint pos, int delta, const ICollecableInUI& owl);

private:
    VisualProcessBase* GetVisualProcess() override;
};

// Books wait their turn, and the shelf may be gone by then: so the book is described when the flight is queued.
class CollectLevelTaskBookFly_LogicProcess final : public CollectLevelTask_Fly_LogicProcess {
public:
    CollectLevelTaskBookFly_LogicProcess(LevelTaskProgressBase* task, IPoint shelfPos, int delta,
                                         const ICollecableInUI& shelf, Vec3 bookWorldPos, int bookColor)
        : CollectLevelTask_Fly_LogicProcess(task, shelfPos, delta, shelf),
          _bookPos(bookWorldPos),
          _bookColor(bookColor) {}

private:
    VisualProcessBase* GetVisualProcess() override;

    Vec3 _bookPos;
    int _bookColor;
};

// The bar's picture has its pivot in the given cell, and lands with its centre on the icon.
class CollectLevelTaskGoldbarFly_LogicProcess final : public ChangeLevelTaskValue_LogicProcess {
public:
    CollectLevelTaskGoldbarFly_LogicProcess(LevelTaskProgressBase* task, IPoint pos, std::string flyPrefab, int delta);

private:
    VisualProcessBase* GetVisualProcess() override;

    IPoint _pos;
    std::string _flyPrefab;
};

}  // namespace Kavro::Match3
