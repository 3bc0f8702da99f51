/*
 * Cuts a generated picture into four overlapping tiles, mounts them as art held in memory and
 * checks that the TiledPicture built from them matches the uncut picture. The fixture makes the
 * PNG bytes and two text lists, one of sprites and one of tiles, which must agree on the names; it
 * mounts them before a test and unmounts them after. One test checks the coordinates read back for
 * a tile. The other draws the whole and the tiles through the same node and compares the two
 * captures pixel by pixel.
 */
#include "platform/draw/TiledPicture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/draw/Graphic.h"
#include "platform/scene/Node.h"
#include "platform/storage/Resources.h"
#include "platform/templates/Template.h"
#include "platform/window/Screen.h"
#include "support/TestEnvironment.h"

namespace Kavro {
namespace {

// Goes through a file in the test folder, so each name needs to be distinct. EXPECT is used
// because the ASSERT macros of GoogleTest need a function returning void.
std::string PngOf(const Bitmap& bitmap, const std::string& name) {
    const std::string path = (TestFolder() / (name + ".png")).string();
    EXPECT_TRUE(bitmap.SavePng(path));
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The right and bottom edges are exclusive. Nothing is clamped here: the caller must keep the
// rectangle inside the whole.
Bitmap Part(const Bitmap& whole, int left, int top, int right, int bottom) {
    Bitmap part(right - left, bottom - top);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) part.At(x - left, y - top) = whole.At(x, y);
    }
    return part;
}

// Whatever the function captures by reference has to live as long as the node may be drawn.
class Drawing : public Graphic {
public:
    explicit Drawing(std::function<void(Painter&)> draw) : _draw(std::move(draw)) {}
    void Draw(Painter& painter) override { _draw(painter); }

private:
    std::function<void(Painter&)> _draw;
};

// Two by two tiles of a noisy picture, cut as the art build cuts them: at multiples of 8 pixels, each with 8 pixels of
// its neighbours beyond its own part, which is what three halvings need.
class TiledPictureTest : public testing::Test {
protected:
    // The cuts fall at 88 and 56, both multiples of 8. Halved three times, a margin of 8 pixels is
    // still 1 pixel wide.
    static constexpr int Width = 176, Height = 112, Margin = 8;

    void SetUp() override {
        // A fixed seed gives the same noise on every run, and unsigned overflow simply wraps.
        // Neighbouring pixels differ strongly, so a sample taken slightly off its place shows in
        // the comparison.
        uint32_t seed = 12345;
        for (Bitmap::Pixel& pixel : _whole.pixels) {
            seed = seed * 1664525 + 1013904223;
            pixel = {uint8_t(seed >> 24), uint8_t(seed >> 16), uint8_t(seed >> 8), 255};
        }
        std::vector<std::pair<std::string, std::string>> files{{"art/test/whole.png", PngOf(_whole, "whole")}};
        std::string sprites = fmt::format("test/whole {} {} 0 0 0 0\n", Width, Height), tiles;
        const int columns[] = {0, 88, Width}, rows[] = {0, 56, Height};
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 2; ++column) {
                const int left = columns[column], top = rows[row], right = columns[column + 1], bottom = rows[row + 1];
                // Margins stop at the picture's outer edges. Tile 1_0 covers 88 to 176 across and
                // 0 to 56 down, and holds 80 to 176 and 0 to 64, a picture of 96 by 64.
                const int heldLeft = std::max(left - Margin, 0), heldTop = std::max(top - Margin, 0);
                const int heldRight = std::min(right + Margin, Width), heldBottom = std::min(bottom + Margin, Height);
                const std::string name = fmt::format("test/whole/{}_{}", column, row);
                files.emplace_back(fmt::format("art/{}.png", name),
                                   PngOf(Part(_whole, heldLeft, heldTop, heldRight, heldBottom),
                                         fmt::format("tile_{}_{}", column, row)));
                sprites += fmt::format("{} {} {} 0 0 0 0\n", name, heldRight - heldLeft, heldBottom - heldTop);
                // These corners count from the top left, while Tile::rect counts from the bottom
                // left: row 0 here comes back as y 56 to 112.
                tiles += fmt::format("test/tiled {} {} {} {} {} {} {} {} {}\n", name, left, top, right, bottom,
                                     heldLeft, heldTop, heldRight, heldBottom);
            }
        }
        files.emplace_back("art/test/sprites.txt", sprites);
        files.emplace_back("art/test/tiles.txt", tiles);
        _source = Resources::MemorySource(files);
        Resources::Mount(_source);
    }
    void TearDown() override { Resources::Unmount(_source); }

    Bitmap _whole{Width, Height};
    std::shared_ptr<ResourceSource> _source;
};

