#include "platform/render/TextureCache.h"

#include <gtest/gtest.h>

#include "platform/base/Clock.h"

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

    std::unique_ptr<Texture> CreateTexture(int, int) override { return std::make_unique<CountedTexture>(alive); }
    void BeginFrame(int, int, Color) override {}
    void DrawTriangles(Texture&, std::span<const ScreenVertex>) override {}

    int alive = 0;
};

struct Pace {
    const char* name;
    double secondsPerFrame;
    int framesUntilGone;
};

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

}  // namespace
}  // namespace Kavro
