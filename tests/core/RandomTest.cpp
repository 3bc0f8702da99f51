/*
 * Holds the random sources and the text hash to fixed results, since a changed sequence would
 * break what was built on it. The sources are compared with known numbers. The helpers for
 * picking, shuffling and weighting are driven by real sources or by a fake that gives one chosen
 * point, so that the ends of a range can be reached at will.
 */
#include <gmock/gmock.h>

#include "core/random/RandomUtils.h"
#include "core/utils/CommonUtils.h"
#include "core/utils/OrderedMap.h"
#include "support/ExpectedErrors.h"

namespace Kavro {
namespace {

using namespace testing;

std::vector<int> Draws(IRandom&& random, int count, int max) {
    std::vector<int> draws;
    while (std::ssize(draws) < count) draws.push_back(random.NextRange(0, max));
    return draws;
}

// Always gives the same point of its range, as HashRandom would from such a state.
struct FixedRandom final : IRandom {
    explicit FixedRandom(double point) : Point(point) {}

    void Reset() override {}
    double NextDouble() override { return Point; }
    // A point of 1 returns max itself: from 0 to 3 it gives 3, one past the last index of a list
    // of three.
    int NextRange(int min, int max) override { return static_cast<int>(Point * (max - min) + min); }

    double Point;
};

TEST(Random, TheSequencesAreFixed) {
    constexpr int largest = std::numeric_limits<int>::max();

    EXPECT_THAT(Draws(HashRandom(1), 4, 10), ElementsAre(2, 9, 3, 1));
    EXPECT_THAT(Draws(HashRandom(0), 3, 10), Each(0));
    EXPECT_EQ(JenkinsHash().Hash(12345), 654224899u);
    EXPECT_THAT(Draws(DotNetRandom(0), 3, largest), ElementsAre(1559595546, 1755192844, 1649316166));
    EXPECT_THAT(Draws(DotNetRandom(42), 3, 100), ElementsAre(66, 14, 12));
    // -largest - 1 is the smallest int, which has no positive counterpart; as a seed it gives the
    // same sequence as the largest.
    EXPECT_EQ(Draws(DotNetRandom(-largest - 1), 9, 1000), Draws(DotNetRandom(largest), 9, 1000));

    // SplitMix64 from 0 begins e220a8397b1dcdaf, 6e789e6aa1b965f4, 06c45d188009454f, f88bb8a8724c81ec.
    EXPECT_EQ(SplitmixRandom(0).Next(), 0xe220a839u);
    // Each 64-bit half of the state joins the upper 32 bits of two SplitMix64 outputs. The first
    // draw is the upper half of their sum.
    EXPECT_EQ(XoroshiroRandom(0).Next(), (0xe220a8396e789e6aull + 0x06c45d18f88bb8a8ull) >> 32);
}

TEST(Random, TheTextHashRunsOverUtf16Units) {
    EXPECT_EQ(CommonUtils::GetTextHash(""), 371857150);
    EXPECT_EQ(CommonUtils::GetTextHash("abc"), 1099313834);
    // The emoji is two UTF-16 units, each going into a running hash of its own. Unsigned
    // arithmetic lets the product wrap.
    EXPECT_EQ(static_cast<std::uint32_t>(CommonUtils::GetTextHash("😀")),
              (5381u * 33 ^ 0xD83D) + (5381u * 33 ^ 0xDE00) * 1566083941u);
}

TEST(Random, ResetStartsOverAndDrawsAreCounted) {
    XoroshiroRandom random(7);
    std::vector<int> first = {1, 2, 3, 4, 5};
    std::vector<int> second = first;

    RandomUtils::Shuffle(first, random);
    // Five items need four draws.
    EXPECT_EQ(random.GetCycle(), 4u);
    random.Reset();
    RandomUtils::Shuffle(second, random);
    EXPECT_EQ(first, second);

    const ExpectedErrors errors{"min > max! Max: 5 Min: 6"};
    EXPECT_EQ(RandomUtils::RandomFromRange(random, 6, 5), 0);
    EXPECT_EQ(RandomUtils::RandomFromRange(random, 5, 5), 5);
    // Reset set the count back, the second shuffle took four, and the two calls above took one
    // between them.
    EXPECT_EQ(random.GetCycle(), 5u);
}

TEST(Random, ADrawOfExactlyOneStaysInsideTheList) {
    FixedRandom one(1);
    std::vector<int> list = {1, 2, 3};

    EXPECT_EQ(RandomUtils::GetRandomElementFromList(one, list), 3);
    RandomUtils::Shuffle(list, one);
    EXPECT_THAT(list, ElementsAre(1, 2, 3));
}

TEST(Random, ASharedEndOfTwoWeightsGoesToTheEarlierKey) {
    using Weights = OrderedMap<char, float>;
    const auto pick = [](double point, const Weights& weights) {
        FixedRandom random(point);
        return RandomUtils::GetRandomWithWeight(random, weights);
    };

    // The weights sum to 4, so the point is 2, where B's stretch from 1 to 2 meets C's from 2 to
    // 4.
    EXPECT_EQ(pick(0.5, {{'A', 1}, {'B', 1}, {'C', 2}}), 'B');
    EXPECT_EQ(pick(0, {{'A', 0}, {'B', 1}}), 'A');
    EXPECT_EQ(pick(1, {{'A', 1}, {'B', 0}}), 'A');
    EXPECT_THAT(
        [&] {
            // Half of -2 is -1, which falls in no stretch, and the message reports it.
            pick(0.5, {{'A', -2}});
        },
        ThrowsMessage<std::runtime_error>("Can't get random with weight: -1 Pairs:   [0:-2]  "));
}

}  // namespace
}  // namespace Kavro