TEST_F(TiledPictureTest, TellsEachTilesPartOfTheWholeAndOfItsOwnPicture) {
    // The list spells the name in lower case, so this also checks that the lookup ignores case.
    const std::optional<TiledPicture> picture = TiledPicture::Find("Test/Tiled");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Size(), Vec2(Width, Height));
    ASSERT_EQ(picture->Tiles().size(), 4u);
    // The top right, from the bottom left: its picture reaches 8 pixels left and down into its neighbours.
    const TiledPicture::Tile& tile = picture->Tiles()[1];
    EXPECT_EQ(tile.sprite, Sprite::Find("test/whole/1_0"));
    EXPECT_EQ(tile.rect, (Rect{{88, 56}, {Width, Height}}));
    // The 8 margin pixels are left out on the left of 96 and at the bottom of 64. The right and
    // top have no margin, so the part reaches 1 there.
    EXPECT_EQ(tile.uv, (Rect{{8.0f / 96, 8.0f / 64}, {1, 1}}));

    EXPECT_FALSE(TiledPicture::Find("test/whole")) << "a plain sprite";
}

// At full detail, at every halved detail and between them, magnified too: no seam where the tiles meet.
TEST_F(TiledPictureTest, DrawnTileByTileItLooksAsTheWholeDoesAtEveryDetail) {
    const TiledPicture picture = *TiledPicture::Find("test/tiled");
    const Sprite whole = Sprite::Load("test/whole");
    Screen::Resize(300, 200);
    Node& canvas = Template::Parse("<Canvas scaleFactor='1'/>").Instantiate();
    Node& node = Node::Create("picture", &canvas);
    node.SetLocalPosition(Vec3(150, 100, 0));
    // Centred on the node, the picture starts at (-88, -56). Adding that to a tile's rect moves
    // the top right one from (88, 56) to (0, 0).
    const Rect placed = Rect::FromCenter(Vec2(0), picture.Size());
    // Captured by reference, so flipping it switches what the same node draws.
    bool tiled = false;
    node.Add<Drawing>([&](Painter& painter) {
        if (!tiled) return painter.Quad(whole, placed);
        for (const TiledPicture::Tile& tile : picture.Tiles())
            painter.Quad(tile.sprite, {tile.rect.min + placed.min, tile.rect.max + placed.min}, tile.uv);
    });

    // At 1.6 the picture is 281.6 by 179.2 and still fits the 300 by 200 screen.
    for (const float scale : {1.0f, 1.6f, 0.7f, 0.5f, 0.3f, 0.25f, 0.125f}) {
        SCOPED_TRACE(scale);
        node.SetScale(scale);
        tiled = false;
        const Bitmap expected = Screen::Capture(node);
        tiled = true;
        const Bitmap drawn = Screen::Capture(node);
        int worst = 0;
        for (size_t i = 0; i < drawn.pixels.size(); ++i) {
            const Bitmap::Pixel a = drawn.pixels[i], b = expected.pixels[i];
            // The channels are promoted to int before subtracting, so a negative difference does
            // not wrap.
            for (const int difference : {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a})
                worst = std::max(worst, std::abs(difference));
        }
        EXPECT_LE(worst, 2);
    }
    canvas.Destroy();
}

}  // namespace
}  // namespace Kavro
