/*
 * Posts requests to the clan server and turns each answer into a record or an error. A reply
 * passes from HandleReply to TryGetResponseData, and failures of transport, parsing and server
 * alike end in ReturnError. The address cache belongs to the current profile id, and valid time
 * stamps in replies renew the pair of readings from which the server's clock is estimated.
 */
#include "clans/network/ClansNetwork.h"

#include <fmt/format.h>

#include "clans/events/ClanEvents.h"
#include "core/Constants.h"
#include "core/events/GlobalEventManager.h"
#include "core/log/GameLogger.h"
#include "platform/base/Clock.h"
#include "platform/network/Http.h"
#include "server/client/GameServer.h"

namespace Kavro {
namespace {

// Milliseconds from 0001-01-01 to the Unix epoch.
constexpr std::int64_t EpochOffsetMs = 62'135'596'800'000;
constexpr int TimeoutSeconds = 15;

}  // namespace

const std::string ClansNetwork::EmptyJsonBytes = "{}";

// Both readings start from one call, so the time passed between them begins at zero. The second is
// initialised from the first, which needs the members declared in this order.
ClansNetwork::ClansNetwork()
    : _lastServerTimestamp(ClientTimestamp()),
      _clientTimestampAtLastServerResponse(_lastServerTimestamp),
      _clientVersion(Constants::ApplicationVersion) {
    _methodsUrlCache.reserve(16);
}

// The sum needs the clock's count in milliseconds, like the offset.
std::int64_t ClansNetwork::ClientTimestamp() {
    return Clock::Current().Now().time_since_epoch().count() + EpochOffsetMs;
}

// The cached addresses carry the old id and are keyed by method alone, so they must go when the id
// changes.
void ClansNetwork::SetProfileId(std::string profileId) {
    _profileId = std::move(profileId);
    _methodsUrlCache.clear();
}

// A cache hit returns the stored address without looking at profileId, so the cache suits only
// requests for the current profile.
std::string ClansNetwork::MethodUrl(const std::string& method, const std::string& profileId, bool useUrlCache) {
    if (useUrlCache) {
        if (const auto found = _methodsUrlCache.find(method); found != _methodsUrlCache.end()) return found->second;
    }
    // The id comes from the server's replies and the saved game, so it is escaped: it cannot add parameters of its own.
    std::string url = fmt::format("{}/{}?user={}&v={}&version={}&velqor=true", GameServer::Config().ClansUrl(), method,
                                  Http::EncodeFormValue(profileId), ApiVersion, _clientVersion);
    if (useUrlCache) _methodsUrlCache[method] = url;
    return url;
}

void ClansNetwork::SendRequestInternal(const std::string& method, const std::string& requestProfileId,
                                       std::optional<std::string> body, ResponseReader onSuccess, ErrorCallback onError,
                                       bool activateBlocker, bool checkProfileIdChange, bool useUrlCache) {
    // The id is copied at sending and compared with the one held when the answer comes. On a
    // mismatch neither callback runs, no event is published and the clock estimate stays as it
    // was.
    const auto profileChanged = [this, requestProfileId, checkProfileIdChange] {
        return checkProfileIdChange && _profileId != requestProfileId;
    };

    GameServer::CreateUrlRequest()
        .SetUri(MethodUrl(method, requestProfileId, useUrlCache))
        .SetTimeout(TimeoutSeconds)
        .SetAttempts(1)
        .SetUploadData(body ? std::move(*body) : EmptyJsonBytes, "application/json")
        .SetSuccessCallback(this,
                            [this, method, profileChanged, onSuccess, onError](const ServerResponce& reply) {
                                if (profileChanged()) return;
                                HandleReply(method, reply.rawDataString, onSuccess, onError);
                            })
        .SetErrorCallback(this,
                          [this, method, profileChanged, onError](const ServerErrorResponce& error) {
                              if (profileChanged()) return;
                              // A transport failure counts as a warning: it is not logged here,
                              // yet the caller still hears of it.
                              ReturnError(method, ClanErrorResponse("net", error.Error), true, onError);
                          })
        .SendPost(method, activateBlocker);
}

std::optional<ClanErrorResponse> ClansNetwork::TryGetResponseData(const std::string& text, const ResponseReader& reader,
                                                                  std::function<void()>& deliver) {
    // A cheap test before parsing; even a newline after the closing brace fails it.
    if (text.empty() || text.front() != '{' || text.back() != '}')
        return ClanErrorResponse("client", "response is not json");
    try {
        const JsonValue json = JsonValue::Parse(text);
        std::int64_t timestamp = 0;
        // A stamp outside the span of moments is ignored as one that is no integer: the estimate of the server's
        // clock adds to it, and sums with that estimate could pass the number's range.
        if (const JsonValue* stamp = json.Find("timestamp"); stamp && stamp->GetKind() == JsonValue::Kind::Integer &&
                                                             stamp->AsLong() >= 0 &&
                                                             stamp->AsLong() <= ClanJson::LatestMoment) {
            timestamp = stamp->AsLong();
            // Both readings are renewed together, and before the response is examined, so a reply
            // that carries an error also corrects the clock estimate.
            _lastServerTimestamp = timestamp;
            _clientTimestampAtLastServerResponse = ClientTimestamp();
        }
        const JsonValue* response = json.Find("response");
        if (!response) return ClanErrorResponse("client", "response node not found");
        if (const JsonValue* serverError = response->Find("error")) return ClanErrorResponse::Read(*serverError);
        if (!response->IsObject()) throw JsonException("\"response\" is not an object");
        // The reader only builds the record. HandleReply runs the caller's callback later, outside
        // this try block, so an exception from it is not reported as a parsing error.
        deliver = reader(*response, timestamp);
        return std::nullopt;
    } catch (const std::exception& failure) {
        return ClanErrorResponse("client", fmt::format("response parsing error: {}", failure.what()));
    }
}

void ClansNetwork::HandleReply(const std::string& method, const std::string& text, const ResponseReader& onSuccess,
                               const ErrorCallback& onError) {
    std::function<void()> deliver;
    if (const auto error = TryGetResponseData(text, onSuccess, deliver)) {
        // Only a refusal by the server itself can pass as an outcome; a malformed reply to the
        // same method is still logged.
        ReturnError(method, *error, error->IsServerError && _methodsRefusedAsOutcome.contains(method), onError);
    } else {
        deliver();
    }
}

void ClansNetwork::ReturnError(const std::string& requestNameRef, const ClanErrorResponse& errorResponse,
                               bool asWarning, const ErrorCallback& onError) const {
    if (!asWarning) {
        GameLogger::LogError(
            "'" + requestNameRef + "' error: '" + errorResponse.Category + "' - '" + errorResponse.Message + "'",
            LogTag::ClansNetwork);
    }
    if (onError) onError(errorResponse);
    // The event's flag is true for failures found on this side, with category "net" or "client",
    // and false for server errors.
    if (!_requestListWithoutErrorEvent.contains(requestNameRef))
        GlobalEventManager::Publish(ClanRequestErrorEvent{!errorResponse.IsServerError});
}

}  // namespace Kavro
