#include <gmock/gmock.h>

#include "platform/draw/Camera.h"
#include "platform/draw/Label.h"
#include "platform/storage/Files.h"
#include "platform/storage/Resources.h"
#include "platform/templates/Template.h"
#include "platform/window/Screen.h"
#include "support/ExpectedErrors.h"

namespace Kavro {
namespace {

uint32_t Rgb(const Bitmap& frame, int x, int y) {
    const Bitmap::Pixel pixel = frame.At(x, y);
    return pixel.r << 16 | pixel.g << 8 | pixel.b;
}

TEST(Drawing, BlendsClipsAndFillsAsTheTreeSays) {
    Screen::Resize(100, 100);
    Template::Parse(R"(
        <Canvas scaleFactor="1">
          <Image anchor="fill" color="#000"/>
          <Mask anchor="topLeft" size="20"><Image size="100" color="#f00"/></Mask>
          <Node anchor="topRight" size="20" alpha="0.5"><Image anchor="fill" color="#0f0"/></Node>
          <Image anchor="bottomLeft" size="20" color="#00f" fill="0.5"/>
          <Image anchor="bottomLeft" size="20" color="#f00" additive="true"/>
        </Canvas>)")
        .Instantiate();

    const Bitmap frame = Screen::Capture();
    EXPECT_EQ(Rgb(frame, 19, 19), 0xff0000);
    EXPECT_EQ(Rgb(frame, 20, 19), 0x000000);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Rgb(frame, 80 + i, 19 - i), 0x008000) << "a seam between triangles";
    EXPECT_EQ(Rgb(frame, 5, 90), 0xff00ff);
    EXPECT_EQ(Rgb(frame, 15, 90), 0xff0000);
}

TEST(Drawing, ALabelShowsOnlyItsFirstCharacters) {
    Screen::Resize(200, 100);
    Node& window = Template::Parse("<Canvas scaleFactor='1'><Label text='MMMM' fontSize='40'/></Canvas>").Instantiate();
    const auto ink = [&] {
        return std::ranges::count_if(Screen::Capture(window).pixels, [](Bitmap::Pixel p) { return p.a > 128; });
    };
    const double whole = ink();
    ASSERT_GT(whole, 200);

    window.GetInChildren<Label>()->SetVisibleCharacters(1);
    EXPECT_NEAR(ink() / whole, 0.25, 0.05);
}

TEST(Drawing, ADamagedImageIsNamedAndDrawsNothing) {
    Resources::Mount(Resources::MemorySource({{"art/test/sprites.txt", "test/torn 10 10 0 0 0 0"},
                                              {"art/test/torn.png", "\x89PNG and then nothing of use"}}));
    Template::Parse("<Canvas><Image sprite='test/torn'/></Canvas>").Instantiate();

    const ExpectedErrors errors{"art/test/torn.png"};
    Screen::Capture();
}

TEST(Drawing, APictureReadsBackAsItWasSaved) {
    Bitmap saved(3, 1);
    saved.pixels = {{10, 200, 30, 255}, {60, 20, 100, 128}, {0, 0, 0, 0}};
    std::filesystem::create_directories(Files::DataFolder());
    const auto file = Files::DataFolder() / "saved.png";
    ASSERT_TRUE(saved.SavePng(file.string()));

    const auto read = Bitmap::Decode(Files::Read(file).value_or(""));
    ASSERT_TRUE(read);
    ASSERT_EQ(std::pair(read->width, read->height), std::pair(3, 1));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Bitmap::Pixel want = saved.pixels[i], got = read->pixels[i];
        EXPECT_EQ(got.a, want.a);
        for (auto channel : {&Bitmap::Pixel::r, &Bitmap::Pixel::g, &Bitmap::Pixel::b})
            EXPECT_NEAR(got.*channel, want.*channel, 1) << "its colour stays multiplied by its alpha";
    }
}

TEST(Camera, ATiltedCameraFindsTheGroundPointItShows) {
    Node& scene = Template::Parse(R"(
        <Node><Camera y="10" z="-15" fieldOfView="30" tilt="33.6"/><Billboard id="house" x="2" z="3"/></Node>)")
                      .Instantiate();

    const auto ground = Camera::Main()->ScreenToGround(ScreenPosition(scene.ById("house")));
    ASSERT_TRUE(ground);
    EXPECT_LT(glm::distance(*ground, Vec3(2, 0, 3)), 1e-3f);
    EXPECT_FALSE(Camera::Main()->ScreenToGround({320, 5000}));
}

}  // namespace
}  // namespace Kavro
