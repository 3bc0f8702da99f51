/*
 * Takes an entry from StartLoadEntry to a loader registered in BundleLoadersManager, then either
 * starts it directly or puts it in a queue sorted by kind. Finished loads and manifest events both
 * lead back to TryStartLoadNextBundleInQueue, which keeps the queue moving. Two measures hold it
 * back: the list of queued loads now running, and a counter of started loads that a fresh manifest
 * resets. Both lists hold plain pointers to loaders that the registry owns.
 */
#include "server/bundles/LoadableContentManager.h"

#include <algorithm>
#include <climits>

#include "core/log/GameLogger.h"
#include "server/bundles/BundleLoaders.h"

namespace Kavro {
namespace {

void Remove(std::vector<BaseBundleLoader*>& list, const BaseBundleLoader* loader) {
    std::erase(list, loader);
}

}  // namespace

// These types have no place in LOAD_PRIORITY, so PriorityOf gives INT_MAX for them; StartLoadEntry
// looks here first and so doesn't report them as unknown.
const std::vector<std::string> LoadableContentManager::ENTRIES_IGNORE_QUEUE = {
    "battle_pass", "special_event_staged_default", "special_event_marathon", "new_town"};

// Position is the priority, lowest first: "unique_pack_offer" is 0 and "regular_offer" is 2.
// Moving a line changes the download order.
const std::vector<std::string> LoadableContentManager::LOAD_PRIORITY = {"unique_pack_offer",
                                                                        "segmented_offer",
                                                                        "regular_offer",
                                                                        "black_friday",
                                                                        "following_offer",
                                                                        "pioneer_offer",
                                                                        "tournament_offer_colors",
                                                                        "tournament_offer_bonuses",
                                                                        "tournament_offer_airships",
                                                                        "tournament_offer_medals",
                                                                        "cryptex_offer",
                                                                        "lantern_offer",
                                                                        "casket_offer",
                                                                        "news_message",
                                                                        "strongbox_offer",
                                                                        "train_offer"};

LoadableContentManager::LoadableContentManager() {
    Subscribe();
}

int LoadableContentManager::PriorityOf(const std::string& type) {
    const auto found = std::ranges::find(LOAD_PRIORITY, type);
    return found == LOAD_PRIORITY.end() ? INT_MAX : static_cast<int>(found - LOAD_PRIORITY.begin());
}

void LoadableContentManager::StartLoadEntry(const ManifestEntry& entry) {
    BundleLoadersManager& loaders = BundleLoadersManager::Instance();
    // CreateLoader throws for an equal entry, so a repeated call must stop here.
    if (loaders.GetLoader(entry)) return;
    const bool ignoresQueue = std::ranges::find(ENTRIES_IGNORE_QUEUE, entry.Type()) != ENTRIES_IGNORE_QUEUE.end();
    // An unknown type is only logged. It still loads, and its INT_MAX puts it behind the known
    // kinds in the queue.
    if (!ignoresQueue && PriorityOf(entry.Type()) == INT_MAX)
        GameLogger::LogError("Unknown entry type '" + entry.Type() + "'", LogTag::LCManager);

    BaseBundleLoader& loader = loaders.CreateLoader<DownloadableEventsBundleLoader>(entry);
    loader.SetUnloadUnloadedOnDispose(false).SetReloadAttempts(LOAD_ATTEMPTS_COUNT);

    const bool cached = BundleLoadersManager::IsBundleExistsInCache(entry);
    // A load started here never enters _loadingInProgress, so it takes no slot from the queued
    // ones, though StartLoadBundle still counts it as started.
    if (ignoresQueue || cached) {
        StartLoadBundle(loader, cached);
        return;
    }
    _loadingQueue.push_back(&loader);
    TryStartLoadNextBundleInQueue();
}

void LoadableContentManager::TryStartLoadNextBundleInQueue() {
    if (static_cast<int>(_loadingInProgress.size()) >= MAX_SIMULTANEOUSLY_LOADS || _loadingQueue.empty() ||
        _bundlesLoadStartedSinceManifestUpdate >= MAX_LOADS_PER_MANIFEST_UPDATE)
        return;
    // The sort is stable, so entries of equal priority keep the order in which they were queued.
    std::ranges::stable_sort(_loadingQueue, {}, [](const BaseBundleLoader* loader) {
        return PriorityOf(loader->GetManifestEntry() ? loader->GetManifestEntry()->Type() : "");
    });
    while (!_loadingQueue.empty() && static_cast<int>(_loadingInProgress.size()) < MAX_SIMULTANEOUSLY_LOADS) {
        BaseBundleLoader* loader = _loadingQueue.front();
        // The loader must change lists before it starts: StartLoadBundle may refuse it and take it
        // out of _loadingInProgress again, which frees the slot for the next pass of this loop.
        _loadingInProgress.push_back(loader);
        _loadingQueue.erase(_loadingQueue.begin());
        StartLoadBundle(*loader, false);
    }
}

void LoadableContentManager::StartLoadBundle(BaseBundleLoader& loader, bool fromCache) {
    const ManifestEntry entry = *loader.GetManifestEntry();
    // Looks for a loader of another entry that names the same asset bundle. A refusal returns
    // before the counter goes up, so it uses up none of the allowance.
    const BaseBundleLoader* other = BundleLoadersManager::Instance().GetLoader([&](const BaseBundleLoader& candidate) {
        const auto& held = candidate.GetManifestEntry();
        return &candidate != &loader && held && held->AssetBundleName() == entry.AssetBundleName() &&
               held->Id() != entry.Id();
    });
    if (other) {
        GameLogger::LogWarning("Can't start load bundle for " + entry.Id() + ": loader for " +
                                   other->GetManifestEntry()->Id() + " already exists",
                               LogTag::LCManager);
        Remove(_loadingInProgress, &loader);
        return;
    }
    ++_bundlesLoadStartedSinceManifestUpdate;
    const Lifetime alive = GetLifetime();
    // The callback holds a bare `this`, so the lifetime is tested before the manager is touched.
    loader.SetOnResult([this, alive, fromCache](BaseBundleLoader& done) {
        if (alive) OnBundleLoadCompleted(done, fromCache);
    });
    loader.LoadBundleAsync();
}

void LoadableContentManager::OnBundleLoadCompleted(BaseBundleLoader& loader, bool fromCache) {
    Remove(_loadingInProgress, &loader);
    // Only a successful download stays counted. A cached load takes the counter from 0 to 1 and
    // back to 0, and a failed one gives its place back likewise. This has to come before the next
    // start, which reads the counter.
    if (fromCache || !loader.IsLoaded()) --_bundlesLoadStartedSinceManifestUpdate;
    TryStartLoadNextBundleInQueue();
}

void LoadableContentManager::OnEvent(const ManifestLoadedEvent& e) {
    if (!e.IsSuccessfullyLoaded) return;
    // Queued loads still running carry over into the new count: with two counted and one of them
    // unfinished, the counter becomes 1. A manifest from local storage leaves the count alone but
    // still tries the queue.
    if (!e.IsFromLocalStorage) _bundlesLoadStartedSinceManifestUpdate = static_cast<int>(_loadingInProgress.size());
    TryStartLoadNextBundleInQueue();
}

void LoadableContentManager::Dispose() {
    Unsubscribe();
    // Drops the pointers only; the loaders themselves stay in the registry.
    _loadingQueue.clear();
    _loadingInProgress.clear();
}

}  // namespace Kavro
