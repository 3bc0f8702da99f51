// The root of a town's scene: it holds the buildings and the camera, and hands taps to the town's core.
#pragma once

#include <string>
#include <vector>

#include "platform/motion/Animator.h"
#include "town/map/BaseCameraController.h"
#include "town/map/TownBuildingView.h"

namespace Kavro {

class TownCore;

// Needs the ids "cameraRig", "area" and "marathonBuilding". An animator on its own node plays the town's fly-over.
class TownController : public EventSystemListener {
public:
    void Initialize(GameSession& gameSession, TownCore& townCore);
    void RefreshTownCoreLink(TownCore& townCore);
    void OnPutToCache() { _townCore = nullptr; }

    // Null for a town without a fly-over.
    Animator* GetAnimator() const { return GetNode().Get<Animator>(); }
    ICameraController& CamController() const { return *_camController; }
    Node& AreaHolder() const { return *_areaHolder; }
    const std::vector<Handle<BaseTownBuildingView>>& Buildings() const { return _buildings; }
    // Null for one that is not in this town.
    BaseTownBuildingView* FindBuilding(std::string_view id) const;

    void AddMarathonBuilding(BaseTownBuildingView& view);
    void RemoveMarathonBuilding();
    // The running marathon's building, while the town shows one.
    BaseTownBuildingView* MarathonBuilding() const { return _marathonBuildingView.Get(); }

    void OnPointerClick(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

private:
    void Listen(BaseTownBuildingView& view);
    void OnBuildingClickHandler(BaseTownBuildingView& view);

    Ref<BaseCameraController> _camController{this, "cameraRig"};
    Ref<Node> _areaHolder{this, "area"};
    Ref<Node> _marathonBuildingContainer{this, "marathonBuilding"};
    std::vector<Handle<BaseTownBuildingView>> _buildings;
    Handle<BaseTownBuildingView> _marathonBuildingView;
    // None while the town lies in the cache.
    Handle<TownCore> _townCore;
};

}  // namespace Kavro
