#include "services/Services.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>
#include <thread>

#include "services/Clans.h"
#include "services/Connections.h"
#include "services/Endpoints.h"

namespace Kavro::Services {

// The endpoint families, one row each; a feature that brings endpoints adds its row here.
extern const EndpointFamily ProbeEndpoints, ManifestEndpoints, BundleEndpoints, ContentEndpoints, SaveEndpoints,
    ChargeEndpoints, CollectorEndpoints, ProgressEndpoints, OlderClientSyncEndpoints, MessageEndpoints,
    SupportEndpoints, ClanEndpoints, LeaderboardEndpoints;

namespace {

const EndpointFamily* const Families[] = {
    &ProbeEndpoints,            // "/"
    &ManifestEndpoints,         // "/manifest"
    &BundleEndpoints,           // "/offers/..."
    &ContentEndpoints,          // "/content/..."
    &SaveEndpoints,             // "/saves/saviour"
    &ChargeEndpoints,           // "/saves/charger"
    &CollectorEndpoints,        // "/analytics/...", "/logs/collector"
    &ProgressEndpoints,         // "/progress", "/billing/leaveMessage"
    &OlderClientSyncEndpoints,  // "/sync"
    &MessageEndpoints,          // "/messages/adapters/messaging"
    &SupportEndpoints,          // "/support"
    &ClanEndpoints,             // "/clans/profile/...", "/clans/community/...", "/clans/chat/..."
    &LeaderboardEndpoints,      // "/leaderboards"
};

std::string PercentDecoded(std::string text) {
    // Twice encoded is still a way out: decode until nothing changes.
    for (int round = 0; round < 4; ++round) {
        std::string decoded = httplib::detail::decode_url(text, false);
        if (decoded == text) break;
        text = std::move(decoded);
    }
    return text;
}

// Whether a request's path (its query aside, which is data) goes up a folder: a segment "..", however it is encoded,
// and whether its segments are parted by slashes or backslashes.
bool GoesUp(std::string_view target) {
    std::string path = PercentDecoded(std::string(target.substr(0, target.find('?'))));
    std::ranges::replace(path, '\\', '/');
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (std::string_view(path).substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

struct LocalServices::Running {
    explicit Running(const ServicesOptions& options)
        : Db(options.DataDir / DatabaseFileName),
          Context{.Db = Db,
                  .Now = options.Now ? options.Now : SystemNow,
                  .ContentDir = options.ContentDir,
                  .CalendarFile = options.CalendarFile},
          Push(Db, Context.Now, options.PushLooksOnPing) {
        Db.LimitSize(options.MaxDataBytes);
    }

    Database Db;
    ServiceContext Context;
    GuardedServer Server;
    std::thread Thread;
    int Port = 0;
    ClanPushServer Push;
};

LocalServices::LocalServices(ServicesOptions options) : _options(std::move(options)) {}

LocalServices::~LocalServices() {
    Stop();
}

void LocalServices::Start() {
    if (_running) return;
    auto running = std::make_unique<Running>(_options);
    for (const EndpointFamily* family : Families) {
        try {
            running->Db.Execute(family->Schema);
        } catch (const std::exception& error) {
            throw std::runtime_error(std::string("The tables of the ") + family->Name +
                                     " can't be made: " + error.what());
        }
    }

    GuardedServer& server = running->Server;
    server.set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
        // Nothing is served from above the services' folders, however the way up is spelt.
        if (GoesUp(request.target) || GoesUp(request.path)) {
            AnswerJsonError(response, 404, "not found");
            return httplib::Server::HandlerResponse::Handled;
        }
        // No endpoint reads a multipart form, and the server's own reading of one fails in those that read their
        // body as it comes: refused before its body is read.
        std::string type = request.get_header_value("Content-Type");
        std::ranges::transform(type, type.begin(), [](unsigned char c) { return std::tolower(c); });
        if (type.starts_with("multipart/")) {
            AnswerJsonError(response, 415, "the services take no multipart body");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const BadRequest& bad) {
            AnswerJsonError(response, 400, bad.what());
        } catch (const StoreFull& full) {
            // What this request would keep finds no room; the rest of the file still serves everyone.
            std::fprintf(stderr, "harrowmire-services: %s\n", full.what());
            AnswerJsonError(response, 413, "the services have no room to keep it");
        } catch (const std::exception& failure) {
            // The services' own fault. Its message may name their folders or quote what came in, so it goes to
            // whoever runs them, and the answer says no more than that.
            std::fprintf(stderr, "harrowmire-services: %s\n", failure.what());
            response.status = 500;
            response.set_content("internal error", "text/plain");
        } catch (...) {
            response.status = 500;
            response.set_content("internal error", "text/plain");
        }
    });
    server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.body.empty())
            AnswerJsonError(response, response.status,
                            response.status == 404 ? "not found" : "refused with " + std::to_string(response.status));
    });
    // Twice the longest that any endpoint takes (a problem report, a JSON body); a longer one is refused unread.
    server.set_payload_max_length(16 << 20);
    // A host may run many of these at once, for a game each. A stop waits for the requests in hand, so none is kept
    // open past its reply: on this machine a new connection costs next to nothing. The server's gate holds a
    // connection until its request has come, so that an idle or slow one keeps no worker.
    server.set_keep_alive_max_count(1);
    server.set_keep_alive_timeout(1);
    server.set_read_timeout(2);
    // Never two services on one port: the library's default would share a port that another instance holds, and the
    // kernel would then hand one game's requests to another's services.
    server.set_socket_options([](int sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&yes), sizeof yes);
    });

    if (_options.Port == 0) {
        running->Port = server.bind_to_any_port(_options.Host);
    } else if (server.bind_to_port(_options.Host, _options.Port)) {
        running->Port = _options.Port;
    }
    if (running->Port <= 0)
        throw std::runtime_error("Can't listen on " + _options.Host + ":" + std::to_string(_options.Port));
    server.WidenBacklog();
    running->Context.Origin = "http://" + _options.Host + ":" + std::to_string(running->Port);

    for (const EndpointFamily* family : Families) family->Register(server, running->Context);
    if (_options.PushPort >= 0) running->Push.Start(_options.Host, _options.PushPort);
    running->Thread = std::thread([&server] { server.listen_after_bind(); });
    // A stop that came before the loop began would be missed.
    while (!server.is_running()) std::this_thread::yield();
    _running = std::move(running);
}

void LocalServices::Stop() {
    if (!_running) return;
    _running->Push.Stop();
    _running->Server.stop();
    if (_running->Thread.joinable()) _running->Thread.join();
    _running->Server.StopGate();
    _running.reset();
}

int LocalServices::Port() const {
    return _running ? _running->Port : 0;
}

int LocalServices::PushPort() const {
    return _running ? _running->Push.Port() : 0;
}

std::string LocalServices::Origin() const {
    return _running ? _running->Context.Origin : "";
}

}  // namespace Kavro::Services
