/*
 * Runs the type-independent part of an offer manager: it reacts to bus events and a one-second
 * timer, and reads a bundle's configuration, texts and sounds. Events lead to the virtual
 * UpdateRepositories, UpdateConfigs and UpdateModels, which the template in the header implements
 * and which call back into the bundle readers here. Two lists are shared by all managers: the
 * special events' map states and the managers in existence. A kind must set its manifest types and
 * generation before the first successful manifest load is handled.
 */
#include "offers/BaseOfferManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <typeindex>

#include "core/json/JsonHelper.h"
#include "core/sound/SoundManager.h"
#include "platform/base/Reset.h"
#include "platform/base/TypeName.h"
#include "server/bundles/LoadableContentManager.h"
#include "server/texts/LocaleManager.h"
#include "town/screen/TownState.h"

namespace Kavro {

namespace {

// A function-local static is built on first use, so a state can be registered from any static
// initialiser, whatever the order.
std::vector<std::type_index>& SEGameStates() {
    static std::vector<std::type_index> states;
    return states;
}

// After a game reset the states have to be added again. The list of managers is not cleared here,
// since each manager removes itself in its destructor.
const ResetRegistration reset(ResetPhase::Game, [] { SEGameStates().clear(); });

// Every offer manager that exists, in the order they were made.
std::vector<OfferManagerBase*>& LiveManagers() {
    static std::vector<OfferManagerBase*> managers;
    return managers;
}

}  // namespace

OfferManagerBase::OfferManagerBase(GameSession& gameSession)
    : _gameSession(gameSession),
      _manifestManager(gameSession.Managers.Get<ManifestManager>()),
      _loadableContentManager(gameSession.Managers.Get<LoadableContentManager>()) {
    _periodicUpdateTimer = MonoGameHelper::AddTimer(this, 1.0f, [this] { RegularUpdate(); });
    LiveManagers().push_back(this);
}

// Dispose does not take the manager off the list, so ManagersOf still returns a disposed manager
// until it is destroyed.
OfferManagerBase::~OfferManagerBase() {
    std::erase(LiveManagers(), this);
}

// Sessions are compared by address, so managers of another session alive at the same time are left
// out.
std::vector<OfferManagerBase*> OfferManagerBase::ManagersOf(const GameSession& session) {
    std::vector<OfferManagerBase*> managers;
    for (OfferManagerBase* manager : LiveManagers()) {
        if (&manager->_gameSession == &session) managers.push_back(manager);
    }
    return managers;
}

void OfferManagerBase::AddSEGameState(const std::type_info& state) {
    if (std::ranges::find(SEGameStates(), std::type_index(state)) == SEGameStates().end())
        SEGameStates().emplace_back(state);
}

void OfferManagerBase::AddSupportedManifestEntryType(std::string type) {
    if (std::ranges::find(_supportedManifestEntries, type) == _supportedManifestEntries.end())
        _supportedManifestEntries.push_back(std::move(type));
}

bool OfferManagerBase::CanUpdateOffers() const {
    // Progress must exist before the tutorials are read from it on the next line.
    if (!_gameSession.HasPlayerProgress()) return false;
    const TutorialsState& tutorials = _gameSession.PlayerProgress().TutorialsState;
    const bool introDone = tutorials.IntroTutorialLevelCompleted && tutorials.IntroTutorialLevelCutsceneSeen &&
                           tutorials.IntroTutorialDisenchantCompleted && tutorials.IntroTutorialCompleted &&
                           tutorials.IntroShowQuestTutorialCompleted &&
                           tutorials.IntroCollectMaterialTutorialCompleted &&
                           tutorials.IntroFindMaterialTutorialCompleted && tutorials.IntroBriefingTutorialCompleted;
    return introDone && _isSettingsMenuFolded && (_isTownState || IsSEGameState);
}

void OfferManagerBase::RegularUpdate() {
    if (CanUpdateOffers()) UpdateOffers();
}

// The order matters: an offer whose bundle the server lacks is finished first, then configurations
// are filled, and only then are models made, because a model needs a repository that has its
// configuration.
void OfferManagerBase::OnEvent(const BundleLoadedEvent& e) {
    if (e.Loader) TryExpireOfferMissingBundle(*e.Loader);
    UpdateConfigs();
    UpdateModels();
}

// The town test accepts classes derived from TownState, while the special event test matches the
// exact class, so a derived map state must be registered itself. A null state clears both flags.
// OnTownEnter runs for either screen.
void OfferManagerBase::OnEvent(const OnGameStateEnterEvent& e) {
    _isTownState = dynamic_cast<const TownState*>(e.GameState) != nullptr;
    IsSEGameState =
        e.GameState && std::ranges::find(SEGameStates(), std::type_index(typeid(*e.GameState))) != SEGameStates().end();
    if (CanUpdateOffers()) OnTownEnter();
}

// Models are updated first, so that the hook can already find the new offer's model.
void OfferManagerBase::OnEvent(const OfferSpawnedEvent& e) {
    UpdateModels();
    OnOfferSpawned(e.Offer->Id);
}

void OfferManagerBase::OnEvent(const OfferStartedEvent& e) {
    UpdateModels();
    OnOfferStarted(e.Offer->Id);
}

// Here the hook comes first, while the finished offer's model can still be looked up; UpdateModels
// then drops it.
void OfferManagerBase::OnEvent(const OfferFinishedEvent& e) {
    OnOfferFinished(e.Offer->Id);
    UpdateModels();
}

void OfferManagerBase::OnEvent(const ManifestLoadedEvent& e) {
    if (_doNotHandleManifestLoad) return;
    // A failed load leaves the repositories as they were and only tells the kind.
    if (!e.IsSuccessfullyLoaded) return OnManifestLoaded(false);
    UpdateRepositories();
    OnManifestLoaded(true);
}

void OfferManagerBase::OnEvent(const SettingsUiViewStateShangedEvent& e) {
    _isSettingsMenuFolded = e.IsFolded;
}

std::vector<std::shared_ptr<BaseOfferModel>> OfferManagerBase::GetAllModelsForState(OfferPanelState) const {
    return AllOfferModels();
}

void OfferManagerBase::ThrowIfNotSetUp() const {
    // Each with the manager's class in place of {}.
    static constexpr char NoEntryTypes[] =
        "{} has no supported manifest entry types! Please use AddSupportedManifestEntryType to add at least one type!";
    static constexpr char NoGeneration[] =
        "{} has not setted supported generation! Please use SetCurrentGeneration to set current supported generation!";

    // typeid of the object gives the derived class, so the message names the kind at fault and not
    // this base.
    const std::string name = TypeName(typeid(*this));
    if (_supportedManifestEntries.empty()) throw std::logic_error(fmt::format(NoEntryTypes, name));
    // Generation 0 is a valid choice, which is why the unset mark is INT_MIN.
    if (_currentGeneration == UNSET_GENERATION) throw std::logic_error(fmt::format(NoGeneration, name));
}

std::optional<OfferResourcesConfig> OfferManagerBase::GetOfferResourcesConfig(const std::string& bundleId) const {
    const std::optional<std::string> text = OfferResources::GetResourcesConfigTextAsset(_gameSession, bundleId);
    if (!text) {
        // A bundle without this text is accepted only by a kind of generation 0, which gets a
        // default configuration; a kind of generation 2, say, gets nothing.
        if (_currentGeneration != 0) return std::nullopt;
        OfferResourcesConfig defaults({OfferGenerationConfig{}});
        defaults.Initialize(0);
        return defaults;
    }

    OfferResourcesConfig config;
    try {
        JsonHelper::Populate(*text, config);
    } catch (const std::exception& error) {
        GameLogger::LogWarning(
            fmt::format("Offer bundle {}: its resources_config cannot be read: {}", bundleId, error.what()),
            LogTag::BaseOfferManager);
        return std::nullopt;
    }
    // Initialize picks the current generation, so IsValid can be asked only after it.
    config.Initialize(_currentGeneration);
    if (config.IsValid()) return config;
    GameLogger::LogError(fmt::format("No supported generations for bundle {}! Current gen: {}, supported: {}", bundleId,
                                     _currentGeneration, fmt::join(config.GetSupportedGenerations(), ", ")));
    return std::nullopt;
}

// Populate writes straight into the caller's object, so after false it may be partly filled and
// must be discarded, as GetConfig in the header does.
bool OfferManagerBase::ReadConfig(const std::string& bundleId, std::string_view fileName, BaseConfig& config) {
    const std::optional<std::string> text = OfferResources::GetConfigTextAsset(_gameSession, bundleId, fileName);
    if (!text) return false;

    std::string problem;
    try {
        JsonHelper::Populate(*text, config);
        // An exception and a problem named by the configuration end in the same string, so both
        // are refused and logged in one place.
        problem = config.Problem(_gameSession.GameData);
    } catch (const std::exception& error) {
        problem = error.what();
    }
    if (problem.empty()) return true;

    // Each loaded bundle makes every manager look again; the player's log needs the reason once.
    if (_refusedConfigs.insert(bundleId + '\n' + problem).second) {
        GameLogger::LogWarning(fmt::format("Offer bundle {} makes no offer: {}", bundleId, problem),
                               LogTag::BaseOfferManager);
    }
    return false;
}

std::optional<OfferSoundsConfig> OfferManagerBase::GetSoundsConfig(const std::string& bundleId,
                                                                   std::string_view fileName) const {
    const std::optional<std::string> text = OfferResources::GetSoundsConfigTextAsset(_gameSession, bundleId, fileName);
    if (!text) return std::nullopt;
    try {
        return JsonHelper::Deserialize<OfferSoundsConfig>(*text);
    } catch (const std::exception& error) {
        GameLogger::LogWarning(fmt::format("Offer bundle {}: its sounds cannot be read: {}", bundleId, error.what()),
                               LogTag::BaseOfferManager);
        return std::nullopt;
    }
}

void OfferManagerBase::LoadLocalesContent(const std::string& bundleId) const {
    const std::optional<OfferResourcesConfig> resources = GetOfferResourcesConfig(bundleId);
    if (!resources) return;
    const std::string name = resources->GetResourceName("locales");
    // Locales are optional: a bundle without them is passed over quietly.
    if (!OfferResources::HasAssetInBundle(_gameSession, bundleId, name)) return;
    if (std::optional<std::string> texts = OfferResources::GetLocalesTextAsset(_gameSession, bundleId, name))
        LocaleManager::Instance().AddTextsFromBundle(std::move(*texts));
}

// UpdateModels calls this just before it makes a model, so the offer's sounds are in the library
// by then. Sounds that are absent or unreadable do not stop the offer.
void OfferManagerBase::LoadSoundsContent(const std::string& bundleId) const {
    const std::optional<OfferResourcesConfig> resources = GetOfferResourcesConfig(bundleId);
    if (!resources) return;
    const std::optional<OfferSoundsConfig> sounds = GetSoundsConfig(bundleId, resources->GetResourceName("sounds"));
    if (!sounds) return;
    for (const OfferSoundDataTemplate& sound : sounds->Sounds) {
        SoundModel model;
        model.Id = EnumName(sound.SoundId);
        model.ClipName = sound.ClipName;
        model.Type = sound.Type;
        model.Loop = sound.Loop;
        // The bundle gives volume on a scale of 100, so 50 becomes 0.5.
        model.Volume = sound.Volume / MaxVolume;
        model.OneShot = sound.OneShot;
        model.RepeatingType = sound.RepeatingType;
        SoundManager::Instance().AddToLibraryWithBundleId(std::move(model), bundleId);
    }
}

bool OfferManagerBase::TryExecute(const BaseCommand& command) const {
    return _gameSession.CommandProcessor().TryExecute(command);
}

// Unsubscribing comes first, so that no bus event can make this manager rebuild models while they
// are being disposed of.
void OfferManagerBase::Dispose() {
    SubscriberBase::Unsubscribe();
    DisposeModels();
    _periodicUpdateTimer.Dispose();
}

// Kept out of the template so that the header needs only a forward declaration of
// LoadableContentManager.
void StartOfferBundleLoad(LoadableContentManager& loadableContentManager, const ManifestEntry& entry) {
    loadableContentManager.StartLoadEntry(entry);
}

}  // namespace Kavro
