// The manager of one kind of offer: it turns the manifest entries of its kind into repositories, has their bundles
// loaded, keeps one live model for each active state of its kind whose bundle is present, and calls its kind's hooks
// once a second and at each turn of an offer's life.
#pragma once

#include <climits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/events/GlobalEventManager.h"
#include "core/log/GameLogger.h"
#include "core/managers/ManagersHub.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/states/FSM.h"
#include "offers/BaseOfferModel.h"
#include "offers/BaseOfferRepository.h"
#include "platform/base/Enum.h"
#include "progress/offers/OfferCommands.h"
#include "server/bundles/BundleLoaders.h"
#include "server/manifest/ManifestManager.h"
#include "session/GameSession.h"
#include "town/settings/SettingsUI.h"

namespace Kavro {

class BaseCommand;
class LoadableContentManager;

/// Which main screen's side panel asks for the offers to show.
KAVRO_ENUM(OfferPanelState, Town, Se)

/// What every offer manager does whatever its types: the bus, the clock, the bundle's files. The kinds derive from
/// BaseOfferManager below.
class OfferManagerBase : public IManager,
                         public ISubscriber<BundleLoadedEvent>,
                         public ISubscriber<OnGameStateEnterEvent>,
                         public ISubscriber<OfferSpawnedEvent>,
                         public ISubscriber<OfferStartedEvent>,
                         public ISubscriber<OfferFinishedEvent>,
                         public ISubscriber<ManifestLoadedEvent>,
                         public ISubscriber<SettingsUiViewStateShangedEvent> {
public:
    /// The full scale of the volumes in a bundle's list of sounds.
    static constexpr float MaxVolume = 100.0f;
    static constexpr int UNSET_GENERATION = INT_MIN;

    /// Needs the manifest and the content managers.
    explicit OfferManagerBase(GameSession& gameSession);
    ~OfferManagerBase() override;

    void OnEvent(const BundleLoadedEvent& e) final;
    void OnEvent(const OnGameStateEnterEvent& e) final;
    void OnEvent(const OfferSpawnedEvent& e) final;
    void OnEvent(const OfferStartedEvent& e) final;
    void OnEvent(const OfferFinishedEvent& e) final;
    void OnEvent(const ManifestLoadedEvent& e) final;
    void OnEvent(const SettingsUiViewStateShangedEvent& e) final;

    /// Subscribes, once the kind is whole, to the events of the base and of the kind alike.
    void OnAdded() final { Subscribe(); }
    /// Unsubscribes, drops the repositories and the models (each with OfferModelRemovedEvent) and stops the clock.
    /// A kind that overrides it calls this one.
    void Dispose() override;

    /// The live models as the kinds' common base, in list order.
    virtual std::vector<std::shared_ptr<BaseOfferModel>> AllOfferModels() const = 0;
    /// What the side panel of a main screen shows; all of them unless the kind says otherwise.
    virtual std::vector<std::shared_ptr<BaseOfferModel>> GetAllModelsForState(OfferPanelState offerPanelState) const;
    /// The live model of an offer id, found by the id.
    virtual std::shared_ptr<BaseOfferModel> GetOfferModel(std::string_view id) const = 0;

    /// The introduction is done, the settings panel is folded, and the town or a special event's map is shown.
    bool CanUpdateOffers() const;
    const std::vector<std::string>& SupportedManifestEntries() const { return _supportedManifestEntries; }

    /// The map states of the special events, by class; their feature adds them.
    static void AddSEGameState(const std::type_info& state);

    /// The kind of offer that the manager serves, for those that other code names by an OfferType.
    std::optional<OfferType> GetOfferType() const { return _offerType; }
    /// The offer managers of a session, in the order they were made.
    static std::vector<OfferManagerBase*> ManagersOf(const GameSession& session);

    bool IsSEGameState = false;

protected:
    // Set up by a kind's constructor.
    void AddSupportedManifestEntryType(std::string type);
    void SetCurrentGeneration(int generation) { _currentGeneration = generation; }
    void SetOfferType(OfferType offerType) { _offerType = offerType; }

    // The hooks of a kind; the base does nothing in them.
    virtual void OnTownEnter() {}
    virtual void UpdateOffers() {}
    /// After every manifest load that is handled; with true once the repositories are rebuilt.
    virtual void OnManifestLoaded(bool /*result*/) {}
    // For an offer of any kind: an override first sees whether the id is one of its own.
    virtual void OnOfferSpawned(const std::string& /*id*/) {}
    virtual void OnOfferStarted(const std::string& /*id*/) {}
    virtual void OnOfferFinished(const std::string& /*id*/) {}
    virtual void OnModelAdded(const std::string& /*id*/) {}
    /// Fills the configurations of the repositories that lack them.
    virtual void UpdateConfigs() = 0;

    // What BaseOfferManager does with its types.
    virtual void UpdateRepositories() = 0;
    virtual void UpdateModels() = 0;
    virtual void TryExpireOfferMissingBundle(const BaseBundleLoader& loader) = 0;
    virtual void DisposeModels() = 0;

    /// The bundle's resource names for the supported generation; nothing when it supports another (logged).
    std::optional<OfferResourcesConfig> GetOfferResourcesConfig(const std::string& bundleId) const;
    std::optional<OfferSoundsConfig> GetSoundsConfig(const std::string& bundleId, std::string_view fileName) const;
    /// Fills `config` from the bundle's file. False while the bundle is not loaded, and for a file that cannot be read
    /// or a configuration that names a problem: such a bundle makes no offer, which is logged once.
    bool ReadConfig(const std::string& bundleId, std::string_view fileName, BaseConfig& config);
    void LoadLocalesContent(const std::string& bundleId) const;
    void LoadSoundsContent(const std::string& bundleId) const;
    /// TryExecute: a failed precondition means nothing happens.
    bool TryExecute(const BaseCommand& command) const;
    void ThrowIfNotSetUp() const;

    GameSession& _gameSession;
    ManifestManager& _manifestManager;
    LoadableContentManager& _loadableContentManager;
    /// Set by a kind whose offers come from elsewhere than the manifest.
    bool _doNotHandleManifestLoad = false;
    std::vector<std::string> _supportedManifestEntries;
    int _currentGeneration = UNSET_GENERATION;

private:
    void RegularUpdate();

    TimerHandle _periodicUpdateTimer;
    std::optional<OfferType> _offerType;
    bool _isTownState = false;
    bool _isSettingsMenuFolded = true;
    std::set<std::string> _refusedConfigs;
};

/// TRepository derives from BaseOfferRepository<TConfig>, TConfig from OfferConfig, TModel from BaseOfferModel and
/// TState from OfferStateBase. The manager makes repositories from (entry, configuration, resources configuration) and
/// models from (session, configuration, state, resources configuration).
template <class TRepository, class TConfig, class TModel, class TState>
class BaseOfferManager : public OfferManagerBase {
public:
    using OfferManagerBase::OfferManagerBase;

