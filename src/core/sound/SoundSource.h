// The pool of sources through which sounds play: one for each sound that has played, with its fade and repeat rules.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/sound/SoundModel.h"
#include "platform/audio/Audio.h"

namespace Kavro {

class SoundSource {
public:
    SoundSource(SoundType type, std::string id) : Type(type), Id(std::move(id)) {}

    // The model must have its clip.
    void Play(const SoundModel& model);
    // Moves a running fade on by one frame.
    void Update(float deltaTime);

    bool IsFading() const { return _fade.has_value(); }
    // Of the one-shots.
    int SoundPlayingCount();

    const SoundType Type;
    const std::string Id;
    AudioSource Audio;

private:
    void PlayOneShot(const SoundModel& model);
    void StartFade(FadeSettings fade);

    std::optional<FadeSettings> _fade;
    // On the game clock, oldest first.
    std::vector<double> _playedSoundsEndTimestamps;
};

class SoundSourceGroup {
public:
    // Made on first use.
    SoundSource& GetSource(const std::string& id, SoundType type);

    std::deque<SoundSource> Sources;
};

}  // namespace Kavro
