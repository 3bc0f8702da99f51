// One playable sound: its clip, and how it is played. Settings stay on the model from one play to the next.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/sound/SoundIds.h"

namespace Kavro {

class AudioClip;

struct FadeSettings {
    float FadeFrom = 0;
    float FadeTo = 0;
    // The share of the remaining distance that is covered in a second.
    float FadeSpeed = 0;
};

struct SoundModel {
    void SetFadeVolume(float fromVolume, float toVolume, float fadeSpeed) {
        Fade = FadeSettings{fromVolume, toVolume, fadeSpeed};
    }
    void SetFadeVolume(float toVolume, float fadeSpeed) { SetFadeVolume(Volume, toVolume, fadeSpeed); }
    void ResetFade() { Fade.reset(); }
    void SetPlayBackTime(float time) { PlaybackTime = time; }

    std::string Id;
    std::string ClipName;
    SoundType Type = SoundType::Sfx;
    SoundRepeatingType RepeatingType = SoundRepeatingType::Default;
    // From 0 to 1.
    float Volume = 1;
    bool Loop = false;
    bool OneShot = false;

    float Pitch = 1;
    int Priority = 128;
    // Of one-shots, on top of the volume.
    float VolumeScale = 1;
    // Where playing starts, in seconds; from the beginning when negative.
    float PlaybackTime = -1;
    std::optional<FadeSettings> Fade;

    // Loaded on first use.
    std::shared_ptr<const AudioClip> Clip;
};

}  // namespace Kavro
