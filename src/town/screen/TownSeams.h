// Where live features plug into the town. Each is a manager of the session, and the town does without any of them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/managers/ManagersHub.h"
#include "platform/base/Callback.h"

namespace Kavro {

class BaseTownBuildingView;
class GameSession;
class LoadTownCurtains;
class Node;

// Takes over the player's tap on a restored building, to tell a story before the briefing.
class IBuildingTapInterceptor : public IManager {
public:
    // False leaves the tap to the town. Otherwise `proceed` opens the briefing ahead of other popups.
    virtual bool Intercept(const std::string& buildingId, Callback<> proceed) = 0;
};

// The event that has a building of its own in the town.
class ITownMarathon : public IManager {
public:
    // A new view whose id is the event's; null while no such event runs.
    virtual BaseTownBuildingView* CreateTownBuilding() = 0;
    virtual void ShowCutsceneAndMarathonView(const std::string& eventId) = 0;
    virtual void MarathonShowViewAction(const std::string& eventId) = 0;
};

// How far a further town's content has come.
enum class TownContent {
    Downloading,
    Ready,
    // The download failed; it is tried again later.
    Failed,
    // It came, but was made for another version of the game.
    Unfit,
};

// The towns after the first, which are downloaded. Found among the managers: the one that serves them is also a
// manager of its own kind.
class IFurtherTowns {
public:
    virtual ~IFurtherTowns() = default;

    // Whether the town's content is there. OfferModelCreatedEvent with the town's id announces its arrival.
    virtual bool HasModel(const std::string& townId) const = 0;
    // From 0 to 1.
    virtual float GetDownloadProgress(const std::string& townId) const = 0;
    virtual TownContent GetContentState(const std::string& townId) const = 0;
    // Builds one of the town's templates, by its path in the town's content.
    virtual Node& Instantiate(const std::string& townId, const std::string& asset, Node* parent) = 0;
    // Queues one of the town's own cutscenes.
    virtual void ShowCutscene(const std::string& townId, const std::string& name, Callback<> completed) = 0;
    // Null for a town that brings no curtains of its own.
    virtual LoadTownCurtains* GetCurtainsUI(const std::string& townId) = 0;
};

// The special events' maps, for the screen of another live feature that was opened from one and goes back to it.
// Found among the managers: the one that serves the events is also a manager of its own kind.
class IEventMaps {
public:
    virtual ~IEventMaps() = default;

    // False for an event that has gone.
    virtual bool HasLevelAvailableToPlay(const std::string& eventId) const = 0;
    // Loads the event's map; with `openBriefing`, the briefing of its next level opens there.
    virtual void GoToEventMap(const std::string& eventId, bool openBriefing) = 0;
};

// What live features do each time the player comes into the town, after the town's own entry work, in the order they
// were added: the list of downloadable content is refreshed, the gifts from friends are fetched. Rows last until the
// game is reset.
struct TownVisitStep {
    std::string Name;
    // Also when the game resumes in the town, at most once in 30 seconds.
    bool OnResume = false;
    std::function<void(GameSession&)> Run;
};

void AddTownVisitStep(TownVisitStep step);
const std::vector<TownVisitStep>& TownVisitSteps();

}  // namespace Kavro
