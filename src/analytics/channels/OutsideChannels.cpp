/*
 * Translates game events and user properties into calls on the kits that the channels own.
 * Parameters travel as texts, and a purchase is recognised by its dynamic type. The attribution
 * channel also brings data back, which its callback turns into user properties. The social network
 * channel depends on the hub's network being ready, and merges each new property into a set kept
 * in a file, because it posts the whole set.
 */
#include "analytics/channels/OutsideChannels.h"

#include <fmt/format.h>
#include <algorithm>
#include <cctype>

#include "analytics/AnalyticsManager.h"
#include "core/device/DeviceHelper.h"
#include "core/files/FileStorageUtils.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/time/TimeHelper.h"
#include "core/utils/Strings.h"
#include "core/web/FBJSHelper.h"
#include "server/client/GameServer.h"

namespace Kavro {
namespace {

constexpr char PropertyCacheFile[] = "fb_cache";

std::string InitedText() {
    return fmt::format("inited {}", Constants::ApplicationIdentifier);
}

KitFields AsTexts(const AnalyticEventData& event) {
    KitFields fields;
    for (const auto& [key, value] : event.Params()) fields.emplace_back(key, value.ToString());
    return fields;
}

// Null for an event that is not a purchase, so callers use the result both as the test and as the
// way to the price.
const AnalyticEventTransationData* AsPurchase(const AnalyticEventData& event) {
    return dynamic_cast<const AnalyticEventTransationData*>(&event);
}

// An empty value counts as missing, so both cases give the fallback.
std::string FieldOr(const KitFields& fields, std::string_view key, std::string_view fallback) {
    const auto found = std::ranges::find(fields, key, &KitFields::value_type::first);
    return std::string(found == fields.end() || found->second.empty() ? fallback : found->second);
}

// A comma or semicolon inside a key or value would break the entry apart when StringToDict() reads
// it back, so "a,b" is stored as "a b".
std::string WithoutCacheSeparators(std::string text) {
    std::ranges::replace_if(
        text, [](char c) { return c == ',' || c == ';'; }, ' ');
    return text;
}

// Backslashes are doubled first; in the other order the ones added before the quotes would be
// doubled too. The text it's becomes it\'s.
std::string EscapedForGraph(std::string_view text) {
    return Strings::Replace(Strings::Replace(text, "\\", "\\\\"), "'", "\\'");
}

}  // namespace

AppsFlyerAnalyticsApi::AppsFlyerAnalyticsApi(std::unique_ptr<IAttributionKit> kit)
    : BaseAnalyticsApi(AnalyticsApiTypes::AppsFlyer, "AppsFlyer"), _kit(std::move(kit)) {}

void AppsFlyerAnalyticsApi::Initialize() {
    const auto& settings = GameServer::Config().General();
    _kit->Start(settings.attributionDevKey, settings.storeAppId, this, OnConversionDataRecieved);
    _kit->SetCustomerUserId(DeviceHelper::GetDeviceId());
    _inited = true;
    LogInternal(fmt::format("inited {}, {}", settings.storeAppId, Constants::ApplicationIdentifier));
}

void AppsFlyerAnalyticsApi::SendEvent(const AnalyticEventData& event) {
    const AnalyticEventTransationData* purchase = AsPurchase(event);
    if (!purchase) return _kit->SendEvent(event.EventId(), AsTexts(event));

    // A purchase goes out under this fixed name with four fields; its own event id and parameters
    // are not passed on.
    _kit->SendEvent("af_purchase", {{"af_revenue", fmt::to_string(purchase->Price)},
                                    {"af_currency", purchase->Currency},
                                    {"af_content_id", purchase->ProductId},
                                    {"af_order_id", purchase->TransactionId}});
}

// Static, so it reaches the other channels through Analytics() and needs no channel object. Data
// without a media source gives "Organic", and without a campaign "None".
void AppsFlyerAnalyticsApi::OnConversionDataRecieved(const KitFields& conversionData) {
    Analytics().SetUserProperty("media_source", FieldOr(conversionData, "media_source", "Organic"),
                                AnalyticsApiTypes::AllUserProps);
    Analytics().SetUserProperty("campaign", FieldOr(conversionData, "campaign", "None"),
                                AnalyticsApiTypes::AllUserProps);
}

namespace {

// Keeps the wrapped kit alive, because the user id and the graph posts still go through it.
class WebPageAppEventsKit final : public IAppEventsKit {
public:
    explicit WebPageAppEventsKit(std::unique_ptr<IAppEventsKit> kit) : _kit(std::move(kit)) {}

