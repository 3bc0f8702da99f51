// A real HTTP server on this machine, for tests of whatever talks to the game's services.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Kavro {

class LoopbackServer {
public:
    struct Request {
        std::string method;
        // The path with its query.
        std::string target;
        std::string body;
        std::map<std::string, std::string> headers;
        // From the query and from a form, decoded.
        std::map<std::string, std::string> params;
    };

    enum class Fault { None, Truncated, Silent, Endless };

    struct Reply {
        std::string body = "done";
        int status = 200;
        Fault fault = Fault::None;
    };

    LoopbackServer();
    ~LoopbackServer();

    // "http://127.0.0.1:<port>".
    std::string Url() const;

    // What every request gets from now on.
    void SetReply(Reply reply);
    std::vector<Request> Requests() const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

// Runs frames in which no game time passes until no request is under way.
void FinishRequests();
// Runs that much game time, letting each request, and the work that its answer hands off the main thread, finish
// before time moves on.
void RunWithRequests(float seconds);

}  // namespace Kavro
