#include "analytics/channels/KavroAnalyticRequest.h"

#include <fmt/format.h>
#include <limits>
#include <optional>
#include <utility>

#include "core/json/JsonHelper.h"
#include "core/log/GameLogger.h"
#include "core/random/Random.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/utils/Strings.h"
#include "platform/base/Reset.h"
#include "platform/storage/Files.h"
#include "server/client/GameServer.h"

namespace Kavro {
namespace {

constexpr float SendIntervalSeconds = 2;
constexpr float SaveIntervalSeconds = 1;
constexpr std::string_view FieldSeparator = "#is#";
constexpr std::string_view RecordSeparator = "#os#";

// A draw of [0, 1] in single precision, scaled to 2^31; 1 itself gives the largest 32-bit number.
int RandomSeed() {
    constexpr float Scale = 2147483648.0f;
    const float scaled = static_cast<float>(GlobalRandom().NextDouble()) * Scale;
    return scaled >= Scale ? std::numeric_limits<int>::max() : static_cast<int>(scaled);
}

constexpr char CacheFileName[] = "bugaga_cache";

// None when the file is missing or damaged. Any thread.
std::optional<KVTObject> ReadCache(const std::filesystem::path& path) {
    try {
        if (const auto text = Files::Read(path, Files::TextFileMaxBytes))
            return JsonHelper::Deserialize<KVTObject>(*text);
    } catch (const std::exception&) {
        // A damaged file counts as a missing one.
    }
    return std::nullopt;
}

struct PreloadedCache {
    std::filesystem::path path;
    std::future<std::optional<KVTObject>> content;
};
std::optional<PreloadedCache> preloaded;
const ResetRegistration resetPreloaded(ResetPhase::Services, [] { preloaded.reset(); });

KVTObject LoadCache(const std::filesystem::path& path) {
    std::optional<KVTObject> cache = preloaded && preloaded->path == path ? preloaded->content.get() : ReadCache(path);
    preloaded.reset();
    if (cache) return std::move(*cache);

    // The seed of a new installation comes from the game's own random numbers, on the main thread.
    GameLogger::LogWarning("KVT OBJECT NULL");
    return {.kvt_seed = RandomSeed()};
}

void WriteCache(const std::filesystem::path& path, const KVTObject& cache) {
    // The records are still in memory, and analytics is never worth troubling the player for.
    Files::WriteSideFile(path, JsonHelper::SerializeToString(cache));
}

JsonValue ToJson(const AnalyticValue& value) {
    return std::visit(
        []<class T>(const T& held) -> JsonValue {
            if constexpr (std::is_same_v<T, std::monostate>) {
                return "";
            } else if constexpr (std::is_same_v<T, float>) {
                // Through its digits, so that 0.1f does not become 0.10000000149.
                return *Parsing::TryDouble(fmt::to_string(held));
            } else {
                return held;
            }
        },
        value.Get());
}

std::string TextOf(const JsonValue& value) {
    switch (value.GetKind()) {
        case JsonValue::Kind::Boolean: return AnalyticValue(value.AsBool()).ToString();
        case JsonValue::Kind::Float: return AnalyticValue(value.AsDouble()).ToString();
        case JsonValue::Kind::String: return Strings::Replace(value.AsString(), "$userID$", "0");
        default: return value.ToJson();
    }
}

// The format has no escapes, so a text must not be able to end its field or its record.
std::string WithoutSeparators(std::string field) {
    if (!Strings::Contains(field, "#")) return field;

    // A value that ends in the start of a separator would be completed by the real one after it.
    if (field.ends_with("#is") || field.ends_with("#os")) field += '#';
    return Strings::Replace(Strings::Replace(field, FieldSeparator, " "), RecordSeparator, " ");
}

// By the stamps, since a failed batch leaves the queue out of order.
void DropOldest(KVTObject::Records& records, int nextActionId, int keep) {
    std::erase_if(records, [=](const auto& record) {
        const auto stamp = record->find("kvt_a_id");
        return stamp == record->end() || CommonUtils::GetIntSafe(TextOf(stamp->second)) < nextActionId - keep;
    });
}

void LogRecord(KVTObject::Record record) {
    for (auto& [key, value] : record) {
        if (AnalyticEventData::IsSecret(key)) value = "***";
    }
    GameLogger::Log("SEND REQUEST " + JsonHelper::SerializeToString(record));
}

}  // namespace

void KVTObject::Describe(JsonFields& fields) {
    fields.Add("kvt_seed", kvt_seed);
    fields.Add("kvt_session_seed", kvt_session_seed);
    fields.Add("kvt_session_id", kvt_session_id);
    fields.Add("kvt_action_id", kvt_action_id);
    fields.Add("queue", queue);
}

KavroAnalyticRequest::KavroAnalyticRequest(std::string url, std::string appName, std::string socialId,
                                           std::string socialNetwork)
    : _url(std::move(url)),
      _appName(std::move(appName)),
      _socialId(std::move(socialId)),
      _socialNetwork(std::move(socialNetwork)),
      _cachePath(Files::DataFolder() / CacheFileName),
      _cache(LoadCache(_cachePath)) {
    // Timers rather than tick listeners, which a game reset would drop.
    MonoGameHelper::AddTimer(this, SendIntervalSeconds, [this] { ProcessRequests(); });
    MonoGameHelper::AddTimer(this, SaveIntervalSeconds, [this] { SaveIfChanged(); });
    ProcessRequests();
}

void KavroAnalyticRequest::PreloadCache() {
    const auto path = Files::DataFolder() / CacheFileName;
    preloaded.emplace(PreloadedCache{path, std::async(std::launch::async, ReadCache, path)});
}

KavroAnalyticRequest::~KavroAnalyticRequest() {
    Flush();
}

// The new session is on the disk before any of its records can leave. A game started again at a moment its clock has
// shown draws the same seeds, and the service keeps a record it has taken already only once: a game killed with its
// first records sent and the old session still in its file would give the next start records that look like repeats
// of them.
void KavroAnalyticRequest::InitializeNewSession() {
    _cache.kvt_session_seed = RandomSeed();
    ++_cache.kvt_session_id;
    _hasChanged = true;
    Flush();
}

void KavroAnalyticRequest::SendRequest(const AnalyticParams& parameters) {
    KVTObject::Record record;
    for (const auto& [key, value] : parameters) record[key] = ToJson(value);
    if (GameLogger::CanShowLog(GameLogger::LogSeverity::Debug, LogTag::Trash)) LogRecord(record);

    record["kvt_g_seed"] = std::to_string(_cache.kvt_seed);
    record["kvt_s_id"] = std::to_string(_cache.kvt_session_id);
    record["kvt_s_seed"] = std::to_string(_cache.kvt_session_seed);
    record["kvt_a_id"] = std::to_string(_cache.kvt_action_id++);

    _cache.queue.push_back(std::make_shared<const KVTObject::Record>(std::move(record)));
    if (_cache.queue.size() > QueueLimit) DropOldest(_cache.queue, _cache.kvt_action_id, QueueLimit * 9 / 10);
    _hasChanged = true;
}

void KavroAnalyticRequest::ProcessRequests() {
    if (_cache.queue.empty() || !_batchInFlight.empty() || _requestsSuspended) return;

    const RequestParameters form = {{"appName", _appName},
                                    {"socialId", _socialId},
                                    {"socialNetwork", _socialNetwork},
                                    {"batchParams", ConcatParams(_cache.queue)}};
    GameServer::CreateUrlRequest(form)
        .SetUri(_url)
        .SetSuccessCallback(this,
                            [this](const ServerResponce&) {
                                _batchInFlight.clear();
                                _hasChanged = true;
                            })
        .SetErrorCallback(this, [this](const ServerErrorResponce& error) { OnBatchFailed(error); })
        .SendPost("KVT_POST");

    // Only now, so that a request which could not be started loses nothing and is tried again.
    GameLogger::LogWarning("CLEAR REQUESTS");
    _batchInFlight = std::exchange(_cache.queue, {});
}

void KavroAnalyticRequest::Flush() {
    if (_writing.valid()) _writing.get();
    SaveIfChanged();
    if (_writing.valid()) _writing.get();
}

std::string KavroAnalyticRequest::ConcatParams(const KVTObject::Records& batch) {
    std::vector<std::string> records;
    for (const auto& record : batch) {
        std::vector<std::string> fields;
        for (const auto& [key, value] : *record) fields.push_back(WithoutSeparators(key + "=" + TextOf(value)));
        records.push_back(Strings::Join(fields, FieldSeparator));
    }
    return Strings::Join(records, RecordSeparator);
}

void KavroAnalyticRequest::OnBatchFailed(const ServerErrorResponce& error) {
    _cache.queue.insert(_cache.queue.end(), _batchInFlight.rbegin(), _batchInFlight.rend());
    _batchInFlight.clear();
    _requestsSuspended = true;
    _hasChanged = true;

    GameLogger::LogWarning(fmt::format("KVT REQUEST FAULT: err: {} status: {} isHttp: {}", error.Error, error.Status,
                                       Strings::FromBool(error.IsNetworkHttpError)));
}

void KavroAnalyticRequest::SaveIfChanged() {
    const bool isWriting = _writing.valid() && _writing.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
    if (isWriting || !std::exchange(_hasChanged, false)) return;

    KVTObject snapshot = _cache;
    snapshot.queue.insert(snapshot.queue.begin(), _batchInFlight.begin(), _batchInFlight.end());
    _writing = std::async(std::launch::async, WriteCache, _cachePath, std::move(snapshot));
}

}  // namespace Kavro
