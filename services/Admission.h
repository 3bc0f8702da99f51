// What the services' gate lets through of a request's head: the methods and the parts of HTTP that the game speaks.
// The HTTP server does more on its own (parts of a file asked for as ranges, each built whole in memory; bodies
// inflated from a coding, past the bound that counts what came; answers compressed; leave to send a body), and what
// it does costs memory and time that the game never asks for, so the gate takes it away before the server reads the
// head.
#pragma once

#include <cstddef>
#include <string>

namespace Kavro::Services {

enum class HeadRuling {
    Admitted,
    // A header line without a name and a colon right after it, or folded onto the line before.
    Malformed,
    // A method other than GET and POST.
    Method,
    // A body in a coding (Content-Encoding), which the server would inflate whole before any bound saw it.
    Coding,
    // An expectation (Expect), such as leave to send the body.
    Expectation,
};

// Rules on the head of `bytes`, which ends at `headEnd` (past its blank line), and takes out of an admitted head the
// lines that ask for what the services leave unused and that a request may go without: ranges ("Range", "If-Range"),
// which get the whole answer, and codings of the answer ("Accept-Encoding", "TE"), which get it as it is. `headEnd`
// moves with what is taken out; what follows the head stays.
HeadRuling AdmitHead(std::string& bytes, std::size_t& headEnd);

}  // namespace Kavro::Services