    const std::vector<std::shared_ptr<TModel>>& AllModels() const { return _models; }

    std::shared_ptr<TModel> GetModel(std::string_view id) const {
        const auto found = _modelsById.find(id);
        return found == _modelsById.end() ? nullptr : found->second;
    }

    /// With `downloadedOnly`, only one whose configuration is there.
    std::shared_ptr<TRepository> GetRepository(std::string_view id, bool downloadedOnly) const {
        const auto sameId = _repositoriesById.find(id);
        if (sameId == _repositoriesById.end()) return nullptr;
        for (const auto& repository : sameId->second) {
            if (!downloadedOnly || repository->HasConfig()) return repository;
        }
        return nullptr;
    }

    const std::vector<std::shared_ptr<TRepository>>& Repositories() const { return _repositories; }

    std::shared_ptr<BaseOfferModel> GetOfferModel(std::string_view id) const override { return GetModel(id); }

    std::vector<std::shared_ptr<BaseOfferModel>> AllOfferModels() const override {
        return {_models.begin(), _models.end()};
    }

protected:
    std::shared_ptr<TConfig> GetConfig(const std::string& bundleId, std::string_view fileName) {
        auto config = std::make_shared<TConfig>();
        return ReadConfig(bundleId, fileName, *config) ? config : nullptr;
    }

    virtual bool ValidateOfferDataCompatibility(const TState& /*state*/, const TRepository& /*repository*/) {
        return true;
    }

    virtual void AddModel(const std::shared_ptr<TState>& state) {
        const auto repository = GetRepository(state->Id, true);
        PushModel(std::make_shared<TModel>(_gameSession, repository->Config(), state, *repository->ResourcesConfig()));
    }

