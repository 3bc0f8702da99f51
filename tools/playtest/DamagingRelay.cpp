#include "playtest/DamagingRelay.h"

#include <fmt/format.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <thread>

#include "playtest/HttpPassing.h"

namespace Kavro {
namespace {

using Json = nlohmann::ordered_json;

constexpr ReplyDamage Kinds[] = {
    ReplyDamage::EdgeNumbers, ReplyDamage::Negatives, ReplyDamage::Nulls,       ReplyDamage::WrongTypes,
    ReplyDamage::DeepNesting, ReplyDamage::Truncated, ReplyDamage::WrongLength, ReplyDamage::Reset,
    ReplyDamage::Stall,       ReplyDamage::Storm404,  ReplyDamage::Storm429,    ReplyDamage::Storm500,
    ReplyDamage::Replayed,
};
// Edge numbers are the kind that found the most, so they come three times as often as any other.
constexpr int EdgeNumbersWeight = 3;
constexpr int DeepNestingLevels = 100000;
// Stands for the nested value in the dumped text until it is put there.
constexpr char DeepMarker[] = "@@deeply-nested@@";
constexpr int MaxStormLength = 4;
constexpr int MaxStallMs = 3000;
// The replies kept for replaying, for each path and in all.
constexpr std::size_t KeptReplies = 64;
// The paths whose earlier answers are never handed to a later request of the same path: the older client's state sync
// answers with the bare merged record, unsigned, with nothing of the report it answers (neither the report's number "r"
// nor the record it follows), so the game cannot tell an earlier answer from the answer to this report, and one handed
// back is no more than a forgery within bounds would be, which no check of the game can see. An answer of another path
// is still handed to it: that one the game tells by its form. Every other path keeps the kind, as the game either tells
// the replay (a digest, a version, an id it already holds) or is harmed by it no more than by an honest answer of an
// earlier moment (the manifest, a tournament's board or join, the save exchange's "Ok").
const std::set<std::string, std::less<>> UntoldReplays = {"/sync"};

// A small, fast generator whose sequence is fixed by its seed.
class Draws {
public:
    explicit Draws(std::uint64_t seed) : _state(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // In [0, n).
    std::uint64_t Below(std::uint64_t n) { return n == 0 ? 0 : Next() % n; }
    double Unit() { return static_cast<double>(Next() >> 11) / static_cast<double>(1ull << 53); }

private:
    std::uint64_t _state;
};

std::uint64_t Fnv(std::string_view text, std::uint64_t hash = 1469598103934665603ull) {
    for (const unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

Json EdgeNumber(Draws& draws) {
    switch (draws.Below(5)) {
        case 0: return std::numeric_limits<std::int32_t>::max();
        case 1: return std::numeric_limits<std::int64_t>::max();
        case 2: return -1;
        case 3: return std::int64_t{-3000000000};
        default: return 1e308;
    }
}

// Every value below `json`, the containers before what they hold.
void Collect(Json& json, std::vector<Json*>& values) {
    values.push_back(&json);
    if (json.is_structured()) {
        for (auto& child : json) Collect(child, values);
    }
}

struct Reply {
    int Status = 0;
    std::string Body, ContentType;
    httplib::Headers Headers;
};

// Damages the values of a JSON body: one of them, about a third of them, or all that fit the damage.
bool DamageValues(ReplyDamage damage, Json& json, Draws& draws, std::string& deep) {
    std::vector<Json*> values;
    Collect(json, values);
    const auto fits = [damage](const Json& value) {
        switch (damage) {
            case ReplyDamage::EdgeNumbers:
            case ReplyDamage::Negatives: return value.is_number();
            case ReplyDamage::WrongTypes: return value.is_primitive() || value.is_structured();
            default: return true;
        }
    };
    std::erase_if(values, [&](const Json* value) { return !fits(*value); });
    // The whole document is no value to null or nest: that is the damage of a truncation.
    if (damage == ReplyDamage::Nulls || damage == ReplyDamage::DeepNesting || damage == ReplyDamage::WrongTypes)
        std::erase(values, &json);
    if (values.empty()) return false;

    std::vector<Json*> hit;
    // Only numbers are damaged many at a time: a container replaced would leave what it held behind.
    const bool isNumbers = damage == ReplyDamage::EdgeNumbers || damage == ReplyDamage::Negatives;
    switch (isNumbers ? draws.Below(3) : 0) {
        case 0: hit.push_back(values[draws.Below(values.size())]); break;
        case 1:
            for (Json* value : values) {
                if (draws.Below(3) == 0) hit.push_back(value);
            }
            if (hit.empty()) hit.push_back(values[draws.Below(values.size())]);
            break;
        default: hit = values;
    }
    for (Json* hitValue : hit) {
        Json& value = *hitValue;
        switch (damage) {
            case ReplyDamage::EdgeNumbers: value = EdgeNumber(draws); break;
            case ReplyDamage::Negatives:
                if (value.is_number_float())
                    value = value.get<double>() == 0 ? -1.0 : -std::abs(value.get<double>());
                else
                    value = value.get<std::int64_t>() == 0 ? -1 : -std::abs(value.get<std::int64_t>());
                break;
            case ReplyDamage::Nulls: value = nullptr; break;
            case ReplyDamage::WrongTypes:
                if (value.is_number())
                    value = value.dump();
                else if (value.is_string())
                    value = 7;
                else if (value.is_boolean())
                    value = value.dump();
                else if (value.is_null())
                    value = Json::object();
                else if (value.is_array())
                    value = Json::object({{"0", value}});
                else
                    value = Json::array({value});
                break;
            case ReplyDamage::DeepNesting:
                deep = std::string(DeepNestingLevels, '[') + value.dump() + std::string(DeepNestingLevels, ']');
                value = DeepMarker;
                break;
            default: break;
        }
    }
    return true;
}

// The same for a body that is no JSON: the numbers in its text.
bool DamageText(ReplyDamage damage, std::string& body, Draws& draws) {
    static const std::regex number(R"(-?\b\d+(\.\d+)?\b)");
    std::string out;
    bool changed = false;
    auto last = body.cbegin();
    for (auto it = std::sregex_iterator(body.begin(), body.end(), number); it != std::sregex_iterator(); ++it) {
        if (draws.Below(3) != 0) continue;
        out.append(last, body.cbegin() + it->position());
        switch (damage) {
            case ReplyDamage::EdgeNumbers: out += EdgeNumber(draws).dump(); break;
            case ReplyDamage::Negatives:
                out += it->str().starts_with('-') ? it->str().substr(1) : "-" + it->str();
                break;
            case ReplyDamage::Nulls: out += "null"; break;
            case ReplyDamage::WrongTypes: out += "\"" + it->str() + "\""; break;
            default: out += std::string(1000, '[') + it->str() + std::string(1000, ']'); break;
        }
        last = body.cbegin() + it->position() + it->length();
        changed = true;
    }
    out.append(last, body.cend());
    if (changed) body = std::move(out);
    return changed;
}

}  // namespace

std::string_view NameOf(ReplyDamage damage) {
    switch (damage) {
        case ReplyDamage::EdgeNumbers: return "edge_numbers";
        case ReplyDamage::Negatives: return "negatives";
        case ReplyDamage::Nulls: return "nulls";
        case ReplyDamage::WrongTypes: return "wrong_types";
        case ReplyDamage::DeepNesting: return "deep_nesting";
        case ReplyDamage::Truncated: return "truncated";
        case ReplyDamage::WrongLength: return "wrong_length";
        case ReplyDamage::Reset: return "reset";
        case ReplyDamage::Stall: return "stall";
        case ReplyDamage::Storm404: return "storm_404";
        case ReplyDamage::Storm429: return "storm_429";
        case ReplyDamage::Storm500: return "storm_500";
        case ReplyDamage::Replayed: return "replayed";
    }
    return "";
}

struct DamagingRelay::State {
    struct Kept {
        std::string Path, Request;
        Reply Answer;
    };
    struct Storm {
        int Status = 0, Left = 0;
    };

    void Handle(const httplib::Request& request, httplib::Response& response) {
        const std::string path = request.path;
        const std::string requestKey = request.method + " " + request.target + "\n" + request.body;
        std::uint64_t occurrence = 0;
        std::string upstream;
        Storm storm;
        {
            const std::lock_guard guard(lock);
            occurrence = seen[path]++;
            upstream = origin;
            if (Storm& running = storms[path]; running.Left > 0) {
                --running.Left;
                storm = running;
            }
        }
        if (storm.Status) {
            Count(storm.Status == 404   ? ReplyDamage::Storm404
                  : storm.Status == 429 ? ReplyDamage::Storm429
                                        : ReplyDamage::Storm500,
                  path);
            response.status = storm.Status;
            response.set_content("{\"error\":\"storm\"}", "application/json");
            return;
        }

        Draws draws(seed ^ Fnv(path, Fnv(std::to_string(occurrence))));
        if (draws.Unit() >= share) {
            ++passed;
            Pass(upstream, request, response, requestKey, path);
            return;
        }
        const std::uint64_t pick = draws.Below(std::size(Kinds) + EdgeNumbersWeight - 1);
        const ReplyDamage damage =
            pick < EdgeNumbersWeight ? ReplyDamage::EdgeNumbers : Kinds[pick - EdgeNumbersWeight + 1];

        switch (damage) {
            case ReplyDamage::Storm404:
            case ReplyDamage::Storm429:
            case ReplyDamage::Storm500: {
                const int status = damage == ReplyDamage::Storm404 ? 404 : damage == ReplyDamage::Storm429 ? 429 : 500;
                {
                    const std::lock_guard guard(lock);
                    storms[path] = {status, static_cast<int>(draws.Below(MaxStormLength)) + 1};
                }
                Count(damage, path);
                response.status = status;
                response.set_content("{\"error\":\"storm\"}", "application/json");
                return;
            }
            case ReplyDamage::Reset:
                Count(damage, path);
                // The library closes the connection when the body can't be had.
                response.set_content_provider(1, "text/plain",
                                              [](size_t, size_t, httplib::DataSink&) { return false; });
                return;
            case ReplyDamage::Stall:
                Count(damage, path);
                std::this_thread::sleep_for(std::chrono::milliseconds(draws.Below(MaxStallMs) + 1));
                Pass(upstream, request, response, requestKey, path);
                return;
            case ReplyDamage::Replayed:
                if (Replay(path, requestKey, draws, response)) {
                    Count(damage, path);
                    return;
                }
                ++passed;
                Pass(upstream, request, response, requestKey, path);
                return;
            default: break;
        }

        Pass(upstream, request, response, requestKey, path);
        std::string body = response.body;
        const std::string type = response.get_header_value("Content-Type");
        bool changed = true;
        switch (damage) {
            case ReplyDamage::Truncated: body.resize(body.empty() ? 0 : draws.Below(body.size())); break;
            case ReplyDamage::WrongLength: {
                const std::size_t announced = body.size() + 1 + draws.Below(4096);
                const std::size_t sent = body.empty() ? 0 : draws.Below(body.size());
                Count(damage, path);
                response.body.clear();
                response.set_content_provider(announced, type.empty() ? "application/json" : type,
                                              [whole = std::move(body), sent](size_t, size_t, httplib::DataSink& sink) {
                                                  sink.write(whole.data(), sent);
                                                  return false;
                                              });
                return;
            }
            default: {
                Json json = Json::parse(body, nullptr, false);
                if (json.is_discarded()) {
                    changed = DamageText(damage, body, draws);
                } else {
                    std::string deep;
                    changed = DamageValues(damage, json, draws, deep);
                    if (changed) body = json.dump();
                    if (!deep.empty()) {
                        const std::string marker = Json(DeepMarker).dump();
                        body.replace(body.find(marker), marker.size(), deep);
                    }
                }
            }
        }
        if (!changed) {
            ++passed;
            return;
        }
        Count(damage, path);
        response.set_content(body, type.empty() ? "application/json" : type);
    }

    bool Replay(const std::string& path, const std::string& requestKey, Draws& draws, httplib::Response& response) {
        const std::lock_guard guard(lock);
        const bool isTellable = !UntoldReplays.contains(path);
        // One of the same path first: the answer to another player's or another day's question of the same kind.
        for (const std::deque<Kept>* kept : {&byPath[path], &all}) {
            std::vector<const Kept*> others;
            for (const Kept& one : *kept) {
                if (one.Request != requestKey && (isTellable || one.Path != path)) others.push_back(&one);
            }
            if (others.empty()) continue;
            const Reply& answer = others[draws.Below(others.size())]->Answer;
            response.status = answer.Status;
            for (const auto& header : answer.Headers) response.headers.insert(header);
            response.set_content(answer.Body, answer.ContentType);
            return true;
        }
        return false;
    }

    void Pass(const std::string& upstream, const httplib::Request& request, httplib::Response& response,
              const std::string& requestKey, const std::string& path) {
        const auto result = HttpPassing::PassOn(upstream, request);
        if (!result) {
            response.status = 502;
            return;
        }
        Reply reply{
            .Status = result->status, .Body = result->body, .ContentType = result->get_header_value("Content-Type")};
        for (const auto& [name, value] : result->headers) {
            if (name != "Content-Length" && name != "Content-Type" && name != "Transfer-Encoding" &&
                name != "Connection" && name != "Content-Encoding" && name != "Keep-Alive")
                reply.Headers.emplace(name, value);
        }
        response.status = reply.Status;
        for (const auto& header : reply.Headers) response.headers.insert(header);
        response.set_content(reply.Body, reply.ContentType);

        const std::lock_guard guard(lock);
        for (std::deque<Kept>* kept : {&byPath[path], &all}) {
            kept->push_back({path, requestKey, reply});
            if (kept->size() > KeptReplies) kept->pop_front();
        }
    }

    void Count(ReplyDamage damage, const std::string& path) {
        const std::lock_guard guard(lock);
        ++damaged[std::string(NameOf(damage))];
        // With the whole log asked for, each damage is told as it is done, so that a finding can be traced to it.
        if (isTelling) fmt::print(stderr, "relay: {} damaged by {}\n", path, NameOf(damage));
    }

    void Start() {
        server = std::make_unique<httplib::Server>();
        HttpPassing::HandleAll(*server, std::bind_front(&State::Handle, this));
        port = server->bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server->listen_after_bind(); });
        while (!server->is_running()) std::this_thread::yield();
    }

