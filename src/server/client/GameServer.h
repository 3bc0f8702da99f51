// The one client through which the game talks to its HTTP services. Main thread only.
//
//     GameServer::CreateUrlRequest(RequestParameters{{"id", id}})
//         .SetUri(GameServer::Config().StateSaviourUrl())
//         .SetAttempts(3)
//         .SetSuccessCallback(this, [this](const ServerResponce& reply) { ... })
//         .SendPost("Example");
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Callback.h"
#include "platform/network/Http.h"
#include "server/client/GameServerUtils.h"
#include "server/client/ServerConfigData.h"
#include "server/client/ServerResponce.h"

namespace Kavro {

class GameServer : public Owner {
public:
    using SuccessCallback = Callback<const ServerResponce&>;
    using ErrorCallback = Callback<const ServerErrorResponce&>;

    // A request being put together. Sending hands a copy to the client, which sees it through to exactly one of the two
    // callbacks, in a later frame; a callback whose owner has ended is skipped.
    class URLRequest {
    public:
        explicit URLRequest(std::optional<RequestParameters> parameters = std::nullopt)
            : _parameters(std::move(parameters)) {}

        URLRequest& SetUri(std::string uri);
        // Throws when the key is there already.
        URLRequest& SetParam(std::string key, std::string value);
        // Headers and a raw body go with POST only.
        URLRequest& SetHeader(std::string key, std::string value);
        URLRequest& SetUploadData(std::string bytes, std::string contentType);
        // How often a network failure is tried in all, two seconds apart. DELETE gets one more try than this.
        URLRequest& SetAttempts(int attempts);
        URLRequest& SetTimeout(int timeoutSeconds);
        URLRequest& SetSuccessCallback(const Owner* owner, SuccessCallback::Function callback);
        URLRequest& SetErrorCallback(const Owner* owner, ErrorCallback::Function callback);
        URLRequest& SetCallbacks(SuccessCallback onSuccess, ErrorCallback onError);

        void SendGet(std::string_view logRequestName, bool activateBlocker = false) const;
        void SendPost(std::string_view logRequestName, bool activateBlocker = false,
                      bool putParametersToUri = false) const;
        void SendDelete(std::string_view logRequestName, bool activateBlocker = false) const;

    private:
        void Send(HttpMethod method, std::string name, bool activateBlocker, bool putParametersToUri) const;

        std::string _uri;
        SuccessCallback _onSuccess;
        ErrorCallback _onError;
        std::optional<RequestParameters> _parameters;
        int _attempts = 0;
        int _timeout = 0;
        std::vector<std::pair<std::string, std::string>> _headers;
        std::optional<std::string> _uploadData;
        std::string _uploadContentType;
    };

    // The mirrors of one host, taken in turn from a random start.
    class DomainSet {
    public:
        explicit DomainSet(std::vector<std::string> domains);

        const std::string& Get() const { return _domains[_index]; }
        const std::string& Next();
        void Freeze() { _freezed = true; }
        void Unfreeze() { _freezed = false; }

    private:
        std::vector<std::string> _domains;
        std::size_t _index;
        bool _freezed = false;
    };

    static GameServer& Instance();
    // Throws before Initialize.
    static const ServerConfigData& Config();

    // Once per process. Staging is used whatever the type while the setting "devsrvr" exists.
    void Initialize(ServerDataType type);
    bool IsInitialized() const { return _config.has_value(); }

    ServerDataType ServerType() const { return _type; }
    std::string GetServerType() const { return _type == ServerDataType::Staging ? "dev" : "prod"; }
    // Switches to staging, also for later launches, until ResetType.
    void ForceDevType();
    void ResetType();

    // Given parameters, adds "authKey" if there is one, the random "r" unless skipped, and last the signature if asked.
    static URLRequest CreateUrlRequest(std::optional<RequestParameters> parameters = std::nullopt,
                                       bool signRequest = false, std::string_view authKey = "",
                                       bool skipRParam = false);
    static std::string BuildRequestQueryUri(const std::optional<RequestParameters>& parameters, std::string_view uri);
    static std::optional<ServerErrorResponce> GetErrorResponceData(const std::string& reply) {
        return ServerErrorResponce::FromReply(reply);
    }

    // One try of a prepared request. `attempts` is the tries left, as the builder counts them: a network failure with
    // more to come leaves the input blocker up for the next.
    void SendRequest(HttpRequest request, SuccessCallback onSuccess, ErrorCallback onError, std::string requestName,
                     bool activateBlocker, int attempts);

    // Nothing for a host without mirrors.
    std::optional<std::string> GetNextMirrorForHost(const std::string& host);
    void FreezeMirrorsRotationForHost(const std::string& host);
    void UnfreezeMirrorsRotationForHost(const std::string& host);

private:
    // Puts a mirror in for the host, sends, and answers through the reply check.
    void SendWebRequestRoutine(HttpRequest request, SuccessCallback onSuccess, ErrorCallback onError,
                               std::string requestName, bool activateBlocker, int attempts);
    void SwitchTo(ServerDataType type, std::string_view operation);
    DomainSet* MirrorsOf(const std::string& host);

    ServerDataType _type = ServerDataType::Production;
    ServerDataType _originalType = ServerDataType::Production;
    std::optional<ServerConfigData> _config;
    // The mirror rotation of each host that has mirrors.
    std::map<std::string, DomainSet> MIRRORS;
};

}  // namespace Kavro
