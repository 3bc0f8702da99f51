// Which thread is the main one, and the hand-off through which the others pass work back to it.
#pragma once

#include <string>

#include "platform/base/Callback.h"

namespace Kavro::ThreadHelper {

// Records the calling thread as the main one. Until then every thread counts as that.
void Init();
bool IsMainThread();
// False for the web variant, which loads on the main thread.
bool IsThreadingSupported();

// The folder that the game was installed with, beside the program; read only.
std::string DataPath();
std::string PersistentDataPath();
// Seconds, on any thread.
float RealTimeSinceStartup();

// At once on the main thread, else in its next update or late update. An owner may not be touched off the main thread,
// so the action belongs to the session: it is dropped by OnGameSessionDispose.
void RunInMainThread(Action action);
void SetIntPlayerPrefsInMainThread(std::string key, int value);

// Both run what has been handed over.
void Update();
void LateUpdate();
void OnGameSessionDispose();

}  // namespace Kavro::ThreadHelper
