// The game's only client of the clan server: posts a request record as JSON to a method path, unwraps the reply
// envelope into a reply record or an error, announces failures on the bus and keeps an estimate of the server's
// clock. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "clans/network/ClanRequests.h"
#include "clans/network/ClanResponses.h"
#include "platform/base/Owner.h"

namespace Kavro {

class ClansNetwork : public Owner {
public:
    static constexpr int ApiVersion = 1;
    static const std::string EmptyJsonBytes;

    using ErrorCallback = std::function<void(const ClanErrorResponse&)>;
    template <class T>
    using SuccessCallback = std::function<void(const T&)>;

    ClansNetwork();

    /// T is a reply record with a static Read. Either callback may be empty.
    template <class T>
    void SendRequest(const std::string& method, const BaseClanRequest& request, SuccessCallback<T> onSuccess = {},
                     ErrorCallback onError = {}, bool activateBlocker = false) {
        SendRequestInternal(method, _profileId, request.ToJson().ToJson(), Reader<T>(std::move(onSuccess)),
                            std::move(onError), activateBlocker, true, true);
    }
    template <class T>
    void SendEmptyRequest(const std::string& method, SuccessCallback<T> onSuccess = {}, ErrorCallback onError = {},
                          bool activateBlocker = false) {
        SendRequestInternal(method, _profileId, std::nullopt, Reader<T>(std::move(onSuccess)), std::move(onError),
                            activateBlocker, true, true);
    }

    void SetProfileId(std::string profileId);
    const std::string& ProfileId() const { return _profileId; }
    /// The method's failures reach only its error callback.
    void DisableRequestErrorEvent(std::string method) { _requestListWithoutErrorEvent.insert(std::move(method)); }
    /// The server's refusal of the method is one of its outcomes, as when what it names has gone meanwhile: it is
    /// reported as a warning, not logged as an error.
    void TakeRefusalAsOutcome(std::string method) { _methodsRefusedAsOutcome.insert(std::move(method)); }

    /// Milliseconds since 0001-01-01, UTC, on this device's clock.
    static std::int64_t ClientTimestamp();
    /// The server's last time plus what passed here since.
    std::int64_t CurrentServerTimestamp() const {
        return _lastServerTimestamp + (ClientTimestamp() - _clientTimestampAtLastServerResponse);
    }

private:
    // Reads the "response" object and the reply's time; returns what delivers the record. Throws on a bad record.
    using ResponseReader = std::function<std::function<void()>(const JsonValue& response, std::int64_t timestamp)>;

    template <class T>
    static ResponseReader Reader(SuccessCallback<T> onSuccess) {
        return [onSuccess = std::move(onSuccess)](const JsonValue& response, std::int64_t timestamp) {
            auto record = std::make_shared<T>(T::Read(response));
            record->SetServerTimestamp(timestamp);
            return std::function<void()>([onSuccess, record] {
                if (onSuccess) onSuccess(*record);
            });
        };
    }

    void SendRequestInternal(const std::string& method, const std::string& requestProfileId,
                             std::optional<std::string> body, ResponseReader onSuccess, ErrorCallback onError,
                             bool activateBlocker, bool checkProfileIdChange, bool useUrlCache);
    std::string MethodUrl(const std::string& method, const std::string& profileId, bool useUrlCache);
    /// An error, or none with `deliver` set to what hands the record on.
    std::optional<ClanErrorResponse> TryGetResponseData(const std::string& text, const ResponseReader& reader,
                                                        std::function<void()>& deliver);
    void HandleReply(const std::string& method, const std::string& text, const ResponseReader& onSuccess,
                     const ErrorCallback& onError);
    void ReturnError(const std::string& requestNameRef, const ClanErrorResponse& errorResponse, bool asWarning,
                     const ErrorCallback& onError) const;

    std::string _profileId;
    std::int64_t _lastServerTimestamp;
    std::int64_t _clientTimestampAtLastServerResponse;
    std::string _clientVersion;
    std::set<std::string> _requestListWithoutErrorEvent;
    std::set<std::string> _methodsRefusedAsOutcome;
    std::unordered_map<std::string, std::string> _methodsUrlCache;
};

}  // namespace Kavro
