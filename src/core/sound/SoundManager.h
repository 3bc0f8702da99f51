// The one player of music and sound effects: `SoundManager::Instance().Play(SoundIds::Click)`. A sound that is missing
// or damaged is logged and plays nothing. Main thread only, except that a loader thread may fill the library and call
// Initialize before anything plays.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/scene/SingletonMonobeh.h"
#include "core/sound/SoundSource.h"

namespace Kavro {

class SoundManager final : public SingletonMonobeh<SoundManager> {
public:
    // The design data gives volumes as shares of this.
    static constexpr float MaxVolume = 100;

    // The library name of a numbered sound, from the design data. May throw.
    using SoundNames = std::function<std::string(SoundIds)>;
    // The bytes of a clip in an offer's bundle.
    using BundleClips =
        std::function<std::optional<std::string>(const std::string& bundleId, const std::string& clipName)>;

    // Whether a manager has been initialised in this process; disposing one does not change it.
    static bool Initialized();

    // Nothing plays before this.
    void Initialize(SoundNames soundNames);
    // Stops everything and destroys this manager; the next one starts empty.
    void Dispose();

    // A second model of the same name is ignored.
    void AddToLibrary(SoundModel model);
    void AddToLibraryWithBundleId(SoundModel model, const std::string& bundleId);
    void SetBundleClips(BundleClips bundleClips) { _bundleClips = std::move(bundleClips); }

    // The library's own model, to arm a fade on, say: the first of the sound's name. Null for `None`, before
    // Initialize, or when the design data names no sound for the id; a name the library lacks gives a silent stand-in
    // of that name, fresh at each call.
    SoundModel* GetModel(SoundIds soundId);
    // A bundle's model, by its id in the bundle's sounds. Null for a bundle without sounds; a silent stand-in when its
    // sounds lack that id.
    SoundModel* GetBundleModel(const std::string& bundleId, OfferSoundId soundId);
    bool IsPlaying(const SoundModel& model);

    // Delays are in scaled seconds. The model must be one of the library's, or null.
    void Play(SoundIds soundId, float delay = 0) { Play(GetModel(soundId), delay); }
    void Play(const SoundModel* model, float delay = 0);
    void PlayForBundle(const std::string& bundleId, OfferSoundId soundId, float delay = 0) {
        Play(GetBundleModel(bundleId, soundId), delay);
    }

    // These also cancel delayed plays; StopAll cancels those of both types.
    void Stop(SoundIds soundId) { Stop(GetModel(soundId)); }
    void Stop(const SoundModel* model);
    void StopForBundle(const std::string& bundleId, OfferSoundId soundId) { Stop(GetBundleModel(bundleId, soundId)); }
    void StopAll(SoundType type);

    bool MuteMusic() const { return _muteMusic; }
    void SetMuteMusic(bool mute);
    bool MuteSfx() const { return _muteSFX; }
    void SetMuteSfx(bool mute);
    // Holds and silences everything.
    bool MuteSounds() const { return _muteSounds; }
    void SetMuteSounds(bool mute);
    // The same as setting MuteSounds, also when it already has that value.
    void MuteAllSounds();
    void UnMuteAllSounds();

    const std::deque<SoundSource>& Sources() const { return _group.Sources; }

private:
    // Models keep their addresses as a library grows.
    using Library = std::map<std::string, SoundModel>;

    void Update() override;
    // After `delay` scaled seconds, unless the model is stopped meanwhile.
    void PlayDelayed(const SoundModel* model, float delay);
    void PlayInternal(const SoundModel& model);
    SoundModel& Placeholder(const std::string& name);
    void ApplyMutes();

    SoundSourceGroup _group;
    Library _modelsLibrary;
    std::map<std::string, Library> _bundlesModelsLibrary;
    // The silent models given for names the libraries lack, by name.
    Library _placeholders;
    // The owner of each model's delayed plays.
    std::map<const SoundModel*, Owner> _pendingPlays;
    SoundNames _soundNames;
    BundleClips _bundleClips;
    bool _muteSounds = false;
    bool _muteSFX = false;
    bool _muteMusic = false;
};

}  // namespace Kavro
