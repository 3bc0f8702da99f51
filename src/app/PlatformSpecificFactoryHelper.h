// The links of the start-up chain at which a platform can differ. Only the chain of an installed game is built.
#pragma once

#include <memory>

#include "app/startup/LaterStates.h"
#include "app/startup/LoadingStates.h"
#include "app/startup/TownEntryStates.h"

namespace Kavro::PlatformSpecificFactoryHelper {

using State = std::shared_ptr<GameStateBase>;

inline State CreateGameDataLoadingState(GameSession& session) {
    return std::make_shared<ThreadedLoadResourcesState>(session);
}

inline State CreatePlayerProgressLoadingState(GameSession& session) {
    return std::make_shared<LocalPlayerProgressLoadingState>(session);
}

// The threads have loaded the texts already.
inline State CreateLocalesLoadingState(GameSession& session) {
    return std::make_shared<SetLanguageState>(session);
}

inline State CreateFacebookInitState(GameSession& session) {
    return std::make_shared<InitFacebookState>(session);
}

// And the levels.
inline State CreateLevelsLoadingState(GameSession& session) {
    return CreateFacebookInitState(session);
}

inline std::shared_ptr<BaseIntroVideoState> CreateIntroVideoState(GameSession& session, State townState) {
    return std::make_shared<InternalIntroVideoState>(session, std::move(townState));
}

}  // namespace Kavro::PlatformSpecificFactoryHelper
