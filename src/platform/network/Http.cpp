/*
 * Sends HTTP requests through libcurl's multi interface without a thread of its own. Send wraps a
 * request in a Transfer and puts it on a list; Poll, run in the Begin phase of each frame, lets
 * curl move the bytes, ends what has finished and then reports progress and results. Callbacks
 * thus run from Poll and never from within Send. The list, the reachability flag and the loopback
 * setting are shared by all functions here and are put back by the reset.
 */
#include "platform/network/Http.h"

#include <curl/curl.h>
#include <fmt/format.h>
#include <algorithm>
#include <memory>

#include "platform/base/Ascii.h"
#include "platform/base/Callback.h"
#include "platform/base/Reset.h"
#include "platform/base/SharedLibrary.h"
#include "platform/scene/Stage.h"

namespace Kavro::Http {
namespace {

constexpr long ConnectSeconds = 30;
// Holds for a whole request that sets no timeout of its own.
constexpr long LongestSeconds = 600;
// A reply slower than this for this long counts as stalled.
constexpr long StalledBytesPerSecond = 64;
constexpr long StalledSeconds = 30;
constexpr long MaxRedirects = 8;
// Replies from this status on carry an error text but keep their body.
constexpr int FirstErrorStatus = 400;

// Loaded once the game is on its way, with the two dozen libraries that it brings.
const SharedLibrary curlLibrary("libcurl.so.4");

// What the game calls of it.
struct CurlFunctions {
    // The types come from curl's own header, so each pointer matches the function that it stands
    // for.
    decltype(&curl_global_init) globalInit = KAVRO_LOADED(curlLibrary, curl_global_init);
    decltype(&curl_multi_init) multiInit = KAVRO_LOADED(curlLibrary, curl_multi_init);
    decltype(&curl_multi_add_handle) multiAddHandle = KAVRO_LOADED(curlLibrary, curl_multi_add_handle);
    decltype(&curl_multi_remove_handle) multiRemoveHandle = KAVRO_LOADED(curlLibrary, curl_multi_remove_handle);
    decltype(&curl_multi_info_read) multiInfoRead = KAVRO_LOADED(curlLibrary, curl_multi_info_read);
    decltype(&curl_multi_perform) multiPerform = KAVRO_LOADED(curlLibrary, curl_multi_perform);
    decltype(&curl_multi_poll) multiPoll = KAVRO_LOADED(curlLibrary, curl_multi_poll);
    decltype(&curl_easy_init) easyInit = KAVRO_LOADED(curlLibrary, curl_easy_init);
    decltype(&curl_easy_cleanup) easyCleanup = KAVRO_LOADED(curlLibrary, curl_easy_cleanup);
    decltype(&curl_easy_setopt) easySetopt = KAVRO_LOADED(curlLibrary, curl_easy_setopt);
    decltype(&curl_easy_getinfo) easyGetinfo = KAVRO_LOADED(curlLibrary, curl_easy_getinfo);
    decltype(&curl_easy_strerror) easyStrerror = KAVRO_LOADED(curlLibrary, curl_easy_strerror);
    decltype(&curl_slist_append) slistAppend = KAVRO_LOADED(curlLibrary, curl_slist_append);
    decltype(&curl_slist_free_all) slistFreeAll = KAVRO_LOADED(curlLibrary, curl_slist_free_all);
    decltype(&curl_url) url = KAVRO_LOADED(curlLibrary, curl_url);
    decltype(&curl_url_cleanup) urlCleanup = KAVRO_LOADED(curlLibrary, curl_url_cleanup);
    decltype(&curl_url_set) urlSet = KAVRO_LOADED(curlLibrary, curl_url_set);
    decltype(&curl_url_get) urlGet = KAVRO_LOADED(curlLibrary, curl_url_get);
    decltype(&curl_free) free = KAVRO_LOADED(curlLibrary, curl_free);
};

// Looks the functions up on the first call and keeps them.
const CurlFunctions& Curl() {
    static const CurlFunctions functions;
    return functions;
}

CURLM* Multi() {
    // The global setup must come before any other use of curl, which the comma guarantees. The
    // static makes both run once.
    static CURLM* const multi = (Curl().globalInit(CURL_GLOBAL_DEFAULT), Curl().multiInit());
    return multi;
}

// One request with its curl handle and header list. Curl holds its address and pointers into it,
// so it is neither copied nor moved.
class Transfer {
public:
    // Without a network, the request fails as one whose host can't be reached, and nothing is sent.
    Transfer(HttpRequest request, Callback<const HttpResponse&> done, Callback<float> progress, bool isReachable)
        : _request(std::move(request)), _done(std::move(done)), _progress(std::move(progress)) {
        // Needs the request in its final place, since curl keeps a pointer to the body instead of
        // copying it.
        Configure();
        if (isReachable) {
            Curl().multiAddHandle(_multi, _easy);
        } else {
            // The handle never joins the multi handle. Being over already, the transfer is
            // reported by the next Poll like any other.
            _hasEnded = true;
            _response.error = "The network is unreachable";
        }
    }

