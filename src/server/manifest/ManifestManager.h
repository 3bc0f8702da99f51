// Keeps the content manifest for the session: the cached copy at start-up, a fresh one from the manifest service on
// entry into the town, on resume and every ten minutes, grouped by entry type.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/managers/ManagersHub.h"
#include "core/utils/OrderedMap.h"
#include "platform/scene/Routine.h"
#include "progress/offers/ManifestEntry.h"
#include "server/client/GameServerUtils.h"

namespace pugi {
class xml_document;
}  // namespace pugi

namespace Kavro {

class GameSession;
struct ServerResponce;
struct ServerErrorResponce;

struct ManifestLoadedEvent {
    bool IsSuccessfullyLoaded = false;
    bool IsFromLocalStorage = false;
};

// Seconds of how recent a payment is, or of the payment period, for each audience.
struct AudienceData {
    int HighPayer = 0;
    int AveragePayer = 0;
    int NonPayer = 0;

    // -1 for an id that is not one of the three.
    int Get(std::string_view audienceId) const;
};

// The segmentation query that lets the service choose the contents for this player.
class ManifestHelper {
public:
    static inline const std::vector<std::string> OFFER_TYPES_TO_CHECK = {"regular_offer", "unique_pack_offer",
                                                                         "black_friday"};

    // What the store and the town know, which this tier can't reach. The app fills them in.
    struct Hooks {
        std::function<std::string()> CurrencySymbol;
        std::function<std::string()> ReturnVisitType;
    };
    static Hooks& Plugged();

    explicit ManifestHelper(GameSession& session);

    const std::string& UserId() const { return _userId; }
    RequestParameters GenerateSegmentationRequestParameters() const;
    std::string GetCompletedOffers() const;
    std::string GetAudienceId() const;
    static bool DistributionParamsAllowSpawn(std::int64_t from, std::int64_t till);

private:
    std::int64_t GetLastOfferEndTime() const;
    std::int64_t GetLastOfferEndGameTime() const;

    AudienceData _defaultConversion{1209600, 2592000, -1};
    AudienceData _defaultEvaluation{1209600, 2592000, 15552000};
    GameSession& _session;
    std::string _userId;
    std::int64_t _sessionStartRealTime = 0;
    std::int64_t _sessionStartGameTime = 0;
};

class ManifestManager : public IManager {
public:
    static constexpr float REFRESH_TIMER_SECONDS = 600;
    static constexpr float REFRESH_COOLDOWN_SECONDS = 300;
    static constexpr char BLANK_MANIFEST_STRING[] = "<manifest/>";
    static constexpr int REMOTE_REQUEST_ATTEMPTS_COUNT = 3;

    explicit ManifestManager(GameSession& session);
    ~ManifestManager() override;

    void Initialize();
    void LoadRemote(bool forceLoad);

    bool IsLoaded() const { return _isLoaded; }
    const std::string& RawXmlString() const { return _rawXmlString; }
    std::optional<ManifestEntry> GetLoadableEntryByBundleId(const std::string& bundleId) const;
    std::vector<ManifestEntry> GetAllLoadableEntriesByType(const std::vector<std::string>& manifestEntryTypes) const;
    // Every entry held, for whoever wants to count them; the types in the order in which their first entry came.
    const OrderedMap<std::string, std::vector<ManifestEntry>>& Entries() const { return _manifestsData; }
    // Changes whenever the entries do, and is never the same for two managers: who counted them at a revision need not
    // count them again until it changes.
    std::uint64_t Revision() const { return _revision; }

    // Keeps the one held under the entry's id. Offers put back the saved entries of live offers that have left it.
    void AddManifestEntry(const ManifestEntry& entry);

    void Dispose() override;

private:
    void LoadLocal();
    void OnManifestLoaded(const ServerResponce& response);
    void OnManifestFailed(const ServerErrorResponce& error);
    void ParseManifestEntries(const pugi::xml_document& document);
    void StartReloadTimer();

    std::optional<ManifestHelper> _manifestHelper;
    bool _isLoadingInProgress = false;
    float _lastLoadedTimestamp = 0;
    bool _isLoaded = false;
    std::vector<std::string> _supportedEntryTypes;
    OrderedMap<std::string, std::vector<ManifestEntry>> _manifestsData;
    // The type and id of each entry held, so that adding one does not look through all the others.
    std::set<std::pair<std::string, std::string>> _heldIds;
    std::uint64_t _revision = 0;
    std::string _rawXmlString;
    bool _isManifestLoadingEnabled = false;
    bool _isInitialized = false;
    Scheduled _reloadTimerRoutine;
};

}  // namespace Kavro
