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
    SoundSource(SoundType type, std::string id) : Type(type), _id(std::move(id)) {}

    // The sound that the source serves; empty while nothing has claimed it.
    const std::string& Id() const { return _id; }
    // Names an unclaimed source. One that has a name keeps it.
    void SetId(std::string id) {
        if (_id.empty()) _id = std::move(id);
    }

    // The model must have its clip.
    void Play(const SoundModel& model);
    // Moves a running fade on by one frame.
    void Update(float deltaTime);

    bool IsFading() const { return _fade.has_value(); }
    // Of the one-shots.
    int SoundPlayingCount();

    const SoundType Type;
    AudioSource Audio;

private:
    void PlayOneShot(const SoundModel& model);
    void StartFade(FadeSettings fade);

    std::string _id;
    std::optional<FadeSettings> _fade;
    // On the game clock, oldest first.
    std::vector<double> _playedSoundsEndTimestamps;
};

class SoundSourceGroup {
public:
    // Starts with an unnamed music source and an unnamed effect source, which the first music and the first effect to
    // play claim.
    SoundSourceGroup();

    // The source of that type named `id`, or an unnamed one of that type, which takes the name; made when there is
    // none.
    SoundSource& GetSource(const std::string& id, SoundType type);

    std::deque<SoundSource> Sources;
};

}  // namespace Kavro
