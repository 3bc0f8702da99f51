// The bus events that start, end and steer cutscenes.
#pragma once

#include <memory>
#include <string>

#include "platform/base/Callback.h"

namespace Kavro {

class ICutscenesLoader;

struct StartCutsceneEvent {
    std::string CutsceneName;
    std::string CutsceneGroupId;
    // Empty for none.
    std::string CutsceneSubgroupId;
    std::shared_ptr<const ICutscenesLoader> Loader;
    // Runs in a later frame than the end of the cutscene, also when it was skipped or its script is missing.
    Callback<> Completed;
};

// Skips the rest of the running cutscene.
struct InterruptCutsceneEvent {};

// Not published for a missing script.
struct CutsceneFinishedEvent {
    std::string CutsceneName;
    std::string CutsceneGroupId;
};

// These two fade the characters, the bubble, the cinema lines and the background out and in again.
struct CutsceneHideUIEvent {
    float FadeDuration = 0;
};

struct CutsceneShowUIEvent {
    float FadeDuration = 0;
};

}  // namespace Kavro
