#include <gmock/gmock.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include <malloc.h>
#include <unistd.h>
#ifdef __SANITIZE_ADDRESS__
// Of the sanitizers' runtime.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "platform/base/Clock.h"
#include "platform/draw/Camera.h"
#include "platform/draw/Image.h"
#include "platform/draw/Label.h"
#include "platform/draw/SpriteData.h"
#include "platform/input/Input.h"
#include "platform/render/FadeGroup.h"
#include "platform/render/Flatten.h"
#include "platform/render/Renderer.h"
#include "platform/render/SoftwareBackend.h"
#include "platform/scene/Stage.h"
#include "platform/storage/Files.h"
#include "platform/storage/Resources.h"
#include "platform/templates/Template.h"
#include "platform/text/TextLayout.h"
#include "platform/window/Screen.h"
#include "support/ExpectedErrors.h"
#include "support/WallClock.h"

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

// Counts the scratch pictures made and drawn into.
class TargetCounting : public SoftwareBackend {
public:
    std::unique_ptr<Texture> CreateTarget(int width, int height) override {
        ++made;
        return SoftwareBackend::CreateTarget(width, height);
    }
    void BeginTarget(Texture& target) override {
        ++targets;
        SoftwareBackend::BeginTarget(target);
    }
    int made = 0, targets = 0;
};

// Two white squares that overlap in the middle, on black, under a node that fades.
Node& FadingSquares() {
    return Template::Parse(R"(
        <Canvas scaleFactor="1">
          <Image anchor="fill" color="#000"/>
          <Node id="group" anchor="fill" alpha="0.5">
            <Image id="left" size="40" x="-10" color="#fff"/>
            <Image size="40" x="10" color="#fff"/>
          </Node>
        </Canvas>)")
        .Instantiate();
}

TEST(Drawing, AGroupThatFadesIsLaidOnTheFrameAsOnePicture) {
    Screen::Resize(100, 100);
    Node& canvas = FadingSquares();
    Node& group = canvas.ById("group");
    group.Add<FadeGroup>();
    TargetCounting backend;
    Renderer renderer(backend);
    const auto draw = [&](float alpha) {
        group.SetAlpha(alpha);
        renderer.Draw(canvas);
        return backend.targets;
    };

    EXPECT_EQ(draw(0.5f), 1);
    const Bitmap& frame = backend.Frame();
    const uint32_t overlap = Rgb(frame, 50, 50), single = Rgb(frame, 25, 50);
    EXPECT_EQ(overlap, single) << "the pictures under the group add up where they overlap";
    EXPECT_NEAR(frame.At(25, 50).r, 128, 1);
    EXPECT_EQ(Rgb(frame, 5, 50), 0x000000);

    EXPECT_EQ(draw(0.5f), 1) << "what the group holds is as it was, and its picture is not drawn again";
    EXPECT_EQ(draw(0.25f), 1) << "only the alpha it is laid on at changed";
    EXPECT_NEAR(frame.At(50, 50).r, 64, 1);
    EXPECT_EQ(Rgb(frame, 50, 50), Rgb(frame, 25, 50));
    for (const float alpha : {1.0f, 0.0f}) EXPECT_EQ(draw(alpha), 1) << "no picture of its own at alpha " << alpha;
    EXPECT_EQ(Rgb(frame, 50, 50), 0x000000);

    group.Get<FadeGroup>()->SetEnabled(false);
    EXPECT_EQ(draw(0.5f), 1) << "a node that no longer fades as one fades picture by picture";
    EXPECT_GT(frame.At(50, 50).r, frame.At(25, 50).r + 32);
    canvas.Destroy();
}

TEST(Drawing, AHalfTransparentNodeThatIsNotAFadingWindowFadesPictureByPicture) {
    Screen::Resize(100, 100);
    Node& canvas = FadingSquares();
    TargetCounting backend;
    Renderer renderer(backend);
    renderer.Draw(canvas);

    const Bitmap& frame = backend.Frame();
    EXPECT_EQ(backend.made, 0);
    EXPECT_NEAR(frame.At(25, 50).r, 128, 1);
    EXPECT_NEAR(frame.At(50, 50).r, 191, 1) << "where the pictures overlap, each lays its half over the other";
    canvas.Destroy();
}

TEST(Drawing, AFadingGroupKeepsItsScratchPictureWhileItIsUsed) {
    Screen::Resize(100, 100);
    Node& canvas = FadingSquares();
    canvas.ById("group").Add<FadeGroup>();
    Node& left = canvas.ById("left");
    TargetCounting backend;
    Renderer renderer(backend);
    const double startTime = Time.unscaledTime;
    const auto draw = [&](float x, double afterSeconds) {
        Time.unscaledTime += afterSeconds;
        left.SetPosition({x, 0});
        renderer.Draw(canvas);
        return backend.made;
    };

    // The group's bounds are 60 pixels wide at first; its scratch is made 64 wide, and at most as wide as the screen.
    EXPECT_EQ(draw(-10, 0), 1);
    const std::vector<std::pair<float, int>> moves{{-14, 1}, {-6, 1}, {-20, 2}, {-10, 2}, {-2, 2}, {-20, 2}};
    for (const auto& [x, made] : moves) {
        EXPECT_EQ(draw(x, 0.1), made) << "the scratch is made again only to grow, at " << x;
        EXPECT_NEAR(backend.Frame().At(50, 50).r, 128, 1);
        EXPECT_NEAR(backend.Frame().At(int(50 + x - 10), 50).r, 128, 1);
    }
    EXPECT_EQ(backend.targets, 7);

    Node& group = canvas.ById("group");
    group.SetAlpha(1);
    draw(-10, 0.5);
    EXPECT_EQ(draw(-10, 0.4), 2) << "kept while the group may fade again";
    group.SetAlpha(0.5f);
    EXPECT_EQ(draw(-10, 0.1), 2);
    group.SetAlpha(1);
    draw(-10, 0.1);
    draw(-10, 1.1);
    group.SetAlpha(0.5f);
    EXPECT_EQ(draw(-10, 0.1), 3) << "let go once no group had used it for a second";
    Time.unscaledTime = startTime;
    canvas.Destroy();
}

TEST(Drawing, OfTwoGroupsThatFadeAtOnceOnlyTheFirstHasAScratchPicture) {
    Screen::Resize(100, 100);
    Node& canvas = Template::Parse(R"(
        <Canvas scaleFactor="1">
          <Image anchor="fill" color="#000"/>
          <Node id="first" anchor="fill" alpha="0.5">
            <Image size="30" x="-8" y="25" color="#fff"/>
            <Image size="30" x="8" y="25" color="#fff"/>
          </Node>
          <Node id="second" anchor="fill" alpha="0.5">
            <Image size="30" x="-8" y="-25" color="#fff"/>
            <Image size="30" x="8" y="-25" color="#fff"/>
          </Node>
        </Canvas>)")
                       .Instantiate();
    canvas.ById("first").Add<FadeGroup>();
    canvas.ById("second").Add<FadeGroup>();
    TargetCounting backend;
    Renderer renderer(backend);
    for (int frame = 0; frame < 3; ++frame) renderer.Draw(canvas);

    EXPECT_EQ(backend.made, 1) << "one scratch, whatever fades beside it";
    EXPECT_EQ(backend.targets, 1);
    const Bitmap& frame = backend.Frame();
    EXPECT_EQ(Rgb(frame, 50, 25), Rgb(frame, 40, 25)) << "the first fades as one picture";
    EXPECT_NEAR(frame.At(40, 75).r, 128, 1);
    EXPECT_NEAR(frame.At(50, 75).r, 191, 1) << "the second fades picture by picture, as before";
    canvas.Destroy();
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

// The bytes of a red picture, small unless asked.
std::string RedPng(uint8_t red, int side = 8) {
    Bitmap bitmap(side, side);
    for (Bitmap::Pixel& pixel : bitmap.pixels) pixel = {red, 0, 0, 255};
    const auto file =
        std::filesystem::temp_directory_path() / fmt::format("drawing-test-{}-{}-{}.png", getpid(), red, side);
    EXPECT_TRUE(bitmap.SavePng(file.string()));
    std::ifstream stream(file, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(stream), {}};
    std::filesystem::remove(file);
    return bytes;
}

// A new screen may ask for more pictures than should be in memory at once. The decoding threads run ahead of the frame
// only so far, and every picture still comes, in whatever order the frame takes them.
TEST(Drawing, PicturesDecodedAheadOfTheFrameWaitOnlySoManyAndAllCome) {
    constexpr int Count = 24, Side = 1024;  // 4 MB each
    std::vector<std::pair<std::string, std::string>> files;
    std::string index;
    for (int i = 0; i < Count; ++i) {
        index += fmt::format("ahead/p{} {} {} 0 0 0 0\n", i, Side, Side);
        files.emplace_back(fmt::format("art/ahead/p{}.png", i), RedPng(static_cast<uint8_t>(i * 10), Side));
    }
    files.emplace_back("art/ahead/sprites.txt", index);
    Resources::Mount(Resources::MemorySource(files));
    std::vector<Sprite> pictures;
    for (int i = 0; i < Count; ++i) {
        pictures.push_back(Sprite::Load(fmt::format("ahead/p{}", i)));
        pictures.back().Data()->BeginDecoding();
    }

    // Time for the threads to run past the budget if they would.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto isDecoded = [](const Sprite& picture) {
        return picture.Data()->decoding.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    };
    EXPECT_LE(std::ranges::count_if(pictures, isDecoded), 10) << "16 MB waiting, and one on each of six threads";
    // The last first: the frame waits for one that the threads have not reached while the others fill the budget.
    for (int i = Count - 1; i >= 0; --i) EXPECT_EQ(pictures[i].Data()->Pixels().At(5, 5).r, i * 10) << i;
}

