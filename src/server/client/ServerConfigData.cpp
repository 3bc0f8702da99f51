/*
 * Builds the server configuration from packaged JSON and turns it into request addresses. Load()
 * rewrites the text with the origin and push address kept in the two strings below, parses it,
 * then lays the player's file over the result, so that file has the last word. The setters change
 * nothing until the next Load().
 */
#include "server/client/ServerConfigData.h"

#include <fmt/format.h>

#include "core/Constants.h"
#include "core/files/FileStorageUtils.h"
#include "core/json/JsonHelper.h"
#include "core/log/GameLogger.h"
#include "platform/device/Regex.h"
#include "platform/storage/Files.h"

namespace Kavro {
namespace {

std::string servicesOrigin;
std::string servicesPushAddress;

}  // namespace

void ServerConfigData::SetServicesOrigin(std::string origin) {
    while (origin.ends_with('/')) origin.pop_back();
    servicesOrigin = std::move(origin);
}

void ServerConfigData::SetServicesPushAddress(std::string address) {
    servicesPushAddress = std::move(address);
}

ServerConfigData ServerConfigData::Load() {
    std::string text = LoadableResourceHelper::LoadPackagedText(Constants::ServerConfigDataPath);
    if (!servicesOrigin.empty()) text = Regex(R"("https?://[^/"]+)").Replace(text, "\"" + servicesOrigin);
    // The key is captured and put back, since only its value changes. An address without a scheme
    // is not matched by the pattern above.
    if (!servicesPushAddress.empty())
        text = Regex(R"re(("communityObserverSocket"\s*:\s*)"[^"]*")re")
                   .Replace(text, "\\1\"" + servicesPushAddress + "\"");
    // Parsed outside the try: broken packaged text throws to the caller, as there is nothing to
    // fall back on.
    const auto shipped = JsonHelper::Deserialize<ServerConfigData>(text);

    const auto overridePath = Files::DataFolder() / "servers-config.json";
    try {
        // Works on a copy, since Populate may throw with some fields already filled; shipped stays
        // whole for the catch.
        ServerConfigData overlaid = shipped;
        if (const auto text = FileStorageUtils::LoadTextFile(overridePath)) JsonHelper::Populate(*text, overlaid);
        return overlaid;
    } catch (const std::exception& error) {
        GameLogger::LogError(fmt::format("Ignoring {}: {}", overridePath.string(), error.what()));
        return shipped;
    }
}

void ServerConfigData::Describe(JsonFields& fields) {
    fields.Add("general", _general);
    fields.Add("prod", _prod);
    fields.Add("staging", _staging);
    fields.Add("mirrors", _mirrors);
}

void ServerConfigData::GeneralConfigData::Describe(JsonFields& fields) {
    fields.Add("kvt", kvt);
    fields.Add("gameId", gameId);
    fields.Add("logtoolkitServer", logtoolkitServer);
    fields.Add("kvtAppName", kvtAppName);
    fields.Add("giftsAppName", giftsAppName);
    fields.Add("tarvolinAppName", tarvolinAppName);
    fields.Add("syncAppName", syncAppName);
    fields.Add("reachabilityProbe", reachabilityProbe);
    fields.Add("attributionDevKey", attributionDevKey);
    fields.Add("storeAppId", storeAppId);
    fields.Add("socialAppId", socialAppId);
}

void ServerConfigData::UrlsConfigData::Describe(JsonFields& fields) {
    fields.Add("cutscenesStorage", cutscenesStorage);
    fields.Add("stateSync", stateSync);
    fields.Add("saviourURL", saviourURL);
    fields.Add("remoteProgressURL", remoteProgressURL);
    fields.Add("remoteAirProgressURL", remoteAirProgressURL);
    fields.Add("messagesServer", messagesServer);
    fields.Add("offersHome", offersHome);
    fields.Add("manifestURL", manifestURL);
    fields.Add("leaderboards", leaderboards);
    fields.Add("gameDataHome", gameDataHome);
    fields.Add("supportAttachment", supportAttachment);
    fields.Add("levelToolkit", levelToolkit);
    fields.Add("FB_BillingServer", FB_BillingServer);
    fields.Add("FB_PayOgServlet", FB_PayOgServlet);
    fields.Add("community", community);
    fields.Add("communityObserverSocket", communityObserverSocket);
    fields.Add("remoteConfig", remoteConfig);
    fields.Add("replays", replays);
    fields.Add("tarvolinAdminServlet", tarvolinAdminServlet);
    fields.Add("autoTests", autoTests);
}

void ServerConfigData::DomainMirrors::Describe(JsonFields& fields) {
    fields.Add("Domain", Domain);
    fields.Add("Mirrors", Mirrors);
}

std::string ServerConfigData::GetLocalesUri(std::string_view fileName) const {
    return fmt::format("{}locales/{}/{}", CurrentUrlsData().gameDataHome, Constants::ApplicationVersion, fileName);
}

std::string ServerConfigData::GetLevelsUri(std::string_view fileName) const {
    return fmt::format("{}levels/{}/{}", CurrentUrlsData().gameDataHome, Constants::ApplicationVersion, fileName);
}

// There is no version folder here, so a caller that needs the version puts it in the file name.
std::string ServerConfigData::GetGameDataUri(std::string_view fileName) const {
    return fmt::format("{}gamedata/{}", CurrentUrlsData().gameDataHome, fileName);
}

}  // namespace Kavro
