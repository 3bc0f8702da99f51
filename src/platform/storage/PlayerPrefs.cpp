/*
 * Keeps the settings as one flat JSON object in memory, read from settings.json at the first
 * access. The typed getters and setters go through Get and Set, which take the lock and share the
 * loaded store. A change only marks the store dirty; Flush, which also runs at the end of a frame
 * and on a reset, writes the whole object back.
 */
#include "platform/storage/PlayerPrefs.h"

#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "platform/base/Log.h"
#include "platform/base/Reset.h"
#include "platform/scene/Stage.h"
#include "platform/storage/Files.h"
#include "platform/storage/JsonDepth.h"

namespace Kavro::PlayerPrefs {
namespace {

using Json = nlohmann::json;

struct Store {
    std::filesystem::path Path = Files::DataFolder() / "settings.json";
    Json Values = Json::object();
    bool IsDirty = false;
};

// Recursive, because an error line written while it is held may lead back here.
std::recursive_mutex storeLock;
std::optional<Store> loadedStore;

const FrameSystem flushing(FramePhase::End, Flush);

const ResetRegistration reset(ResetPhase::Work, [] {
    // Comes first, or dropping the store would lose the changes still pending.
    Flush();
    loadedStore.reset();
});

void Load(Store& store) {
    try {
        const auto text = Files::Read(store.Path, Files::TextFileMaxBytes);
        if (!text) return;

        if (!JsonNestsWithin(*text)) throw std::runtime_error("nested too deeply");
        Json document = Json::parse(*text);
        // A document that is not an object throws here, before any value is taken over, so the
        // store stays empty. Arrays and nested objects are skipped, and so vanish from the file at
        // the next write.
        for (auto& [key, value] : document.get_ref<Json::object_t&>()) {
            if (value.is_primitive()) store.Values[key] = std::move(value);
        }
    } catch (const std::exception& error) {
        Log::Error("Settings in " + store.Path.string() + " are unreadable and start afresh: " + error.what());
    }
}

Store& GetStore() {
    // emplace fills the optional before Load runs, so a call led back here by the error line finds
    // a store instead of loading again.
    if (!loadedStore) Load(loadedStore.emplace());
    return *loadedStore;
}

Json Get(std::string_view key) {
    const std::lock_guard lock(storeLock);
    return GetStore().Values.value(std::string(key), Json());
}

void Set(std::string_view key, Json value) {
    const std::lock_guard lock(storeLock);
    Store& store = GetStore();
    Json& slot = store.Values[std::string(key)];
    // The kinds are compared too, because JSON numbers compare by value: 1 equals 1.0, yet GetInt
    // accepts just the first. A new key starts as a null slot, which differs from what the setters
    // pass.
    store.IsDirty |= slot.type() != value.type() || slot != value;
    slot = std::move(value);
}

}  // namespace

bool HasKey(std::string_view key) {
    return !Get(key).is_null();
}

int GetInt(std::string_view key, int defaultValue) {
    const Json value = Get(key);
    return value.is_number_integer() ? value.get<int>() : defaultValue;
}

float GetFloat(std::string_view key, float defaultValue) {
    const Json value = Get(key);
    return value.is_number_float() ? value.get<float>() : defaultValue;
}

std::string GetString(std::string_view key, std::string_view defaultValue) {
    const Json value = Get(key);
    return value.is_string() ? value.get<std::string>() : std::string(defaultValue);
}

void SetInt(std::string_view key, int value) {
    Set(key, value);
}
void SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void SetString(std::string_view key, std::string_view value) {
    Set(key, value);
}

void DeleteKey(std::string_view key) {
    const std::lock_guard lock(storeLock);
    Store& store = GetStore();
    store.IsDirty |= store.Values.erase(std::string(key)) > 0;
}

void DeleteAll() {
    const std::lock_guard lock(storeLock);
    GetStore().Values.clear();
    GetStore().IsDirty = true;
}

void Flush() {
    const std::lock_guard lock(storeLock);
    // Looks at the optional directly, so that a flush does not load the file.
    if (!loadedStore || !std::exchange(loadedStore->IsDirty, false)) return;

    // Text that is not valid UTF-8 gets replacement characters; the default handler would throw.
    Files::WriteSideFile(loadedStore->Path, loadedStore->Values.dump(2, ' ', false, Json::error_handler_t::replace));
}

}  // namespace Kavro::PlayerPrefs
