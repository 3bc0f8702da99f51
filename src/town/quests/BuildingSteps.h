// The town's queue steps around a building and its quest.
#pragma once

#include <string>
#include <vector>

#include "gamedata/Reward.h"
#include "ui/queues/BaseQueueAction.h"

namespace Kavro {

class BuildingQueueAction : public BaseQueueAction {
public:
    BuildingQueueAction(GameSession& session, std::string buildingId, int priority)
        : BaseQueueAction(session), _buildingId(std::move(buildingId)), _priority(priority) {}

    int GetPriority() const final { return _priority; }

protected:
    std::string _buildingId;

private:
    int _priority;
};

// Opens the quest window.
class DisenchantPopupAction : public BuildingQueueAction, public ISubscriber<UIClosedEvent> {
public:
    DisenchantPopupAction(GameSession& session, std::string buildingId)
        : BuildingQueueAction(session, std::move(buildingId), QueueActionPriority::Disenchant) {}

    // The building's last quest may have been completed while this step waited.
    bool CheckPrecondition() override;
    void OnEvent(const UIClosedEvent& e) override;

private:
    void DoExecute() override;
};

// Opens the chest of a completed quest, and then announces the collections that it unlocks.
class DisenchantBuildingGetRewardQueueAction : public BuildingQueueAction, public ISubscriber<UIClosedEvent> {
public:
    DisenchantBuildingGetRewardQueueAction(GameSession& session, std::string buildingId, std::vector<Reward> rewards)
        : BuildingQueueAction(session, std::move(buildingId), QueueActionPriority::DisenchantGetReward),
          _rewards(std::move(rewards)) {}

    void OnEvent(const UIClosedEvent& e) override;

private:
    void DoExecute() override;

    std::vector<Reward> _rewards;
};

// Sets off the fireworks.
class DisenchantBuildingQueueAction : public BuildingQueueAction {
public:
    DisenchantBuildingQueueAction(GameSession& session, std::string buildingId)
        : BuildingQueueAction(session, std::move(buildingId), QueueActionPriority::DisenchantBuildingVisuals) {}

private:
    void DoExecute() override;
};

class ShowBuildingArrowQueueAction : public BuildingQueueAction {
public:
    ShowBuildingArrowQueueAction(GameSession& session, std::string buildingId)
        : BuildingQueueAction(session, std::move(buildingId), QueueActionPriority::ShowNewAvailableBuilding) {}

private:
    void DoExecute() override;
};

// Blocks the input, and the queue, until the camera has arrived.
class ShowBuildingOnMapQueueAction : public BuildingQueueAction {
public:
    using BuildingQueueAction::BuildingQueueAction;

private:
    void DoExecute() override;
};

// Only sends the camera on its way.
class ShowBuildingOnMapImmediateQueueAction : public BuildingQueueAction {
public:
    using BuildingQueueAction::BuildingQueueAction;

private:
    void DoExecute() override;
};

}  // namespace Kavro
