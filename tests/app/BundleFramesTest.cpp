/*
 * Measures how long the game's frames take while it downloads and mounts a bundle of five
 * megabytes from the local services. Two frame systems time each frame from its Begin phase to its
 * End phase and share their figures with the test through file-level variables. The test packs and
 * publishes the bundle before it boots the game, waits for the manifest, and turns the timing on
 * just before the load starts. The longest frame is recorded and printed, not checked against a
 * limit; what must hold is that the bundle loads and has its asset.
 */
#include <chrono>
#include <random>
#include <thread>

#include "app/GameTest.h"
#include "platform/scene/Stage.h"
#include "platform/storage/Files.h"
#include "playtest/ServicesHost.h"
#include "server/bundles/BundleLoaders.h"
#include "server/bundles/LoadableContentManager.h"
#include "server/manifest/ManifestManager.h"
#include "services/Services.h"

namespace Kavro {
namespace {

using Clock = std::chrono::steady_clock;

// Set as each frame begins; the test also paces its loop by it.
Clock::time_point frameStart;
std::chrono::nanoseconds longestFrame{0};
// Off while the game boots and waits for the manifest, so those frames do not count towards the
// longest.
bool timing = false;

const FrameSystem frameBegins(FramePhase::Begin, [] { frameStart = Clock::now(); });
const FrameSystem frameEnds(FramePhase::End, [] {
    if (timing) longestFrame = std::max(longestFrame, Clock::now() - frameStart);
});

// Of bytes that do not compress, so that the archive is as large as what it holds.
std::string Noise(std::size_t size) {
    // The fixed seed gives the same bytes on every run.
    std::mt19937 bits(7);
    std::string noise(size, '\0');
    for (char& byte : noise) byte = static_cast<char>(bits() & 0xff);
    return noise;
}

TEST(BundleFrames, AFiveMegabyteBundleDownloadsAndMountsBesideTheFrames) {
    const auto content = Files::DataFolder() / "content";
    const auto bundle = Files::DataFolder() / "big_news";
    std::filesystem::create_directories(bundle / "sounds");
    Files::WriteAtomic(bundle / "sounds" / "noise.wav", Noise(5 << 20));
    std::filesystem::create_directories(content / "bundles");
    Services::PackBundle(bundle, content / "bundles" / "big_news.zip");
    ASSERT_GE(std::filesystem::file_size(content / "bundles" / "big_news.zip"), 5u << 20);

    const auto calendar = Files::DataFolder() / "calendar.json";
    Files::WriteAtomic(calendar, R"({"entries": [{"type": "news_message", "id": "big_news", "distribution": "permanent",
        "schedule": {"first_start": "2026-01-01T00:00:00Z", "duration": "3650d"}}]})");
    ServicesHost::UseContentFolder(content);
    ServicesHost::UseCalendarFile(calendar);

    GameDriver game(Files::DataFolder() / "player");
    game.Boot();
    auto& manifest = game.Session().Managers.Get<ManifestManager>();
    game.WaitUntil([&] { return manifest.Entries().contains("news_message"); }, "the manifest");
    // A copy, so the entry stays valid even if the manifest's list changes during the load.
    const ManifestEntry entry = manifest.Entries().at("news_message").front();
    game.Wait(1);

    timing = true;
    game.Session().Managers.Get<LoadableContentManager>().StartLoadEntry(entry);
    // At the pace of a real display, which leaves the download and the unpacking their real time.
    const auto loader = [&] { return BundleLoadersManager::Instance().GetLoader(entry); };
    // Gives up after 1800 frames, about 30 seconds at this pace.
    for (int frame = 0; frame < 60 * 30 && !(loader() && loader()->IsLoaded()); ++frame) {
        game.Wait(1 / 60.f);
        // Sleeps out the rest of the 16.667 ms since the frame began, and not at all if it took
        // longer. The sleep comes after the End phase, so it is not part of the measured time.
        std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16'667));
    }
    timing = false;
    ASSERT_TRUE(loader() && loader()->IsLoaded())
        << static_cast<int>(loader() ? loader()->LoadingState() : BundleLoaderState::Waiting);

    const auto milliseconds = std::chrono::duration<double, std::milli>(longestFrame).count();
    RecordProperty("longest_frame_ms", std::to_string(milliseconds));
    std::printf("longest frame while the bundle loaded: %.2f ms\n", milliseconds);
    EXPECT_TRUE(BundleLoadersManager::Instance().GetLoader(entry)->HasAsset("sounds/noise"));

    // The host's folders outlast this test's game, so they are reset for the tests that follow in
    // the same process.
    ServicesHost::UseContentFolder({});
    ServicesHost::UseCalendarFile({});
}

}  // namespace
}  // namespace Kavro