    ~Transfer() {
        // The handle must leave the multi handle before its cleanup, and the headers go last
        // because the handle refers to them. Curl accepts the removal of a handle that was never
        // added.
        Curl().multiRemoveHandle(_multi, _easy);
        Curl().easyCleanup(_easy);
        Curl().slistFreeAll(_headers);
    }

    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    bool Uses(const CURL* easy) const { return easy == _easy; }
    bool IsToLoopback() const { return _isToLoopback; }
    const std::string& Url() const { return _request.url; }
    // An empty callback counts as over too, which is why Send fills in a missing one: Poll would
    // drop the request otherwise.
    bool IsOver() const { return _hasEnded || !_done; }

    void End(CURLcode result) {
        long status = 0;
        Curl().easyGetinfo(_easy, CURLINFO_RESPONSE_CODE, &status);
        _response.status = static_cast<int>(status);
        _hasEnded = true;

        if (result != CURLE_OK) {
            // Receive is the only writer and refuses bytes only beyond the limit, so a write error
            // means just that.
            _response.isTooLarge = result == CURLE_WRITE_ERROR;
            _response.error = _response.isTooLarge ? "The reply is too large" : Curl().easyStrerror(result);
            // A failed transfer hands out no partial body.
            _response.body.clear();
        } else if (status >= FirstErrorStatus) {
            _response.error = fmt::format("HTTP status {}", status);
        }
    }

