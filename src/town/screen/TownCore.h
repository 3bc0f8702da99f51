// The controller of the town while it is on the screen: it shows the saved state on the map, opens the main screen,
// and turns taps and bus events into camera moves, effects and queued steps.
#pragma once

#include <string>

#include "core/device/DeviceHelper.h"
#include "core/events/GlobalEventManager.h"
#include "platform/base/Owner.h"
#include "progress/offers/OfferStateBase.h"
#include "progress/town/TownEvents.h"
#include "town/screen/TownScreenEvents.h"

namespace Kavro {

class BaseTownBuildingView;
class GameSession;
class Node;
class TownController;

// An id that is not on the map makes the operations on views do nothing.
class TownCore : public ISubscriber<BuildingStateChangedEvent>,
                 public ISubscriber<FindBuildingOnMapEvent>,
                 public ISubscriber<OpenBriefingPopupEvent>,
                 public ISubscriber<ShowBuildingArrowEvent>,
                 public ISubscriber<ShowBuildingHighlightEvent>,
                 public ISubscriber<OpenNewTownPopupEvent>,
                 public ISubscriber<DisenchantBuildingEvent>,
                 public ISubscriber<OrientationChangedEvent>,
                 public ISubscriber<OfferSpawnedEvent>,
                 public ISubscriber<OfferStartedEvent>,
                 public ISubscriber<OfferFinishedEvent>,
                 public ISubscriber<OfferModelCreatedEvent> {
public:
    explicit TownCore(GameSession& gameSession) : _gameSession(gameSession) {}

    // Once the town's scene is loaded.
    void Initialize();
    void Dispose();

    TownController& GetTownController() const { return *_townController; }
    BaseTownBuildingView* FindBuildingById(std::string_view id) const;

    // Without `byUser` the camera first pans to the building.
    void OnBuildingClick(const std::string& id, bool byUser);
    void OnTownGateClicked(const std::string& toTownId);
    void OnMarathonBuildingClick(const std::string& id);

    // The camera returns there when the screen changes, until the player drags the map.
    void JumpToBulding(const std::string& buildingId, Callback<> callback, bool immediately, Vec3 offset = Vec3(0));
    void ResetPreviousJumpBuilding() { _prevJumpBuildingId.clear(); }

    // At most one building glows, and at most one has the arrow.
    void GlowBuilding(std::string_view id, bool show);
    void AddArrowToBuilding(std::string_view id);
    void ClearArrows();
    void AddHighlightToBuilding(std::string_view id);
    void DisenchantBuilding(std::string_view id);
    void UpdateMarathonBuilding();

    void OnEvent(const BuildingStateChangedEvent& e) override;
    void OnEvent(const FindBuildingOnMapEvent& e) override { JumpToBulding(e.BuildingId, e.Completed, false); }
    void OnEvent(const OpenBriefingPopupEvent& e) override;
    void OnEvent(const ShowBuildingArrowEvent& e) override { AddArrowToBuilding(e.BuildingId); }
    void OnEvent(const ShowBuildingHighlightEvent& e) override { AddHighlightToBuilding(e.BuildingId); }
    void OnEvent(const OpenNewTownPopupEvent& e) override;
    void OnEvent(const DisenchantBuildingEvent& e) override { DisenchantBuilding(e.BuildingId); }
    void OnEvent(const OrientationChangedEvent&) override;
    void OnEvent(const OfferSpawnedEvent&) override { UpdateMarathonBuilding(); }
    void OnEvent(const OfferStartedEvent&) override { UpdateMarathonBuilding(); }
    void OnEvent(const OfferFinishedEvent&) override { UpdateMarathonBuilding(); }
    void OnEvent(const OfferModelCreatedEvent&) override { UpdateMarathonBuilding(); }

private:
    void InitializeBuildings();
    void OpenGateOfCompletedTown();
    void ShowBuildingWithCompletedQuest();
    void PreInitLevelStructures();

    void OnBuildingEchantStateChanged(const BuildingStateChangedEvent& change);
    void OnRestoredBuildingClick(const std::string& id, bool byUser);
    void OnUnavailableBuildingClick(const std::string& id);
    void QueueBriefing(const std::string& id, bool immediate);
    // Empty in a town where nothing is restored.
    std::string ChooseBuildingToPlay() const;
    // Where the camera stands to show the building, with its arrow, in the part of the screen that the bars leave
    // free; with the building that has the arrow too, when both fit there.
    Vec3 CameraTargetFor(const BaseTownBuildingView& view) const;

    GameSession& _gameSession;
    std::string _townId;
    Handle<TownController> _townController;
    Handle<BaseTownBuildingView> _prevGlowSelectedBuilding;
    Handle<Node> _arrow;
    std::string _prevJumpBuildingId;
    Vec3 _prevJumpBuildingOffset{0};
    Owner _reaim;
};

}  // namespace Kavro
