// The seeded sources behind every decision that must come out the same again. Saves and level replays depend on each
// sequence bit for bit.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace Kavro {

class JsonFields;

class IRandom {
public:
    virtual ~IRandom() = default;

    std::uint32_t GetSeed() const { return _seed; }
    void SetSeed(std::uint32_t value) {
        _seed = value;
        Reset();
    }

    // The number of draws since the seed was set.
    std::uint32_t GetCycle() const { return _cycle; }

    // Goes back to the start of the seed's sequence.
    virtual void Reset() = 0;
    // In [0, 1]; 1 itself can come up.
    virtual double NextDouble() = 0;
    // In [min, max).
    virtual int NextRange(int min, int max) = 0;

    // Only HashRandom is ever saved.
    virtual void Describe(JsonFields&) {}

protected:
    std::uint32_t _seed = 0;
    std::uint32_t _cycle = 0;
};

class IHash {
public:
    virtual ~IHash() = default;

    virtual std::uint32_t Hash(std::uint32_t hashable) const = 0;
    void Describe(JsonFields&) {}
};

class JenkinsHash final : public IHash {
public:
    std::uint32_t Hash(std::uint32_t hashable) const override;
};

// Each draw replaces the state by its hash. Seed 0 gives 0 for ever, and NextRange gives `max` when the state is all
// ones.
class HashRandom final : public IRandom {
public:
    explicit HashRandom(std::uint32_t seed = 0) { SetSeed(seed); }

    void Reset() override;
    double NextDouble() override;
    int NextRange(int min, int max) override;
    void Describe(JsonFields& fields) override;

private:
    std::shared_ptr<const IHash> _generator = std::make_shared<JenkinsHash>();
    std::uint32_t _next = 0;
};

// Knuth's subtractive generator.
class DotNetRandom final : public IRandom {
public:
    explicit DotNetRandom(std::int32_t seed) { SetSeed(static_cast<std::uint32_t>(seed)); }

    void Reset() override;
    double NextDouble() override;
    int NextRange(int min, int max) override;

private:
    // Slot 0 is not used.
    std::array<std::int32_t, 56> _table{};
    int _lead = 0;
    int _lag = 0;
};

// A generator of raw 32-bit values, from which both kinds of draw are made.
class WordRandom : public IRandom {
public:
    virtual std::uint32_t Next() = 0;

    double NextDouble() final;
    int NextRange(int min, int max) final;
};

class SplitmixRandom final : public WordRandom {
public:
    explicit SplitmixRandom(std::uint32_t seed) { SetSeed(seed); }

    void Reset() override;
    std::uint32_t Next() override;

private:
    std::uint64_t _next = 0;
};

// xoroshiro128+, seeded through SplitMix64.
class XoroshiroRandom final : public WordRandom {
public:
    explicit XoroshiroRandom(std::uint32_t seed) { SetSeed(seed); }

    void Reset() override;
    std::uint32_t Next() override;

private:
    std::array<std::uint64_t, 2> _state{};
};

// The shared source for variations without lasting effect and for request nonces; never for rules. It is seeded from
// the clock, so runs on a manual clock repeat. Main thread only.
IRandom& GlobalRandom();

}  // namespace Kavro
