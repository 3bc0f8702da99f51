/*
 * Measures clips from their file headers and plays them as sounds whose progress is worked out
 * from the unscaled clock, not reported by the mixer. Play and PlayOneShot both go through Start,
 * which drops finished sounds, builds a voice, records its origin and hands it over. The voice
 * stays shared with the mixer, so later volume, mute and stop calls act through its gain and
 * isStopped fields.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "platform/audio/Mixer.h"
#include "platform/base/Clock.h"

namespace Kavro {
namespace {

// The little-endian word that lies `offset` bytes after a marker.
std::optional<std::uint32_t> WordAfter(std::string_view bytes, std::size_t marker, std::size_t offset) {
    // npos is tested first, since adding to it would wrap round to a small number and pass the
    // size check.
    if (marker == std::string_view::npos || marker + offset + 4 > bytes.size()) return std::nullopt;

    std::uint32_t word = 0;
    // Highest byte first: 44 AC 00 00 gives 44100. Without the cast, a signed char of AC would
    // smear ones over the upper bits.
    for (int i = 3; i >= 0; --i) word = word << 8 | static_cast<unsigned char>(bytes[marker + offset + i]);
    return word;
}

// Read from the headers, because the length is needed before the clip is decoded and also when it never will be.
float LengthOf(const std::string& name, std::string_view bytes) {
    std::optional<std::uint32_t> amount;
    std::optional<std::uint32_t> amountPerSecond;
    if (bytes.starts_with("RIFF")) {
        // Data bytes over bytes per second: 352800 / 176400 is 2 s.
        amount = WordAfter(bytes, bytes.find("data"), 4);
        amountPerSecond = WordAfter(bytes, bytes.find("fmt "), 16);
    } else if (bytes.starts_with("OggS")) {
        // The last page holds the final sample position, hence rfind; the rate is in the first
        // header.
        amount = WordAfter(bytes, bytes.rfind("OggS"), 6);
        amountPerSecond = WordAfter(bytes, bytes.find("\1vorbis"), 12);
    }

    if (!amount || amountPerSecond.value_or(0) == 0)
        throw std::runtime_error(name + " is not a WAV or Ogg Vorbis sound");
    return static_cast<float>(*amount) / static_cast<float>(*amountPerSecond);
}

}  // namespace

// Members initialise in declaration order, so the length is read before the bytes are moved away.
AudioClip::AudioClip(std::string name, std::string bytes)
    : _name(std::move(name)), _length(LengthOf(_name, bytes)), _samples(Mixer::Decode(_name, std::move(bytes))) {}

double AudioSource::Sound::Elapsed() const {
    return (Time.unscaledTime - origin) * voice->pitch;
}

bool AudioSource::Sound::HasEnded() const {
    return !voice->loop && Elapsed() >= length;
}

void AudioSource::Play(const AudioClip& clip, bool loop, float startSeconds) {
    for (const Sound& sound : _sounds) {
        // Only flagged here; Start erases it from the list.
        if (!sound.isOneShot) sound.voice->isStopped = true;
    }
    Start(clip, false, loop, std::max(startSeconds, 0.0f), 1);
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    Start(clip, true, false, 0, volumeScale);
}

void AudioSource::Stop() {
    for (const Sound& sound : _sounds) sound.voice->isStopped = true;
    _sounds.clear();
}

bool AudioSource::IsPlaying() const {
    return !std::ranges::all_of(_sounds, &Sound::HasEnded);
}

float AudioSource::PlaybackTime() const {
    const auto sound = std::ranges::find(_sounds, false, &Sound::isOneShot);
    // A zero length would make fmod return NaN.
    if (sound == _sounds.end() || sound->HasEnded() || sound->length == 0) return 0;
    return static_cast<float>(std::fmod(sound->Elapsed(), sound->length));
}

std::vector<float> AudioSource::PlayingScales() const {
    std::vector<float> scales;
    for (const Sound& sound : _sounds) {
        if (!sound.HasEnded()) scales.push_back(sound.scale);
    }
    return scales;
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyGain();
}

void AudioSource::SetMuted(bool muted) {
    _muted = muted;
    ApplyGain();
}

void AudioSource::Start(const AudioClip& clip, bool isOneShot, bool loop, float startSeconds, float scale) {
    std::erase_if(_sounds, [](const Sound& sound) { return sound.voice->isStopped || sound.HasEnded(); });

    if (clip._samples) Mixer::Prepare(*clip._samples);
    const auto voice = std::make_shared<Mixer::Voice>();
    voice->samples = clip._samples;
    voice->loop = loop;
    // Stays above zero because the origin below divides by it. Starting at 3 s with pitch 1.5 puts
    // the origin 2 s back, and Elapsed gives 3 again.
    voice->pitch = std::clamp(_pitch, 0.1f, 4.0f);
    voice->priority = _priority;
    voice->seconds = startSeconds;

    _sounds.push_back({voice, isOneShot, scale, clip.Length(), Time.unscaledTime - startSeconds / voice->pitch});
    // Must precede Mixer::Start, which takes the voice's gain as its opening level.
    ApplyGain();
    Mixer::Start(voice);
}

void AudioSource::ApplyGain() {
    for (const Sound& sound : _sounds) sound.voice->gain = _muted ? 0 : _volume * sound.scale;
}

}  // namespace Kavro
