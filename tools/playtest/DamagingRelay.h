// Stands between the game and its services as an attacker on the way would: it passes each request on, and damages a
// share of the replies, each in one of the ways below. Which reply is damaged, and how, follows from the seed, the
// request's path and how many requests of that path came before, so that a run repeats whatever order the game's
// threads send in.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Kavro {

enum class ReplyDamage {
    // Numbers at the edges of their types: 2147483647, 9223372036854775807, -1, -3000000000, 1e308.
    EdgeNumbers,
    Negatives,
    Nulls,
    // A number given as text, text as a number, a list as a map.
    WrongTypes,
    DeepNesting,
    Truncated,
    // Announces a longer body than it sends.
    WrongLength,
    // The connection is closed before the body.
    Reset,
    // Answers late, within a few seconds, but answers.
    Stall,
    // This request and the next few of its path are answered with one error status.
    Storm404,
    Storm429,
    Storm500,
    // What the services answered to an earlier, different request (for the older client's state sync, only one of
    // another path: its own earlier answers cannot be told from a fresh one).
    Replayed,
};

std::string_view NameOf(ReplyDamage damage);

class DamagingRelay {
public:
    // Damages about `share` (0 to 1) of the replies.
    DamagingRelay(double share, std::uint64_t seed);
    ~DamagingRelay();
    DamagingRelay(const DamagingRelay&) = delete;
    DamagingRelay& operator=(const DamagingRelay&) = delete;

    // Where the requests go on to, "http://host:port"; may change while it runs.
    void PassTo(std::string origin);
    // "http://127.0.0.1:<port>".
    std::string Url() const;

    int Passed() const;
    // How many replies it damaged, by the name of the damage.
    std::map<std::string, int> Damaged() const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace Kavro
