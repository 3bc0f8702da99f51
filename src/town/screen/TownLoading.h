// How a town's scene comes to be there: loaded anew, built from a download, or taken from the cache.
#pragma once

#include <map>
#include <string>

#include "core/events/GlobalEventManager.h"
#include "core/managers/ManagersHub.h"
#include "core/states/FSM.h"
#include "platform/scene/Routine.h"
#include "town/screen/TownScreenEvents.h"

namespace Kavro {

class Node;

// Keeps a town that was left hidden in memory, so that coming back needs no load. The main town's id is empty.
class TownCacheManager : public IManager {
public:
    static bool IsCachingAvailableForCurrentTown();

    bool IsTownCached(const std::string& townId);
    // `town` is the root of the town's scene.
    void HideTown(const std::string& townId, Node& town);
    void ShowTown(const std::string& townId);
    void ClearCacheForTown(const std::string& townId);
    // Drops every town but this one.
    void OnTownLoad(const std::string& townId);

    void Dispose() override;

private:
    // A switched-off node that outlives scenes, with the town as its child.
    std::map<std::string, Handle<Node>> _cachedTowns;
};

// Starts on construction. A later town that does not arrive in time gives way to the main town.
class LoadTownAsyncOperation : public ISubscriber<OfferModelCreatedEvent> {
public:
    LoadTownAsyncOperation(GameSession& gameSession, std::string townId);

    bool IsDone() const { return _isDone; }

    void OnEvent(const OfferModelCreatedEvent& e) override;

private:
    void LoadTown();
    void FallBackToMainTown();

    GameSession& _gameSession;
    std::string _townId;
    Scheduled _timeout;
    bool _isDone = false;
};

// Loads whichever town is active when the step starts.
class LoadWithCurtainsLoadingTownSceneState : public BaseLoadWithCurtainState {
public:
    explicit LoadWithCurtainsLoadingTownSceneState(GameSession& gameSession) : _gameSession(gameSession) {}

    void OnEnter() override;
    bool IsComplete() override { return _async->IsDone(); }
    void OnExit() override { _async.reset(); }

private:
    GameSession& _gameSession;
    std::optional<LoadTownAsyncOperation> _async;
};

}  // namespace Kavro
