/*
 * Plays a model on one audio source, either as a restartable clip with an optional fade or as
 * overlapping one-shots. Play starts a fade and Update moves it on each frame until the target is
 * reached. One-shots are tracked by the game time at which they end, which gives both the number
 * still sounding and the moment the last one began. The group hands out the sources, one for each
 * id and type.
 */
#include "core/sound/SoundSource.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Clock.h"
#include "platform/base/Math.h"

namespace Kavro {
namespace {

constexpr double RepeatTimeout = 0.01;
constexpr float MinSmartVolume = 0.25f;
// A fade only ever approaches its target; this close counts as there.
constexpr float FadeTolerance = 0.01f;

}  // namespace

void SoundSource::Play(const SoundModel& model) {
    Audio.SetPitch(model.Pitch);
    Audio.SetPriority(model.Priority);

    // A play leaves the source's volume where it is: only a fade moves it, and one-shots scale it by their own share.
    if (model.OneShot) return PlayOneShot(model);

    // Has to come before Audio.Play: StartFade asks whether the source was already playing, and
    // otherwise ignores the volume left from an earlier sound.
    if (model.Fade) StartFade(*model.Fade);
    if (model.RepeatingType != SoundRepeatingType::NoRepeating || !Audio.IsPlaying()) {
        Audio.Play(*model.Clip, model.Loop, model.PlaybackTime);
    }
}

void SoundSource::Update(float deltaTime) {
    if (!_fade) return;

    const float target = _fade->FadeTo;
    // Each step covers a share of what is left: from 1 towards 0 at speed 1 with frames of 0.1 s,
    // the volume goes 0.9, 0.81, 0.729 and so on.
    Audio.SetVolume(Lerp(Audio.Volume(), target, deltaTime * _fade->FadeSpeed));
    if (std::abs(Audio.Volume() - target) > FadeTolerance) return;

    Audio.SetVolume(target);
    if (target == 0) Audio.Stop();
    _fade.reset();
}

int SoundSource::SoundPlayingCount() {
    std::erase_if(_playedSoundsEndTimestamps, [](double end) { return end < Time.time; });
    return static_cast<int>(_playedSoundsEndTimestamps.size());
}

void SoundSource::PlayOneShot(const SoundModel& model) {
    const double end = Time.time + model.Clip->Length();
    const int others = SoundPlayingCount();

    // The ends of one clip lie as far apart as its starts: a 2 s clip begun at 10 and 10.005 ends
    // at 12 and 12.005, which is within the timeout. The count is tested first because back()
    // needs an entry.
    const bool hasJustStarted = others > 0 && end - _playedSoundsEndTimestamps.back() <= RepeatTimeout;
    if (model.RepeatingType == SoundRepeatingType::NoRepeating && hasJustStarted) return;

    const bool isSmart = model.RepeatingType == SoundRepeatingType::SmartVolume;
    // The first sounds at 1, a second at 0.625, a third at 0.5, and further ones approach 0.25.
    const float share = isSmart ? (1 - MinSmartVolume) / (others + 1) + MinSmartVolume : 1;
    _playedSoundsEndTimestamps.push_back(end);
    Audio.PlayOneShot(*model.Clip, model.VolumeScale * share);
}

void SoundSource::StartFade(FadeSettings fade) {
    // A sound that is already part of the way there does not jump back.
    float start = fade.FadeFrom;
    // With the volume at 0.4, a fade from 0 to 1 starts at 0.4, and so does one from 1 to 0.
    if (Audio.IsPlaying())
        start = fade.FadeTo > start ? std::max(Audio.Volume(), start) : std::min(Audio.Volume(), start);

    Audio.SetVolume(start);
    _fade = fade;
}

SoundSourceGroup::SoundSourceGroup() {
    Sources.emplace_back(SoundType::Music, "");
    Sources.emplace_back(SoundType::Sfx, "");
}

SoundSource& SoundSourceGroup::GetSource(const std::string& id, SoundType type) {
    const auto found = std::ranges::find_if(Sources, [&](const SoundSource& source) {
        return (source.Id().empty() || source.Id() == id) && source.Type == type;
    });
    // Adding at the end of a deque leaves references to the other sources valid.
    if (found == Sources.end()) return Sources.emplace_back(type, id);

    found->SetId(id);
    return *found;
}

}  // namespace Kavro
