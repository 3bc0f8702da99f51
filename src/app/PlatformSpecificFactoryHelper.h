// The links of the start-up chain at which the builds differ, and what each build makes there. The chain's table
// (StartupChain.cpp) names each build's states beside these. Only the installed game's states are built: a creator
// that the web build would need says so.
#pragma once

#include <memory>
#include <stdexcept>

#include "app/StartupChain.h"
#include "app/startup/LaterStates.h"
#include "app/startup/LoadingStates.h"
#include "app/startup/TownEntryStates.h"
#include "town/achievements/Achievements.h"

namespace Kavro::PlatformSpecificFactoryHelper {

using State = std::shared_ptr<GameStateBase>;

[[noreturn]] inline void ThrowNotBuilt(const char* state) {
    throw std::logic_error(std::string("The web build's ") + state + " is not built");
}

inline State CreateGameDataLoadingState(GameSession& session) {
    if (StartupChain::CurrentBuild() == Build::Web) ThrowNotBuilt("ResourcesGameDataLoadingState");
    return std::make_shared<ThreadedLoadResourcesState>(session);
}

inline State CreatePlayerProgressLoadingState(GameSession& session) {
    if (StartupChain::CurrentBuild() == Build::Web) ThrowNotBuilt("RemotePlayerProgressLoadingState");
    return std::make_shared<LocalPlayerProgressLoadingState>(session);
}

// The installed game has its texts from the threads already, and only chooses their language.
inline State CreateLocalesLoadingState(GameSession& session) {
    if (StartupChain::CurrentBuild() == Build::Web) ThrowNotBuilt("ResourcesLocalesLoadingState");
    return std::make_shared<SetLanguageState>(session);
}

// Null where the levels came with the design data, as they do in the installed game: the chain passes on.
inline State CreateLevelsLoadingState(GameSession&) {
    if (StartupChain::CurrentBuild() == Build::Web) ThrowNotBuilt("ResourcesLevelsLoadingState");
    return nullptr;
}

inline State CreateFacebookInitState(GameSession& session) {
    if (StartupChain::CurrentBuild() == Build::Web) ThrowNotBuilt("WebGLInitFacebookState");
    return std::make_shared<InitFacebookState>(session);
}

// The town loader hands the film the town's state, which it has made already.
inline std::shared_ptr<BaseIntroVideoState> CreateIntroVideoState(GameSession& session, State townState) {
    if (StartupChain::CurrentBuild() == Build::Web) ThrowNotBuilt("HtmlIntroVideoState");
    return std::make_shared<InternalIntroVideoState>(session, std::move(townState));
}

// The desktop has the game services' stand-in; the web build has no game services.
inline std::unique_ptr<IAchievementsManager> CreateAchievementsManager(GameSession& session) {
    if (StartupChain::CurrentBuild() == Build::Web) return std::make_unique<DisabledAchievementsManager>(session);
    return std::make_unique<GameServicesAchievementsManager>(session);
}

}  // namespace Kavro::PlatformSpecificFactoryHelper
