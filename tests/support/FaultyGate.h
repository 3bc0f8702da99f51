// Stands between the game and its services on this machine, and passes each request on or fails it in one of the ways
// a real server can.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Kavro {

class FaultyGate {
public:
    enum class Fault {
        None,
        // 500 with a page of its own.
        ServerError,
        // 200 with bytes that are no format at all.
        Garbage,
        // 200 whose body ends before the length it announced.
        Truncated,
        // The connection is closed before the body, as by services killed mid-answer.
        Cut,
        // No answer at all until the faults change, as from services slower than any client waits; then the request
        // passes, late.
        Stalled,
    };

    FaultyGate();
    ~FaultyGate();
    FaultyGate(const FaultyGate&) = delete;
    FaultyGate& operator=(const FaultyGate&) = delete;

    // Where the requests that pass go, "http://host:port"; may change while it runs.
    void PassTo(std::string origin);
    // "http://127.0.0.1:<port>".
    std::string Url() const;
    // From now on the n-th request meets faults[n % size]; {} or {None} lets everything pass. Stalled requests go on.
    void Fail(std::vector<Fault> faults);

    // Stops listening, as services that were killed: a request finds nothing at the address. Until ComeBack, on the
    // same port.
    void GoDown();
    void ComeBack();

    int Passed() const;
    int Failed() const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace Kavro
