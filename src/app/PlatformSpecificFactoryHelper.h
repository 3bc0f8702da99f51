// What a build makes differently beyond the links of the start-up chain, whose states for each build stand in the
// table of StartupChain.cpp. Only the installed game's column is built.
#pragma once

#include <memory>

#include "app/startup/TownEntryStates.h"

namespace Kavro::PlatformSpecificFactoryHelper {

// The town loader hands the film the town's state, which it has made already.
inline std::shared_ptr<BaseIntroVideoState> CreateIntroVideoState(GameSession& session,
                                                                  std::shared_ptr<GameStateBase> townState) {
    return std::make_shared<InternalIntroVideoState>(session, std::move(townState));
}

}  // namespace Kavro::PlatformSpecificFactoryHelper