// What a screen needed is noted as its frames take it, and decoded ahead the next time it comes: within a budget of its
// own, so that a frame's pictures come meanwhile, and let go of where the screen did not take it.
TEST(Drawing, PicturesDecodedAheadOfAScreenWaitApartAndWhatItDidNotTakeIsLetGo) {
    constexpr int Count = 24, Side = 1024;  // 4 MB each
    std::vector<std::pair<std::string, std::string>> files;
    std::string index;
    std::vector<std::string> names;
    for (int i = 0; i <= Count; ++i) {
        names.push_back(fmt::format("screen/p{}", i));
        index += fmt::format("{} {} {} 0 0 0 0\n", names.back(), Side, Side);
        files.emplace_back(fmt::format("art/screen/p{}.png", i), RedPng(static_cast<uint8_t>(i * 10), Side));
    }
    files.emplace_back("art/screen/sprites.txt", index);
    Resources::Mount(Resources::MemorySource(files));
    const auto data = [](std::string_view name) { return Sprite::Find(name).Data(); };
    const auto isDecoded = [&](std::string_view name) {
        return data(name)->decoding.valid() &&
               data(name)->decoding.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    };

    Sprite::StartNotingReads();
    std::vector<std::string> ahead(names.begin(), names.begin() + Count);
    ahead.insert(ahead.begin() + 3, "screen/none");
    Sprite::DecodeAhead(ahead);
    EXPECT_FALSE(data(names[Count])->decoding.valid());
    EXPECT_TRUE(WaitOnWallClock([&] { return std::ranges::count_if(names, isDecoded) >= 6; }));
    // Time for the threads to run past the budget if they would.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_LE(std::ranges::count_if(names, isDecoded), 18) << "48 MB waiting, and one on each of six threads";
    // A frame's picture does not wait behind them.
    data(names[Count])->BeginDecoding();
    EXPECT_TRUE(WaitOnWallClock([&] { return isDecoded(names[Count]); }));

    EXPECT_EQ(data(names[Count])->Pixels().At(5, 5).r, Count * 10);
    // Taken in another order than decoded, one of them twice, and one not decoded yet.
    for (int i : {1, 0, 1, Count - 1}) EXPECT_EQ(data(names[i])->Pixels().At(5, 5).r, i * 10) << i;
    EXPECT_EQ(Sprite::StopNotingReads(),
              (std::vector<std::string>{names[Count], names[1], names[0], names[Count - 1]}));

    Sprite::ForgetDecodedAhead();
    EXPECT_EQ(std::ranges::count_if(names, [&](const std::string& name) { return data(name)->decoding.valid(); }), 0);
    // What was let go of is read again when it is drawn after all, and nothing is noted any more.
    EXPECT_EQ(data(names[2])->Pixels().At(5, 5).r, 20);
    EXPECT_TRUE(Sprite::StopNotingReads().empty());
}

// Pictures whose bytes are held back until the gate opens, with a count of the reads that wait at it.
class GatedPictures : public ResourceSource {
public:
    explicit GatedPictures(std::vector<std::pair<std::string, std::string>> files) : _files(std::move(files)) {}

    std::vector<std::string> List() const override {
        std::vector<std::string> paths;
        for (const auto& [path, bytes] : _files) paths.push_back(path);
        return paths;
    }
    std::optional<std::string> Read(const std::string& path) const override {
        const auto found = std::ranges::find(_files, path, &std::pair<std::string, std::string>::first);
        if (found == _files.end()) return std::nullopt;
        if (!path.ends_with(".png")) return found->second;
        std::unique_lock lock(_mutex);
        ++_waiting;
        _changed.notify_all();
        _changed.wait(lock, [this] { return _isOpen; });
        --_waiting;
        return found->second;
    }

    void SetOpen(bool isOpen) {
        const std::lock_guard lock(_mutex);
        _isOpen = isOpen;
        _changed.notify_all();
    }
    // Whether so many reads come to wait at the gate together within the time.
    bool Gathers(int reads, std::chrono::steady_clock::duration bound = WallClockBound) const {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, bound, [&] { return _waiting >= reads; });
    }

private:
    const std::vector<std::pair<std::string, std::string>> _files;
    mutable std::mutex _mutex;
    mutable std::condition_variable _changed;
    mutable int _waiting = 0;
    bool _isOpen = false;
};

// The pictures of a screen are asked for one after another, faster than a sleeping thread wakes for the first: they are
// still decoded side by side, not all by the one thread that was idle.
TEST(Drawing, PicturesAskedForInARowAreDecodedSideBySide) {
    // Every machine has at least two decoding threads.
    constexpr int Count = 2;
    std::vector<std::pair<std::string, std::string>> files;
    std::string index;
    std::vector<std::string> names;
    for (int i = 0; i <= Count; ++i) {
        names.push_back(fmt::format("gated/p{}", i));
        index += fmt::format("{} 8 8 0 0 0 0\n", names.back());
        files.emplace_back(fmt::format("art/gated/p{}.png", i), RedPng(static_cast<uint8_t>(i * 10)));
    }
    files.emplace_back("art/gated/sprites.txt", index);
    const auto gate = std::make_shared<GatedPictures>(files);
    Resources::Mount(gate);
    // Whatever fails, the threads are let through at the end, so that the program can end.
    const std::shared_ptr<void> openAtEnd(nullptr, [gate](void*) { gate->SetOpen(true); });
    const auto data = [](std::string_view name) { return Sprite::Find(name).Data(); };

    // A thread that has decoded a picture, and sleeps.
    Sprite::DecodeAhead(std::span(names).first(1));
    ASSERT_TRUE(gate->Gathers(1));
    gate->SetOpen(true);
    EXPECT_EQ(data(names[0])->Pixels().At(5, 5).r, 0);
    gate->SetOpen(false);

    Sprite::DecodeAhead(std::span(names).subspan(1));
    EXPECT_TRUE(gate->Gathers(Count)) << "each picture on a thread of its own";
    gate->SetOpen(true);
    for (int i = 1; i <= Count; ++i) EXPECT_EQ(data(names[i])->Pixels().At(5, 5).r, i * 10) << i;
    Sprite::ForgetDecodedAhead();
}

