/*
 * Carries a request from the builder to the network and its answer back. Send turns the builder's
 * fields into an HttpRequest and, when tries are left, wraps the error callback in a retry;
 * SendRequest logs it and raises the blocker; SendWebRequestRoutine swaps in a mirror and sends;
 * Answer picks the callback to call. A retry enters Send again with one attempt fewer and so takes
 * the whole path anew. Requests share the instance's mirror rotation, which Initialize fills along
 * with the config.
 */
#include "server/client/GameServer.h"

#include <fmt/format.h>
#include <memory>
#include <stdexcept>

#include "core/Constants.h"
#include "core/events/CoreEvents.h"
#include "core/events/GlobalEventManager.h"
#include "core/log/GameLogger.h"
#include "core/random/RandomUtils.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/utils/Strings.h"
#include "platform/base/Reset.h"
#include "platform/device/Regex.h"
#include "platform/storage/PlayerPrefs.h"

namespace Kavro {
namespace {

constexpr float RetryDelaySeconds = 2;

std::unique_ptr<GameServer> instance;

// After a reset the next Instance() makes a fresh client without config or mirrors, so Initialize
// has to be called again.
const ResetRegistration reset(ResetPhase::Services, [] { instance.reset(); });

// Joins the fields in the container's order, such as "method=load&id=7". Only values are encoded,
// so a key must not hold characters like "&" or "=".
std::string EncodeForm(const RequestParameters& parameters) {
    std::vector<std::string> fields;
    for (const auto& [key, value] : parameters) fields.push_back(key + "=" + Http::EncodeFormValue(value));
    return Strings::Join(fields, "&");
}

// Log lines travel to the collector.
std::string MaskedForLog(std::string_view url) {
    // Keeps the separator and the key and replaces the value up to the next "&":
    // "?id=7&authKey=abc&r=1" becomes "?id=7&authKey=***&r=1".
    static const Regex authKey("([?&]authKey=)[^&]*");
    return authKey.Replace(url, "\\1***");
}

// A failed transfer is checked first, then an error told in the reply's text, and only what passes
// both counts as success.
void Answer(const HttpRequest& request, const HttpResponse& response, const std::string& name,
            const GameServer::SuccessCallback& onSuccess, const GameServer::ErrorCallback& onError) {
    // The body of a DELETE is ignored, so its callbacks get an empty text.
    std::string reply = request.method == HttpMethod::Delete ? "" : response.body;

    if (response.Failed()) {
        const std::string told = fmt::format("Server request:{} error:{} code:{} url:{}", name, response.error,
                                             response.status, MaskedForLog(request.url));
        // A network that fails may work again; a server whose answer is past what the game reads will answer so
        // again, and what it serves is lost to the player until it changes.
        response.isTooLarge ? Log::Error(told + ": the answer is larger than the game reads") : Log::Warning(told);
        // IsNetworkHttpError is what the retry wrapper in Send looks at to decide on another try.
        onError({.Status = std::move(reply), .Error = response.error, .IsNetworkHttpError = true});
    } else if (const auto error = GameServer::GetErrorResponceData(reply)) {
        Log::Warning(fmt::format("Server request:{} error: {}", name, error->Error));
        onError(*error);
    } else {
        onSuccess({std::move(reply)});
    }
}

}  // namespace

using URLRequest = GameServer::URLRequest;

URLRequest& URLRequest::SetUri(std::string uri) {
    _uri = std::move(uri);
    return *this;
}

// The parameters come into being with the first call if the request was made without them.
// CreateUrlRequest signs at once, so a parameter added here later is not covered by the signature.
URLRequest& URLRequest::SetParam(std::string key, std::string value) {
    GameServerUtils::AddParam(_parameters ? *_parameters : _parameters.emplace(), std::move(key), std::move(value));
    return *this;
}

URLRequest& URLRequest::SetHeader(std::string key, std::string value) {
    _headers.emplace_back(std::move(key), std::move(value));
    return *this;
}

URLRequest& URLRequest::SetUploadData(std::string bytes, std::string contentType) {
    _uploadData = std::move(bytes);
    _uploadContentType = std::move(contentType);
    return *this;
}

URLRequest& URLRequest::SetAttempts(int attempts) {
    _attempts = attempts;
    return *this;
}

URLRequest& URLRequest::SetTimeout(int timeoutSeconds) {
    _timeout = timeoutSeconds;
    return *this;
}

URLRequest& URLRequest::SetSuccessCallback(const Owner* owner, SuccessCallback::Function callback) {
    _onSuccess = {owner, std::move(callback)};
    return *this;
}

URLRequest& URLRequest::SetErrorCallback(const Owner* owner, ErrorCallback::Function callback) {
    _onError = {owner, std::move(callback)};
    return *this;
}

URLRequest& URLRequest::SetCallbacks(SuccessCallback onSuccess, ErrorCallback onError) {
    _onSuccess = std::move(onSuccess);
    _onError = std::move(onError);
    return *this;
}

void URLRequest::SendGet(std::string_view logRequestName, bool activateBlocker) const {
    Send(HttpMethod::Get, std::string(logRequestName), activateBlocker, true);
}

void URLRequest::SendPost(std::string_view logRequestName, bool activateBlocker, bool putParametersToUri) const {
    Send(HttpMethod::Post, std::string(logRequestName), activateBlocker, putParametersToUri);
}

void URLRequest::SendDelete(std::string_view logRequestName, bool activateBlocker) const {
    Send(HttpMethod::Delete, std::string(logRequestName), activateBlocker, true);
}

// Leaves the builder unchanged, so the same one can be sent again.
void URLRequest::Send(HttpMethod method, std::string name, bool activateBlocker, bool putParametersToUri) const {
    HttpRequest request{.method = method,
                        .url = putParametersToUri ? BuildRequestQueryUri(_parameters, _uri) : _uri,
                        .timeoutSeconds = _timeout};
    const bool isPost = method == HttpMethod::Post;
    if (isPost) {
        request.headers = _headers;
        // A raw body takes the place of the form. Parameters then reach the server only if they
        // were put into the address.
        if (_uploadData) {
            request.body = *_uploadData;
            request.contentType = _uploadContentType;
        } else if (_parameters && !putParametersToUri) {
            request.body = EncodeForm(*_parameters);
        }
    }

    GameServer& server = Instance();
    ErrorCallback onError = _onError;
    // With 3 attempts a GET or POST runs with 3, 2 and 1, three tries in all, and 0 and 1 both
    // mean a single try. A DELETE runs on down to 0, so 3 gives four tries. On the last try the
    // caller's error callback is passed on unwrapped.
    if (_attempts >= (method == HttpMethod::Delete ? 1 : 2)) {
        // A repeated POST keeps any query in its address and sends the parameters as a form as well.
        const auto retry = std::make_shared<URLRequest>(*this);
        retry->_attempts = _attempts - 1;
        // This address already has any query in it, and the retry is sent with putParametersToUri
        // false, so the query is not added twice. It still names the original host, since the
        // mirror is put in later, and the retry can thus go to another mirror.
        if (isPost) retry->_uri = request.url;

        // The server owns this wrapper, so retries go on even if the caller's owner has ended;
        // that owner matters only when the caller's own callback is reached.
        onError = {&server, [=, &server](const ServerErrorResponce& error) {
                       // An error told by the server itself is final and goes straight to the
                       // caller.
                       if (!error.IsNetworkHttpError) return retry->_onError(error);
                       MonoGameHelper::ExecuteAfter(&server, RetryDelaySeconds,
                                                    [=] { retry->Send(method, name, activateBlocker, !isPost); });
                   }};
    }
    server.SendRequest(std::move(request), _onSuccess, std::move(onError), name, activateBlocker, _attempts);
}

// The list must not be empty, as Next divides by its size. The size is read from _domains because
// the argument has been moved from by then; this relies on _domains being declared before _index.
GameServer::DomainSet::DomainSet(std::vector<std::string> domains)
    : _domains(std::move(domains)), _index(RandomUtils::GetRandomIndex(GlobalRandom(), _domains.size())) {}

const std::string& GameServer::DomainSet::Next() {
    // With three mirrors, index 2 is followed by 0. While frozen, Next gives the current mirror
    // again.
    if (!_freezed) _index = (_index + 1) % _domains.size();
    return Get();
}

GameServer& GameServer::Instance() {
    if (!instance) instance = std::make_unique<GameServer>();
    return *instance;
}

const ServerConfigData& GameServer::Config() {
    if (!Instance().IsInitialized()) throw std::logic_error("GameServer not initialized yet!");
    return *Instance()._config;
}

void GameServer::Initialize(ServerDataType type) {
    // A second call does nothing, even with another type.
    if (IsInitialized()) return;

    // The type asked for is kept even when the staging flag overrides it, so that ResetType can
    // return to it.
    _originalType = type;
    _type = PlayerPrefs::HasKey(Constants::UseDevServersFlag) ? ServerDataType::Staging : type;
    GameLogger::Log("GameServer::Initialize " + EnumName(_type));

    _config = ServerConfigData::Load();
    _config->SetUrlBase(_type);
    for (const auto& [domain, mirrors] : _config->GetDomainsMirrors()) {
        // A host with an empty list gets no DomainSet, which needs at least one mirror, and is
        // used as it stands.
        if (!mirrors.empty()) MIRRORS.insert_or_assign(domain, DomainSet(mirrors));
    }
    GameLogger::Log("GameServer initialized!");
}

void GameServer::ForceDevType() {
    SwitchTo(ServerDataType::Staging, "UpdateType");
    // Only the presence of the key counts when Initialize reads it, not the value 1.
    PlayerPrefs::SetInt(Constants::UseDevServersFlag, 1);
    GameLogger::Log("The staging flag was set");
}

void GameServer::ResetType() {
    SwitchTo(_originalType, "ResetType");
    PlayerPrefs::DeleteKey(Constants::UseDevServersFlag);
    GameLogger::Log("The staging flag was unset");
}

// Without parameters the other arguments have no effect. AddParam throws if the caller has already
// put in a key that is added here.
URLRequest GameServer::CreateUrlRequest(std::optional<RequestParameters> parameters, bool signRequest,
                                        std::string_view authKey, bool skipRParam) {
    if (parameters) {
        if (!authKey.empty()) GameServerUtils::AddParam(*parameters, "authKey", std::string(authKey));
        if (!skipRParam)
            GameServerUtils::AddParam(*parameters, "r", fmt::to_string(GlobalRandom().NextDouble() * 1'000'000));
        // Signing comes last because the signature is computed from the values of all parameters
        // present at that moment.
        if (signRequest) GameServerUtils::ApplySignature(*parameters);
    }
    return URLRequest(std::move(parameters));
}

// The address must not have a query of its own, since "?" is always added before the parameters:
// "host/load" with id 7 gives "host/load?id=7".
std::string GameServer::BuildRequestQueryUri(const std::optional<RequestParameters>& parameters, std::string_view uri) {
    return parameters ? fmt::format("{}?{}", uri, EncodeForm(*parameters)) : std::string(uri);
}

void GameServer::SendRequest(HttpRequest request, SuccessCallback onSuccess, ErrorCallback onError,
                             std::string requestName, bool activateBlocker, int attempts) {
    GameLogger::Log(
        fmt::format("Send web request: {} attempts:{} ,url:{}", requestName, attempts, MaskedForLog(request.url)));
    if (activateBlocker) GlobalEventManager::Publish(ShowBlockUIEvent{true});
    SendWebRequestRoutine(std::move(request), std::move(onSuccess), std::move(onError), std::move(requestName),
                          activateBlocker, attempts);
}

void GameServer::SendWebRequestRoutine(HttpRequest request, SuccessCallback onSuccess, ErrorCallback onError,
                                       std::string requestName, bool activateBlocker, int attempts) {
    const std::string host = Http::HostOf(request.url);
    if (DomainSet* mirrors = MirrorsOf(host)) {
        request.url = Strings::Replace(request.url, host, mirrors->Get());
        // Moves on after each send, so requests to one host, retries included, spread over its
        // mirrors: starting at index 1 of three, they use 1, 2, 0.
        mirrors->Next();
    }

    // The client owns the transfer, not the caller, so that the blocker is released whoever is left to hear the answer.
    // A network failure that is tried again keeps it up until the last try: the player waits on one request, not on a
    // blocker that comes and goes. The last failure releases it at once rather than at the blocker's own time limit.
    const HttpRequest sent{.method = request.method, .url = request.url};
    // Must agree with the limit in URLRequest::Send. Otherwise the blocker would drop between
    // tries or stay up after the last one.
    const int retriedFrom = sent.method == HttpMethod::Delete ? 1 : 2;
    Http::Send(this, std::move(request), [=](const HttpResponse& response) {
        const bool triedAgain = response.Failed() && attempts >= retriedFrom;
        // Released before the callbacks run, so that a callback which sends another blocking
        // request does not have its blocker taken down by this one.
        if (activateBlocker && !triedAgain) GlobalEventManager::Publish(ShowBlockUIEvent{false});
        // An exception from a callback ends here as a log line. If onSuccess throws, onError is
        // not called for it.
        try {
            Answer(sent, response, requestName, onSuccess, onError);
        } catch (const std::exception& error) {
            Log::Error(fmt::format("Server request:{} error: {}", requestName, error.what()));
        }
    });
}

// Advances the same rotation that the sends use, unless it is frozen.
std::optional<std::string> GameServer::GetNextMirrorForHost(const std::string& host) {
    DomainSet* mirrors = MirrorsOf(host);
    return mirrors ? std::optional(mirrors->Next()) : std::nullopt;
}

void GameServer::FreezeMirrorsRotationForHost(const std::string& host) {
    if (DomainSet* mirrors = MirrorsOf(host)) mirrors->Freeze();
}

void GameServer::UnfreezeMirrorsRotationForHost(const std::string& host) {
    if (DomainSet* mirrors = MirrorsOf(host)) mirrors->Unfreeze();
}

// Before Initialize there is no config to update, and only the type is recorded. The mirror sets
// stay as they are.
void GameServer::SwitchTo(ServerDataType type, std::string_view operation) {
    _type = type;
    GameLogger::Log(fmt::format("GameServer::{} {}", operation, type));
    if (_config) _config->SetUrlBase(type);
    GameLogger::Log("GameServer type updated!");
}

// The pointer leads into a map node, so it stays valid when other hosts are added.
GameServer::DomainSet* GameServer::MirrorsOf(const std::string& host) {
    const auto found = MIRRORS.find(host);
    return found == MIRRORS.end() ? nullptr : &found->second;
}

}  // namespace Kavro