    void Report() const {
        curl_off_t size = 0;
        Curl().easyGetinfo(_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
        // Curl gives -1 while the length is unknown, and then no progress is reported. With 512 of
        // 2048 bytes received it is 0.25.
        if (size > 0) Guarded([&] { _progress(std::min(1.0f, static_cast<float>(_response.body.size()) / size)); });
        if (_hasEnded) Guarded([&] { _done(_response); });
    }

private:
    // curl_easy_setopt takes variable arguments and can't convert them, so a value must have the
    // exact type that the option expects: long, curl_off_t or a pointer. Hence the long constants
    // and the 1L.
    template <class T>
    void Set(CURLoption option, T value) {
        Curl().easySetopt(_easy, option, value);
    }

    void AddHeader(std::string_view name, std::string_view value) {
        std::string line = fmt::format("{}: {}", name, value);
        // A line break inside a value would end the header and begin another.
        std::erase_if(line, [](char c) { return c == '\r' || c == '\n'; });
        _headers = Curl().slistAppend(_headers, line.c_str());
    }

    void Configure() {
        Set(CURLOPT_URL, _request.url.c_str());
        Set(CURLOPT_PROTOCOLS_STR, "http,https");
        // A request that began with https is not redirected to plain http, while one over http may
        // move up to https.
        Set(CURLOPT_REDIR_PROTOCOLS_STR, _request.url.starts_with("https") ? "https" : "http,https");
        Set(CURLOPT_FOLLOWLOCATION, 1L);
        Set(CURLOPT_MAXREDIRS, MaxRedirects);
        // Keeps curl from using signals for its timeouts, which does not go well with threads.
        Set(CURLOPT_NOSIGNAL, 1L);
        // A proxy's loopback is not ours.
        if (const std::string host = HostOf(_request.url); host == "localhost" || host.starts_with("127.")) {
            // An empty proxy also overrides the one that the environment may name.
            Set(CURLOPT_PROXY, "");
            _isToLoopback = true;
        }

        Set(CURLOPT_CONNECTTIMEOUT, ConnectSeconds);
        Set(CURLOPT_TIMEOUT, _request.timeoutSeconds > 0 ? long{_request.timeoutSeconds} : LongestSeconds);
        Set(CURLOPT_LOW_SPEED_LIMIT, StalledBytesPerSecond);
        Set(CURLOPT_LOW_SPEED_TIME, StalledSeconds);
        Set(CURLOPT_WRITEFUNCTION, &Transfer::Receive);
        Set(CURLOPT_WRITEDATA, this);

        if (_request.method == HttpMethod::Delete) Set(CURLOPT_CUSTOMREQUEST, "DELETE");
        if (_request.method == HttpMethod::Post) {
            Set(CURLOPT_POSTFIELDS, _request.body.data());
            // The explicit size lets the body contain zero bytes.
            Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_request.body.size()));
            const auto isContentType = [](const auto& header) {
                return Ascii::EqualsIgnoreCase(header.first, "Content-Type");
            };
            // A content type among the request's headers wins, however its name is capitalised.
            if (std::ranges::none_of(_request.headers, isContentType)) AddHeader("Content-Type", _request.contentType);
            // A header without a value is left out by curl. Otherwise it might announce a larger
            // body with Expect and wait for the server's consent before sending it.
            AddHeader("Expect", "");
        }
        for (const auto& [name, value] : _request.headers) AddHeader(name, value);
        // Comes after the last AddHeader, as curl keeps the pointer to the list's head, which is
        // null until the first one.
        Set(CURLOPT_HTTPHEADER, _headers);
    }

    // Returning fewer bytes than were offered makes curl fail the transfer. With a limit of 1000
    // and 900 bytes held, 200 more are refused, while exactly 100 still fit. The unnamed size is 1
    // by curl's definition.
    static std::size_t Receive(char* bytes, std::size_t, std::size_t count, void* target) {
        Transfer& transfer = *static_cast<Transfer*>(target);
        if (transfer._response.body.size() + count > transfer._request.sizeLimit) return 0;

        transfer._response.body.append(bytes, count);
        return count;
    }

    // Must stay above the easy handle: members are initialised in this order, and Multi does the
    // global setup.
    CURLM* _multi = Multi();
    CURL* _easy = Curl().easyInit();
    curl_slist* _headers = nullptr;
    HttpRequest _request;
    HttpResponse _response;
    Callback<const HttpResponse&> _done;
    Callback<float> _progress;
    bool _hasEnded = false;
    bool _isToLoopback = false;
};

std::vector<std::shared_ptr<Transfer>> transfers;
// The first is read only when a request is sent, so a change leaves the transfers under way alone.
bool isReachable = true, isLoopbackSettled = false;
// How long a settled poll sleeps at most between two looks at its transfers.
constexpr int SettlingWaitMs = 50;

// Belongs after every multiPerform. Curl names a finished transfer by its handle, and its message
// is valid only until the handle is removed, so nothing is removed here.
void EndFinishedTransfers() {
    int count = 0;
    while (const CURLMsg* message = Curl().multiInfoRead(Multi(), &count)) {
        for (const auto& transfer : transfers) {
            if (message->msg == CURLMSG_DONE && transfer->Uses(message->easy_handle))
                transfer->End(message->data.result);
        }
    }
}

bool IsSettling() {
    return isLoopbackSettled && std::ranges::any_of(transfers, [](const auto& transfer) {
               return transfer->IsToLoopback() && !transfer->IsOver();
           });
}

const FrameSystem polling(FramePhase::Begin, Poll);

const ResetRegistration reset(ResetPhase::Work, [] {
    // Destroying the transfers breaks them off, and their callbacks do not run.
    transfers.clear();
    isReachable = true;
    isLoopbackSettled = false;
});

}  // namespace

