/*
 * Lets other threads hand actions to the main one, and reports the running time by the wall clock.
 * Init records the calling thread and the time; RunInMainThread then runs an action at once on
 * that thread and queues it from others. Update and LateUpdate drain the queue on whichever thread
 * calls them, so they belong on the one that called Init.
 */
#include "core/scheduling/ThreadHelper.h"

#include <atomic>
#include <thread>

#include "core/Constants.h"
#include "core/scheduling/HandOffQueue.h"
#include "platform/base/Clock.h"
#include "platform/base/Reset.h"
#include "platform/storage/Files.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Resources.h"

namespace Kavro::ThreadHelper {
namespace {

// A default id means that Init has not run. Atomic, since other threads read it.
std::atomic<std::thread::id> mainThread;
WallTime initializeTime;
double secondsAtInitialize = 0;

HandOffQueue actionsToRunInMainThread;

const ResetRegistration reset(ResetPhase::Work, [] {
    OnGameSessionDispose();
    mainThread = std::thread::id();
});

}  // namespace

void Init() {
    mainThread = std::this_thread::get_id();
    initializeTime = Clock::Current().Now();
    secondsAtInitialize = Time.unscaledTime;
    Update();
}

bool IsMainThread() {
    const std::thread::id main = mainThread;
    // Before Init each thread counts as main, so RunInMainThread calls the action in place and
    // queues nothing.
    return main == std::thread::id() || main == std::this_thread::get_id();
}

bool IsThreadingSupported() {
    return !Constants::CurrentPlatformIsFacebook();
}

std::string DataPath() {
    return Resources::ShippedFolder().string();
}

std::string PersistentDataPath() {
    return Files::DataFolder();
}

float RealTimeSinceStartup() {
    if (mainThread == std::thread::id()) return static_cast<float>(Time.unscaledTime);

    const std::chrono::duration<double> elapsed = Clock::Current().Now() - initializeTime;
    // With 2 seconds noted at Init and 5.5 gone by since, this gives 7.5.
    return static_cast<float>(secondsAtInitialize + elapsed.count());
}

void RunInMainThread(Action action) {
    if (!action) return;
    if (IsMainThread()) return action();
    actionsToRunInMainThread.Add(std::move(action));
}

void SetIntPlayerPrefsInMainThread(std::string key, int value) {
    RunInMainThread([key = std::move(key), value] { PlayerPrefs::SetInt(key, value); });
}

void Update() {
    while (const auto action = actionsToRunInMainThread.TakeOldest()) {
        // Caught for each action, so that one failure does not keep the rest of the queue from
        // running.
        try {
            (*action)();
        } catch (...) {
            Log::Error("[ThreadHelper] error running action in main thread " + DescribeCurrentException());
        }
    }
}

void LateUpdate() {
    Update();
}

void OnGameSessionDispose() {
    actionsToRunInMainThread.Clear();
}

}  // namespace Kavro::ThreadHelper
