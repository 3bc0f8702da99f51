/*
 * Checks that enums convert to and from text, that a handle notices its target's destruction, and
 * that a signal copes with listeners that throw or whose owners end.
 */
#include <gmock/gmock.h>

#include "platform/base/Callback.h"
#include "platform/base/Enum.h"
#include "platform/base/TypeName.h"
#include "support/ExpectedErrors.h"

namespace Kavro {
namespace {

KAVRO_ENUM(Weather, Unknown = -1, Fog, Sun = 4, Rain)

TEST(Enum, NamesFollowTheDeclaration) {
    // Rain is 5, one past Sun; 9 matches no declared value, so it prints as a bare number.
    EXPECT_EQ(fmt::format("{} {} {}", Weather::Unknown, Weather::Rain, Weather{9}), "Unknown Rain 9");
    EXPECT_EQ(ParseEnum<Weather>("Fog"), Weather::Fog);
    EXPECT_EQ(ParseEnum<Weather>("fog"), std::nullopt);
    EXPECT_EQ(ParseEnum<Weather>("fog", true), Weather::Fog);
    EXPECT_EQ(FullTypeName<Weather>(), "Kavro.Weather");
}

TEST(Handle, TestsFalseAndThrowsOnceItsTargetIsGone) {
    auto target = std::make_unique<Owner>();
    const Handle<Owner> handle = target.get();
    EXPECT_TRUE(handle);

    target.reset();
    EXPECT_FALSE(handle);
    EXPECT_THROW(handle->IsAlive(), std::logic_error);
}

TEST(Signal, SkipsEndedOwnersAndOutlastsAFailingListener) {
    Owner first, second;
    Signal<int> signal;
    std::vector<int> heard;
    signal.Add(&first, [&](int) {
        // Ends the second owner mid-call, before its listener's turn; a -1 in `heard` would show
        // that it still ran.
        second.Renew();
        throw std::runtime_error("broken listener");
    });
    signal.Add(&second, [&](int) { heard.push_back(-1); });
    signal.Add(&first, [&](int value) { heard.push_back(value); });

    const ExpectedErrors errors{"broken listener"};
    // The exception must not escape this call, nor keep the first owner's other listener from
    // hearing 7.
    signal(7);
    EXPECT_THAT(heard, testing::ElementsAre(7));
}

}  // namespace
}  // namespace Kavro
