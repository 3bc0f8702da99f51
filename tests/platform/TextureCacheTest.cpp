#include "platform/render/TextureCache.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <numeric>

#include "platform/base/Clock.h"
#include "platform/draw/SpriteAtlas.h"
#include "platform/draw/SpriteData.h"
#include "platform/storage/Resources.h"
#include "support/TestEnvironment.h"

namespace Kavro {
namespace {

// Counts the textures that are alive.
class CountingBackend : public RenderBackend {
public:
    class CountedTexture : public Texture {
    public:
        explicit CountedTexture(int& alive) : _alive(alive) { ++_alive; }
        ~CountedTexture() override { --_alive; }
        void Write(int, int, const Bitmap&) override {}

    private:
        int& _alive;
    };

    std::unique_ptr<Texture> CreateTexture(int, int) override {
        ++created;
        return std::make_unique<CountedTexture>(alive);
    }
    void BeginFrame(int, int, Color) override {}
    void DrawTriangles(Texture&, std::span<const ScreenVertex>) override {}

    int alive = 0, created = 0;
};

struct Pace {
    const char* name;
    double secondsPerFrame;
    int framesUntilGone;
};

// A picture with one pixel that shows, on sizes that do and do not divide into the grid, narrower than it too: the
// pixel is found where it lies, and nothing is found far from it.
TEST(TextureCache, CoverageFindsAPixelInEveryCellOfTheGrid) {
    struct Case {
        int width, height, x, y;
    };
    const Case cases[] = {{64, 64, 0, 0},  {64, 64, 63, 63}, {37, 23, 18, 11},  {37, 23, 36, 0},
                          {37, 23, 2, 22}, {5, 3, 4, 1},     {1000, 7, 937, 6}, {100, 100, 31, 50}};
    for (const Case& each : cases) {
        Bitmap bitmap(each.width, each.height);
        bitmap.At(each.x, each.y).a = 1;
        const Coverage coverage(bitmap);
        const Vec2 size(each.width, each.height);
        const auto pixel = [&](int x, int y) {
            return Rect{Vec2(x, each.height - y - 1) / size, Vec2(x + 1, each.height - y) / size};
        };
        const std::string where = fmt::format("{}x{} at {},{}", each.width, each.height, each.x, each.y);
        EXPECT_TRUE(coverage.Reaches(pixel(each.x, each.y))) << where;
        // The far corner, when the picture is large enough to have one apart from the pixel's own cells.
        const int farX = each.x < each.width / 2 ? each.width - 1 : 0,
                  farY = each.y < each.height / 2 ? each.height - 1 : 0;
        if (each.width >= 32 && each.height >= 32) {
            EXPECT_FALSE(coverage.Reaches(pixel(farX, farY))) << where;
        }
    }
    EXPECT_FALSE(Coverage(Bitmap(40, 40)).Reaches({Vec2(0), Vec2(1)}));
}

// A file's small picture shares a page at once. One made in memory, such as a text, has a texture of its own until it
// has stayed as it is for some frames, then joins the page; one whose pixels change in every frame keeps its own.
TEST(TextureCache, APictureMadeInMemorySharesAPageOnceItHasSettled) {
    const std::string png = (TestFolder() / "small.png").string();
    ASSERT_TRUE(Bitmap(8, 8).SavePng(png));
    std::ifstream file(png, std::ios::binary);
    Resources::Mount(
        Resources::MemorySource({{"art/test/sprites.txt", "test/small 8 8 0 0 0 0"},
                                 {"art/test/small.png", std::string(std::istreambuf_iterator<char>(file), {})}}));
    CountingBackend backend;
    TextureCache cache(backend);
    const Sprite small = Sprite::Load("test/small");
    Sprite text = Sprite::FromBitmap(Bitmap(40, 10));
    Sprite running = Sprite::FromBitmap(Bitmap(40, 10));
    Sprite large = Sprite::FromBitmap(Bitmap(300, 10));
    const auto frame = [&] {
        std::array<Texture*, 4> textures{};
        textures[0] = cache.Find(small, 1, false).texture;
        textures[1] = cache.Find(text, 1, false).texture;
        running.Replace(Bitmap(40, 10));
        textures[2] = cache.Find(running, 1, false).texture;
        textures[3] = cache.Find(large, 1, false).texture;
        cache.EndFrame();
        return textures;
    };
    auto first = frame();
    EXPECT_NE(first[1], first[0]);
    for (int i = 1; i < 10; ++i) EXPECT_EQ(frame()[1], first[1]) << "frame " << i;
    for (int i = 0; i < 3; ++i) {
        const auto later = frame();
        EXPECT_EQ(later[0], first[0]) << "the file's page";
        EXPECT_EQ(later[1], first[0]) << "the settled text on the same page";
        EXPECT_NE(later[2], first[0]) << "pixels that change in every frame";
        EXPECT_NE(later[3], first[0]) << "too large for a page";
    }
}

// A picture made in memory, such as a text or the town's gloom, keeps its pixels. Its texture is written from them
// where they lie, not from a copy that would lie beside them for the moment the texture is made; its grey and smaller
// forms are made from them and leave them as they were.
TEST(TextureCache, APictureMadeInMemoryIsWrittenFromThePixelsItKeeps) {
    class Watching : public RenderBackend {
    public:
        struct Watched : Texture {
            explicit Watched(Watching& backend) : backend(backend) {}
            void Write(int, int, const Bitmap& pixels) override {
                backend.written.push_back(&pixels);
                backend.firstPixels.push_back(pixels.pixels.front());
            }
            Watching& backend;
        };
        std::unique_ptr<Texture> CreateTexture(int, int) override { return std::make_unique<Watched>(*this); }
        void BeginFrame(int, int, Color) override {}
        void DrawTriangles(Texture&, std::span<const ScreenVertex>) override {}
        std::vector<const Bitmap*> written;
        std::vector<Bitmap::Pixel> firstPixels;
    };
    constexpr Bitmap::Pixel Red{200, 0, 0, 255};
    Bitmap red(300, 40);
    std::ranges::fill(red.pixels, Red);
    const Sprite text = Sprite::FromBitmap(red);
    const Bitmap* kept = &*text.Data()->bitmap;
    Watching backend;
    TextureCache cache(backend);

    cache.Find(text, 1, false);
    ASSERT_EQ(backend.written.size(), 1u);
    EXPECT_EQ(backend.written[0], kept) << "written from a copy";

    cache.Find(text, 1, true);
    cache.Find(text, 0.25f, false);
    ASSERT_EQ(backend.written.size(), 3u);
    EXPECT_EQ(backend.firstPixels[1].r, backend.firstPixels[1].g) << "the grey form";
    EXPECT_EQ(backend.firstPixels[2], Red) << "the smaller form";
    EXPECT_EQ(&*text.Data()->bitmap, kept);
    EXPECT_TRUE(std::ranges::all_of(kept->pixels, [&](Bitmap::Pixel pixel) { return pixel == Red; }));
}

// Packed afresh, the small pictures go onto the pages that were let go of, written over, not onto new ones beside them;
// a page left empty goes at the end of the frame.
TEST(TextureCache, PacksAfreshOntoThePagesItEmptied) {
    const auto png = [](int side) {
        const std::string path = (TestFolder() / fmt::format("square-{}.png", side)).string();
        EXPECT_TRUE(Bitmap(side, side).SavePng(path));
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    const auto source = Resources::MemorySource({{"art/squares/sprites.txt",
                                                  "squares/a 200 200 0 0 0 0\n"
                                                  "squares/b 200 200 0 0 0 0\n"
                                                  "squares/c 100 100 0 0 0 0\n"},
                                                 {"art/squares/a.png", png(200)},
                                                 {"art/squares/b.png", png(200)},
                                                 {"art/squares/c.png", png(100)}});
    Resources::Mount(source);
    CountingBackend backend;
    TextureCache cache(backend);
    const Sprite a = Sprite::Load("squares/a"), b = Sprite::Load("squares/b"), c = Sprite::Load("squares/c");
    Texture* const page = cache.Find(a, 1, false).texture;
    cache.Find(c, 1, false);
    cache.EndFrame();
    ASSERT_EQ(backend.created, 1);

    cache.StartNewPages();
    const TextureCache::Region region = cache.Find(b, 1, false);
    EXPECT_EQ(region.texture, page);
    EXPECT_EQ(region.origin, Vec2(1.0f / 1024)) << "where the page begins";
    EXPECT_EQ(cache.Find(c, 1, false).texture, page);
    EXPECT_EQ(backend.created, 1);
    cache.EndFrame();

    cache.StartNewPages();
    EXPECT_EQ(backend.alive, 1) << "until the frame ends";
    cache.EndFrame();
    EXPECT_EQ(backend.alive, 0);

    // A page that still holds a picture, here one of a held atlas, is not handed out again: what was written over it
    // would show where that picture is drawn.
    const SpriteAtlas icons = SpriteAtlas::Load("items");
    const TextureCache::Region ruby = cache.Find(Sprite::Load("items/ruby"), 0.25f, false);
    ASSERT_EQ(backend.alive, 1);
    cache.EndFrame();
    cache.StartNewPages();
    EXPECT_NE(cache.Find(a, 1, false).texture, ruby.texture);
    EXPECT_NE(cache.Find(b, 1, false).texture, ruby.texture);
    EXPECT_EQ(cache.Find(Sprite::Load("items/ruby"), 0.25f, false).texture, ruby.texture);
    cache.EndFrame();
    Resources::Unmount(source);
}

// A picture too large to share a page has a texture of its own, which goes some time after it was last drawn.
TEST(TextureCache, LetsGoOfAPictureNoLongerDrawn) {
    for (const Pace& pace :
         {Pace{"sixty frames a second", 1.0 / 60, 330}, Pace{"fifteen frames a second", 1.0 / 15, 90},
          Pace{"frames without time passing", 0, 330}}) {
        SCOPED_TRACE(pace.name);
        CountingBackend backend;
        TextureCache cache(backend);
        const Sprite picture = Sprite::FromBitmap(Bitmap(300, 300));

        const auto runFrames = [&](int frames, bool draws) {
            for (int frame = 0; frame < frames; ++frame) {
                if (draws) cache.Find(picture, 1, false);
                cache.EndFrame();
                Time.unscaledTime += pace.secondsPerFrame;
            }
        };
        runFrames(pace.framesUntilGone, true);
        EXPECT_EQ(backend.alive, 1) << "while it is drawn";

        runFrames(pace.framesUntilGone, false);
        EXPECT_EQ(backend.alive, 0);

        cache.Find(picture, 1, false);
        EXPECT_EQ(backend.alive, 1) << "when it is drawn again";
    }
}

// A player may open one window after another faster than their pictures age out. Beyond a budget, the textures that
// the last frame did not draw go at once, the longest undrawn first; what a frame draws stays, however much it is.
TEST(TextureCache, KeepsWhatAFrameDidNotDrawWithinABudget) {
    constexpr int Count = 12;
    constexpr int64_t Texture = 1024 * 1024 * 4;
    CountingBackend backend;
    TextureCache cache(backend);
    std::vector<Sprite> pictures;
    for (int i = 0; i < Count; ++i) pictures.push_back(Sprite::FromBitmap(Bitmap(1024, 1024)));
    const auto frame = [&](std::initializer_list<int> drawn) {
        for (const int i : drawn) cache.Find(pictures[i], 1, false);
        cache.EndFrame();
        Time.unscaledTime += 1.0 / 60;
    };

    for (int i = 0; i < Count; ++i) frame({i});
    EXPECT_EQ(backend.alive, 8);
    EXPECT_EQ(cache.Bytes(), 8 * Texture);
    cache.Find(pictures[Count - 4], 1, false);
    EXPECT_EQ(backend.alive, 8) << "one of the latest is kept";
    cache.Find(pictures[Count - 9], 1, false);
    EXPECT_EQ(backend.alive, 9) << "the longest undrawn went";
    cache.EndFrame();
    EXPECT_EQ(backend.alive, 8);

    frame({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    EXPECT_EQ(backend.alive, Count) << "all drawn in one frame";
    frame({11});
    EXPECT_EQ(backend.alive, 8);
}

// While a screen holds an atlas, its pictures keep their textures, undrawn as they may go for a long while, when a new
// scene's pictures come and the old ones go, when the pages are packed afresh and when the budget is full; once it is
// let go of, they go as any other picture does.
TEST(TextureCache, AHeldAtlasKeepsItsPicturesTextures) {
    CountingBackend backend;
    TextureCache cache(backend);
    SpriteAtlas icons = SpriteAtlas::Load("items");
    ASSERT_GT(icons.Count(), 100u);
    EXPECT_FALSE(SpriteAtlas::Load("no_such_folder"));
    const std::vector<Sprite> held = {Sprite::Load("items/ruby"), Sprite::Load("items/bomb"),
                                      Sprite::Load("items/blast")};
    const Sprite other = Sprite::Load("loading/valley");
    for (const Sprite& icon : held) cache.Find(icon, 0.5f, false);
    cache.Find(other, 0.5f, false);
    const int withOther = backend.alive;

    std::vector<Sprite> large;
    for (int i = 0; i < 12; ++i) large.push_back(Sprite::FromBitmap(Bitmap(1024, 1024)));
    for (int frame = 0; frame < 400; ++frame) {
        if (frame == 10) cache.LetGoOfUndrawn();
        if (frame == 20) cache.StartNewPages();
        // Beyond the budget, a frame at a time.
        if (frame >= 30 && frame < 30 + std::ssize(large)) cache.Find(large[frame - 30], 1, false);
        cache.EndFrame();
        Time.unscaledTime += 1.0 / 60;
    }
    for (const Sprite& icon : held) EXPECT_FALSE(cache.IsNew(icon)) << icon.Name();
    EXPECT_TRUE(cache.IsNew(other));
    EXPECT_LT(backend.alive, withOther);

    icons = {};
    for (int frame = 0; frame < 40; ++frame) cache.EndFrame();
    for (const Sprite& icon : held) EXPECT_TRUE(cache.IsNew(icon)) << icon.Name();
    EXPECT_EQ(backend.alive, 0);
}

// The pictures of a held atlas are packed on pages of their own: drawn beside a window's small pictures, one of them
// would otherwise keep the window's page for as long as the atlas is held, long after the window has gone.
TEST(TextureCache, AHeldAtlasPacksItsPicturesOnPagesOfTheirOwn) {
    CountingBackend backend;
    TextureCache cache(backend);
    SpriteAtlas icons = SpriteAtlas::Load("items");
    const Sprite icon = Sprite::Load("items/ruby");
    const Sprite tick = Sprite::Load("ui/tick");
    const auto runFrames = [&](int frames, std::initializer_list<const Sprite*> drawn) {
        for (int frame = 0; frame < frames; ++frame) {
            for (const Sprite* sprite : drawn) cache.Find(*sprite, 0.25f, false);
            cache.EndFrame();
            Time.unscaledTime += 1.0 / 60;
        }
    };

    runFrames(1, {&tick, &icon});
    EXPECT_NE(cache.Find(icon, 0.25f, false).texture, cache.Find(tick, 0.25f, false).texture);
    EXPECT_EQ(backend.alive, 2);
    runFrames(330, {});
    EXPECT_EQ(backend.alive, 1) << "the page of the picture no longer drawn goes";
    EXPECT_FALSE(cache.IsNew(icon));
    runFrames(1, {&tick, &icon});
    EXPECT_EQ(backend.alive, 2) << "the held page is filled on, and the other made anew";

    icons = {};
    runFrames(330, {});
    EXPECT_EQ(backend.alive, 0) << "once the atlas is let go of, its page goes too";
}

// Small pictures share pages. A page goes once none of the pictures on it has been drawn for a while, while one that
// still has a picture drawn stays; when that comes back, the others do too.
TEST(TextureCache, APageGoesWithTheLastPictureDrawnOnIt) {
    // Sixteen to a page, rims and all.
    constexpr int Side = 250, Count = 20;
    const std::string png = (TestFolder() / "page-picture.png").string();
    ASSERT_TRUE(Bitmap(Side, Side).SavePng(png));
    std::ifstream file(png, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::pair<std::string, std::string>> files;
    std::string index;
    for (int i = 0; i < Count; ++i) {
        index += fmt::format("pages/p{} {} {} 0 0 0 0\n", i, Side, Side);
        files.emplace_back(fmt::format("art/pages/p{}.png", i), bytes);
    }
    files.emplace_back("art/pages/sprites.txt", index);
    const auto source = Resources::MemorySource(files);
    Resources::Mount(source);

    CountingBackend backend;
    TextureCache cache(backend);
    std::vector<Sprite> pictures;
    for (int i = 0; i < Count; ++i) pictures.push_back(Sprite::Load(fmt::format("pages/p{}", i)));
    const auto runFrames = [&](int frames, std::vector<int> drawn) {
        for (int frame = 0; frame < frames; ++frame) {
            for (const int i : drawn) cache.Find(pictures[i], 1, false);
            cache.EndFrame();
            Time.unscaledTime += 1.0 / 60;
        }
    };

    std::vector<int> all(Count);
    std::iota(all.begin(), all.end(), 0);
    runFrames(1, all);
    EXPECT_EQ(backend.alive, 2) << "a full page and the one being filled";
    runFrames(330, {0, 16, 17, 18, 19});
    EXPECT_EQ(backend.alive, 2) << "a picture on the full page is still drawn";
    runFrames(330, {16, 17, 18, 19});
    EXPECT_EQ(backend.alive, 1) << "none on the full page is";
    runFrames(1, all);
    EXPECT_EQ(backend.alive, 2) << "they come back";
    for (const int i : all) EXPECT_NE(cache.Find(pictures[i], 1, false).texture, nullptr);

    Resources::Unmount(source);
}

// Keeps what is written to its textures.
class KeepingBackend : public RenderBackend {
public:
    class KeptTexture : public Texture {
    public:
        KeptTexture(int width, int height) : pixels(width, height) {}
        void Write(int x, int y, const Bitmap& part) override {
            for (int row = 0; row < part.height; ++row)
                std::copy_n(&part.At(0, row), part.width, &pixels.At(x, y + row));
        }
        Bitmap pixels;
    };

    std::unique_ptr<Texture> CreateTexture(int width, int height) override {
        return std::make_unique<KeptTexture>(width, height);
    }
    void BeginFrame(int, int, Color) override {}
    void DrawTriangles(Texture&, std::span<const ScreenVertex>) override {}
};

// Drawn smaller, a picture too large to share a page at full detail is put on a page when it has clear pixels, which
// are blended anyway, and keeps a texture of its own when it is opaque, so that it is drawn without blending.
TEST(TextureCache, AnOpaqueLargePictureKeepsItsOwnTextureAtEveryDetail) {
    const auto png = [](uint8_t alpha) {
        Bitmap bitmap(300, 300);
        for (Bitmap::Pixel& pixel : bitmap.pixels) pixel = {alpha, alpha, alpha, alpha};
        const std::string path = (TestFolder() / fmt::format("large-{}.png", alpha)).string();
        EXPECT_TRUE(bitmap.SavePng(path));
        std::ifstream file(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    };
    const auto source = Resources::MemorySource({{"art/large/sprites.txt",
                                                  "large/opaque1 300 300 0 0 0 0\nlarge/opaque2 300 300 0 0 0 0\n"
                                                  "large/clear1 300 300 0 0 0 0\nlarge/clear2 300 300 0 0 0 0\n"},
                                                 {"art/large/opaque1.png", png(255)},
                                                 {"art/large/opaque2.png", png(255)},
                                                 {"art/large/clear1.png", png(100)},
                                                 {"art/large/clear2.png", png(100)}});
    Resources::Mount(source);

    // The second of each is decoded at the size it is drawn, as a frame has it decoded.
    const auto find = [](TextureCache& cache, const char* name, float detail) {
        const Sprite sprite = Sprite::Load(name);
        if (std::string_view(name).ends_with('2')) TextureCache::BeginDecoding(sprite, detail);
        return cache.Find(sprite, detail, false);
    };
    for (const float detail : {0.5f, 0.25f, 0.125f}) {
        SCOPED_TRACE(detail);
        CountingBackend backend;
        TextureCache cache(backend);
        for (const char* name : {"large/clear1", "large/clear2"}) {
            EXPECT_FALSE(find(cache, name, detail).opaque);
        }
        EXPECT_EQ(backend.alive, 1) << "one page";
        for (const char* name : {"large/opaque1", "large/opaque2"}) {
            const TextureCache::Region region = find(cache, name, detail);
            EXPECT_TRUE(region.opaque);
            EXPECT_EQ(region.size, Vec2(1)) << "the whole of a texture";
        }
        EXPECT_EQ(backend.alive, 3) << "and a texture each";
    }
    Resources::Unmount(source);
}

// A large picture that comes back after its texture went is read into a new one a band at a time, with the same
// pixels as when it was decoded whole, at full detail and smaller; grey, it is decoded whole.
TEST(TextureCache, ReadsALargePictureBackInBands) {
    KeepingBackend backend;
    TextureCache cache(backend);
    const Sprite ground = Sprite::Load("loading/valley");
    const Bitmap whole = ground.Data()->Pixels();
    ASSERT_GT(whole.width * whole.height, 1 << 20);
    const float fullDetail = static_cast<float>(whole.width) / ground.Size().x;

    EXPECT_FALSE(cache.ReadsInBands(ground, fullDetail, false)) << "before its size is known";
    cache.Find(ground, fullDetail, false);
    EXPECT_FALSE(cache.ReadsInBands(ground, fullDetail, false)) << "while it has its texture";
    for (int frame = 0; frame < 400; ++frame) cache.EndFrame();

    EXPECT_FALSE(cache.ReadsInBands(ground, fullDetail, true)) << "grey";
    ASSERT_TRUE(cache.ReadsInBands(ground, fullDetail / 4, false)) << "drawn smaller";
    KeepingBackend wholeBackend;
    TextureCache decodingWhole(wholeBackend);
    const auto pixelsOf = [](const TextureCache::Region& region) {
        return static_cast<const KeepingBackend::KeptTexture&>(*region.texture).pixels;
    };
    const Bitmap smaller = pixelsOf(cache.Find(ground, fullDetail / 4, false));
    const Bitmap smallerWhole = pixelsOf(decodingWhole.Find(ground, fullDetail / 4, false));
    EXPECT_EQ(smaller.width, (whole.width + 3) / 4);
    EXPECT_EQ(smaller.height, smallerWhole.height);
    EXPECT_TRUE(smaller.pixels == smallerWhole.pixels) << "drawn smaller";

    ASSERT_TRUE(cache.ReadsInBands(ground, fullDetail, false));
    const TextureCache::Region region = cache.Find(ground, fullDetail, false);
    const auto& texture = static_cast<const KeepingBackend::KeptTexture&>(*region.texture);
    EXPECT_EQ(texture.pixels.width, whole.width);
    EXPECT_EQ(texture.pixels.height, whole.height);
    EXPECT_TRUE(texture.pixels.pixels == whole.pixels);
    EXPECT_TRUE(region.opaque);
    EXPECT_FALSE(cache.ReadsInBands(ground, fullDetail, false)) << "once it has its texture again";
}

// A picture drawn smaller is halved as its file is read, a band at a time, to the pixels it has when it is decoded
// whole and halved: on odd sizes, over bands the last of which is short, with clear pixels. Drawn finer than it was
// decoded for, or asked for whole, it is read again whole.
TEST(TextureCache, DecodesAPictureDrawnSmallerAtTheSizeItIsDrawn) {
    Bitmap pattern(301, 203);
    for (int y = 0; y < pattern.height; ++y) {
        for (int x = 0; x < pattern.width; ++x) {
            const auto alpha = static_cast<uint8_t>(x % 7 ? 255 : (x * 3 + y) % 256);
            pattern.At(x, y) = {static_cast<uint8_t>((x * 5 + y) % 256 * alpha / 255),
                                static_cast<uint8_t>(x * y % 256 * alpha / 255), static_cast<uint8_t>(y % 256), alpha};
        }
    }
    const std::string png = (TestFolder() / "pattern.png").string();
    ASSERT_TRUE(pattern.SavePng(png));
    std::ifstream file(png, std::ios::binary);
    const auto source =
        Resources::MemorySource({{"art/smaller/sprites.txt", "smaller/picture 301 203 0 0 0 0"},
                                 {"art/smaller/picture.png", std::string(std::istreambuf_iterator<char>(file), {})}});
    Resources::Mount(source);
    const Sprite picture = Sprite::Load("smaller/picture");
    SpriteData& data = *picture.Data();
    const Bitmap whole = data.Pixels();
    const auto pixelsOf = [](const TextureCache::Region& region) {
        return static_cast<const KeepingBackend::KeptTexture&>(*region.texture).pixels.pixels;
    };
    const auto wholeTexture = [&](float detail) {
        KeepingBackend backend;
        TextureCache cache(backend);
        return pixelsOf(cache.Find(picture, detail, false));
    };

    Bitmap halved = whole;
    for (int level = 1; level <= 3; ++level) {
        const float detail = 1.0f / static_cast<float>(1 << level);
        SCOPED_TRACE(detail);
        halved = Halved(halved);
        TextureCache::BeginDecoding(picture, detail);
        const DecodedPicture decoded = data.Decoded();
        EXPECT_EQ(decoded.level, level);
        EXPECT_EQ(decoded.width, whole.width);
        EXPECT_EQ(decoded.height, whole.height);
        EXPECT_FALSE(decoded.isOpaque);
        EXPECT_EQ(decoded.bitmap.width, halved.width);
        EXPECT_EQ(decoded.bitmap.height, halved.height);
        EXPECT_TRUE(decoded.bitmap.pixels == halved.pixels);

        for (const float drawn : {detail, detail * 2}) {
            KeepingBackend backend;
            TextureCache cache(backend);
            TextureCache::BeginDecoding(picture, detail);
            EXPECT_TRUE(pixelsOf(cache.Find(picture, drawn, false)) == wholeTexture(drawn)) << "drawn at " << drawn;
        }
        TextureCache::BeginDecoding(picture, detail);
        EXPECT_TRUE(data.Pixels().pixels == whole.pixels) << "whole";
    }

    TextureCache::BeginDecoding(picture, 1);
    const DecodedPicture full = data.Decoded();
    EXPECT_EQ(full.level, 0);
    EXPECT_TRUE(full.bitmap.pixels == whole.pixels) << "at full detail";
    Resources::Unmount(source);
}

// What counts is the pixels it has: a picture drawn large from few of them, as a tile of the town's ground is, comes
// back decoded whole on the decode queue, where it takes a frame no time.
TEST(TextureCache, APictureOfFewPixelsOverALargeSizeIsDecodedWhole) {
    const std::string png = (TestFolder() / "coarse.png").string();
    ASSERT_TRUE(Bitmap(600, 600).SavePng(png));
    std::ifstream file(png, std::ios::binary);
    const auto source =
        Resources::MemorySource({{"art/coarse/sprites.txt", "coarse/picture 1200 1200 0 0 0 0"},
                                 {"art/coarse/picture.png", std::string(std::istreambuf_iterator<char>(file), {})}});
    Resources::Mount(source);
    CountingBackend backend;
    TextureCache cache(backend);
    const Sprite picture = Sprite::Load("coarse/picture");
    cache.Find(picture, 0.5f, false);
    for (int frame = 0; frame < 400; ++frame) cache.EndFrame();
    EXPECT_FALSE(cache.ReadsInBands(picture, 0.5f, false));
    Resources::Unmount(source);
}

// A downloaded bundle's mount reads the sprite catalogue again: a picture that the bundle leaves alone is the same
// picture before and after, drawn from one texture; one that the bundle brings a file of is a new one.
TEST(TextureCache, APictureKeepsItsTextureAcrossAMountThatLeavesItsFile) {
    CountingBackend backend;
    TextureCache cache(backend);
    const Sprite before = Sprite::Load("loading/valley");
    ASSERT_TRUE(before);
    cache.Find(before, 1, false);
    ASSERT_EQ(backend.alive, 1);

    const auto other = Resources::MemorySource({{"texts/elsewhere.txt", "x"}});
    Resources::Mount(other);
    const Sprite after = Sprite::Load("loading/valley");
    EXPECT_EQ(after.Data(), before.Data());
    cache.Find(before, 1, false);
    cache.Find(after, 1, false);
    EXPECT_EQ(backend.alive, 1) << "drawn before and after the mount";

    const auto replacing =
        Resources::MemorySource({{"art/loading/valley.png", *Resources::Read("art/loading/valley.png")}});
    Resources::Mount(replacing);
    const Sprite replaced = Sprite::Load("loading/valley");
    EXPECT_NE(replaced.Data(), before.Data()) << "its file comes from the bundle now";
    EXPECT_EQ(Sprite::Load("loading/valley").Data(), replaced.Data());

    Resources::Unmount(replacing);
    Resources::Unmount(other);
    EXPECT_NE(Sprite::Load("loading/valley").Data(), replaced.Data()) << "the bundle's file is gone";
}

}  // namespace
}  // namespace Kavro
