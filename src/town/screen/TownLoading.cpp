/*
 * Loads a town's scene or brings the town out of a cache of hidden ones. The load asks the cache
 * first: a cached town needs just the empty scene, one whose content is there loads at once, and
 * otherwise the load waits for the content's event against a timeout that ends in the main town.
 * The curtain step polls IsDone, which turns true when the scene has loaded. A cached town is put
 * back by ShowTown, not by the load.
 */
#include "town/screen/TownLoading.h"

#include "core/Constants.h"
#include "core/log/GameLogger.h"
#include "platform/scene/Stage.h"
#include "progress/commands/CommandProcessor.h"
#include "session/GameSession.h"
#include "town/screen/TownHelper.h"
#include "town/screen/TownSeams.h"
#include "town/travel/TownCommands.h"

namespace Kavro {
namespace {

constexpr char MainTownIdReplacement[] = "MainTown";
constexpr float ModelTimeoutSeconds = 5;

std::string CacheKey(const std::string& townId) {
    return TownHelper::IsMainTown(townId) ? MainTownIdReplacement : townId;
}

}  // namespace

bool TownCacheManager::IsCachingAvailableForCurrentTown() {
    return Constants::IsTownCachingEnabled;
}

// Asking also tidies up: an entry whose root is gone or has no child is dropped, so after a true
// answer ShowTown can take Child(0).
bool TownCacheManager::IsTownCached(const std::string& townId) {
    const auto entry = _cachedTowns.find(CacheKey(townId));
    if (entry != _cachedTowns.end() && entry->second && entry->second->ChildCount() > 0) return true;

    ClearCacheForTown(townId);
    return false;
}

void TownCacheManager::HideTown(const std::string& townId, Node& town) {
    // Hiding a town again destroys the root kept for it before, so each id has one root at most.
    ClearCacheForTown(townId);

    Node& root = Node::Create("TownCacheRoot_" + CacheKey(townId));
    root.KeepAcrossScenes();
    root.SetActive(false);
    town.SetParent(&root);
    _cachedTowns[CacheKey(townId)] = root;
}

void TownCacheManager::ShowTown(const std::string& townId) {
    const std::string key = CacheKey(townId);
    if (!IsTownCached(townId)) {
        return GameLogger::LogError(fmt::format("Can't show not cached town '{}'", key), LogTag::TownCache);
    }

    // The town is detached first, since clearing the entry destroys the root with whatever is
    // still under it.
    _cachedTowns[key]->Child(0).SetParent(nullptr);
    ClearCacheForTown(townId);
}

void TownCacheManager::ClearCacheForTown(const std::string& townId) {
    const auto entry = _cachedTowns.extract(CacheKey(townId));
    if (entry && entry.mapped()) entry.mapped()->Destroy();
}

void TownCacheManager::OnTownLoad(const std::string& townId) {
    // The entry to keep is out of the map while Dispose destroys the rest. For a town that was not
    // cached the extracted node is empty, and inserting it does nothing.
    auto kept = _cachedTowns.extract(CacheKey(townId));
    Dispose();
    _cachedTowns.insert(std::move(kept));
}

void TownCacheManager::Dispose() {
    while (!_cachedTowns.empty()) ClearCacheForTown(_cachedTowns.begin()->first);
}

LoadTownAsyncOperation::LoadTownAsyncOperation(GameSession& gameSession, std::string townId)
    : _gameSession(gameSession), _townId(std::move(townId)) {
    if (gameSession.Managers.Get<TownCacheManager>().IsTownCached(_townId)) {
        Stage::LoadSceneAsync(Constants::EmptyTownSceneName, this, [this] { _isDone = true; });
    } else if (TownHelper::IsTownLoaded(gameSession, _townId)) {
        LoadTown();
    } else {
        Subscribe();
        _timeout = RunAfter(this, ModelTimeoutSeconds, [this] { FallBackToMainTown(); });
    }
}

void LoadTownAsyncOperation::OnEvent(const OfferModelCreatedEvent& e) {
    if (e.OfferId == _townId && TownHelper::IsTownLoaded(_gameSession, _townId)) LoadTown();
}

void LoadTownAsyncOperation::LoadTown() {
    // Both ways of waiting end before the load starts, so neither a late event nor the timer can
    // start a second one.
    Unsubscribe();
    _timeout.Stop();

    const bool isMain = TownHelper::IsMainTown(_townId);
    Stage::LoadSceneAsync(isMain ? Constants::TownSceneName : Constants::EmptyTownSceneName, this, [this, isMain] {
        _isDone = true;
        if (!isMain)
            _gameSession.Managers.Get<IFurtherTowns>().Instantiate(_townId, Constants::TownPrefabName, nullptr);
    });
}

void LoadTownAsyncOperation::FallBackToMainTown() {
    // With the id emptied, the command, the cache and LoadTown all mean the main town. A cached
    // copy of it is dropped, as LoadTown brings a new one.
    _townId.clear();
    _gameSession.CommandProcessor().Execute(SelectTownCommand(_townId));
    _gameSession.Managers.Get<TownCacheManager>().ClearCacheForTown(_townId);
    LoadTown();
}

void LoadWithCurtainsLoadingTownSceneState::OnEnter() {
    _async.emplace(_gameSession, TownHelper::GetActiveTown(_gameSession.PlayerProgress()));
}

}  // namespace Kavro
