// The links of the start-up chain at which the builds differ, and what each build makes there, and the managers that
// differ. The chain's table (StartupChain.cpp) names each build's states beside these.
#pragma once

#include <memory>

#include "app/StartupChain.h"
#include "app/startup/LaterStates.h"
#include "app/startup/LoadingStates.h"
#include "app/startup/TownEntryStates.h"
#include "app/startup/WebStates.h"
#include "progress/save/PlayerProgressSaveLocalManager.h"
#include "server/progress/PlayerProgressSaveRemoteManager.h"
#include "social/account/MobileFacebookManager.h"
#include "social/account/WebFacebookManager.h"
#include "town/achievements/Achievements.h"

namespace Kavro::PlatformSpecificFactoryHelper {

using State = std::shared_ptr<GameStateBase>;

inline bool CurrentPlatformIsFacebook() {
    return StartupChain::CurrentBuild() == Build::Web;
}

inline State CreateGameDataLoadingState(GameSession& session) {
    if (CurrentPlatformIsFacebook()) return std::make_shared<ResourcesGameDataLoadingState>(session);
    return std::make_shared<ThreadedLoadResourcesState>(session);
}

inline State CreatePlayerProgressLoadingState(GameSession& session) {
    if (CurrentPlatformIsFacebook()) return std::make_shared<RemotePlayerProgressLoadingState>(session);
    return std::make_shared<LocalPlayerProgressLoadingState>(session);
}

// The installed game has its texts from the threads already, and only chooses their language.
inline State CreateLocalesLoadingState(GameSession& session) {
    if (CurrentPlatformIsFacebook()) return std::make_shared<ResourcesLocalesLoadingState>(session);
    return std::make_shared<SetLanguageState>(session);
}

inline State CreateFacebookInitState(GameSession& session) {
    if (CurrentPlatformIsFacebook()) return std::make_shared<WebGLInitFacebookState>(session);
    return std::make_shared<InitFacebookState>(session);
}

// The installed game loaded its levels with the design data, and goes on to the social network.
inline State CreateLevelsLoadingState(GameSession& session) {
    if (CurrentPlatformIsFacebook()) return std::make_shared<ResourcesLevelsLoadingState>(session);
    return CreateFacebookInitState(session);
}

// The town loader hands the film the town's state, which it has made already.
inline std::shared_ptr<BaseIntroVideoState> CreateIntroVideoState(GameSession& session, State townState) {
    if (CurrentPlatformIsFacebook()) return std::make_shared<HtmlIntroVideoState>(session, std::move(townState));
    return std::make_shared<InternalIntroVideoState>(session, std::move(townState));
}

// The web build keeps the progress on the remote progress store.
inline std::unique_ptr<IPlayerProgressSaveManager> CreatePlayerProgressSaveManager(GameSession& session) {
    if (CurrentPlatformIsFacebook()) return std::make_unique<PlayerProgressSaveRemoteManager>(session);
    return std::make_unique<PlayerProgressSaveLocalManager>(session);
}

// The web build has its player from the page.
inline std::unique_ptr<IFacebookManager> CreateFacebookManager(GameSession& session) {
    if (CurrentPlatformIsFacebook()) return std::make_unique<WebFacebookManager>(session);
    return std::make_unique<MobileFacebookManager>(session);
}

// The desktop has the game services' stand-in; the web build has no game services.
inline std::unique_ptr<IAchievementsManager> CreateAchievementsManager(GameSession& session) {
    if (CurrentPlatformIsFacebook()) return std::make_unique<DisabledAchievementsManager>(session);
    return std::make_unique<PlayGamesAchievementsManager>(session);
}

}  // namespace Kavro::PlatformSpecificFactoryHelper
