#include "platform/audio/Mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fmt/format.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>
#include <mutex>
#include <span>
#include <tuple>

#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/base/Reset.h"
#include "platform/base/SharedLibrary.h"
#include "platform/window/Screen.h"

namespace Kavro {
namespace {

// Loaded once the game is on its way, with the decoders that it brings.
const SharedLibrary mixerLibrary("libSDL2_mixer-2.0.so.0");

// What the game calls of it: it opens the device and decodes the short clips.
struct MixerFunctions {
    decltype(&Mix_OpenAudioDevice) openAudioDevice = KAVRO_LOADED(mixerLibrary, Mix_OpenAudioDevice);
    decltype(&Mix_Init) init = KAVRO_LOADED(mixerLibrary, Mix_Init);
    decltype(&Mix_HookMusic) hookMusic = KAVRO_LOADED(mixerLibrary, Mix_HookMusic);
    decltype(&Mix_CloseAudio) closeAudio = KAVRO_LOADED(mixerLibrary, Mix_CloseAudio);
    decltype(&Mix_Quit) quit = KAVRO_LOADED(mixerLibrary, Mix_Quit);
    decltype(&Mix_LoadWAV_RW) loadWavRw = KAVRO_LOADED(mixerLibrary, Mix_LoadWAV_RW);
    decltype(&Mix_FreeChunk) freeChunk = KAVRO_LOADED(mixerLibrary, Mix_FreeChunk);
};

const MixerFunctions& SdlMixer() {
    static const MixerFunctions functions;
    return functions;
}

using Mixer::Samples;
using Mixer::Voice;

constexpr int SampleRate = 44100;
constexpr int Channels = 2;
constexpr int BufferFrames = 1024;
// The limiter leaves a little room under full scale, turns down over 2 ms ahead of a peak that it can see within the
// buffer, and comes back to full gain at most in a quarter of a second.
constexpr float LimiterCeiling = 32000;
constexpr float LimiterAttack = 1.0f / (0.002f * SampleRate);
constexpr float LimiterRelease = 1.0f / (0.25f * SampleRate);
// Anything larger would hold up a frame.
constexpr std::size_t LargestDecodedAtOnce = 64 << 10;
// A clip decoded as it plays is decoded so many frames at a time, a little more than a device buffer.
constexpr std::size_t StreamedFrames = 2048;

bool isOpen = false;
bool hasTriedToOpen = false;
std::atomic<bool> isPaused = false;
std::atomic<float> globalVolume = 1;
std::vector<std::future<void>> decoders;

std::mutex voicesLock;
std::vector<std::shared_ptr<Voice>> voices;
// The mixing thread's.
float limiterGain = 1;

const ResetRegistration reset(ResetPhase::Work, [] {
    Audio::CloseDevice();
    hasTriedToOpen = false;
    isPaused = false;
    globalVolume = 1;
});

}  // namespace

// The decoder reads the file where it lies in memory. `window` holds the frames last decoded, from `first` on, and
// `next` is the frame that the decoder would give next, so that playing on needs no seek.
struct Mixer::Stream {
    OggVorbis_File file{};
    bool isOpen = false;
    std::string_view bytes;
    std::size_t at = 0;
    std::vector<std::int16_t> window;
    std::size_t first = 0, next = 0;

    Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    ~Stream() {
        if (isOpen) ov_clear(&file);
    }

