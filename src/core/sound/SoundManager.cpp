/*
 * Turns a sound's number into a library model, loads its clip on first use and plays it on a
 * source from the group. A call by number goes through GetModel to Play, which starts the sound at
 * once or leaves it with an owner in _pendingPlays until its delay is over. Initialize has to come
 * first, since without the name function GetModel gives null, which Play ignores. The mutes by
 * type are flags copied onto the sources, while the overall mute acts on the audio system as a
 * whole.
 */
#include "core/sound/SoundManager.h"

#include <fmt/format.h>
#include <algorithm>
#include <atomic>

#include "core/log/GameLogger.h"
#include "core/scheduling/MonoGameHelper.h"
#include "platform/base/Clock.h"
#include "platform/base/Reset.h"
#include "platform/storage/Resources.h"

namespace Kavro {
namespace {

std::atomic<bool> initialized = false;

const ResetRegistration reset(ResetPhase::Services, [] { initialized = false; });

// Gives the model its clip on first use. A clip that cannot be had is reported at every call that wants it.
void LoadClip(SoundModel& model, const std::function<std::optional<std::string>()>& read, const std::string& failure) {
    if (model.Clip) return;

    // Whatever is thrown while reading the bytes or making the AudioClip ends here as a log line.
    // Clip then stays null, so the next call reads again.
    try {
        if (auto bytes = read()) {
            model.Clip = std::make_shared<AudioClip>(model.ClipName, std::move(*bytes));
            return;
        }
        GameLogger::LogError(failure);
    } catch (const std::exception& error) {
        GameLogger::LogError(fmt::format("{} ({})", failure, error.what()));
    }
}

}  // namespace

bool SoundManager::Initialized() {
    return initialized;
}

void SoundManager::Initialize(SoundNames soundNames) {
    _soundNames = std::move(soundNames);
    // Set after the name function is stored, so a thread that reads true from Initialized also
    // sees that function.
    initialized = true;
}

void SoundManager::Dispose() {
    StopAll(SoundType::Music);
    StopAll(SoundType::Sfx);
    // From here GetModel gives null, so calls by number do nothing.
    _soundNames = nullptr;
    GetNode().Destroy();
}

void SoundManager::AddToLibrary(SoundModel model) {
    _modelsLibrary.emplace(model.Id, model);
}

void SoundManager::AddToLibraryWithBundleId(SoundModel model, const std::string& bundleId) {
    _bundlesModelsLibrary[bundleId].emplace(model.Id, model);
}

bool SoundManager::IsPlaying(const SoundModel& model) {
    // Matches by id and type, not by address, so a copy of the model or another bundle's model
    // with the same id counts too.
    return std::ranges::any_of(_group.Sources, [&](const SoundSource& source) {
        return source.Id() == model.Id && source.Type == model.Type && source.Audio.IsPlaying();
    });
}

SoundModel* SoundManager::GetModel(SoundIds soundId) {
    if (soundId == SoundIds::None || !_soundNames) return nullptr;

    std::string name;
    try {
        name = _soundNames(soundId);
    } catch (const std::exception& error) {
        GameLogger::LogError(error.what());
        return nullptr;
    }

    const auto found = _modelsLibrary.find(name);
    if (found == _modelsLibrary.end()) {
        GameLogger::LogWarning("Sound model not exist id:" + name);
        return &Placeholder(name);
    }

    // Stopping by number comes through here as well, so it can be the call that first loads the
    // clip.
    SoundModel& model = found->second;
    LoadClip(
        model, [&] { return Resources::Read(model.ClipName); }, "Clip not loaded by name: " + model.ClipName);
    return &model;
}

void SoundManager::Play(const SoundModel* model, float delay) {
    if (!model) return;

    if (delay > 0) {
        PlayDelayed(model, delay);
    } else {
        PlayInternal(*model);
    }
}

// The model's pending plays share one owner, so that stopping the model cancels them all.
void SoundManager::PlayDelayed(const SoundModel* model, float delay) {
    // The owner's address has to hold until the delay ends, which the nodes of a map guarantee.
    // The model is captured by pointer, so a fade or start time changed during the wait applies
    // when it plays.
    MonoGameHelper::ExecuteAfter(&_pendingPlays[model], delay, [this, model] { PlayInternal(*model); });
}

void SoundManager::Stop(const SoundModel* model) {
    if (!model) return;

    // Only the first playing source of the model's type that serves it, or that serves nothing yet.
    for (SoundSource& source : _group.Sources) {
        if (source.Type != model->Type || !source.Audio.IsPlaying()) continue;
        if (source.Id().empty() || source.Id() == model->Id) {
            source.Audio.Stop();
            break;
        }
    }
    // Done even when no source was playing, since the play to cancel may not have started yet.
    _pendingPlays.erase(model);
}

void SoundManager::StopAll(SoundType type) {
    for (SoundSource& source : _group.Sources) {
        if (source.Type == type) source.Audio.Stop();
    }
    _pendingPlays.clear();
}

void SoundManager::SetMuteMusic(bool mute) {
    _muteMusic = mute;
    ApplyMutes();
}

void SoundManager::SetMuteSfx(bool mute) {
    _muteSFX = mute;
    ApplyMutes();
}

void SoundManager::SetMuteSounds(bool mute) {
    if (mute == _muteSounds) return;
    mute ? MuteAllSounds() : UnMuteAllSounds();
}

void SoundManager::MuteAllSounds() {
    _muteSounds = true;
    Audio::SetPaused(true);
    Audio::SetGlobalVolume(0);
}

// The global pause and volume lie over the flags by type, so lifting them leaves muted music
// muted.
void SoundManager::UnMuteAllSounds() {
    _muteSounds = false;
    Audio::SetPaused(false);
    Audio::SetGlobalVolume(1);
}

void SoundManager::Update() {
    for (SoundSource& source : _group.Sources) source.Update(Time.deltaTime);
}

SoundModel* SoundManager::GetBundleModel(const std::string& bundleId, OfferSoundId soundId) {
    const auto library = _bundlesModelsLibrary.find(bundleId);
    if (bundleId.empty() || library == _bundlesModelsLibrary.end()) return nullptr;

    const auto found = library->second.find(EnumName(soundId));
    if (found == library->second.end()) {
        GameLogger::LogWarning(fmt::format("Bundle sound model {} does not exist for bundle: {}", soundId, bundleId));
        return &Placeholder(EnumName(soundId));
    }

    SoundModel& model = found->second;
    // With no bundle reader set this counts as a failed read: it is logged and the model stays
    // silent.
    const auto read = [&] { return _bundleClips ? _bundleClips(bundleId, model.ClipName) : std::nullopt; };
    LoadClip(model, read, fmt::format("Audio clip: {} can't be loaded for bundle: {}", model.ClipName, bundleId));
    return &model;
}

// The sound takes its source before anything is known of its clip: a silent one holds a source that Stop finds.
void SoundManager::PlayInternal(const SoundModel& model) {
    SoundSource& source = _group.GetSource(model.Id, model.Type);
    // SoundSource::Play dereferences the clip, so a model without one must go no further.
    if (!model.Clip) return;

    // GetSource may have just made this source, which has not been given the mute flags yet.
    ApplyMutes();
    source.Play(model);
}

SoundModel& SoundManager::Placeholder(const std::string& name) {
    // Each name keeps one entry and so one address, by which Stop finds the delayed play of a
    // missing sound. The content is reset at each call, which also wipes a fade set on it earlier.
    SoundModel& placeholder = _placeholders[name];
    placeholder = SoundModel{.Id = name};
    return placeholder;
}

void SoundManager::ApplyMutes() {
    for (SoundSource& source : _group.Sources)
        source.Audio.SetMuted(source.Type == SoundType::Music ? _muteMusic : _muteSFX);
}

}  // namespace Kavro