    /// Keeps a repository in the list and in the index by its entry's id.
    void HoldRepository(std::shared_ptr<TRepository> repository) {
        _repositoriesById[repository->Entry().Id()].push_back(repository);
        _repositories.push_back(std::move(repository));
    }

    /// The one way onto the list of models, so that they are found by id.
    void PushModel(std::shared_ptr<TModel> model) {
        _modelsById.emplace(model->State->Id, model);
        _models.push_back(std::move(model));
    }

    void UpdateConfigs() override {
        for (const auto& repository : std::vector(_repositories)) {
            if (repository->HasConfig()) continue;
            const std::string bundleId = repository->Entry().BundleId();
            std::optional<OfferResourcesConfig> resources = GetOfferResourcesConfig(bundleId);
            if (!resources) continue;
            repository->SetConfig(GetConfig(bundleId, resources->GetResourceName("config")));
            repository->SetOfferResourcesConfig(std::move(resources));
        }
    }

    void UpdateRepositories() override {
        _repositories.clear();
        _repositoriesById.clear();
        ThrowIfNotSetUp();

        std::set<std::string> seen;
        for (const ManifestEntry& entry : _manifestManager.GetAllLoadableEntriesByType(_supportedManifestEntries)) {
            if (!entry.Active() && !ActiveState(entry.Id())) {
                GameLogger::Log("offer " + entry.Id() + " ignored due to its active=false status in manifest",
                                LogTag::BaseOfferManager);
                continue;
            }
            // An entry whose bundle is refused leaves its live offer to try the entry that the offer saved.
            if (AddRepository(entry, false)) seen.insert(entry.Id());
        }
        for (const auto& state : Progress().OffersState.template GetActiveOffers<TState>()) {
            if (!seen.contains(state->Id) && AddRepository(state->Manifest, true)) seen.insert(state->Id);
        }
        UpdateConfigs();
        TryDeactivateOffers();
    }

    /// Makes a model for each active state of the kind that has none and whose configuration is there, in the order of
    /// the states, and drops the models of finished states. Every new offer brings every manager here, so it looks only
    /// at what may have changed: the states still waiting for a model, and those added since; the models only after a
    /// state has finished.
    void UpdateModels() override {
        ++_updateModelsSteps;
        TakeInNewStates();
        for (const auto& state : std::vector(_waitingStates)) {
            ++_updateModelsSteps;
            if (!state->IsActive()) continue;
            const auto repository = GetRepository(state->Id, true);
            if (!repository || GetModel(state->Id)) continue;

            LoadLocalesContent(state->Manifest.BundleId());
            LoadSoundsContent(state->Manifest.BundleId());
            if (!ValidateOfferDataCompatibility(*state, *repository)) continue;
            AddModel(state);
            ModelAdded(state->Id);
        }
        std::erase_if(_waitingStates, [this](const auto& state) { return !state->IsActive() || GetModel(state->Id); });

        if (OfferStateBase::Finishes() == _finishesSeen) return;
        _finishesSeen = OfferStateBase::Finishes();
        for (std::size_t i = _models.size(); i-- > 0;) {
            ++_updateModelsSteps;
            if (i >= _models.size() || _models[i]->State->IsActive()) continue;
            const std::shared_ptr<TModel> model = _models[i];
            _models.erase(_models.begin() + static_cast<std::ptrdiff_t>(i));
            ForgetModel(*model);
            model->Dispose();
            GlobalEventManager::Publish(OfferModelRemovedEvent{model->State->Id});
        }
    }

    /// Steps taken by UpdateModels so far: one a call, one a state looked at and one a model looked at.
    std::uint64_t UpdateModelsSteps() const { return _updateModelsSteps; }

    void TryExpireOfferMissingBundle(const BaseBundleLoader& loader) override {
        if (loader.LoadingState() != BundleLoaderState::MissingOnServer || !loader.GetManifestEntry()) return;
        const std::string id = loader.GetManifestEntry()->Id();
        if (ActiveState(id)) TryExecute(ForceFinishExpiredOfferCommand(id));
    }

    void DisposeModels() override {
        _repositories.clear();
        _repositoriesById.clear();
        const auto models = std::exchange(_models, {});
        _modelsById.clear();
        _waitingOf = nullptr;
        for (const auto& model : models) {
            model->Dispose();
            GlobalEventManager::Publish(OfferModelRemovedEvent{model->State->Id});
        }
    }

