// The queue behind our own analytics channel. It stamps records, keeps them in a file until the service has taken them,
// and sends them in one batch every two seconds. After a failure it waits for the next launch.
#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "core/analytics/AnalyticEventData.h"
#include "core/json/JsonValue.h"
#include "platform/base/Owner.h"

namespace Kavro {

class JsonFields;
struct ServerErrorResponce;

// The content of the cache file.
struct KVTObject {
    using Record = OrderedMap<std::string, JsonValue>;
    // A record never changes once it is queued, so the thread that writes the file shares it.
    using Records = std::vector<std::shared_ptr<const Record>>;

    void Describe(JsonFields& fields);

    int kvt_seed = 0;
    int kvt_session_seed = 0;
    int kvt_session_id = 0;
    int kvt_action_id = 1;
    Records queue;
};

class KavroAnalyticRequest : public Owner {
public:
    // Someone who never reaches the service must not pay for that with ever longer starts, nor lose everything: the
    // file holds the whole queue, and past some forty thousand records (weeks offline) it outgrows what the JSON
    // reader takes, so the next start would drop every record and draw a new seed for the installation. The oldest
    // records give way instead; 5,000 of them make a file of a few megabytes, read in a fifth of a second.
    static constexpr std::size_t QueueLimit = 5000;

    // Starts reading the cache file of the current data folder on another thread, for the next request made.
    static void PreloadCache();

    // Reads the cache file, or takes it from PreloadCache(), and sends what it holds.
    KavroAnalyticRequest(std::string url, std::string appName, std::string socialId, std::string socialNetwork);
    ~KavroAnalyticRequest();

    void InitializeNewSession();
    void SendRequest(const AnalyticParams& parameters);
    void ProcessRequests();
    // Returns once the file is up to date. Otherwise it is written in the background, at most once a second.
    void Flush();

    static std::string ConcatParams(const KVTObject::Records& batch);

private:
    void OnBatchFailed(const ServerErrorResponce& error);
    void SaveIfChanged();

    std::string _url;
    std::string _appName;
    std::string _socialId;
    std::string _socialNetwork;

    std::filesystem::path _cachePath;
    KVTObject _cache;
    // Stays in the file until the service has answered.
    KVTObject::Records _batchInFlight;
    bool _requestsSuspended = false;

    bool _hasChanged = false;
    std::future<void> _writing;
};

}  // namespace Kavro
