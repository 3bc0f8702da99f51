// Downloads the bundles of the manifest's entries in the background: events and new towns at once, offers two at a
// time in a fixed order of kinds, and no more than two new downloads for each manifest update.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/events/GlobalEventManager.h"
#include "core/managers/ManagersHub.h"
#include "progress/offers/ManifestEntry.h"
#include "server/manifest/ManifestManager.h"

namespace Kavro {

class BaseBundleLoader;

class LoadableContentManager : public IManager, public ISubscriber<ManifestLoadedEvent> {
public:
    static constexpr int MAX_SIMULTANEOUSLY_LOADS = 2;
    static constexpr int MAX_LOADS_PER_MANIFEST_UPDATE = 2;
    static constexpr int LOAD_ATTEMPTS_COUNT = 3;
    static const std::vector<std::string> ENTRIES_IGNORE_QUEUE;
    static const std::vector<std::string> LOAD_PRIORITY;

    LoadableContentManager();

    void StartLoadEntry(const ManifestEntry& bundleManifest);
    void OnEvent(const ManifestLoadedEvent& e) override;
    void Dispose() override;

    // What has been queued and not started, for tests and reports.
    std::size_t QueuedCount() const { return _loadingQueue.size(); }
    std::size_t InProgressCount() const { return _loadingInProgress.size(); }

private:
    static int PriorityOf(const std::string& type);
    void TryStartLoadNextBundleInQueue();
    void StartLoadBundle(BaseBundleLoader& loader, bool fromCache);
    void OnBundleLoadCompleted(BaseBundleLoader& loader, bool fromCache);

    std::vector<BaseBundleLoader*> _loadingQueue;
    std::vector<BaseBundleLoader*> _loadingInProgress;
    int _bundlesLoadStartedSinceManifestUpdate = 0;
};

}  // namespace Kavro
