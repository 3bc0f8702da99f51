/*
 * Decodes the intro film directly, then plays broken copies of it through a VideoPlayer built from
 * markup. The copies are cut in memory from the film's own bytes and mounted as a source, so the
 * player finds them by clip name.
 */
#include <gmock/gmock.h>

#include "platform/scene/Stage.h"
#include "platform/storage/Resources.h"
#include "platform/templates/Template.h"
#include "platform/video/Film.h"
#include "platform/video/VideoPlayer.h"

namespace Kavro {
namespace {

TEST(Video, TheIntroDecodesToItsPictures) {
    Film film(Resources::Read("Video/HM_intro").value());

    // The meadow at the bottom left is green until the spell falls on it.
    const auto greenness = [&](int frame) {
        const Bitmap picture = film.Frame(frame);
        // The point is 1/40 from the left and 17/20 down: (16, 306) in a 640 by 360 picture.
        const Bitmap::Pixel pixel = picture.At(picture.width / 40, picture.height * 17 / 20);
        return pixel.g - pixel.b;
    };
    EXPECT_GT(greenness(0), 30);
    EXPECT_LT(greenness(film.FrameCount()), 0);
}

TEST(Video, ADamagedFilmIsReportedAndACutOneEndsEarly) {
    const std::string whole = Resources::Read("Video/HM_intro").value();
    // Without its first 9 bytes the stream has no valid start, while the first half still opens
    // and plays.
    Resources::Mount(
        Resources::MemorySource({{"cut.ogv", whole.substr(0, whole.size() / 2)}, {"noise.ogv", whole.substr(9)}}));

    for (const char* clip : {"noise", "missing"}) {
        auto& player = Template::Parse(fmt::format(R"(<VideoPlayer clip="{}"/>)", clip)).Instantiate<VideoPlayer>();
        std::string error;
        // The handler must be added before Play, as the error is read straight after it.
        player.ErrorReceived.Add(&player, [&](const std::string& message) { error = message; });
        player.Play();
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_THAT(error, testing::HasSubstr(clip));
    }

    auto& player = Template::Parse(R"(<VideoPlayer clip="cut"/>)").Instantiate<VideoPlayer>();
    player.Play();
    Stage::Run(1);
    EXPECT_TRUE(player.IsPlaying());
    Stage::Run(8);
    EXPECT_FALSE(player.IsPlaying());
}

}  // namespace
}  // namespace Kavro
