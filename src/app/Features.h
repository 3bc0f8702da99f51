// The one place where the game's features are plugged into a session. A new feature adds rows to the tables in
// Features.cpp and touches nothing else here.
#pragma once

#include <functional>
#include <string>

namespace Kavro {

class GameData;
class GameSession;

namespace Features {

// The points of a session's life at which features take a turn, in their order.
enum class Moment {
    // No design data and no progress yet: for hooks of the lower tiers, and for the social network's manager.
    SessionCreated,
    // The managers exist and the save has been migrated: the manifest, the legacy sync and the clans begin.
    ProgressReady,
    // Cached bundles that are old, or whose offers are over, can go.
    BundlesCache,
    // The A/B tests are settled: the social network starts, and nobody waits for it.
    SocialNetwork,
    // The town is about to load: the tutorials begin.
    BeforeTown,
};

// A step that throws is logged, and the others still run.
void Run(Moment moment, GameSession& session);

// Makes the managers that the session lacks, in their fixed order.
void CreateManagers(GameSession& session);

// The save that the game's older client has left on the device.
struct OlderClientSave {
    std::function<bool()> Exists = [] { return false; };
    // As a save of this client; empty when there is none.
    std::function<std::string(const GameData&)> Convert = [](const GameData&) { return std::string(); };
};

OlderClientSave OlderClient();

}  // namespace Features
}  // namespace Kavro
