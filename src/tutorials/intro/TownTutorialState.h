// What the steps that run in the town share.
#pragma once

#include <string>

#include "tutorials/framework/BaseTutorial.h"
#include "tutorials/overlay/TutorialWindows.h"

namespace Kavro {

class TownController;
class TownCore;

namespace TutorialTown {

inline constexpr char HouseId[] = "1";
inline constexpr char BridgeId[] = "2";
inline constexpr char NextHouseId[] = "3";

// Null for any state but the town's.
TownCore* CoreOf(const GameStateBase* state);

// Takes the arrow off the map, and the steps that would bring it back out of the queue.
void ClearBuildingArrow();
void RemoveQueuedCameraMoves();
void QueueCameraMove(GameSession& session, const std::string& buildingId);

}  // namespace TutorialTown

// Holds the map still on one building and waits for a tap on it.
class BuildingTutorialState : public BaseTutorialState {
public:
    BuildingTutorialState(GameSession& session, FSMBase& fsm, Handle<TownCore> townCore)
        : BaseTutorialState(session, fsm), _townCore(std::move(townCore)) {}

    void OnExit() override;

protected:
    template <std::derived_from<TutorialBuildingUI> Window>
    void PointAtBuilding(const std::string& buildingId, std::string text = {}) {
        Open<Window>(FocusOn(buildingId, std::move(text))).BuildingClicked.Add(this, [this] { OnBuildingClicked(); });
    }

    virtual void OnBuildingClicked() = 0;

    const Handle<TownCore> _townCore;

private:
    TutorialCue FocusOn(const std::string& buildingId, std::string text);

    Handle<TownController> _town;
    bool _wasCameraEnabled = false;
};

}  // namespace Kavro
