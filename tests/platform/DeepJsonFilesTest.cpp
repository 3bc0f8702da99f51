// A kept file nested far deeper than the platform writes (damaged, or written by someone else) is unreadable, and
// starts anew; it never reaches a parsed tree, which is copied and written by recursion.
#include <gmock/gmock.h>

#include "platform/social/GameServices.h"
#include "platform/storage/Files.h"
#include "platform/storage/JsonDepth.h"

namespace Kavro {
namespace {

const std::string Deep = std::string(100'000, '[') + std::string(100'000, ']');

TEST(JsonDepth, CountsBracketsOutsideStrings) {
    const std::string deepest = std::string(MaxJsonDepth, '{') + std::string(MaxJsonDepth, '}');
    EXPECT_TRUE(JsonNestsWithin(deepest));
    EXPECT_FALSE(JsonNestsWithin("[" + deepest + "]"));
    EXPECT_TRUE(JsonNestsWithin(R"(["\"[[[", "]]]{{{{"])", 1));
    EXPECT_FALSE(JsonNestsWithin(Deep));
}

TEST(JsonDepth, AKeptFileNestedTooDeeplyStartsAnew) {
    Files::WriteAtomic(Files::DataFolder() / "gameservices" / "achievements.json",
                       R"({"signed_in": true, "achievements": {"a": )" + Deep + "}}");
    LocalGameServices().SignOut();
    EXPECT_TRUE(LocalGameServices::Kept().empty());
    EXPECT_THAT(*Files::Read(Files::DataFolder() / "gameservices" / "achievements.json", 64 << 20),
                testing::HasSubstr(R"("signed_in": false)"));
}

}  // namespace
}  // namespace Kavro
