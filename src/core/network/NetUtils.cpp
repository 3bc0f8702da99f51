/*
 * Checks the connection, opens links and sends simple text requests, all on top of Http, Device
 * and the web page's script. Replies arrive later through callbacks tied to an owner, and both
 * text requests share SendForText, which turns a response into a TextResult.
 */
#include "core/network/NetUtils.h"

#include "core/Constants.h"
#include "core/events/CoreEvents.h"
#include "core/events/GlobalEventManager.h"
#include "core/log/GameLogger.h"
#include "core/utils/Strings.h"
#include "core/web/FBJSHelper.h"
#include "platform/base/Callback.h"
#include "platform/device/Device.h"
#include "platform/network/Http.h"

namespace Kavro {
namespace {

// Limits how long the input blocker can stay up, since only the probe's reply takes it down.
constexpr int ProbeTimeoutSeconds = 10;

void SendForText(const Owner* owner, HttpRequest request, WebUtils::TextCallback done) {
    Http::Send(owner, std::move(request), [done = std::move(done)](const HttpResponse& response) {
        // For an empty reply Text is missing while Error is whatever the response held, so success
        // is to be judged by Text.
        const bool hasText = !response.Failed() && !response.body.empty();
        done({hasText ? std::optional(response.body) : std::nullopt, response.error});
    });
}

}  // namespace

bool NetUtils::CheckInternetAvailableNow() {
    return Http::IsNetworkReachable();
}

void NetUtils::CheckInternetAvailable(const Owner* owner, std::function<void(bool)> callback, std::string checkUri) {
    const Callback<bool> report(owner, std::move(callback));
    // Reports before this function returns, and the blocker is never shown.
    if (!CheckInternetAvailableNow()) return report(false);

    // The probe belongs to the process, so that the blocker is released even if the asker has gone.
    GlobalEventManager::Publish(ShowBlockUIEvent{true});
    Http::Send(Owner::Process(), {.url = std::move(checkUri), .timeoutSeconds = ProbeTimeoutSeconds},
               [report](const HttpResponse& response) {
                   // Released before the report, so the callback runs with input open and may
                   // raise a blocker of its own.
                   GlobalEventManager::Publish(ShowBlockUIEvent{false});
                   if (response.Failed()) GameLogger::LogWarning("Internet check error: " + response.error);
                   report(!response.Failed());
               });
}

// The web build's page opens links. The address goes into a script, so whatever could end its text there is escaped,
// as an address may escape it.
bool WebUtils::OpenURL(std::string_view url) {
    if (!Constants::CurrentPlatformIsFacebook()) return Device::OpenLink(url);

    std::string quoted;
    for (const char c : url) {
        // Where char is signed, bytes from 0x80 up would be negative and would format wrongly as
        // hex.
        const auto byte = static_cast<unsigned char>(c);
        // Spaces, control characters, quotes and non-ASCII bytes become percent codes: it's turns
        // into it%27s. A percent sign passes unchanged, so escapes already in the address are not
        // doubled.
        const bool isSafe = byte > 0x20 && byte < 0x7f && c != '\'' && c != '"' && c != '\\' && c != '<' && c != '>';
        quoted += isSafe ? std::string(1, c) : fmt::format("%{:02X}", byte);
    }
    FBJSHelper::JSEval("window.open('" + quoted + "', '_blank');");
    return true;
}

void WebUtils::GetStringAsync(const Owner* owner, std::string url, TextCallback done) {
    SendForText(owner, {.url = std::move(url)}, std::move(done));
}

void WebUtils::PostStringAsync(const Owner* owner, std::string url, const Fields& headers, const Fields& formData,
                               TextCallback done) {
    std::vector<std::string> pairs;
    // Fields a=1 and b=2 become the body a=1&b=2, and an empty form gives no pairs to join.
    for (const auto& [key, value] : formData) pairs.push_back(key + "=" + value);

    SendForText(owner,
                {.method = HttpMethod::Post,
                 .url = std::move(url),
                 .headers = {headers.begin(), headers.end()},
                 .body = Strings::Join(pairs, "&")},
                std::move(done));
}

}  // namespace Kavro
