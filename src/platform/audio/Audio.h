// Sound clips and the sources that play them. What a source reports follows the frame clock, so the game behaves the
// same with a sound device and without one. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Kavro {

namespace Mixer {
struct Samples;
struct Voice;
}  // namespace Mixer

namespace Audio {

// A game with a display opens the device with its first clip, and ResetProcess() closes it. Without a device everything
// plays silently. Returns whether there is one.
bool OpenDevice();
void CloseDevice();

// Over all sources.
void SetPaused(bool paused);
bool IsPaused();
void SetGlobalVolume(float volume);
float GlobalVolume();

}  // namespace Audio

class AudioClip {
public:
    // From the bytes of a WAV or Ogg Vorbis file. Throws, naming the clip, for anything else.
    AudioClip(std::string name, std::string bytes);

    const std::string& Name() const { return _name; }
    // In seconds.
    float Length() const { return _length; }

private:
    friend class AudioSource;

    std::string _name;
    float _length;
    std::shared_ptr<Mixer::Samples> _samples;
};

// Plays one clip that can loop and seek, and any number of one-shots beside it. All fall silent with the source.
class AudioSource {
public:
    AudioSource() = default;
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;
    ~AudioSource() { Stop(); }

    // Replaces what Play started before.
    void Play(const AudioClip& clip, bool loop, float startSeconds = 0);
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1);
    void Stop();

    bool IsPlaying() const;
    // How far the clip that Play started has got, in seconds.
    float PlaybackTime() const;
    // The volume scale of each sound that is still playing, oldest first.
    std::vector<float> PlayingScales() const;

    float Volume() const { return _volume; }
    void SetVolume(float volume);
    bool IsMuted() const { return _muted; }
    void SetMuted(bool muted);
    // These two apply to sounds started afterwards. When voices run out, a lower priority number wins.
    void SetPitch(float pitch) { _pitch = pitch; }
    void SetPriority(int priority) { _priority = priority; }

private:
    struct Sound {
        std::shared_ptr<Mixer::Voice> voice;
        bool isOneShot;
        float scale;
        float length;
        // On the unscaled frame clock: when the clip's beginning played, or would have.
        double origin;

        double Elapsed() const;
        bool HasEnded() const;
    };

    void Start(const AudioClip& clip, bool isOneShot, bool loop, float startSeconds, float scale);
    void ApplyGain();

    std::vector<Sound> _sounds;
    float _volume = 1;
    float _pitch = 1;
    int _priority = 128;
    bool _muted = false;
};

}  // namespace Kavro
