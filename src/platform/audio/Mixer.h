// The device end of audio. SDL_mixer decodes and owns the device; the voices are summed here, because its channels
// cannot seek and its one music stream cannot cross-fade.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Kavro::Mixer {

// Interleaved stereo at the device's rate. Long clips are decoded in the background and wait until they are ready.
// A long Ogg Vorbis clip that is already in the device's form, which is what music is, keeps only its file and is
// decoded as it plays: whole, a minute of music would take ten megabytes.
struct Samples {
    std::span<const std::int16_t> values;
    std::shared_ptr<void> storage;
    std::atomic<bool> isReady = false;

    // Of a clip decoded as it plays; `values` stays empty.
    std::string encoded;
    std::size_t encodedFrames = 0;
    bool IsStreamed() const { return !encoded.empty(); }

    // Of a short clip decoded whole: its file, to decode it again once it has given its samples back, and when it was
    // last started.
    std::string name, file;
    std::int64_t lastStart = 0;
};

// Short clips decoded whole keep their samples up to this much in all; past it the least recently started of those
// that no voice is playing give theirs back, and are decoded again when they next play, which takes 2 or 3 ms.
constexpr std::size_t WholeClipBudget = 4 << 20;

// One voice's place in a clip decoded as it plays.
struct Stream;

struct Voice {
    std::shared_ptr<const Samples> samples;
    bool loop = false;
    float pitch = 1;
    int priority = 0;
    std::atomic<float> gain = 0;
    std::atomic<bool> isStopped = false;

    // The mixing thread's, once the voice has started.
    double seconds = 0;
    float lastGain = 0;
    bool hasSounded = false;
    std::shared_ptr<Stream> stream;
};

// The most voices that sound at once; past it the least important fades out.
constexpr std::size_t MaxVoices = 32;

// Null without a device.
std::shared_ptr<Samples> Decode(std::string name, std::string bytes);
// Before a voice of the clip starts: decodes a short clip again if it gave its samples back.
void Prepare(Samples& samples);
void Start(std::shared_ptr<Voice> voice);
// What the clips decoded whole hold, all together.
std::size_t DecodedBytes();

// Keeps interleaved stereo sums, in sample units, within what the device can take by turning them down smoothly
// rather than cutting their tops off. `gain` carries from one buffer to the next, and starts at 1; sums that fit pass
// through untouched once it is back there.
void Limit(std::span<float> sum, float& gain);

}  // namespace Kavro::Mixer