    std::string GetUserId() const override { return _kit->GetUserId(); }
    void SetUserId(const std::string& userId) override { _kit->SetUserId(userId); }
    void LogPurchase(float amount, const std::string& currency, const KitFields& fields) override {
        FBJSHelper::LogPurchase(amount, currency, Parameters(fields));
    }
    void LogAppEvent(const std::string& name, std::optional<float> value, const KitFields& fields) override {
        // The page always gets a number, so an event without a value is sent as 0.
        FBJSHelper::LogEvent(name, value.value_or(0), Parameters(fields));
    }
    void PostToGraph(const std::string& path, const KitFields& form, const Owner* owner, GraphCallback done) override {
        _kit->PostToGraph(path, form, owner, std::move(done));
    }

private:
    static WebDictionary Parameters(const KitFields& fields) {
        WebDictionary parameters;
        for (const auto& [key, value] : fields) parameters[key] = AnalyticValue(value);
        return parameters;
    }

    std::unique_ptr<IAppEventsKit> _kit;
};

}  // namespace

std::unique_ptr<IAppEventsKit> ThroughWebPage(std::unique_ptr<IAppEventsKit> kit) {
    return std::make_unique<WebPageAppEventsKit>(std::move(kit));
}

FBAnalyticsApi::FBAnalyticsApi(std::unique_ptr<IAppEventsKit> kit, const AnalyticsManager& hub)
    : BaseAnalyticsApi(AnalyticsApiTypes::Facebook, "Facebook"), _kit(std::move(kit)), _hub(hub) {}

void FBAnalyticsApi::Initialize() {
    LogInternal(InitedText());

    // The start time is taken here, when the callback is built, so the logged duration covers the
    // network's whole initialisation. The channel is not marked as inited until the callback runs.
    const auto onResult = [this, start = TimeHelper::UtcNow()] {
        std::string userId = DeviceHelper::GetDeviceId();
        // Leaves letters and digits, so "ab-12" becomes "ab12". The parameter is an unsigned char
        // because std::isalnum is undefined for negative values.
        std::erase_if(userId, [](unsigned char c) { return !std::isalnum(c); });

        _inited = true;
        _kit->SetUserId(userId);
        GameLogger::LogWarning(fmt::format(">>> FB inited for: {}", (TimeHelper::UtcNow() - start).count()));
    };

    if (IAnalyticsSocialNetwork* network = _hub.SocialNetwork()) {
        network->InitializeForAnalytics(this, onResult);
    } else {
        // Without a network the callback still comes later rather than inside Initialize(), as a
        // caller would expect from the other branch.
        MonoGameHelper::ExecuteInNextFrame(this, onResult);
    }
}

void FBAnalyticsApi::OnPause(bool paused) {
    // The readiness test comes first because it also rules out a null network.
    if (!paused && IsNetworkReady()) _hub.SocialNetwork()->ActivateApp();
}

void FBAnalyticsApi::SendEvent(const AnalyticEventData& event) {
    if (!Constants::IsHarrowmire) return;
    // Asks the network itself and not _inited. An event that comes too early is logged and
    // dropped, not queued.
    if (!IsNetworkReady()) return LogInternal("not inited yet. Lost event: " + event.EventId());

    if (const auto* purchase = AsPurchase(event))
        _kit->LogPurchase(purchase->Price, purchase->Currency, AsTexts(event));
}

// Adds the property to the cached set and posts the whole set, even if nothing changed; the file
// is written only after a change. A property that comes before the network is ready is neither
// posted nor cached.
void FBAnalyticsApi::SetUserProperty(const std::string& key, const AnalyticValue& value) {
    if (!IsNetworkReady()) return LogInternal("not inited yet. Lost user property: " + key);

    const Properties cached = GetCachedProperties();
    Properties properties = cached;
    properties[key] = value.ToString();
    Publish(properties);
    if (properties != cached)
        Guarded([&] { FileStorageUtils::SaveFileToPersistent("", PropertyCacheFile, DictToString(properties)); });
}

// A missing file reads as empty text, which gives an empty set.
FBAnalyticsApi::Properties FBAnalyticsApi::GetCachedProperties() {
    std::string text;
    Guarded([&] { text = FileStorageUtils::LoadFileFromPersistent("", PropertyCacheFile).value_or(""); });
    return StringToDict(text);
}

// Writes entries as "key, value" joined by "; ". With level 5 and a guild of "null" the text is
// "guild, ; level, 5" if the map holds guild first. StringToDict() must be able to read whatever
// this writes.
std::string FBAnalyticsApi::DictToString(const Properties& inputDict) {
    std::vector<std::string> entries;
    for (const auto& [key, value] : inputDict) {
        entries.push_back(WithoutCacheSeparators(key) + ", " + (value == "null" ? "" : WithoutCacheSeparators(value)));
    }
    return Strings::Join(entries, "; ");
}

FBAnalyticsApi::Properties FBAnalyticsApi::StringToDict(std::string_view inputString) {
    Properties properties;
    for (const std::string_view entry : Strings::SplitView(inputString, ";")) {
        const std::vector<std::string_view> parts = Strings::SplitView(entry, ",");
        // Skips pieces without a comma, such as the empty text of a missing file.
        if (parts.size() < 2) continue;

        // Trimming removes the blanks that DictToString() puts after its separators. Spaces at the
        // ends of a value are therefore lost on the way through the file.
        const std::string_view value = Strings::Trim(parts[1]);
        properties[std::string(Strings::Trim(parts[0]))] = value == "null" ? "" : value;
    }
    return properties;
}

bool FBAnalyticsApi::IsNetworkReady() const {
    return _hub.SocialNetwork() && _hub.SocialNetwork()->IsInitialized();
}

// Builds the set as a list with one object, in single quotes, and posts it for the kit's current
// user. Without a user id nothing is sent, though SetUserProperty() still saves the set.
void FBAnalyticsApi::Publish(const Properties& properties) {
    const std::string userId = _kit->GetUserId();
    if (userId.empty()) return LogInternal("Analytics user id not set!");

    std::string pairs;
    for (const auto& [key, value] : properties)
        pairs += fmt::format("{}: '{}',", EscapedForGraph(key), EscapedForGraph(value));

    // Doubled braces are fmt's escape for literal ones; the single pairs take the user id and the
    // properties.
    std::string data = fmt::format(
        "\t\t\t\t[{{\t\t\t\t\tuser_unique_id: '{}',\t\t\t\t\tcustom_data: {{\t\t\t\t\t\t{}\t\t\t\t\t}}\t\t\t\t}}]",
        userId, pairs);
    // Runs over the finished text, so line breaks inside property values go as well.
    std::erase_if(data, [](char c) { return c == '\n' || c == '\r'; });
    LogInternal("data: '" + data + "'");

    const std::string path = fmt::format("/{}/user_properties", GameServer::Config().General().socialAppId);
    // The outcome is just logged. A failed post is not repeated, but the next property sends the
    // full set again.
    _kit->PostToGraph(path, {{"data", data}}, this, [this](const std::string& error, const std::string& rawReply) {
        if (!error.empty()) LogInternal("error: '" + error + "'");
        LogInternal("raw result: '" + rawReply + "'");
    });
}

FirebaseAnalyticsApi::FirebaseAnalyticsApi(std::unique_ptr<IAppAnalyticsKit> kit)
    : BaseAnalyticsApi(AnalyticsApiTypes::Firebase, "Firebase"), _kit(std::move(kit)) {
#ifndef NDEBUG
    _kit->SetDebugLogLevel();
#endif
}

void FirebaseAnalyticsApi::Initialize() {
    _kit->SetCollectionEnabled(true);
    _kit->SetUserId(DeviceHelper::GetDeviceId());
    // Comes after the user id is set, so that the login belongs to that user.
    _kit->LogEvent("login", {});
    LogInternal("inited " + _kit->AppId());
    _inited = true;
}

void FirebaseAnalyticsApi::SendEvent(const AnalyticEventData& event) {
    _kit->LogEvent(event.EventId(), AsTexts(event));
}

void FirebaseAnalyticsApi::SetUserProperty(const std::string& key, const AnalyticValue& value) {
    // Dollar signs are taken out of the key, so "$level" is set as "level".
    _kit->SetUserProperty(Strings::Replace(key, "$", ""), value.ToString());
}

VelqorAnalyticsApi::VelqorAnalyticsApi(std::unique_ptr<IEngineAnalyticsKit> kit)
    : BaseAnalyticsApi(AnalyticsApiTypes::Velqor, "Velqor"), _kit(std::move(kit)) {
    // Collection stays off from construction until Initialize() turns it on.
    _kit->SetCollectionEnabled(false);
}

void VelqorAnalyticsApi::Initialize() {
    LogInternal(InitedText());
    _kit->SetCollectionEnabled(true);
    _kit->Flush();
    _inited = true;
}

}  // namespace Kavro
