/*
 * Spawns an offer for each town entry whose bundle has a configuration, reports how far a town's
 * bundle has come, and serves scene objects, curtains and story scripts out of it. Calls arrive
 * with a town id; the manager finds the model for it, and the model turns asset names into the
 * bundle's resource names. Content state and progress come from the bundle loader, except that a
 * town with a model is ready at once. Without a model, Instantiate throws, while a cutscene
 * completes immediately and the curtains are null.
 */
#include "offers/newtown/NTManager.h"

#include <stdexcept>

#include "core/Constants.h"
#include "core/json/JsonHelper.h"
#include "cutscenes/CutsceneHelper.h"
#include "cutscenes/script/CutscenesLoader.h"
#include "town/travel/TravelWindows.h"

namespace Kavro {
namespace {

/// Where a town keeps its story in its bundle, as a cutscene script of the "saga" form.
constexpr char StoryFile[] = "story";
constexpr char StoryGroup[] = "town";

/// The town's scripts come from its bundle; the figures, effects and pictures that they name are the shipped ones.
class NTCutscenesLoader : public ResourcesCutscenesLoader {
public:
    explicit NTCutscenesLoader(std::string script)
        : ResourcesCutscenesLoader(CutsceneConst::DEFAULT_SCENE_PACK), _script(std::move(script)) {}

    // The two unnamed arguments are ignored: the script text is already at hand, so the id alone
    // picks the scene from it.
    std::optional<Cutscene> LoadCutscene(const std::string& cutsceneId, const std::string&,
                                         const std::string&) const override {
        return ReadCutsceneFromList(_script, cutsceneId, StoryFile);
    }

private:
    // Owned by the loader, because the loader is shared with the queued cutscene and
    // ShowCutscene's local text is gone once that method returns.
    std::string _script;
};

}  // namespace

Node& NTModel::GetTown(Node* parent) {
    return Instantiate(Constants::TownPrefabName, parent);
}

LoadTownCurtains& NTModel::GetCurtainsUI() {
    return OfferResources::GetOrCreateUi<LoadTownCurtains>(
        _gameSession, BundleId(), ResourcesConfig.GetResourceName(Constants::LoadTownCurtainsPrefabName));
}

Node& NTModel::Instantiate(const std::string& asset, Node* parent) {
    // Only the part after the last slash counts. Without a slash, find_last_of gives npos and npos
    // + 1 wraps to 0, so the whole string is kept: "a/b/Tree" and "Tree" both look up "Tree".
    const std::string name = ResourcesConfig.GetResourceName(asset.substr(asset.find_last_of('/') + 1));
    const Template prefab = OfferResources::GetUiPrefabFromBundle(_gameSession, BundleId(), name);
    if (!prefab) throw std::runtime_error(fmt::format("Town {} has no template {}", OfferId(), name));
    return prefab.Instantiate(parent);
}

void NTModel::ShowCutscene(const std::string& name, Callback<> completed) {
    std::optional<std::string> script =
        OfferResources::GetCutsceneDataTextAsset(_gameSession, BundleId(), ResourcesConfig.GetResourceName(StoryFile));
    // A missing story still calls completed, so that whoever waits for the scene to end can go on.
    if (!script) {
        GameLogger::LogError(fmt::format("Town {} has no story", OfferId()));
        return completed();
    }
    CutsceneHelper::Enqueue(
        _gameSession,
        {name, OfferId(), StoryGroup, std::make_shared<NTCutscenesLoader>(std::move(*script)), std::move(completed)});
}

NTManager::NTManager(GameSession& gameSession) : BaseOfferManager(gameSession) {
    AddSupportedManifestEntryType("new_town");
    SetCurrentGeneration(OfferGenerationsConfig::NT);
}

void NTManager::TrySpawnNTOffers() {
    // The loop runs over a copy, so a spawn that changes _repositories cannot invalidate it.
    // Repeated calls are harmless, as the command refuses an id that was spawned before.
    for (const auto& repository : std::vector(_repositories)) {
        if (repository->HasConfig()) TryExecute(SpawnNTCommand(repository->Entry()));
    }
}

void NTManager::OnOfferSpawned(const std::string& id) {
    // The model itself is discarded; the call is made for what GetModel does on the way, and only
    // once the configuration is there.
    if (const auto repository = GetRepository(id, false); repository && repository->HasConfig()) GetModel(id);
}

void NTManager::OnOfferStarted(const std::string& id) {
    OnOfferSpawned(id);
}

BaseBundleLoader* NTManager::GetBundleLoader(const std::string& id) const {
    const auto repository = GetRepository(id, false);
    return repository ? BundleLoadersManager::Instance().GetLoader(repository->Entry()) : nullptr;
}

float NTManager::GetDownloadProgress(const std::string& townId) const {
    const BaseBundleLoader* loader = GetBundleLoader(townId);
    if (!loader) return 0;
    return loader->IsLoaded() ? 1.0f : loader->LoadingProgress();
}

TownContent NTManager::GetContentState(const std::string& townId) const {
    if (HasModel(townId)) return TownContent::Ready;
    const auto repository = GetRepository(townId, false);
    const BaseBundleLoader* loader =
        repository ? BundleLoadersManager::Instance().GetLoader(repository->Entry()) : nullptr;
    // An id without a loader also reads as downloading, not as failed.
    if (!loader) return TownContent::Downloading;
    // A bundle that unpacked whole but whose resources or configuration this game cannot read makes no town.
    if (loader->IsLoaded()) return repository->HasConfig() ? TownContent::Downloading : TownContent::Unfit;
    switch (loader->LoadingState()) {
        case BundleLoaderState::LoadingFailed:
        case BundleLoaderState::MissingOnServer:
        case BundleLoaderState::TimedOut: return TownContent::Failed;
        default: return TownContent::Downloading;
    }
}

// For callers that need the town to be loaded already; anything else throws. The returned
// reference does not keep the model alive.
NTModel& NTManager::RequireModel(const std::string& townId) const {
    const auto model = GetModel(townId);
    if (!model) throw std::logic_error("Town not loaded: " + townId);
    return *model;
}

Node& NTManager::Instantiate(const std::string& townId, const std::string& asset, Node* parent) {
    return RequireModel(townId).Instantiate(asset, parent);
}

void NTManager::ShowCutscene(const std::string& townId, const std::string& name, Callback<> completed) {
    const auto model = GetModel(townId);
    if (!model) return completed();
    model->ShowCutscene(name, std::move(completed));
}

LoadTownCurtains* NTManager::GetCurtainsUI(const std::string& townId) {
    const auto model = GetModel(townId);
    return model ? &model->GetCurtainsUI() : nullptr;
}

}  // namespace Kavro
