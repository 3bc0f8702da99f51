// The goals of the running level, each with what is left of it.
#pragma once

#include <vector>

#include "match3/screens/common/ScreenParts.h"
#include "platform/draw/Label.h"

namespace Kavro {

namespace Match3 {
class LevelTasksProgress;
}

class Match3TaskSlot : public Component {
public:
    static constexpr float FX_DURATION = 0.65f;

    void Initialize(const Match3::LevelTaskProgressBase& taskProgress);
    void OnTaskProgressChanged();
    // A collected element has landed. A stream of them does not prolong the spark.
    void OnChipCollected();

    bool Shows(const Match3::LevelTaskProgressBase& task) const { return _taskProgress == &task; }
    Vec3 GetTaskIconPos() const { return _icon->GetNode().WorldPosition(); }

private:
    Ref<GoalIcon> _icon{this, "goalIcon"};
    Ref<Label> _countText{this, "count"};
    Ref<Node> _completedIcon{this, "completed", RefNeed::Optional};
    Ref<Node> _sparkFx{this, "spark", RefNeed::Optional};

    const Match3::LevelTaskProgressBase* _taskProgress = nullptr;
};

class Match3TaskPanel : public Component {
public:
    void Initialize(const Match3::LevelTasksProgress& levelTasksProgress);
    void OnTaskProgressChanged(const Match3::LevelTaskProgressBase& task) { GetTaskSlot(task).OnTaskProgressChanged(); }

    // Throws for a goal of another level.
    Match3TaskSlot& GetTaskSlot(const Match3::LevelTaskProgressBase& task) const;
    std::vector<Match3TaskSlot*> Slots() const { return _tasksContainer->GetAllInChildren<Match3TaskSlot>(); }
    Vec2 TasksCenterPosition() const { return _tasksContainer->WorldRect().Center(); }

private:
    Ref<Node> _tasksContainer{this, "slots"};
    Ref<Node> _slotTemplate{this, "slotTemplate"};
};

}  // namespace Kavro