    // The frame's values, or null past the end or when the file is damaged there.
    const std::int16_t* FrameAt(std::size_t frame);
};

namespace {

std::size_t ReadStream(void* into, std::size_t size, std::size_t count, void* source) {
    auto& stream = *static_cast<Mixer::Stream*>(source);
    const std::size_t bytes = std::min(size * count, stream.bytes.size() - stream.at);
    std::memcpy(into, stream.bytes.data() + stream.at, bytes);
    stream.at += bytes;
    return size == 0 ? 0 : bytes / size;
}

int SeekStream(void* source, ogg_int64_t offset, int whence) {
    auto& stream = *static_cast<Mixer::Stream*>(source);
    const ogg_int64_t origin = whence == SEEK_SET   ? 0
                               : whence == SEEK_CUR ? static_cast<ogg_int64_t>(stream.at)
                                                    : static_cast<ogg_int64_t>(stream.bytes.size());
    const ogg_int64_t target = origin + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(stream.bytes.size())) return -1;
    stream.at = static_cast<std::size_t>(target);
    return 0;
}

long TellStream(void* source) {
    return static_cast<long>(static_cast<Mixer::Stream*>(source)->at);
}

// Null unless the bytes are Ogg Vorbis in the device's own rate and channels, which can be played without converting.
std::shared_ptr<Mixer::Stream> OpenStream(std::string_view bytes) {
    if (!bytes.starts_with("OggS")) return nullptr;
    auto stream = std::make_shared<Mixer::Stream>();
    stream->bytes = bytes;
    const ov_callbacks callbacks{ReadStream, SeekStream, nullptr, TellStream};
    stream->isOpen = ov_open_callbacks(stream.get(), &stream->file, nullptr, 0, callbacks) == 0;
    if (!stream->isOpen || !ov_seekable(&stream->file) || ov_streams(&stream->file) != 1) return nullptr;
    const vorbis_info* info = ov_info(&stream->file, -1);
    if (!info || info->channels != Channels || info->rate != SampleRate) return nullptr;
    return stream;
}

}  // namespace

const std::int16_t* Mixer::Stream::FrameAt(std::size_t frame) {
    if (frame >= first && frame < first + window.size() / Channels) return &window[(frame - first) * Channels];
    if (frame != next) {
        if (ov_pcm_seek(&file, static_cast<ogg_int64_t>(frame)) != 0) return nullptr;
        next = frame;
    }

    constexpr int FrameBytes = Channels * sizeof(std::int16_t);
    constexpr int IsBigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN;
    window.resize(StreamedFrames * Channels);
    std::size_t got = 0;
    for (int holes = 0; got < StreamedFrames && holes < 8;) {
        int section = 0;
        const long read = ov_read(&file, reinterpret_cast<char*>(&window[got * Channels]),
                                  static_cast<int>((StreamedFrames - got) * FrameBytes), IsBigEndian, 2, 1, &section);
        // A gap in the data, which the decoder steps over.
        if (read == OV_HOLE) {
            ++holes;
            continue;
        }
        if (read <= 0) break;
        got += static_cast<std::size_t>(read) / FrameBytes;
    }
    window.resize(got * Channels);
    first = frame;
    next = frame + got;
    return got ? window.data() : nullptr;
}

