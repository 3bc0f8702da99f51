// The start-up chain, from the privacy terms to the town, and the moments between its states at which features take a
// turn. The table itself, with a column for each build, is in StartupChain.cpp.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace Kavro {

class GameSession;
class GameStateBase;

// In their order. The start-up table says where each runs, and which have no step yet.
enum class Moment {
    SessionCreated,
    ProgressReady,
    BundlesCache,
    SocialNetwork,
    BeforeTown,
    // Each time the town state is entered, after its own entry work.
    TownEntered,
    // When the game resumes in the town, at most once a minute, and on each entry.
    TownResumed,
};

enum class Build { Mobile, Web };

namespace StartupChain {

// The build that runs.
Build CurrentBuild();

// Makes the first state, and from now on runs the moments of the table as the chain passes them.
std::shared_ptr<GameStateBase> Begin(GameSession& session);

// Sets the state of the link that follows the current state's link on this build.
void MoveOn(GameStateBase& current);

// The states of the chain on a build, in order, up to the town's loader; a link of several states gives each.
std::vector<std::string_view> StateNames(Build build);

// The moments that the table says have no step yet.
std::vector<Moment> MomentsWithoutSteps();

}  // namespace StartupChain
}  // namespace Kavro