void Send(const Owner* owner, HttpRequest request, std::function<void(const HttpResponse&)> done,
          std::function<void(float)> progress) {
    if (!done) done = [](const HttpResponse&) {};
    transfers.push_back(std::make_shared<Transfer>(std::move(request),
                                                   Callback<const HttpResponse&>(owner, std::move(done)),
                                                   Callback<float>(owner, std::move(progress)), isReachable));
}

void Poll() {
    // Leaves curl untouched in frames without requests.
    if (transfers.empty()) return;

    int running = 0;
    Curl().multiPerform(Multi(), &running);
    EndFinishedTransfers();
    // Holds the frame until the loopback requests are over, so that their replies come in this
    // same Poll. Other transfers move on meanwhile but are not waited for.
    while (IsSettling()) {
        Curl().multiPoll(Multi(), nullptr, 0, SettlingWaitMs, nullptr);
        Curl().multiPerform(Multi(), &running);
        EndFinishedTransfers();
    }

    // The finished ones leave the list before any callback runs, so each result is reported once
    // and a callback may call Send. The copy keeps the transfers alive until all have reported.
    const auto polled = transfers;
    std::erase_if(transfers, [](const auto& transfer) { return transfer->IsOver(); });
    for (const auto& transfer : polled) transfer->Report();
}

bool HasPendingRequests() {
    // Still counts a transfer whose callback is gone until the next Poll drops it; PendingUrls
    // leaves it out at once.
    return !transfers.empty();
}

std::vector<std::string> PendingUrls() {
    std::vector<std::string> urls;
    for (const auto& transfer : transfers) {
        if (!transfer->IsOver()) urls.push_back(transfer->Url());
    }
    return urls;
}

void SettleLoopbackRequests(bool settle) {
    isLoopbackSettled = settle;
}

bool AreLoopbackRequestsSettled() {
    return isLoopbackSettled;
}

bool IsNetworkReachable() {
    return isReachable;
}

void SetNetworkReachable(bool reachable) {
    isReachable = reachable;
}

// Returns an empty string for a URL that curl can't parse. The flag admits schemes that curl
// itself does not support.
std::string HostOf(const std::string& url) {
    const CurlFunctions& curl = Curl();
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl.url(), curl.urlCleanup);
    char* host = nullptr;
    if (curl.urlSet(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) return "";
    if (curl.urlGet(parsed.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK) return "";

    // The string belongs to curl and must be freed by it, which happens after the return value has
    // been copied from it.
    const std::unique_ptr<char, decltype(&curl_free)> owned(host, curl.free);
    return host;
}

// Encodes byte by byte, so a UTF-8 character becomes several groups: the bytes 195 and 169 of an
// accented e give %C3%A9, as 195 is 12 times 16 plus 3.
std::string EncodeFormValue(std::string_view value) {
    constexpr std::string_view plainMarks = "-_.!*()";
    constexpr std::string_view hexDigits = "0123456789ABCDEF";

    std::string encoded;
    encoded.reserve(value.size());
    for (const char c : value) {
        const char lower = Ascii::ToLower(c);
        if ((lower >= 'a' && lower <= 'z') || (c >= '0' && c <= '9') || plainMarks.find(c) != std::string_view::npos) {
            encoded += c;
        } else if (c == ' ') {
            encoded += '+';
        } else {
            // A char may be signed, and a negative one would give a wrong index into the digits.
            const auto byte = static_cast<unsigned char>(c);
            encoded += {'%', hexDigits[byte / 16], hexDigits[byte % 16]};
        }
    }
    return encoded;
}

}  // namespace Kavro::Http