namespace {

std::atomic<std::size_t> decodedBytes = 0;
// The short clips decoded whole, which can give their samples back.
std::vector<std::weak_ptr<Samples>> wholeClips;
std::int64_t starts = 0;

void DecodeInto(Samples& samples, const std::string& name, const std::string& bytes) {
    SDL_RWops* file = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    const std::shared_ptr<Mix_Chunk> chunk(SdlMixer().loadWavRw(file, 1), [](Mix_Chunk* chunk) {
        if (!chunk) return;
        decodedBytes -= chunk->alen;
        SdlMixer().freeChunk(chunk);
    });
    if (chunk) {
        decodedBytes += chunk->alen;
        const auto* values = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        samples.values = {values, chunk->alen / sizeof *values};
        samples.storage = chunk;
    } else {
        Log::Error(fmt::format("Can't decode the sound {}: {}", name, Mix_GetError()));
    }
    samples.isReady = true;
}

// Lets the least recently started short clips that no voice is playing, but for the one about to play, give back their
// samples until all that are decoded whole fit the budget again. A voice that has ended reads its clip no more, though
// its source may hold it still.
void KeepWithinBudget(const Samples& playing) {
    // Freed after the lock: freeing takes the device's lock, which the mixing thread holds while it takes ours.
    std::vector<std::shared_ptr<void>> released;
    const std::lock_guard lock(voicesLock);
    std::vector<const Samples*> heard{&playing};
    for (const auto& voice : voices) heard.push_back(voice->samples.get());
    std::erase_if(wholeClips, [](const auto& clip) { return clip.expired(); });
    std::ranges::sort(wholeClips, {}, [](const auto& clip) {
        const auto samples = clip.lock();
        return samples ? samples->lastStart : 0;
    });
    std::size_t kept = decodedBytes;
    for (const std::weak_ptr<Samples>& clip : wholeClips) {
        if (kept <= Mixer::WholeClipBudget) break;
        const auto samples = clip.lock();
        if (!samples || !samples->storage || std::ranges::find(heard, samples.get()) != heard.end()) continue;
        kept -= std::min(kept, samples->values.size_bytes());
        samples->values = {};
        released.push_back(std::move(samples->storage));
    }
}

// Adds the voice's next stretch to the sum. Returns whether it has more.
bool MixVoice(Voice& voice, std::span<float> sum) {
    const bool isStopping = voice.isStopped;
    if (!voice.samples->isReady) return !isStopping;

    const Samples& clip = *voice.samples;
    const std::span<const std::int16_t> values = clip.values;
    const std::size_t clipFrames = clip.IsStreamed() ? clip.encodedFrames : values.size() / Channels;
    const std::size_t frames = sum.size() / Channels;
    if (clipFrames == 0) return false;
    if (clip.IsStreamed() && !voice.stream && !(voice.stream = OpenStream(clip.encoded))) return false;

    // The gain glides across the buffer, since a jump would click.
    const float target = isStopping || isPaused ? 0 : voice.gain * globalVolume;
    voice.hasSounded = true;
    const float glide = (target - voice.lastGain) / frames;
    double position = std::round(voice.seconds * SampleRate);

    for (std::size_t frame = 0; frame < frames; ++frame, position += voice.pitch) {
        if (position >= clipFrames && !voice.loop) return false;

        const std::size_t source = static_cast<std::size_t>(position) % clipFrames;
        const std::int16_t* heard = voice.stream ? voice.stream->FrameAt(source) : &values[source * Channels];
        if (!heard) return false;
        const float gain = voice.lastGain + glide * frame;
        for (int channel = 0; channel < Channels; ++channel) sum[frame * Channels + channel] += heard[channel] * gain;
    }

    voice.seconds = position / SampleRate;
    voice.lastGain = target;
    return !isStopping;
}

// Runs on the device's thread, over a buffer that is already silent. A pause first lets every voice fade out over one
// buffer, and then holds them where they are.
void FillBuffer(void*, Uint8* buffer, int size) {
    static std::vector<float> sum;
    sum.assign(size / sizeof(std::int16_t), 0);
    {
        const std::lock_guard lock(voicesLock);
        const auto isSilent = [](const auto& voice) { return voice->lastGain == 0 || !voice->samples->isReady; };
        if (isPaused && std::ranges::all_of(voices, isSilent)) return;
        std::erase_if(voices, [](const auto& voice) { return !MixVoice(*voice, sum); });
    }
    Mixer::Limit(sum, limiterGain);
    std::ranges::transform(sum, reinterpret_cast<std::int16_t*>(buffer), [](float value) {
        return static_cast<std::int16_t>(std::clamp(value, -32768.0f, 32767.0f));
    });
}

}  // namespace

