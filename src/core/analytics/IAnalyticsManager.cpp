/*
 * Keeps the analytics variables and decides which manager the game talks to. A write goes to a map
 * in memory or to PlayerPrefs; a read asks PlayerPrefs first and falls back to the map. Both
 * stores belong to the process and not to an object, so variables set before a hub calls PlugIn()
 * are still there after it.
 */
#include "core/analytics/IAnalyticsManager.h"

#include <fmt/format.h>
#include <map>
#include <stdexcept>

#include "core/scheduling/ThreadHelper.h"
#include "core/utils/Parsing.h"
#include "platform/base/Reset.h"
#include "platform/storage/PlayerPrefs.h"

namespace Kavro {
namespace {

IAnalyticsManager* pluggedIn = nullptr;
// As texts, from which numbers read back exactly.
std::map<std::string, std::string, std::less<>> memoryVars;

const ResetRegistration reset(ResetPhase::Services, [] { memoryVars.clear(); });

void CheckKey(std::string_view key) {
    if (key.empty()) throw std::invalid_argument("Can't handle null analytics var key");
}

template <class T>
void Set(std::string_view key, T value, bool stored, void (*store)(std::string_view, T)) {
    CheckKey(key);
    if (!stored) {
        memoryVars[std::string(key)] = fmt::to_string(value);
    } else if (memoryVars.contains(key)) {
        // DeleteVar(key) frees the key, after which it can be stored.
        throw std::logic_error(fmt::format("You already set {} as non player prefs var!", key));
    } else {
        store(key, value);
        PlayerPrefs::Flush();
    }
}

bool IsStored(std::string_view key) {
    CheckKey(key);
    return PlayerPrefs::HasKey(key);
}

std::string_view InMemory(std::string_view key) {
    // The view points into the map's own text, so callers parse or copy it before the entry is
    // written or erased. An unknown key gives an empty view.
    const auto found = memoryVars.find(key);
    return found == memoryVars.end() ? std::string_view() : found->second;
}

}  // namespace

IAnalyticsManager::~IAnalyticsManager() {
    // When an older hub is destroyed after a newer one was plugged in, the newer one stays.
    if (pluggedIn == this) pluggedIn = nullptr;
}

void IAnalyticsManager::SetVar(std::string_view key, int value, bool stored) {
    Set(key, value, stored, PlayerPrefs::SetInt);
}

void IAnalyticsManager::SetVar(std::string_view key, float value, bool stored) {
    Set(key, value, stored, PlayerPrefs::SetFloat);
}

void IAnalyticsManager::SetVar(std::string_view key, std::string_view value, bool stored) {
    Set(key, value, stored, PlayerPrefs::SetString);
}

int IAnalyticsManager::IncrementVar(std::string_view key, bool stored) {
    const int sum = GetVarInt(key) + 1;
    SetVar(key, sum, stored);
    return sum;
}

int IAnalyticsManager::GetVarInt(std::string_view key, int defaultValue) const {
    return IsStored(key) ? PlayerPrefs::GetInt(key) : CommonUtils::GetIntSafe(InMemory(key), defaultValue);
}

float IAnalyticsManager::GetVarFloat(std::string_view key) const {
    return IsStored(key) ? PlayerPrefs::GetFloat(key) : Parsing::TryFloat(InMemory(key)).value_or(0);
}

std::string IAnalyticsManager::GetVarString(std::string_view key) const {
    return IsStored(key) ? PlayerPrefs::GetString(key) : std::string(InMemory(key));
}

// Clears both stores, or a value left in memory would show through once the stored one is gone.
void IAnalyticsManager::DeleteVar(std::string_view key) {
    CheckKey(key);
    PlayerPrefs::DeleteKey(key);
    memoryVars.erase(std::string(key));
}

void IAnalyticsManager::PlugIn() {
    pluggedIn = this;
}

IAnalyticsManager& Analytics() {
    // Used while no hub is plugged in: events end in the empty Dispatch, but variables work as
    // usual.
    static IAnalyticsManager silent;
    return pluggedIn ? *pluggedIn : silent;
}

void ThreadHelper::SendAnalyticsEventInMainThread(AnalyticEventData eventData, AnalyticsApiTypes apiFilter,
                                                  std::function<void()> callback) {
    // Captured by copy, since the task may run after the caller has returned; mutable lets
    // SendEvent stamp that copy. The hub is looked up when the task runs. If SendEvent throws, the
    // callback is not called.
    RunInMainThread([=]() mutable {
        Analytics().SendEvent(eventData, apiFilter);
        if (callback) callback();
    });
}

}  // namespace Kavro