    std::vector<std::shared_ptr<TModel>> _models;
    std::vector<std::shared_ptr<TRepository>> _repositories;

private:
    struct IdHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view id) const { return std::hash<std::string_view>()(id); }
    };
    /// The same repositories by their entry's id, in list order.
    std::unordered_map<std::string, std::vector<std::shared_ptr<TRepository>>, IdHash, std::equal_to<>>
        _repositoriesById;
    /// The first model of each id.
    std::unordered_map<std::string, std::shared_ptr<TModel>, IdHash, std::equal_to<>> _modelsById;

    /// The active states of the kind that had no model at the last look, in the order of the list of states, as of the
    /// list's revision and length then.
    std::vector<std::shared_ptr<TState>> _waitingStates;
    const OffersState* _waitingOf = nullptr;
    std::uint64_t _waitingRevision = 0;
    std::size_t _waitingLength = 0;
    std::uint64_t _finishesSeen = 0;
    std::uint64_t _updateModelsSteps = 0;

    void TakeInNewStates() {
        const OffersState& offers = Progress().OffersState;
        if (&offers != _waitingOf || offers.Revision() != _waitingRevision) {
            _waitingStates = offers.template GetActiveOffers<TState>();
            _updateModelsSteps += offers.Count();
            std::erase_if(_waitingStates, [this](const auto& state) { return GetModel(state->Id) != nullptr; });
        } else {
            for (const auto& offer : offers.From(_waitingLength)) {
                ++_updateModelsSteps;
                if (auto state = std::dynamic_pointer_cast<TState>(offer); state && state->IsActive())
                    _waitingStates.push_back(std::move(state));
            }
        }
        _waitingOf = &offers;
        _waitingRevision = offers.Revision();
        _waitingLength = offers.Count();
    }

    /// A model leaves: a state of the same id that waited behind it may want one now, so the states are looked at
    /// afresh.
    void ForgetModel(const TModel& model) {
        const auto found = _modelsById.find(model.State->Id);
        if (found == _modelsById.end() || found->second.get() != &model) return;
        _modelsById.erase(found);
        for (const auto& other : _models) {
            if (other->State->Id == model.State->Id) {
                _modelsById.emplace(other->State->Id, other);
                break;
            }
        }
        _waitingOf = nullptr;
    }

    PlayerProgress& Progress() const { return _gameSession.PlayerProgress(); }

    std::shared_ptr<TState> ActiveState(std::string_view id) const {
        return Progress().OffersState.template GetActiveOffer<TState>(id);
    }

    /// False when the bundle supports no generation of this kind: no repository then.
    bool AddRepository(const ManifestEntry& entry, bool putBack) {
        const std::optional<OfferResourcesConfig> resources = GetOfferResourcesConfig(entry.BundleId());
        if (!resources) return false;
        auto config = GetConfig(entry.BundleId(), resources->GetResourceName("config"));
        HoldRepository(std::make_shared<TRepository>(entry, std::move(config), resources));
        if (putBack) _manifestManager.AddManifestEntry(entry);
        StartLoad(entry);
        return true;
    }

    void StartLoad(const ManifestEntry& entry);

    // An active offer whose entry the manifest now holds as inactive is finished.
    void TryDeactivateOffers() {
        const auto entries = _manifestManager.GetAllLoadableEntriesByType(_supportedManifestEntries);
        // The first entry of each id decides.
        std::unordered_map<std::string, const ManifestEntry*> byId;
        for (const ManifestEntry& entry : entries) byId.emplace(entry.Id(), &entry);
        for (const auto& state : Progress().OffersState.template GetActiveOffers<TState>()) {
            const auto entry = byId.find(state->Id);
            if (entry != byId.end() && !entry->second->Active()) TryExecute(DeactivateOfferCommand(state->Id, false));
        }
    }

    void ModelAdded(const std::string& id) {
        if (const auto repository = GetRepository(id, true))
            TryExecute(SetOfferStateManifestCommand(repository->Entry().Id(), repository->Entry()));
        GlobalEventManager::Publish(OfferModelCreatedEvent{id});
        OnModelAdded(id);
    }
};

/// Has the content manager load the entry's bundle.
void StartOfferBundleLoad(LoadableContentManager& loadableContentManager, const ManifestEntry& entry);

template <class TRepository, class TConfig, class TModel, class TState>
void BaseOfferManager<TRepository, TConfig, TModel, TState>::StartLoad(const ManifestEntry& entry) {
    StartOfferBundleLoad(_loadableContentManager, entry);
}

}  // namespace Kavro