std::shared_ptr<Samples> Mixer::Decode(std::string name, std::string bytes) {
    if (Screen::HasDisplay() && !std::exchange(hasTriedToOpen, true)) Audio::OpenDevice();
    if (!isOpen) return nullptr;

    auto samples = std::make_shared<Samples>();
    if (bytes.size() > LargestDecodedAtOnce) {
        // Opening the file reads only its headers, and finding its length a few pages near its end.
        if (const auto stream = OpenStream(bytes)) {
            const ogg_int64_t frames = ov_pcm_total(&stream->file, -1);
            if (frames > 0) {
                samples->encodedFrames = static_cast<std::size_t>(frames);
                samples->encoded = std::move(bytes);
                samples->isReady = true;
                return samples;
            }
        }
    }
    if (bytes.size() <= LargestDecodedAtOnce) {
        DecodeInto(*samples, name, bytes);
        if (samples->storage) {
            samples->name = std::move(name);
            samples->file = std::move(bytes);
            samples->lastStart = ++starts;
            wholeClips.push_back(samples);
            KeepWithinBudget(*samples);
        }
        return samples;
    }

    std::erase_if(decoders, [](const auto& decoder) {
        return decoder.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    decoders.push_back(std::async(std::launch::async, [samples, name = std::move(name), bytes = std::move(bytes)] {
        Guarded([&] { DecodeInto(*samples, name, bytes); });
    }));
    return samples;
}

void Mixer::Prepare(Samples& samples) {
    if (samples.file.empty()) return;
    samples.lastStart = ++starts;
    if (samples.storage) return;
    DecodeInto(samples, samples.name, samples.file);
    KeepWithinBudget(samples);
}

std::size_t Mixer::DecodedBytes() {
    return decodedBytes;
}

void Mixer::Limit(std::span<float> sum, float& gain) {
    const std::size_t frames = sum.size() / Channels;
    static thread_local std::vector<float> allowed;
    allowed.resize(frames);

    // The gain each frame needs, lowered further so that it falls no faster than the attack allows towards a peak.
    float next = 1;
    for (std::size_t frame = frames; frame-- > 0;) {
        const float peak = std::max(std::abs(sum[frame * Channels]), std::abs(sum[frame * Channels + 1]));
        next = std::min(peak > LimiterCeiling ? LimiterCeiling / peak : 1.0f, next + LimiterAttack);
        allowed[frame] = next;
    }
    for (std::size_t frame = 0; frame < frames; ++frame) {
        gain = std::min(allowed[frame], std::min(gain + LimiterRelease, 1.0f));
        if (gain == 1) continue;
        for (int channel = 0; channel < Channels; ++channel) sum[frame * Channels + channel] *= gain;
    }
}

void Mixer::Start(std::shared_ptr<Voice> voice) {
    if (!isOpen || !voice->samples) return;
    voice->lastGain = isPaused ? 0 : voice->gain * globalVolume;

    const std::lock_guard lock(voicesLock);
    voices.push_back(std::move(voice));
    const auto isSounding = [](const auto& other) { return !other->isStopped; };
    if (std::ranges::count_if(voices, isSounding) > static_cast<std::ptrdiff_t>(MaxVoices)) {
        // The oldest of the least important gives way; music, which loops, is the last to. One that has been heard
        // fades out, since a cut would click.
        const auto yielding = std::ranges::max_element(
            voices, {}, [](const auto& other) { return std::tuple(!other->isStopped, !other->loop, other->priority); });
        if ((*yielding)->hasSounded) {
            (*yielding)->isStopped = true;
        } else {
            voices.erase(yielding);
        }
    }
}

bool Audio::OpenDevice() {
    if (isOpen) return true;
    const std::lock_guard lock(Screen::DeviceLock());

    isOpen = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
             SdlMixer().openAudioDevice(SampleRate, AUDIO_S16SYS, Channels, BufferFrames, nullptr, 0) == 0;
    if (isOpen) {
        SdlMixer().init(MIX_INIT_OGG);
        SdlMixer().hookMusic(FillBuffer, nullptr);
    } else {
        Log::Warning(fmt::format("No sound device: {}", SDL_GetError()));
    }
    return isOpen;
}

void Audio::CloseDevice() {
    if (!std::exchange(isOpen, false)) return;

    decoders.clear();
    const std::lock_guard lock(Screen::DeviceLock());
    SdlMixer().hookMusic(nullptr, nullptr);
    SdlMixer().closeAudio();
    SdlMixer().quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    voices.clear();
    limiterGain = 1;
}

void Audio::SetPaused(bool paused) {
    isPaused = paused;
}
bool Audio::IsPaused() {
    return isPaused;
}
void Audio::SetGlobalVolume(float volume) {
    globalVolume = volume;
}
float Audio::GlobalVolume() {
    return globalVolume;
}

}  // namespace Kavro
