// The one place where the game's features are plugged into a session: the manager table, the steps of the moments,
// and the registrations of the live features (FeatureRegistration.h), in Features.cpp.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/FeatureRegistration.h"
#include "app/StartupChain.h"

namespace Kavro {

class GameData;
class GameSession;

namespace Features {

// Runs the steps of the moment in their order. A step that throws is logged, and the others still run.
void Run(Moment moment, GameSession& session);

// Makes the managers that the session lacks, in their fixed order.
void CreateManagers(GameSession& session);

// The order in which the managers are made and disposed, by the name of their rows. A manager may look up those of
// earlier rows while it is made (the decorator providers need the UIDecorator), so the order is binding. Every row
// has its place here; a name that no row fills belongs to a live feature that is not built.
std::span<const std::string_view> ManagerOrder();

// The rows of the manager table in the order they are made: the game's own and the live features'.
std::vector<ManagerRow> ManagerTable();

// The steps of every moment, in order: the game's own and then the live features'.
std::vector<MomentStep> MomentSteps();

// Hands the live features' rows to the lists of the tiers below. Once per game; a reset undoes it.
void RegisterLiveFeatures(GameSession& session);

// The save that the game's older client has left on the device.
struct OlderClientSave {
    std::function<bool()> Exists = [] { return false; };
    // The old save's text; empty when there is none.
    std::function<std::string(const GameData&)> Load = [](const GameData&) { return std::string(); };
    // The old save as a save of this client; empty when it can't be converted.
    std::function<std::string(const std::string&, const GameData&)> Convert = [](const std::string&, const GameData&) {
        return std::string();
    };
};

OlderClientSave OlderClient();

}  // namespace Features
}  // namespace Kavro