// The forms that a screen drew its pictures in are noted with them, and the next time those pictures are decoded ahead,
// the frames that come before the screen make them into textures: the screen's first frame then makes none, and shows
// what it would have shown without them. What it did not draw stays until the screen is there, and then goes.
TEST(Drawing, PicturesDecodedAheadAreMadeIntoTexturesInTheFormsTheScreenDrewThem) {
    class CountingBackend : public SoftwareBackend {
    public:
        std::unique_ptr<Texture> CreateTexture(int width, int height) override {
            ++made;
            return SoftwareBackend::CreateTexture(width, height);
        }
        int made = 0;
    };
    // Too large to share a page: a texture each.
    Resources::Mount(Resources::MemorySource(
        {{"art/test/sprites.txt", "test/a 300 300 0 0 0 0\ntest/b 300 300 0 0 0 0\ntest/unused 300 300 0 0 0 0"},
         {"art/test/a.png", RedPng(40, 300)},
         {"art/test/b.png", RedPng(80, 300)},
         {"art/test/unused.png", RedPng(120, 300)},
         {"Scenes/Waiting.xml", R"(<Canvas scaleFactor="1"/>)"},
         {"Scenes/Shown.xml", R"(
            <Canvas scaleFactor="1">
              <Image sprite="test/a" size="300" pos="-50 0"/><Image id="b" sprite="test/b" size="150" pos="100 0"/>
            </Canvas>)"}}));
    Screen::Resize(400, 400);
    Screen::SetHasDisplay(true);
    const auto show = [](Renderer& renderer) {
        Stage::LoadScene("shown");
        Stage::Root().GetInChildren<Canvas>()->GetNode().ById("b").SetGrey(true);
        Stage::Step();
        renderer.Draw(Stage::Root());
    };

    // Without notes of a last time: decoded as the frame asks, and noted with the forms drawn.
    SoftwareBackend plain;
    Renderer plainRenderer(plain);
    Sprite::StartNotingReads();
    show(plainRenderer);
    const std::vector<std::string> notes = Sprite::StopNotingReads();
    EXPECT_EQ(notes, (std::vector<std::string>{"test/a 0", "test/b 1g"}));

    // The next time, decoded ahead while another scene is shown.
    CountingBackend ahead;
    Renderer aheadRenderer(ahead);
    Stage::LoadScene("waiting");
    Stage::Step();
    std::vector<std::string> lastTime = notes;
    lastTime.insert(lastTime.end(), {"test/unused 0 9 1gg x", "test/none 0"});
    Sprite::DecodeAhead(lastTime);
    EXPECT_TRUE(WaitOnWallClock([] { return SpriteData::DecodedAhead().size() >= 3; }));
    aheadRenderer.Draw(Stage::Root());
    EXPECT_EQ(ahead.made, 3);

    Sprite::StartNotingReads();
    show(aheadRenderer);
    EXPECT_EQ(ahead.made, 3) << "the shown scene's first frame found its textures";
    EXPECT_EQ(ahead.Frame().pixels, plain.Frame().pixels);
    EXPECT_EQ(Sprite::StopNotingReads(), notes) << "drawn from the textures made ahead";
    EXPECT_TRUE(aheadRenderer.HasTexture(Sprite::Find("test/unused"))) << "kept through the change of scene";

    // The one not drawn goes once the screen is there, as any other undrawn picture of a scene that went.
    Sprite::ForgetDecodedAhead();
    show(aheadRenderer);
    EXPECT_EQ(ahead.made, 3);
    EXPECT_FALSE(aheadRenderer.HasTexture(Sprite::Find("test/unused")));
    EXPECT_TRUE(aheadRenderer.HasTexture(Sprite::Find("test/a")));
    Screen::SetHasDisplay(false);
}

// A frame that has taken long already leaves the pictures decoded ahead for the next ones, so that no frame of a wait
// grows past the longest step the clock counts in full.
TEST(Drawing, PicturesDecodedAheadAreMadeOnlyInTheTimeAFrameLeaves) {
    class CountingBackend : public SoftwareBackend {
    public:
        std::unique_ptr<Texture> CreateTexture(int width, int height) override {
            ++made;
            return SoftwareBackend::CreateTexture(width, height);
        }
        int made = 0;
    };
    Resources::Mount(
        Resources::MemorySource({{"art/late/sprites.txt", "late/a 300 300 0 0 0 0\nlate/b 300 300 0 0 0 0"},
                                 {"art/late/a.png", RedPng(40, 300)},
                                 {"art/late/b.png", RedPng(80, 300)},
                                 {"Scenes/Idle.xml", R"(<Canvas scaleFactor="1"/>)"}}));
    Screen::Resize(400, 400);
    Screen::SetHasDisplay(true);
    CountingBackend backend;
    Renderer renderer(backend);
    Stage::LoadScene("idle");
    Stage::Step();
    renderer.Draw(Stage::Root());
    const std::vector<std::string> names{"late/a 0", "late/b 0"};
    Sprite::DecodeAhead(names);
    WaitOnWallClock([] { return SpriteData::DecodedAhead().size() >= 2; });
    ASSERT_EQ(SpriteData::DecodedAhead().size(), 2u);

    const int before = backend.made;
    Stage::Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    renderer.Draw(Stage::Root());
    EXPECT_EQ(backend.made, before) << "a long frame makes none";

    for (int frame = 0; frame < 100 && backend.made < before + 2; ++frame) {
        Stage::Step();
        renderer.Draw(Stage::Root());
    }
    EXPECT_EQ(backend.made, before + 2) << "the frames after it make them all";
    Sprite::ForgetDecodedAhead();
    Screen::SetHasDisplay(false);
}

// Writes a texture that the frame's queued triangles use, and a driver must first finish drawing them.
class RecordingBackend : public RenderBackend {
public:
    struct RecordingTexture : Texture {
        explicit RecordingTexture(std::vector<char>& events) : events(events) {}
        void Write(int, int, const Bitmap&) override { events.push_back('w'); }
        std::vector<char>& events;
    };

    std::unique_ptr<Texture> CreateTexture(int, int) override { return std::make_unique<RecordingTexture>(events); }
    void BeginFrame(int, int, Color) override { events.push_back('b'); }
    void DrawTriangles(Texture&, std::span<const ScreenVertex> vertices) override {
        events.push_back('d');
        vertexCount += vertices.size();
        sent.insert(sent.end(), vertices.begin(), vertices.end());
    }

    std::vector<char> events;
    size_t vertexCount = 0;
    std::vector<ScreenVertex> sent;
};

TEST(Drawing, AFrameReachesTheBackEndOnceAllItsTexturesAreWritten) {
    Resources::Mount(Resources::MemorySource({{"art/test/sprites.txt", "test/a 8 8 0 0 0 0\ntest/b 8 8 0 0 0 0"},
                                              {"art/test/a.png", RedPng(100)},
                                              {"art/test/b.png", RedPng(200)}}));
    Screen::Resize(100, 100);
    Node& canvas = Template::Parse(R"(
        <Canvas scaleFactor="1">
          <Image size="40" color="#fff"/><Image sprite="test/a" size="8"/><Image id="b" sprite="test/b" size="8"/>
        </Canvas>)")
                       .Instantiate();
    canvas.ById("b").SetActive(false);

    RecordingBackend backend;
    Renderer renderer(backend);
    const auto frame = [&] {
        backend.events.clear();
        renderer.Draw(canvas);
        return std::string(backend.events.begin(), backend.events.end());
    };
    // The first, the plain white and the red ones, as later one after another.
    EXPECT_THAT(frame(), testing::MatchesRegex("w+bd+"));
    EXPECT_THAT(frame(), testing::MatchesRegex("bd+"));
    canvas.ById("b").SetActive(true);
    EXPECT_THAT(frame(), testing::MatchesRegex("w+bd+"));
}

// A sliced picture drawn wide and tall, as a window's panel or a long button is, stretches its middle far past its
// corners: that part repeats a row or column of its pixels, and asks for no finer copy than the corners do. Drawn
// larger, with corners that need the full pixels, it has them everywhere.
TEST(Drawing, ASlicedPictureStretchedFarIsDrawnFromTheCopyItsCornersNeed) {
    // Pixels twice as fine as the reference size, as the game's art has them.
    Resources::Mount(Resources::MemorySource(
        {{"art/test/sprites.txt", "test/sliced 96 96 24 24 24 24"}, {"art/test/sliced.png", RedPng(200, 192)}}));
    Screen::Resize(800, 600);
    struct Case {
        const char* size;
        int scale;
        const char* note;
    };
    for (const Case& drawn :
         {Case{"700 60", 1, "test/sliced 1"}, Case{"60 500", 1, "test/sliced 1"}, Case{"350 30", 2, "test/sliced 0"}}) {
        SCOPED_TRACE(drawn.size);
        Node& canvas = Template::Parse(fmt::format(R"(<Canvas scaleFactor="{}"><Image sprite="test/sliced" size="{}"/>
                                                      </Canvas>)",
                                                   drawn.scale, drawn.size))
                           .Instantiate();
        SoftwareBackend backend;
        Renderer renderer(backend);
        Sprite::StartNotingReads();
        for (int frame = 0; frame < 3; ++frame) renderer.Draw(canvas);
        // The details that the frames drew it at.
        EXPECT_EQ(Sprite::StopNotingReads(), std::vector<std::string>{drawn.note});
        canvas.Destroy();
    }
}

// Frames of a sixtieth until one where an ambient beat falls, or one where none does.
// At 60 frames a second, a beat comes within this many frames, and so does the frame after it.
constexpr int FramesOfABeat = static_cast<int>(60 / AmbientBeatsPerSecond) + 1;

void StepUntilBeat(bool isBeat) {
    for (int frames = 0; frames < FramesOfABeat; ++frames) {
        Stage::Step(1.0f / 60);
        if (IsAmbientBeat() == isBeat) return;
    }
    ADD_FAILURE() << (isBeat ? "No beat came" : "The beat did not end") << " in " << FramesOfABeat << " frames";
}

TEST(Drawing, AFrameThatShowsNothingNewIsSkippedWhenAskedTo) {
    Screen::Resize(100, 100);
    Node& canvas = Template::Parse(R"(<Canvas scaleFactor="1"><Image id="picture" size="40"/></Canvas>)").Instantiate();
    Bitmap red(8, 8);
    for (Bitmap::Pixel& pixel : red.pixels) pixel = {255, 0, 0, 255};
    Sprite video = Sprite::FromBitmap(red);
    Image& picture = *canvas.ById("picture").Get<Image>();
    picture.SetSprite(video);

    RecordingBackend backend;
    Renderer renderer(backend, Renderer::Repeats::Skipped);
    // On the beat, so that no change waits for one.
    const auto drawOnBeat = [&] {
        StepUntilBeat(true);
        return renderer.Draw(canvas);
    };
    EXPECT_TRUE(drawOnBeat());
    EXPECT_FALSE(drawOnBeat()) << "the same triangles";

    canvas.ById("picture").SetPosition(Vec2(5, 0));
    EXPECT_TRUE(drawOnBeat()) << "moved";
    EXPECT_FALSE(drawOnBeat());

    red.pixels[0] = {0, 0, 255, 255};
    video.Replace(red);
    EXPECT_TRUE(drawOnBeat()) << "the same triangles over new pixels";
    EXPECT_FALSE(drawOnBeat());

    renderer.SendNextFrame();
    backend.events.clear();
    EXPECT_TRUE(drawOnBeat()) << "after the screen lost its picture";
    EXPECT_THAT(std::string(backend.events.begin(), backend.events.end()), testing::MatchesRegex("bd+"));

    Renderer everyFrame(backend);
    EXPECT_TRUE(everyFrame.Draw(canvas));
    EXPECT_TRUE(everyFrame.Draw(canvas));
}

// A picture on a screen of its own, drawn by a renderer that leaves out the frames that show nothing new.
struct SkippingScreen {
    Node& canvas =
        (Screen::Resize(100, 100),
         Template::Parse(R"(<Canvas scaleFactor="1"><Image id="picture" size="40"/></Canvas>)").Instantiate());
    Node& picture = canvas.ById("picture");
    RecordingBackend backend;
    Renderer renderer{backend, Renderer::Repeats::Skipped};
};

// A change that comes by itself between beats to a screen that stood still, as a countdown's second does, waits for
// the next beat; one that goes on from frame to frame, or that follows a touch, is sent at once, and none waits for
// longer than a beat, even while the game's time stands.
TEST(Drawing, ALoneChangeBetweenBeatsWaitsForTheBeat) {
    SkippingScreen screen;
    auto& [canvas, picture, backend, renderer] = screen;
    const auto draw = [&] {
        Stage::Step(1.0f / 60);
        return renderer.Draw(canvas);
    };
    StepUntilBeat(true);
    ASSERT_TRUE(renderer.Draw(canvas));
    for (int i = 0; i < 30; ++i) draw();

    StepUntilBeat(false);
    picture.SetPosition(Vec2(1, 0));
    EXPECT_FALSE(renderer.Draw(canvas)) << "a tick between beats";
    // Drawn in the frame of the beat, and not again.
    bool isSent = false;
    for (int frames = 0; !isSent && frames < FramesOfABeat; ++frames) {
        isSent = draw();
        EXPECT_EQ(isSent, IsAmbientBeat());
    }
    ASSERT_TRUE(isSent) << "not sent on the beat";
    EXPECT_FALSE(draw());

    // An animation: the first of its frames waits for the second, and the rest are sent as they come.
    for (int i = 0; i < 30; ++i) draw();
    StepUntilBeat(false);
    picture.SetPosition(Vec2(2, 0));
    EXPECT_FALSE(renderer.Draw(canvas));
    for (int x = 3; x < 8; ++x) {
        picture.SetPosition(Vec2(static_cast<float>(x), 0));
        EXPECT_TRUE(draw()) << x;
    }

    // The player's finger.
    for (int i = 0; i < 30; ++i) draw();
    Input::Press({50, 50});
    StepUntilBeat(false);
    picture.SetPosition(Vec2(9, 0));
    EXPECT_TRUE(renderer.Draw(canvas)) << "while a finger is down";
    Input::Release({50, 50});

    // The game's time stands, and beats with it.
    for (int i = 0; i < 30; ++i) draw();
    Time.timeScale = 0;
    Stage::Step(1.0f / 60);
    picture.SetPosition(Vec2(10, 0));
    EXPECT_FALSE(renderer.Draw(canvas));
    int frames = 1;
    while (!draw() && frames < 600) ++frames;
    EXPECT_LE(frames, FramesOfABeat);
    Time.timeScale = 1;
}

// A screen whose pictures move only on the beat, with the player away, rests: the window may leave out the frames
// between beats. A change between beats that goes on, a finger or a new scene ends the rest.
TEST(Drawing, AScreenThatChangesOnlyOnTheBeatRests) {
    SkippingScreen screen;
    auto& [canvas, picture, backend, renderer] = screen;
    float x = 0;
    const auto swayFor = [&](double seconds) {
        for (int frames = static_cast<int>(seconds * 60); frames > 0; --frames) {
            Stage::Step(1.0f / 60);
            if (IsAmbientBeat()) picture.SetPosition(Vec2(x += 1, 0));
            renderer.Draw(canvas);
        }
    };
    swayFor(1);
    EXPECT_TRUE(renderer.ChangesOnlyOnBeat());

    // An animation of its own between beats.
    StepUntilBeat(false);
    for (int i = 0; i < 3; ++i) {
        picture.SetPosition(Vec2(x += 1, 0));
        renderer.Draw(canvas);
        Stage::Step(1.0f / 60);
    }
    EXPECT_FALSE(renderer.ChangesOnlyOnBeat()) << "something goes on between beats";
    swayFor(0.3);
    EXPECT_FALSE(renderer.ChangesOnlyOnBeat()) << "too soon after it";
    swayFor(0.3);
    EXPECT_TRUE(renderer.ChangesOnlyOnBeat());

    Input::Press({50, 50});
    Stage::Step(1.0f / 60);
    EXPECT_FALSE(renderer.ChangesOnlyOnBeat()) << "a finger is down";
    Input::Release({50, 50});
    swayFor(0.7);
    EXPECT_TRUE(renderer.ChangesOnlyOnBeat());

    EXPECT_FALSE(Renderer(backend).ChangesOnlyOnBeat()) << "every frame is sent";

    Resources::Mount(Resources::MemorySource({{"Scenes/Next.xml", R"(<Canvas scaleFactor="1"/>)"}}));
    Stage::LoadScene("Next");
    EXPECT_FALSE(renderer.ChangesOnlyOnBeat()) << "a new scene";
}

// At rest the frames come in equal steps up to the first frame of each beat, none longer than the game's time takes
// whole: every beat still comes, on time, and the game's time keeps pace with the wall.
TEST(Drawing, FramesAtRestComeSeldomAndKeepEveryBeat) {
    Time.maximumDeltaTime = 0.03f;
    const double wallBefore = Time.unscaledTime, gameBefore = Time.time;
    int frames = 0, beats = 0;
    while (Time.unscaledTime - wallBefore < 3) {
        const double seconds = SecondsToNextFrameAtRest();
        ASSERT_GT(seconds, 0);
        ASSERT_LE(seconds, Time.maximumDeltaTime);
        Stage::Step(static_cast<float>(seconds));
        ++frames;
        if (!IsAmbientBeat()) continue;
        ++beats;
        EXPECT_LT(Time.time - AmbientTime(), 0.002) << "late for the beat";
    }
    EXPECT_NEAR(beats, 3 * AmbientBeatsPerSecond, 1);
    EXPECT_LE(frames, beats * 4 + 4) << "a beat takes four frames of at most 0.03 s";
    EXPECT_NEAR(Time.time - gameBefore, Time.unscaledTime - wallBefore, 1e-3);

    Time.timeScale = 0;
    EXPECT_NEAR(SecondsToNextFrameAtRest(), 0.95 * Time.maximumDeltaTime, 1e-6) << "a time that stands has no beat";
    Time.timeScale = 1;
    Time.maximumDeltaTime = 1.0f / 3;
}

// A text in a window that grows as it opens is rasterised anew at each step of the tween. The texture of each earlier
// size goes with the frame that replaced it: left until the cache next looked over its pictures, every size of every
// text of the window lay side by side at the moment the window opened.
TEST(Drawing, ATextRasterisedAnewLeavesNoTextureOfAnEarlierSize) {
    class LiveCounting : public RenderBackend {
    public:
        struct Counted : Texture {
            explicit Counted(int& alive) : alive(alive) { ++alive; }
            ~Counted() override { --alive; }
            void Write(int, int, const Bitmap&) override {}
            int& alive;
        };
        std::unique_ptr<Texture> CreateTexture(int, int) override { return std::make_unique<Counted>(alive); }
        void BeginFrame(int, int, Color) override {}
        void DrawTriangles(Texture&, std::span<const ScreenVertex>) override {}
        int alive = 0;
    };
    Screen::Resize(400, 200);
    Node& canvas = Template::Parse(R"(
        <Canvas scaleFactor="1">
          <Node id="window" size="360 80" scale="0.2"><Label anchor="fill" text="Daily gift" fontSize="48"/></Node>
        </Canvas>)")
                       .Instantiate();
    Node& window = canvas.ById("window");
    LiveCounting backend;
    Renderer renderer(backend);
    renderer.Draw(canvas);
    const int atFirst = backend.alive;
    ASSERT_GT(atFirst, 0);
    for (const float scale : {0.35f, 0.6f, 1.0f, 1.0f}) {
        window.SetScale(scale);
        renderer.Draw(canvas);
        EXPECT_EQ(backend.alive, atFirst) << "at the scale " << scale;
    }
    canvas.Destroy();
}

// A text has a texture of its own at first and shares a page with the other small pictures once it has stayed as it is,
// which the screen does not show: a page keeps a rim of its pictures' outermost pixels around each, as filtering at the
// edge of a texture of its own reads them.
TEST(Drawing, ATextLooksTheSameOnAPageAsOnItsOwn) {
    Screen::Resize(160, 120);
    Node& canvas = Template::Parse(R"(
        <Canvas scaleFactor="1">
          <Image anchor="fill" color="#204060"/>
          <Label text="Daily gift" fontSize="23" pos="0.3 20.6"/>
          <Label text="12:34" fontSize="31" pos="-10.5 -20" scale="0.83" rotation="4"/>
        </Canvas>)")
                       .Instantiate();
    RecordingBackend counting;
    Renderer batches(counting);
    SoftwareBackend backend;
    Renderer renderer(backend);
    renderer.Draw(canvas);
    const Bitmap alone = backend.Frame();
    const auto sent = [&] {
        counting.events.clear();
        batches.Draw(canvas);
        return std::ranges::count(counting.events, 'd');
    };
    EXPECT_EQ(sent(), 3);
    for (int i = 0; i < 12; ++i) renderer.Draw(canvas);
    int most = 0, count = 0;
    for (size_t i = 0; i < alone.pixels.size(); ++i) {
        const Bitmap::Pixel a = alone.pixels[i], b = backend.Frame().pixels[i];
        const int by = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
        most = std::max(most, by);
        count += by > 0;
    }
    // Where the texture is sampled between its pixels, the page's coordinates may round the other way.
    EXPECT_LE(most, 1) << count << " pixels differ";
    EXPECT_LT(count, 20);
    for (int i = 0; i < 12; ++i) sent();
    EXPECT_EQ(sent(), 1) << "the texts on the page of the plain colour";
    canvas.Destroy();
}

// The old scene's pictures go in the first frame of the new one, before its own pictures are made, while those of
// what is kept across scenes stay.
TEST(Drawing, ANewScenesPicturesComeInAsTheOldOnesGo) {
    class CountingBackend : public RecordingBackend {
    public:
        struct Counted : RecordingTexture {
            Counted(std::vector<char>& events, int& alive, int& most) : RecordingTexture(events), alive(alive) {
                most = std::max(most, ++alive);
            }
            ~Counted() override { --alive; }
            int& alive;
        };
        std::unique_ptr<Texture> CreateTexture(int, int) override {
            return std::make_unique<Counted>(events, alive, most);
        }
        int alive = 0, most = 0;
    };
    // Too large to share a page, and drawn at full detail: a texture each.
    const auto picture = [](uint8_t red) { return RedPng(red, 300); };
    Resources::Mount(Resources::MemorySource(
        {{"art/test/sprites.txt", "test/kept 300 300 0 0 0 0\ntest/old 300 300 0 0 0 0\ntest/new 300 300 0 0 0 0"},
         {"art/test/kept.png", picture(10)},
         {"art/test/old.png", picture(20)},
         {"art/test/new.png", picture(30)},
         {"Scenes/Old.xml", R"(<Canvas scaleFactor="1"><Image sprite="test/old" size="300"/></Canvas>)"},
         {"Scenes/New.xml", R"(<Canvas scaleFactor="1"><Image sprite="test/new" size="300"/></Canvas>)"}}));
    Screen::Resize(400, 400);
    Node& kept =
        Template::Parse(R"(<Canvas scaleFactor="1"><Image sprite="test/kept" size="300"/></Canvas>)").Instantiate();
    kept.KeepAcrossScenes();

    CountingBackend backend;
    Renderer renderer(backend);
    Stage::LoadScene("old");
    Stage::Step();
    Screen::SetHasDisplay(true);
    renderer.Draw(Stage::Root());
    EXPECT_EQ(backend.alive, 2) << "the kept picture and the old scene's";

    Stage::LoadScene("new");
    Stage::Step();
    renderer.Draw(Stage::Root());
    EXPECT_EQ(backend.alive, 2) << "the kept picture and the new scene's";
    EXPECT_EQ(backend.most, 2) << "the old scene's picture was gone before the new one's was made";
    Screen::SetHasDisplay(false);
    kept.Destroy();
}

// Stands between two pictures; the first pass after it is armed waits there a moment for a picture to be read.
class ReadWatch : public Graphic {
public:
    std::shared_ptr<GatedPictures> gate;
    bool isArmed = false, sawRead = false;

    void Draw(Painter&) override {
        if (std::exchange(isArmed, false)) sawRead = gate->Gathers(1, std::chrono::milliseconds(300));
    }
};

// Within a scene too, as when the town is built behind the curtain and shows other pictures than it first did: once
// the textures and those of the pictures a frame meets anew would pass the budget, what the frame no longer draws
// goes before the new pictures are decoded, not once they are made. That holds for a new picture met before the one
// that passes the budget too: it is not decoded beside the old ones while there still seems to be room.
TEST(Drawing, AFrameMakesRoomForItsNewPicturesBeforeItDecodesThem) {
    class CountingBackend : public RecordingBackend {
    public:
        struct Counted : RecordingTexture {
            Counted(std::vector<char>& events, std::atomic<int>& alive, std::atomic<int>& most)
                : RecordingTexture(events), alive(alive) {
                most = std::max(most.load(), ++alive);
            }
            ~Counted() override { --alive; }
            std::atomic<int>& alive;
        };
        std::unique_ptr<Texture> CreateTexture(int, int) override {
            return std::make_unique<Counted>(events, alive, most);
        }
        std::atomic<int> alive = 0, most = 0;
    };
    // Opaque and too large to share a page, drawn at full detail: 4 MB each, of a budget of 32 that holds eight.
    constexpr int Side = 1024, Fits = 8;
    Screen::Resize(Side, Side);
    // The old pictures fill the budget, or leave room for the first new one only.
    for (const int old : {Fits, Fits - 1}) {
        SCOPED_TRACE(fmt::format("{} old pictures", old));
        const std::string atlas = fmt::format("budget{}", old);
        std::vector<std::pair<std::string, std::string>> files;
        std::string index, canvas = R"(<Canvas scaleFactor="1">)";
        // The old pictures, the first new one, the watch, and the second new one.
        for (int i = 0; i < old + 2; ++i) {
            const std::string name = fmt::format("{}/{}{}", atlas, i < old ? "old" : "new", i);
            index += fmt::format("{} {} {} 0 0 0 0\n", name, Side, Side);
            files.emplace_back(fmt::format("art/{}.png", name), RedPng(static_cast<uint8_t>(i * 20), Side));
            canvas += fmt::format(R"(<Image sprite="{}" size="{}"/>)", name, Side);
            if (i == old) canvas += "<Node/>";
        }
        files.emplace_back(fmt::format("art/{}/sprites.txt", atlas), index);
        const auto gate = std::make_shared<GatedPictures>(files);
        Resources::Mount(gate);
        const std::shared_ptr<void> openAtEnd(nullptr, [gate](void*) { gate->SetOpen(true); });
        Node& root = Template::Parse(canvas + "</Canvas>").Instantiate();
        ReadWatch& watch = root.Child(old + 1).Add<ReadWatch>();
        watch.gate = gate;
        const std::array newPictures{&root.Child(old), &root.Child(old + 2)};
        for (Node* picture : newPictures) picture->SetActive(false);

        CountingBackend backend;
        Renderer renderer(backend);
        Screen::SetHasDisplay(true);
        const auto draw = [&] {
            // The first picture read waits for a look at the textures.
            std::atomic<int> aliveAtRead = -1;
            std::thread opener([&] {
                if (gate->Gathers(1)) aliveAtRead = backend.alive.load();
                gate->SetOpen(true);
            });
            renderer.Draw(Stage::Root());
            opener.join();
            gate->SetOpen(false);
            return aliveAtRead.load();
        };
        EXPECT_EQ(draw(), 0);
        EXPECT_EQ(backend.alive, old);

        for (int i = 0; i < old; ++i) root.Child(i).SetActive(false);
        for (Node* picture : newPictures) picture->SetActive(true);
        watch.isArmed = true;
        EXPECT_EQ(draw(), Fits - 2) << "old pictures went before the new ones were read";
        EXPECT_FALSE(watch.sawRead) << "a new picture read while the first pass still met them";
        EXPECT_EQ(backend.most, Fits) << "never more than the budget holds";
        EXPECT_EQ(backend.alive, Fits);
        Screen::SetHasDisplay(false);
        root.Destroy();
    }
}

TEST(Drawing, WhatAnOpaquePictureOverTheWholeScreenHidesIsNotSent) {
    struct Case {
        const char* cover;
        bool hides;
    };
    for (const auto& [cover, hides] : {
             Case{R"(<Image anchor="fill" color="#123"/>)", true},
             Case{R"(<Image size="90" color="#123"/>)", false},
             Case{R"(<Image anchor="fill" color="#123" alpha="0.5"/>)", false},
             Case{R"(<Image anchor="fill" color="#123" additive="true"/>)", false},
             Case{R"(<Image anchor="fill" color="#123" rotation="10"/>)", false},
             Case{R"(<Mask anchor="fill" size="-20"><Image size="200" color="#123"/></Mask>)", false},
         }) {
        Screen::Resize(100, 100);
        Node& canvas = Template::Parse(fmt::format(R"(<Canvas scaleFactor="1"><Image size="10"/>{}</Canvas>)", cover))
                           .Instantiate();
        RecordingBackend backend;
        Renderer(backend).Draw(canvas);
        // The small picture and the cover have two triangles each.
        EXPECT_EQ(backend.vertexCount == 6, hides) << cover << ": " << backend.vertexCount;
        canvas.Destroy();
    }
}

TEST(Drawing, APictureReadsBackAsItWasSaved) {
    Bitmap saved(3, 1);
    saved.pixels = {{10, 200, 30, 255}, {60, 20, 100, 128}, {0, 0, 0, 0}};
    std::filesystem::create_directories(Files::DataFolder());
    const auto file = Files::DataFolder() / "saved.png";
    ASSERT_TRUE(saved.SavePng(file.string()));

    const auto read = Bitmap::Decode(Files::Read(file, 64 << 20).value_or(""));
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

TEST(Drawing, AQuadCoversOnlyThePartOfItsPictureThatIsNotClear) {
    // A red block in columns 20 to 27 and rows 4 to 11 from the top, drawn twice as large in the bottom left corner.
    Bitmap margins(32, 32);
    for (int y = 4; y < 12; ++y) {
        for (int x = 20; x < 28; ++x) margins.At(x, y) = {255, 0, 0, 255};
    }
    const Sprite block = Sprite::FromBitmap(margins), clear = Sprite::FromBitmap(Bitmap(32, 32));

    struct Case {
        const char* flips;
        Sprite sprite;
        Rect sent;  // from the top left, with a texture pixel to spare for filtering
    };
    for (const auto& [flips, sprite, sent] : {
             Case{"", block, {{38, 42}, {58, 62}}},
             Case{R"(flipX="true")", block, {{6, 42}, {26, 62}}},
             Case{R"(flipY="true")", block, {{38, 74}, {58, 94}}},
             Case{R"(flipX="true" flipY="true")", block, {{6, 74}, {26, 94}}},
             Case{"", clear, {}},
         }) {
        Screen::Resize(100, 100);
        Node& canvas = Template::Parse(fmt::format(R"(
            <Canvas scaleFactor="1">
              <Image anchor="fill" color="#000"/><Image anchor="bottomLeft" size="64" {}/>
            </Canvas>)",
                                                   flips))
                           .Instantiate();
        canvas.Child(1).Get<Image>()->SetSprite(sprite);

        RecordingBackend backend;
        Renderer(backend).Draw(canvas);
        ASSERT_EQ(backend.sent.size(), sent.IsEmpty() ? 6u : 12u) << flips;
        if (!sent.IsEmpty()) {
            Rect bounds{Vec2(1e9f), Vec2(-1e9f)};
            for (size_t i = 6; i < 12; ++i) bounds = bounds.Including({backend.sent[i].x, backend.sent[i].y});
            EXPECT_EQ(bounds, sent) << flips;
        }

        // The block is where it was, and all of it.
        const Bitmap frame = Screen::Capture();
        const Vec2 middle = sent.Center();
        if (!sent.IsEmpty()) {
            EXPECT_EQ(Rgb(frame, int(middle.x), int(middle.y)), 0xff0000) << flips;
        }
        const auto lit = std::ranges::count_if(frame.pixels, [](Bitmap::Pixel p) { return p.r > 0; });
        EXPECT_EQ(lit, sent.IsEmpty() ? 0 : 18 * 18) << flips;
        canvas.Destroy();
    }
}

// Draws its picture as two triangles in a parallelogram, as a stamp or a prop leaning in the wind does.
class Parallelogram : public Graphic {
public:
    Sprite sprite;
    std::function<void(Painter&, const Sprite&)> shape;

    void Draw(Painter& painter) override { shape(painter, sprite); }
};

TEST(Drawing, AStampOrALeaningPictureCoversOnlyThePartOfItsPictureThatIsNotClear) {
    // A red block in columns 20 to 27 and rows 4 to 11 from the top; its twin has margins that are all but clear, and
    // so are drawn whole, showing just what the block alone shows.
    Bitmap margins(32, 32), faint(32, 32);
    for (Bitmap::Pixel& pixel : faint.pixels) pixel = {0, 0, 0, 1};
    for (int y = 4; y < 12; ++y) {
        for (int x = 20; x < 28; ++x) margins.At(x, y) = faint.At(x, y) = {255, 0, 0, 255};
    }
    const Sprite block = Sprite::FromBitmap(margins), whole = Sprite::FromBitmap(faint);

    const auto leaning = [](float lean) {
        return [lean](Painter& painter, const Sprite& sprite) {
            const Vertex a{{-32, -32}, {0, 0}, {}}, b{{32, -32}, {1, 0}, {}};
            const Vertex c{{32 + lean, 32}, {1, 1}, {}}, d{{-32 + lean, 32}, {0, 1}, {}};
            painter.Triangles(sprite, std::array{a, b, c, c, d, a});
        };
    };
    const std::vector<std::pair<const char*, std::function<void(Painter&, const Sprite&)>>> shapes{
        {"upright", leaning(0)},
        {"leaning", leaning(20)},
        {"stamped, flipped and turned",
         [](Painter& painter, const Sprite& sprite) {
             painter.Stamp(sprite, {0, 0}, {-64, 48}, 90, Color::White());
         }},
    };
    for (const auto& [name, shape] : shapes) {
        Screen::Resize(100, 100);
        Node& canvas = Template::Parse(R"(<Canvas scaleFactor="1"><Image anchor="fill" color="#000"/><Node/></Canvas>)")
                           .Instantiate();
        auto& picture = canvas.Child(1).Add<Parallelogram>();
        picture.shape = shape;

        std::array<Rect, 2> sent;
        std::array<Bitmap, 2> frames;
        for (int i = 0; i < 2; ++i) {
            picture.sprite = i == 0 ? block : whole;
            RecordingBackend backend;
            Renderer(backend).Draw(canvas);
            ASSERT_EQ(backend.sent.size(), 12u) << name;
            sent[i] = {Vec2(1e9f), Vec2(-1e9f)};
            for (size_t v = 6; v < 12; ++v) sent[i] = sent[i].Including({backend.sent[v].x, backend.sent[v].y});
            frames[i] = Screen::Capture();
        }
        // The block with a texture pixel to spare on each side, of the picture's 32 by 32.
        const Vec2 trimmed = sent[0].Size(), drawn = sent[1].Size();
        EXPECT_LT(trimmed.x * trimmed.y, drawn.x * drawn.y / 4) << name;
        int lit = 0;
        for (size_t i = 0; i < frames[0].pixels.size(); ++i) {
            ASSERT_NEAR(frames[0].pixels[i].r, frames[1].pixels[i].r, 1) << name << " at pixel " << i;
            lit += frames[0].pixels[i].r > 0;
        }
        EXPECT_GT(lit, 100) << name;
        canvas.Destroy();
    }
}

TEST(Drawing, ALargeRoundPictureIsDrawnInRowsAsWideAsItShows) {
    // A red disc that touches the edges of its picture, and its twin whose corners are all but clear, drawn over most
    // of the screen.
    Bitmap disc(64, 64), faint(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool inside = glm::distance(Vec2(x, y) + 0.5f, Vec2(32)) < 32;
            disc.At(x, y) = inside ? Bitmap::Pixel{255, 0, 0, 255} : Bitmap::Pixel{};
            faint.At(x, y) = inside ? Bitmap::Pixel{255, 0, 0, 255} : Bitmap::Pixel{0, 0, 0, 1};
        }
    }
    Screen::Resize(700, 700);
    Node& canvas =
        Template::Parse(R"(<Canvas scaleFactor="1"><Image anchor="fill" color="#000"/><Node/></Canvas>)").Instantiate();
    auto& picture = canvas.Child(1).Add<Parallelogram>();
    picture.shape = [](Painter& painter, const Sprite& sprite) {
        painter.Stamp(sprite, {0, 0}, {640, 640}, 0, Color::White());
    };

    std::array<double, 2> area{};
    std::array<size_t, 2> vertices{};
    std::array<Bitmap, 2> frames;
    for (int i = 0; i < 2; ++i) {
        picture.sprite = Sprite::FromBitmap(i == 0 ? disc : faint);
        RecordingBackend backend;
        Renderer(backend).Draw(canvas);
        vertices[i] = backend.sent.size() - 6;
        for (size_t v = 6; v + 2 < backend.sent.size(); v += 3) {
            const ScreenVertex &a = backend.sent[v], &b = backend.sent[v + 1], &c = backend.sent[v + 2];
            area[i] += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
        }
        frames[i] = Screen::Capture();
    }
    EXPECT_EQ(vertices[1], 6u) << "the twin is drawn whole";
    EXPECT_GT(vertices[0], 6u);
    EXPECT_DOUBLE_EQ(area[1], 640.0 * 640.0);
    EXPECT_LT(area[0], area[1] * 0.9) << "the disc leaves its corners out";
    for (size_t i = 0; i < frames[0].pixels.size(); ++i)
        ASSERT_NEAR(frames[0].pixels[i].r, frames[1].pixels[i].r, 1) << "at pixel " << i;
    EXPECT_EQ(Rgb(frames[0], 350, 350), 0xff0000u);
    canvas.Destroy();
}

TEST(Drawing, APieceOfAPictureOnTheGroundThatIsAllClearIsLeftOut) {
    // Only the top left corner is red.
    Bitmap corner(64, 64);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) corner.At(x, y) = {255, 0, 0, 255};
    }
    Screen::Resize(200, 200);
    Node& scene = Template::Parse(R"(
        <Node><Camera y="10" z="-15" fieldOfView="30" tilt="33.6"/><Ground><Sprite width="6" height="6"/></Ground></Node>)")
                      .Instantiate();
    scene.GetInChildren<WorldSprite>()->SetSprite(Sprite::FromBitmap(corner));

    RecordingBackend backend;
    Renderer(backend).Draw(scene);
    // Of the six by six pieces the picture is drawn in, one.
    EXPECT_EQ(backend.sent.size(), 6u);
    const Bitmap frame = Screen::Capture();
    EXPECT_GT(std::ranges::count_if(frame.pixels, [](Bitmap::Pixel p) { return p.r > 128; }), 4);
}

// Tells the layer's steps apart from the plain frame's: L begins the layer, S shows it and K starts from the kept one;
// f sets the driver drawing what it has been given.
class LayeringBackend : public SoftwareBackend {
public:
    void BeginFrame(int width, int height, Color background) override {
        events += 'b';
        SoftwareBackend::BeginFrame(width, height, background);
    }
    void DrawTriangles(Texture& texture, std::span<const ScreenVertex> vertices) override {
        events += 'd';
        SoftwareBackend::DrawTriangles(texture, vertices);
    }
    bool BeginLayer(int width, int height, Color background) override {
        events += 'L';
        return SoftwareBackend::BeginLayer(width, height, background);
    }
    void ShowLayer() override {
        events += 'S';
        SoftwareBackend::ShowLayer();
    }
    void BeginFrameOnLayer() override {
        events += 'K';
        SoftwareBackend::BeginFrameOnLayer();
    }
    void StartDrawing() override { events += 'f'; }
    void LetGoOfLayer() override {
        events += 'X';
        SoftwareBackend::LetGoOfLayer();
    }

    std::string events;
};

// Draws the scene again so many seconds later, checks the frame against one drawn afresh without a layer, and tells
// the back end's steps.
struct LayeredFrames {
    Node& scene;
    LayeringBackend backend;
    Renderer renderer{backend};

    std::string operator()(double afterSeconds = 0) {
        Time.unscaledTime += afterSeconds;
        backend.events.clear();
        renderer.Draw(scene);
        LayeringBackend plain;
        Renderer(plain).Draw(scene);
        EXPECT_EQ(backend.Frame().pixels, plain.Frame().pixels) << backend.events;
        return backend.events;
    }
};

TEST(Drawing, WhatStaysAsItWasIsDrawnOnceIntoALayerThatLaterFramesStartFrom) {
    // Opaque pictures too large to share a texture, so that each is a batch of its own.
    const auto picture = [](uint8_t red, uint8_t alpha) {
        Bitmap bitmap(300, 300);
        for (Bitmap::Pixel& pixel : bitmap.pixels) pixel = {uint8_t(red * alpha / 255), 0, 0, alpha};
        return Sprite::FromBitmap(bitmap);
    };
    Screen::Resize(200, 200);
    Node& scene = Template::Parse(R"(
        <Node>
          <Camera id="camera" y="10" z="-15" fieldOfView="30" tilt="33.6"/>
          <Ground><Sprite width="30" height="30"/><Sprite id="patch" width="4" height="4"/></Ground>
          <Canvas scaleFactor="1"><Image size="120" color="#0f0"/><Label id="text" text="1" fontSize="20" x="40"/></Canvas>
        </Node>)")
                      .Instantiate();
    std::vector<WorldSprite*> ground = scene.GetAllInChildren<WorldSprite>();
    ASSERT_EQ(ground.size(), 2u);
    ground[0]->SetSprite(picture(200, 255));
    ground[1]->SetSprite(picture(255, 255));

    // The canvas's batches may come together as its text settles onto a page.
    const double startTime = Time.unscaledTime;
    LayeredFrames frame{scene};
    EXPECT_THAT(frame(), testing::MatchesRegex("bddfd+"))
        << "the driver draws the ground while the rest is handed over";
    EXPECT_THAT(frame(), testing::MatchesRegex("LddSfd+")) << "the ground is as it was";
    EXPECT_THAT(frame(0.1), testing::MatchesRegex("Kfd+")) << "what stands on it has not stayed alike for long";
    EXPECT_THAT(frame(0.2), testing::MatchesRegex("Ldd+S")) << "all of it has stayed as it was";
    EXPECT_EQ(frame(), "K");
    EXPECT_EQ(frame(1), "K");

    // The text's page is drawn last, over the ground and the green square, which stay in the layer.
    scene.ById("text").Get<Label>()->SetText("2");
    EXPECT_THAT(frame(), testing::MatchesRegex("Ldd+Sfd")) << "a new text, over what has stayed as it was";
    EXPECT_EQ(frame(1), "Kfd") << "too little was added to what stays alike to make the layer again";

    scene.ById("camera").SetPosition({0.5f, 10});
    EXPECT_THAT(frame(), testing::MatchesRegex("bddfd+")) << "the camera moved";
    EXPECT_THAT(frame(), testing::MatchesRegex("LddSfd+"));
    EXPECT_THAT(frame(0.3), testing::MatchesRegex("Ldd+S"));
    EXPECT_EQ(frame(), "K");

    Bitmap changed(300, 300);
    std::ranges::fill(changed.pixels, Bitmap::Pixel{0, 90, 0, 255});
    Sprite(ground[0]->GetSprite()).Replace(changed);
    EXPECT_THAT(frame(), testing::MatchesRegex("bddfd+")) << "a picture on the ground has new pixels";
    EXPECT_THAT(frame(), testing::MatchesRegex("LddSfd+"));
    // Its new pixels may move the small pictures to another page once more before all is settled.
    std::string settled;
    for (int i = 0; i < 4; ++i) settled = frame(0.3);
    EXPECT_THAT(settled, testing::MatchesRegex("K(fd)?"));

    scene.ById("patch").SetActive(false);
    EXPECT_THAT(frame(), testing::MatchesRegex("bdfd+")) << "a single picture on the ground is drawn as it is";
    EXPECT_THAT(frame(), testing::MatchesRegex("bdfd+"));

    scene.ById("patch").SetActive(true);
    frame.renderer.SendNextFrame();
    EXPECT_THAT(frame(), testing::MatchesRegex("bddfd+")) << "the driver lost the layer";
    Time.unscaledTime = startTime;
    scene.Destroy();
}

// The layer is as large as the screen. A level has no ground, and nothing starts from the town's layer there.
TEST(Drawing, ALayerThatNoFrameStartsFromForASecondIsLetGoOf) {
    Bitmap red(300, 300);
    std::ranges::fill(red.pixels, Bitmap::Pixel{200, 0, 0, 255});
    Screen::Resize(200, 200);
    Node& scene = Template::Parse(R"(
        <Node>
          <Camera y="10" z="-15" fieldOfView="30" tilt="33.6"/>
          <Ground id="ground"><Sprite id="field" width="30" height="30"/><Sprite id="patch" width="4" height="4"/></Ground>
          <Canvas scaleFactor="1"><Image size="120" color="#0f0"/></Canvas>
        </Node>)")
                      .Instantiate();
    for (WorldSprite* sprite : scene.GetAllInChildren<WorldSprite>()) sprite->SetSprite(Sprite::FromBitmap(red));

    const double startTime = Time.unscaledTime;
    LayeredFrames frame{scene};
    frame();
    EXPECT_THAT(frame(), testing::StartsWith("L"));
    EXPECT_THAT(frame(0.5), testing::MatchesRegex("Ldd+S")) << "all of it has stayed as it was";
    EXPECT_EQ(frame(), "K");

    scene.ById("ground").SetActive(false);
    EXPECT_EQ(frame(0.5), "bd") << "kept a little while, for a ground that comes back at once";
    EXPECT_EQ(frame(0.6), "bXd") << "no frame has started from it for a second";
    EXPECT_EQ(frame(1), "bd");

    scene.ById("ground").SetActive(true);
    EXPECT_THAT(frame(), testing::MatchesRegex("bddfd+")) << "the ground is drawn as it is";
    EXPECT_THAT(frame(), testing::MatchesRegex("LddSfd+")) << "and goes into a new layer";
    EXPECT_THAT(frame(), testing::StartsWith("K"));
    Time.unscaledTime = startTime;
    scene.Destroy();
}

TEST(Drawing, FlattenedPiecesLieInTheirOrderAtTheFinestDetail) {
    // A half-clear blue square, and over its top right corner an opaque red one with four times the detail.
    Resources::Mount(Resources::MemorySource(
        {{"art/test/sprites.txt", "test/fine 2 2 0 0 0 0"}, {"art/test/fine.png", RedPng(255)}}));
    Bitmap blue(2, 2), pattern(3, 1);
    std::ranges::fill(blue.pixels, Bitmap::Pixel{0, 0, 128, 128});
    pattern.pixels = {{10, 20, 30, 40}, {200, 100, 50, 255}, {0, 0, 0, 0}};
    const std::array pieces{FlatPiece{Sprite::FromBitmap(blue), {{0, 0}, {2, 2}}},
                            FlatPiece{Sprite::Load("test/fine"), {{1, 1}, {3, 3}}}};

    const Bitmap flat = Flatten({4, 4}, pieces);
    ASSERT_EQ(std::pair(flat.width, flat.height), std::pair(16, 16));
    // Rows from the top.
    EXPECT_EQ(flat.At(0, 15), (Bitmap::Pixel{0, 0, 128, 128}));
    EXPECT_EQ(flat.At(6, 9), (Bitmap::Pixel{255, 0, 0, 255})) << "the later piece lies on top";
    EXPECT_EQ(flat.At(10, 5), (Bitmap::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(flat.At(15, 0), Bitmap::Pixel{});
    EXPECT_EQ(flat.At(0, 0), Bitmap::Pixel{});

    // A piece that lies on the pixels comes out as it went in.
    const Bitmap copied = Flatten({5, 2}, std::array{FlatPiece{Sprite::FromBitmap(pattern), {{1, 1}, {4, 2}}}});
    ASSERT_EQ(std::pair(copied.width, copied.height), std::pair(5, 2));
    for (int x = 0; x < 3; ++x) EXPECT_EQ(copied.At(x + 1, 0), pattern.At(x, 0)) << x;
    EXPECT_EQ(copied.At(0, 0), Bitmap::Pixel{});
    EXPECT_EQ(copied.At(2, 1), Bitmap::Pixel{});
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

// The bytes of the heap in use. The sanitizers' allocator keeps its own count, which the C library's knows nothing of.
int64_t HeapInUse() {
#ifdef __SANITIZE_ADDRESS__
    return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<int64_t>(heap.uordblks + heap.hblkhd);
#endif
}

// Each text is drawn at a scale of its own, and the drawing library keeps the glyphs of the last few hundred scales:
// over a long sitting, megabytes that no later text uses. Once there are that many, they are let go of, and made again
// as they were.
TEST(Drawing, TheGlyphsOfTextsDrawnBeforeAreLetGoOf) {
    const TextLayout text("Every swap takes a move.", TextStyle{.size = 40}, 600);
    const Bitmap before = text.Rasterize(1, Color::White());
    for (int i = 0; i < 256; ++i) text.Rasterize(2 + i / 1000.0f, Color::White());
    TextLayout::LetGoOfGlyphs();
    const int64_t start = HeapInUse();
    for (int i = 0; i < 256; ++i) text.Rasterize(1 + i / 1000.0f, Color::White());
    const int64_t grown = HeapInUse() - start;
    ASSERT_GT(grown, 1 << 20) << "the glyphs of 256 scales";
    TextLayout::LetGoOfGlyphs();
    EXPECT_LT(HeapInUse() - start, grown / 4);
    EXPECT_EQ(text.Rasterize(1, Color::White()).pixels, before.pixels);
}

// A window's texts are each drawn at a scale of their own. Their glyphs go once the frame has drawn them, rather than
// staying until the next scene, a megabyte or two at the moment the window opens and holds the most.
TEST(Drawing, TheGlyphsOfAWindowsTextsGoOnceTheFrameHasDrawnThem) {
    Screen::Resize(800, 600);
    RecordingBackend backend;
    Renderer renderer(backend);
    const auto drawAndClose = [&](float firstSize) {
        std::string labels;
        for (int i = 0; i < 40; ++i) {
            labels += fmt::format(R"(<Label text="Every swap takes a move." fontSize="{}" size="700 60" y="{}"/>)",
                                  firstSize + i * 0.37f, i * 10 - 200);
        }
        Node& window = Template::Parse("<Canvas scaleFactor='1'>" + labels + "</Canvas>").Instantiate();
        renderer.Draw(window);
        window.Destroy();
        Stage::Step();
        renderer.Draw(Stage::Root());
    };
    // The fonts are read, and the glyphs of the first texts go.
    drawAndClose(20);
    const int64_t start = HeapInUse();
    drawAndClose(40);
    EXPECT_LT(HeapInUse() - start, 300 << 10) << "the glyphs of 40 scales";
}

}  // namespace
}  // namespace Kavro
