#include <fmt/format.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <vorbis/vorbisfile.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <thread>

#include "platform/audio/Audio.h"
#include "platform/audio/Mixer.h"
#include "platform/base/Log.h"
#include "platform/base/Reset.h"
#include "platform/device/Device.h"
#include "platform/device/Unicode.h"
#include "platform/scene/Stage.h"
#include "platform/storage/Digest.h"
#include "platform/storage/Files.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Zip.h"
#include "platform/window/Screen.h"
#include "support/DiskAudio.h"
#include "support/ExpectedErrors.h"
#include "support/TestEnvironment.h"
#include "support/WallClock.h"
#include "support/Wav.h"

namespace Kavro {
namespace {

using namespace testing;

TEST(Files, AFailedWriteLeavesTheOldContent) {
    const auto path = TestFolder() / "save";
    Files::WriteAtomic(path, "old");

    // A full disk, as far as the temporary file can tell.
    std::filesystem::create_symlink("/dev/full", TestFolder() / "save.tmp");
    EXPECT_THROW(Files::WriteAtomic(path, "new"), std::filesystem::filesystem_error);
    EXPECT_EQ(Files::Read(path, 64 << 20), "old");

    Files::WriteAtomic(path, "new");
    EXPECT_EQ(Files::Read(path, 64 << 20), "new");
}

TEST(Files, OnlyOneCopyOfTheGameHoldsTheDataFolder) {
    auto first = std::make_unique<Files::InstanceLock>();
    EXPECT_FALSE(first->IsHeldByAnother());
    EXPECT_TRUE(Files::InstanceLock().IsHeldByAnother());

    first.reset();
    EXPECT_FALSE(Files::InstanceLock().IsHeldByAnother());
}

TEST(PlayerPrefs, AreWrittenAtTheEndOfTheFrameAndKeepTheirKinds) {
    PlayerPrefs::SetInt("i", 3);
    PlayerPrefs::SetFloat("f", 2);
    PlayerPrefs::SetString("s", "");
    const std::string id = Device::UniqueId();
    EXPECT_FALSE(Files::Read(Files::DataFolder() / "settings.json", 64 << 20));
    Stage::Step();
    EXPECT_TRUE(Files::Read(Files::DataFolder() / "settings.json", 64 << 20));

    ResetProcess();
    EXPECT_EQ(PlayerPrefs::GetInt("i"), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("f", -1), -1);
    EXPECT_TRUE(PlayerPrefs::HasKey("s"));
    EXPECT_EQ(Device::UniqueId(), id);
}

// Where an id that could not be read gave the player a new one at every start, and a line of the library's own text.
TEST(Device, AnIdThatCantBeReadIsSetAsideOnceAndTheNewOneKept) {
    const auto path = Files::DataFolder() / "device_id";
    const std::pair<const char*, std::function<void()>> kinds[] = {
        {"folder", [&] { std::filesystem::create_directories(path / "inside"); }},
        {"pipe", [&] { mkfifo(path.c_str(), 0600); }},
        {"link to a device", [&] { std::filesystem::create_symlink("/dev/zero", path); }}};
    for (const auto& [kind, make] : kinds) {
        SCOPED_TRACE(kind);
        std::filesystem::remove_all(path);
        std::filesystem::remove_all(path.string() + ".refused-1");
        make();
        ResetProcess();
        std::vector<std::string> warnings;
        std::string id;
        {
            const Log::Listener listener([&](LogLevel level, std::string_view line) {
                if (level == LogLevel::Warning) warnings.emplace_back(line);
            });
            id = Device::UniqueId();
        }
        EXPECT_THAT(warnings, ElementsAre(StartsWith("The file " + path.string() + " can't be read: it is")));
        EXPECT_EQ(Files::Read(path, 100), id);
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path.string() + ".refused-1")));
        for (int start = 0; start < 2; ++start) {
            ResetProcess();
            EXPECT_EQ(Device::UniqueId(), id);
        }
    }
}

TEST(PlayerPrefs, ADamagedFileIsReportedAndStartsAfresh) {
    for (const std::string& text : {std::string("{\"i\": "), std::string("[1]"), std::string(1'000'000, '[')}) {
        Files::WriteAtomic(Files::DataFolder() / "settings.json", text);
        const ExpectedErrors errors{"settings.json"};
        EXPECT_FALSE(PlayerPrefs::HasKey("i"));
        ResetProcess();
    }
}

