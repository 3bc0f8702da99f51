// HTTP requests that never block a frame. Certificates are verified, and every request ends: a reply that stalls, never
// finishes or grows too large is a failure like any other. Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/Owner.h"

namespace Kavro {

enum class HttpMethod { Get, Post, Delete };

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string contentType = "application/x-www-form-urlencoded";
    // In real seconds. With 0, only the generous limits that every request has apply.
    int timeoutSeconds = 0;
    std::size_t sizeLimit = 16 << 20;
};

struct HttpResponse {
    // 0 when no answer came.
    int status = 0;
    std::string body;
    // Set for a network failure and for a status of 400 or more.
    std::string error;

    // The reply came, and was longer than the request's `sizeLimit`: it is cut off, and would be again.
    bool isTooLarge = false;

    bool Failed() const { return !error.empty(); }
};

namespace Http {

// `done` is called once, in a later frame; if the owner ends first, the request is abandoned. `progress` gets the share
// of the reply that has arrived, when its size is known.
void Send(const Owner* owner, HttpRequest request, std::function<void(const HttpResponse&)> done,
          std::function<void(float)> progress = {});

// Moves all requests on and calls back those that have ended. The frame loop does this once a frame.
void Poll();
bool HasPendingRequests();
// For a host that runs the game on a clock of its own, beside servers of its own that answer at once: a request to a
// loopback address then ends within the poll that first moves it on, which waits for it, so that its reply comes in a
// frame that the clock fixes and not in whichever one the servers' threads happen to finish in. A reply that never
// comes still ends the request by the time-outs above. Off for the player, and after a reset.
void SettleLoopbackRequests(bool settle);
bool AreLoopbackRequestsSettled();
// The addresses of the requests still out, oldest first.
std::vector<std::string> PendingUrls();

// Whether the device has a network at all. A desktop cannot tell without trying, so this holds until it is switched
// off; while it is off, a request fails in the next frame without being sent.
bool IsNetworkReachable();
void SetNetworkReachable(bool reachable);

// Empty when the text is not an address.
std::string HostOf(const std::string& url);

// As in a form: a blank becomes "+", and all but letters, digits and -_.!*() become %XX.
std::string EncodeFormValue(std::string_view value);

}  // namespace Http
}  // namespace Kavro
