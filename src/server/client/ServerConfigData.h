// Every server address and server-side application name, for production and for staging.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Enum.h"

namespace Kavro {

// Holds one loaded configuration and answers with ready-made addresses. General data is shared,
// while a production and a staging set of addresses sit side by side, and the selected type
// decides which set CurrentUrlsData() and the getters built on it read. Addresses are joined anew
// on each call, so a switch by SetUrlBase() shows in the next call but not in strings taken
// before. Origins have to be set before Load(), and the type after it, on the loaded object.
class JsonFields;

KAVRO_ENUM(ServerDataType, Production, Staging)

class ServerConfigData {
public:
    // The part that does not depend on the selected server type.
    struct GeneralConfigData {
        void Describe(JsonFields& fields);

        // Joined with "/qlvu/user", so it must not end in a slash.
        std::string kvt;
        std::string gameId;
        std::string logtoolkitServer;
        std::string kvtAppName;
        std::string giftsAppName;
        std::string tarvolinAppName;
        std::string syncAppName;
        std::string reachabilityProbe;
        std::string attributionDevKey;
        std::string storeAppId;
        std::string socialAppId;
    };

    // Loaded twice, for production and for staging. Some fields are complete addresses, others are
    // bases that a getter extends.
    struct UrlsConfigData {
        void Describe(JsonFields& fields);

        std::string cutscenesStorage;
        std::string stateSync;
        // Base for "/saviour", "/admin" and "/charger", so without a closing slash.
        std::string saviourURL;
        std::string remoteProgressURL;
        std::string remoteAirProgressURL;
        std::string messagesServer;
        std::string offersHome;
        std::string manifestURL;
        std::string leaderboards;
        // Unlike the other bases, this one has to end in a slash, because the path is added
        // straight after it.
        std::string gameDataHome;
        std::string supportAttachment;
        // Base for four endpoints, each added with its own leading slash.
        std::string levelToolkit;
        std::string FB_BillingServer;
        std::string FB_PayOgServlet;
        std::string community;
        // Load() finds this entry in the text by its key, so the key in Describe() and the pattern
        // there must stay alike.
        std::string communityObserverSocket;
        std::string remoteConfig;
        std::string replays;
        std::string tarvolinAdminServlet;
        std::string autoTests;
    };

    // The domains that take turns standing in for a host.
    struct DomainMirrors {
        void Describe(JsonFields& fields);

        std::string Domain;
        std::vector<std::string> Mirrors;
    };

    // The shipped configuration, which points at this machine alone, overlaid with whatever keys "servers-config.json"
    // in the player's data folder has.
    static ServerConfigData Load();
    // Points every web address of the shipped configuration at another origin ("http://127.0.0.1:PORT"), where a
    // host runs the local services on a port of its own. Empty puts the shipped addresses back. Read by Load().
    static void SetServicesOrigin(std::string origin);
    // Likewise for the clans' push channel ("127.0.0.1:PORT"), which is no web address.
    static void SetServicesPushAddress(std::string address);

    void Describe(JsonFields& fields);

    void SetUrlBase(ServerDataType type) { _type = type; }
    const GeneralConfigData& General() const { return _general; }
    // Whatever is not staging gets the production set. The reference points into this object and
    // keeps to the same set after a later SetUrlBase().
    const UrlsConfigData& CurrentUrlsData() const { return _type == ServerDataType::Staging ? _staging : _prod; }
    const std::vector<DomainMirrors>& GetDomainsMirrors() const { return _mirrors; }

    std::string GetGameId() const { return _general.gameId; }
    // Fixed in code, so neither configuration file can change it.
    std::string GetHMGameId() const { return "hm"; }
    std::string GetKvtAppName() const { return _general.kvtAppName; }
    std::string GetGiftsAppName() const { return _general.giftsAppName; }
    std::string GetTarvolinAppName() const { return _general.tarvolinAppName; }
    std::string GetSyncAppName() const { return _general.syncAppName; }

    std::string GetKavroAnalyticUri() const { return _general.kvt + "/qlvu/user"; }
    std::string GetLogsCollectorerUri() const { return _general.logtoolkitServer + "/collector"; }
    std::string GetLogsExtractorUri() const { return _general.logtoolkitServer + "/extractor"; }
    std::string GetReachabilityProbeUri() const { return _general.reachabilityProbe; }
    std::string GetSupportAttachmentUri() const { return CurrentUrlsData().supportAttachment; }
    std::string GetMessageBalanceURI() const { return CurrentUrlsData().messagesServer + "/adapters/messaging"; }
    std::string GetAutoTestURI() const { return CurrentUrlsData().autoTests; }

    std::string GetLocalesUri(std::string_view fileName) const;
    std::string GetLevelsUri(std::string_view fileName) const;
    std::string GetGameDataUri(std::string_view fileName) const;

    std::string LevelsSpecial() const { return CurrentUrlsData().levelToolkit + "/special"; }
    std::string LevelsCollector() const { return CurrentUrlsData().levelToolkit + "/collector"; }
    std::string LevelsExtractor() const { return CurrentUrlsData().levelToolkit + "/extractor"; }
    std::string Levels() const { return CurrentUrlsData().levelToolkit + "/levels"; }

    std::string StateProgressUrl() const { return CurrentUrlsData().remoteProgressURL; }
    std::string AirStateProgressUrl() const { return CurrentUrlsData().remoteAirProgressURL; }
    std::string LegacyStateSyncUrl() const { return CurrentUrlsData().stateSync; }
    std::string StateSaviourUrl() const { return CurrentUrlsData().saviourURL + "/saviour"; }
    std::string StateSaviourAdminUrl() const { return CurrentUrlsData().saviourURL + "/admin"; }
    std::string StateSaviourCharger() const { return CurrentUrlsData().saviourURL + "/charger"; }
    std::string ClansUrl() const { return CurrentUrlsData().community; }
    std::string ClansSocketAddress() const { return CurrentUrlsData().communityObserverSocket; }

private:
    GeneralConfigData _general;
    UrlsConfigData _prod;
    UrlsConfigData _staging;
    std::vector<DomainMirrors> _mirrors;
    // Not among the described fields, so it can't come from JSON: a loaded object starts on
    // production until SetUrlBase() is called.
    ServerDataType _type = ServerDataType::Production;
};

}  // namespace Kavro