TEST(Zip, UnpacksWhatWasPackedAndRefusesHostileArchives) {
    const std::string archive = Zip::Pack({{"Art/a.txt", std::string(1000, 'a')}, {"b.txt", std::string(1000, 'b')}});
    Resources::Mount(Zip::AsResourceSource(archive));
    EXPECT_EQ(Resources::Read("art/A"), std::string(1000, 'a'));

    const auto failsWith = [](const char* text) { return ThrowsMessage<std::runtime_error>(HasSubstr(text)); };
    EXPECT_THAT([&] { Zip::Unpack(archive, 1500); }, failsWith("too large at b.txt"));
    EXPECT_THAT([] { Zip::Unpack(Zip::Pack({{"a/../../x", ""}})); }, failsWith("unsafe name"));
    EXPECT_THAT([] { Zip::Unpack(Zip::Pack({{"/etc/x", ""}})); }, failsWith("unsafe name"));
    EXPECT_THAT([&] { Zip::Unpack(archive.substr(0, archive.size() / 2)); }, failsWith("Bad zip"));
}

TEST(Digest, MatchesThePublishedValues) {
    EXPECT_EQ(Digest::Md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Digest::Sha1("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Digest::ToBase64("foob"), "Zm9vYg==");
    EXPECT_EQ(Digest::FromBase64("Zm9v\r\nYg=="), "foob");
    EXPECT_EQ(Digest::FromBase64(""), "");
    for (const char* text : {"Zm9", "Zg=a", "Z===", "Zg==Zg==", "Z*9v"}) EXPECT_FALSE(Digest::FromBase64(text)) << text;
}

TEST(Unicode, CountsCodePointsAndSurvivesBadBytes) {
    EXPECT_EQ(Unicode::Truncate("я😀z", 2), "я😀");
    EXPECT_EQ(Unicode::Trim("\u3000 я\u00A0\n"), "я");
    EXPECT_EQ(Unicode::Trim(" \x80 \xE2"), "\x80 \xE2");
    EXPECT_EQ(Unicode::Length("\xF0\x9F"), 2);
}

// Links go to the desktop's opener, found on the PATH; the store's pages to the game's own stand-in.
TEST(Device, OpensOnlyLinksOfKnownKindsAndSaysWhenNothingOpensThem) {
    const std::filesystem::path folder = TestFolder() / "bin";
    std::filesystem::create_directories(folder);
    const std::string opener = (folder / "xdg-open").string(), path = std::getenv("PATH") ? std::getenv("PATH") : "";
    Files::WriteAtomic(opener, "#!/bin/sh\n");
    chmod(opener.c_str(), 0755);
    setenv("PATH", ("/nowhere:" + folder.string()).c_str(), 1);
    for (const char* link : {"HTTPS://example.test/a b", "mailto:a@example.test", "market://details"})
        EXPECT_TRUE(Device::OpenLink(link)) << link;
    for (const char* link : {"file:///etc/passwd", "-http://x", "javascript:x", ""})
        EXPECT_FALSE(Device::OpenLink(link)) << link;

    std::filesystem::remove(opener);
    EXPECT_FALSE(Device::OpenLink("https://example.test/a"));
    EXPECT_TRUE(Device::OpenLink("market://details"));
    setenv("PATH", path.c_str(), 1);
}

TEST(Audio, TheLengthOfEveryShippedClipCanBeReadWithoutADevice) {
    const std::vector<std::string> paths = Resources::List("Sounds");
    ASSERT_THAT(paths, Not(IsEmpty()));

    for (const std::string& path : paths)
        EXPECT_THAT(AudioClip(path, *Resources::Read(path)).Length(), AllOf(Gt(0.01f), Lt(300))) << path;
}

TEST(Audio, TheDeviceGetsTheSumOfTheVoices) {
    const auto output = OpenDiskDevice();

    // The long clip is decoded in the background, and the short one has to loop to still be there.
    AudioSource music, hum;
    music.Play(AudioClip("long", SteadyWav(2, 1000)), true, 1.5f);
    hum.SetVolume(0.5f);
    hum.Play(AudioClip("short", SteadyWav(0.01f, 400)), true);

    EXPECT_TRUE(DeviceGets(output, 1200));
}

TEST(Audio, PastTheMostVoicesTheOldestEffectGivesWayAndMusicPlaysOn) {
    const auto output = OpenDiskDevice();

    AudioSource music, effects;
    music.Play(AudioClip("music", SteadyWav(0.1f, 1000)), true);
    const AudioClip blip("blip", SteadyWav(0.4f, 10));
    for (std::size_t i = 0; i < Mixer::MaxVoices + 8; ++i) effects.PlayOneShot(blip);

    const std::int16_t full = 1000 + 10 * (Mixer::MaxVoices - 1);
    EXPECT_TRUE(DeviceGets(output, full));
    // Those that had been heard before they gave way fade out over a buffer.
    EXPECT_LE(std::ranges::count_if(DeviceOutput(output), [&](std::int16_t value) { return value > full; }), 2 * 1024);
}

TEST(Audio, ShortClipsKeepTheirSamplesWithinABudgetAndPlayAgainOnceTheyHaveGivenThemBack) {
    const auto output = OpenDiskDevice();
    // A quarter of a second is 44 KB in the device's form.
    const auto clipAt = [](int i) { return AudioClip(fmt::format("clip{}", i), SteadyWav(0.25f, 100 + i)); };
    constexpr int Count = 130;
    AudioSource held, again;
    std::array<AudioSource, Count> once;
    std::vector<AudioClip> clips;
    clips.push_back(clipAt(0));
    clips.push_back(clipAt(1));
    held.Play(clips[1], true);
    // Each is heard once, and its source keeps the sound after it has ended, as the game's sources do.
    for (int i = 2; i < Count; ++i) {
        clips.push_back(clipAt(i));
        once[i].PlayOneShot(clips.back());
    }
    // Until the clips heard once fill much of the budget.
    EXPECT_TRUE(WaitOnWallClock([] { return Mixer::DecodedBytes() > Mixer::WholeClipBudget / 2; }));

    // The first went long ago, while the one that plays has kept its samples; both sound.
    again.Play(clips[0], true);
    EXPECT_LE(Mixer::DecodedBytes(), Mixer::WholeClipBudget);
    EXPECT_GT(Mixer::DecodedBytes(), Mixer::WholeClipBudget / 2);
    EXPECT_TRUE(DeviceGets(output, 100 + 101));
}

// The largest change from one frame to the next of the device's output, from the `skip`th sample on.
int LargestStep(const std::filesystem::path& output, std::size_t skip) {
    const std::vector<std::int16_t> heard = DeviceOutput(output, skip);
    int largest = 0;
    for (std::size_t i = 2; i < heard.size(); ++i) largest = std::max(largest, std::abs(heard[i] - heard[i - 2]));
    return largest;
}

TEST(Audio, PausingAndGivingWayFadeRatherThanClick) {
    const auto output = OpenDiskDevice();
    AudioSource music, effects;
    // Long enough not to come round to its end, where the decoder eases it, while the test listens.
    music.Play(AudioClip("music", SteadyWav(0.7f, 1000)), true);
    const AudioClip silence("silence", SteadyWav(0.4f));
    ASSERT_THAT(LevelsHeardNext(output, 0.05f), ElementsAre(1000));

    const std::size_t start = DeviceOutput(output).size();
    Audio::SetPaused(true);
    EXPECT_THAT(LevelsHeardNext(output, 0.1f), ElementsAre(0));
    effects.PlayOneShot(silence);
    Audio::SetPaused(false);
    EXPECT_THAT(LevelsHeardNext(output, 0.1f), ElementsAre(1000));

    // The music is the oldest of as many loops as can sound, and so gives way to one more.
    std::array<AudioSource, Mixer::MaxVoices> loops;
    for (AudioSource& loop : loops) loop.Play(silence, true);
    EXPECT_THAT(LevelsHeardNext(output, 0.1f), ElementsAre(0));
    CloseDiskDevice();
    EXPECT_LE(LargestStep(output, start), 4);
}

// Every frame of a stereo Ogg Vorbis file at the device's rate, decoded from the start to the end.
std::vector<std::int16_t> DecodedWhole(const std::filesystem::path& file) {
    OggVorbis_File decoder;
    if (ov_fopen(file.c_str(), &decoder) != 0) return {};
    std::vector<std::int16_t> values;
    std::array<std::int16_t, 4096> block;
    int section = 0;
    for (long read;
         (read = ov_read(&decoder, reinterpret_cast<char*>(block.data()), sizeof block, 0, 2, 1, &section)) != 0;) {
        if (read > 0) values.insert(values.end(), block.begin(), block.begin() + read / 2);
    }
    ov_clear(&decoder);
    return values;
}

TEST(Audio, MusicIsDecodedAsItPlaysAndSoundsAsTheWholeClipWouldAcrossItsLoop) {
    const std::string path = "Sounds/town_theme.ogg";
    const std::vector<std::int16_t> whole = DecodedWhole(Resources::ShippedFolder() / path);
    ASSERT_GT(whole.size(), 44100u * 2);
    const auto output = OpenDiskDevice();

    // Only the file is kept.
    const std::shared_ptr<Mixer::Samples> samples = Mixer::Decode(path, *Resources::Read(path));
    ASSERT_TRUE(samples);
    EXPECT_TRUE(samples->IsStreamed());
    EXPECT_THAT(samples->values, IsEmpty());
    EXPECT_EQ(samples->encodedFrames, whole.size() / 2);

    // Started a little before its end, at half volume, which the limiter leaves alone: it comes round to its
    // beginning without a seam.
    const std::size_t frames = whole.size() / 2, startFrame = frames - 3000;
    auto voice = std::make_shared<Mixer::Voice>();
    voice->samples = samples;
    voice->loop = true;
    voice->gain = 0.5f;
    voice->seconds = static_cast<double>(startFrame) / 44100;
    Mixer::Start(voice);

    std::vector<std::int16_t> expected;
    for (std::size_t frame = startFrame; frame < startFrame + 9000; ++frame) {
        for (int channel = 0; channel < 2; ++channel)
            expected.push_back(static_cast<std::int16_t>(whole[frame % frames * 2 + channel] * 0.5f));
    }
    std::vector<std::int16_t> heard;
    const auto firstSound = [](const std::vector<std::int16_t>& values) {
        return std::ranges::find_if(values, [](std::int16_t value) { return value != 0; }) - values.begin();
    };
    WaitOnWallClock([&] {
        heard = DeviceOutput(output);
        return firstSound(heard) + std::ssize(expected) <= std::ssize(heard);
    });
    CloseDiskDevice();

    const std::ptrdiff_t shift = firstSound(heard) - firstSound(expected);
    ASSERT_GE(shift, 0);
    ASSERT_GE(std::ssize(heard), shift + std::ssize(expected));
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_NEAR(heard[shift + i], expected[i], 1) << "frame " << startFrame + i / 2;
}

TEST(Audio, TheMixIsTurnedDownRatherThanClippedAndComesBack) {
    float gain = 1;
    std::vector<float> fits(2048, 30000);
    Mixer::Limit(fits, gain);
    EXPECT_THAT(fits, Each(30000));

    // Three loud voices that add up to a tone three times as loud as the device can play.
    std::vector<float> tone(2 * 4096);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = 3 * 32767 * std::sin(2 * std::numbers::pi_v<float> * 441 * static_cast<float>(i / 2) / 44100);
    std::vector<float> limited = tone;
    Mixer::Limit(std::span(limited).first(2048), gain);
    Mixer::Limit(std::span(limited).subspan(2048), gain);

    const float top = std::ranges::max(limited, {}, [](float value) { return std::abs(value); });
    EXPECT_THAT(std::abs(top), AllOf(Le(32767), Gt(30000)));
    for (std::size_t i = 0; i < tone.size(); ++i) {
        ASSERT_LE(std::abs(limited[i]), std::abs(tone[i])) << i;
        ASSERT_GE(limited[i] * tone[i], 0) << i;
    }
    // A clipped tone would sit at the top for most of its time; a turned-down one keeps its shape.
    const auto atTop =
        std::ranges::count_if(limited, [&](float value) { return std::abs(value) > 0.99f * std::abs(top); });
    EXPECT_LT(atTop, std::ssize(limited) / 7);

    std::vector<float> silence(2 * 44100 / 3);
    Mixer::Limit(silence, gain);
    EXPECT_EQ(gain, 1);
}

}  // namespace
}  // namespace Kavro
