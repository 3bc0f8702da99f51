/*
 * Holds four seeded number sources and one shared instance. Each source keeps a seed, a state and
 * a count of draws; Reset rebuilds the state from the seed, and every draw moves the state on. The
 * splitmix and xoroshiro sources only supply 32-bit words, which WordRandom turns into fractions
 * and ranges, while the other two make both kinds themselves.
 */
#include "core/random/Random.h"

#include <bit>
#include <cstdlib>
#include <limits>

#include "core/json/JsonFields.h"
#include "platform/base/Clock.h"
#include "platform/base/Reset.h"

namespace Kavro {
namespace {

// Dividing by 2^32 - 1 rather than 2^32 makes the all-ones word come out as exactly 1.
constexpr double MaxWord = 4294967295.0;
constexpr std::int32_t Modulus = std::numeric_limits<std::int32_t>::max();

const JsonSubclass<HashRandom, IRandom> hashRandomType("HashRandom");
const JsonSubclass<JenkinsHash, IHash> jenkinsHashType("JenkinsHash");

std::optional<XoroshiroRandom> globalRandom;

const ResetRegistration reset(ResetPhase::Work, [] { globalRandom.reset(); });

// `a - b` with 32-bit wrap-around.
std::int32_t WrappingDifference(std::int32_t a, std::int32_t b) {
    // Signed overflow is undefined, so the subtraction runs on unsigned values: the lowest int
    // minus 1 becomes the highest.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

std::int32_t SubtractModulo(std::int32_t a, std::int32_t b) {
    // With Modulus at 2147483647, 3 minus 5 gives -2 and so 2147483645.
    const std::int32_t difference = WrappingDifference(a, b);
    return difference < 0 ? difference + Modulus : difference;
}

}  // namespace

std::uint32_t JenkinsHash::Hash(std::uint32_t hashable) const {
    // Each pass adds the whole word, not one byte of it as the textbook hash does. Saves depend on that.
    std::uint32_t hash = 0;
    for (std::size_t pass = 0; pass < sizeof hashable; ++pass) {
        hash += hashable;
        hash += hash << 10;
        hash ^= hash >> 6;
    }
    hash += hash << 3;
    hash ^= hash >> 11;
    hash += hash << 15;
    return hash;
}

void HashRandom::Reset() {
    _next = _seed;
    _cycle = 0;
}

double HashRandom::NextDouble() {
    _next = _generator->Hash(_next);
    ++_cycle;
    return _next / MaxWord;
}

int HashRandom::NextRange(int min, int max) {
    // The cast comes after `min` is added, so a negative sum moves toward zero: from -3 to 3, a
    // draw of 0.4 gives -0.6 and so 0. DotNetRandom casts first and would give 2 - 3 = -1.
    return static_cast<int>(NextDouble() * WrappingDifference(max, min) + min);
}

void HashRandom::Describe(JsonFields& fields) {
    fields.Add("_generator", _generator);
    fields.Add("_cycle", _cycle);
    fields.Add("_seed", _seed);
    fields.Add("_next", _next);
}

void DotNetRandom::Reset() {
    constexpr std::int32_t goldenRatioDigits = 161803398;
    const auto seed = static_cast<std::int32_t>(_seed);
    // The absolute value of the lowest int does not fit an int, hence the special case. Seeds 5
    // and -5 give the same sequence.
    const std::int32_t magnitude = seed == std::numeric_limits<std::int32_t>::min() ? Modulus : std::abs(seed);

    std::int32_t previous = goldenRatioDigits - magnitude;
    std::int32_t current = 1;
    _table[55] = previous;
    for (int i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so this fills slots 1 to 54 once each, in the order 21, 42, 8
        // and so on.
        _table[21 * i % 55] = current;
        previous = std::exchange(current, SubtractModulo(previous, current));
    }

    for (int pass = 0; pass < 4; ++pass) {
        // The partner lies 31 slots on, wrapping within 1 to 55: slot 1 takes 32, and slot 25
        // takes 1, which this pass has already changed.
        for (int i = 1; i <= 55; ++i) _table[i] = SubtractModulo(_table[i], _table[1 + (i + 30) % 55]);
    }

    _lead = 0;
    _lag = 21;
    _cycle = 0;
}

double DotNetRandom::NextDouble() {
    // Both indices step before use, so the first draw reads slots 1 and 22; after 55 comes 1.
    _lead = _lead % 55 + 1;
    _lag = _lag % 55 + 1;
    ++_cycle;

    std::int32_t sample = SubtractModulo(_table[_lead], _table[_lag]);
    if (sample == Modulus) --sample;
    _table[_lead] = sample;
    return sample * (1.0 / Modulus);
}

int DotNetRandom::NextRange(int min, int max) {
    const double span = static_cast<double>(max) - min;
    return static_cast<int>(static_cast<std::int64_t>(NextDouble() * span) + min);
}

double WordRandom::NextDouble() {
    return Next() / MaxWord;
}

int WordRandom::NextRange(int min, int max) {
    // The word is drawn even when the range is empty, so the sequence still moves on. From 5 to 8,
    // word 10 gives 5 + 10 % 3 = 6.
    const std::int64_t value = Next();
    const std::int64_t span = WrappingDifference(max, min);
    return span == 0 ? min : static_cast<int>(min + value % span);
}

void SplitmixRandom::Reset() {
    _next = _seed;
    _cycle = 0;
}

std::uint32_t SplitmixRandom::Next() {
    ++_cycle;
    _next += 0x9E3779B97F4A7C15;

    std::uint64_t z = _next;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    z ^= z >> 31;
    return static_cast<std::uint32_t>(z >> 32);
}

void XoroshiroRandom::Reset() {
    _cycle = 0;

    SplitmixRandom seeder(_seed);
    for (std::uint64_t& word : _state) {
        // Drawn in a statement of its own, because the order of two calls within one expression is
        // not fixed.
        const std::uint64_t high = seeder.Next();
        word = high << 32 | seeder.Next();
    }
}

std::uint32_t XoroshiroRandom::Next() {
    ++_cycle;

    auto& [s0, s1] = _state;
    const auto result = static_cast<std::uint32_t>((s0 + s1) >> 32);
    s1 ^= s0;
    s0 = std::rotl(s0, 24) ^ s1 ^ (s1 << 16);
    s1 = std::rotl(s1, 37);
    return result;
}

IRandom& GlobalRandom() {
    if (!globalRandom)
        globalRandom.emplace(static_cast<std::uint32_t>(Clock::Current().Now().time_since_epoch().count()));
    // The reference is good until a Work reset destroys the source, so fetch it anew rather than
    // keep it.
    return *globalRandom;
}

}  // namespace Kavro