    double share = 0;
    std::uint64_t seed = 0;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;

    std::mutex lock;
    std::string origin;
    std::map<std::string, std::uint64_t> seen;
    std::map<std::string, Storm> storms;
    std::map<std::string, std::deque<Kept>> byPath;
    std::deque<Kept> all;
    std::map<std::string, int> damaged;
    const bool isTelling = std::getenv("HARROWMIRE_TEST_LOG") != nullptr;
    std::atomic<int> passed = 0;
};

DamagingRelay::DamagingRelay(double share, std::uint64_t seed) : _state(std::make_unique<State>()) {
    std::signal(SIGPIPE, SIG_IGN);
    _state->share = share;
    _state->seed = seed;
    _state->Start();
}

DamagingRelay::~DamagingRelay() {
    _state->server->stop();
    _state->thread.join();
}

void DamagingRelay::PassTo(std::string origin) {
    const std::lock_guard guard(_state->lock);
    _state->origin = std::move(origin);
}

std::string DamagingRelay::Url() const {
    return "http://127.0.0.1:" + std::to_string(_state->port);
}

int DamagingRelay::Passed() const {
    return _state->passed;
}

std::map<std::string, int> DamagingRelay::Damaged() const {
    const std::lock_guard guard(_state->lock);
    return _state->damaged;
}

}  // namespace Kavro
