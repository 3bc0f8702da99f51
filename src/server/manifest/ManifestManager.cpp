/*
 * Builds a query from the player's progress, posts it to the manifest service and holds the
 * entries that come back, grouped by type. Initialize reads the stored copy; after that the timer,
 * a resume or a direct call goes through LoadRemote, and a success or error callback ends the
 * request. Both sources feed one parser, which adds to the entries held without clearing them, so
 * they build up until Dispose. Initialize has to run before a load, because the parser drops types
 * that are not in the list it fills.
 */
#include "server/manifest/ManifestManager.h"

#include <atomic>
#include <limits>

#include <fmt/format.h>
#include <algorithm>
#include <pugixml.hpp>

#include "core/Constants.h"
#include "core/events/GlobalEventManager.h"
#include "core/files/FileStorageUtils.h"
#include "core/log/GameLogger.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/time/TimeHelper.h"
#include "progress/PlayerProgress.h"
#include "progress/levels/Match3LevelsHelper.h"
#include "progress/offers/OfferStateBase.h"
#include "progress/town/BuildingsHelper.h"
#include "server/client/GameServer.h"
#include "server/manifest/ManifestConfig.h"
#include "session/GameSession.h"

namespace Kavro {
namespace {

constexpr LogTag Tag = LogTag::GameManifestManager;

// Shared by every manager, so that a new one does not repeat the revision of the one before it.
std::uint64_t NextRevision() {
    // The first number handed out is 1, so 0 stays with a manager that has not yet taken in an
    // entry. The atomic keeps two threads from getting the same number.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

std::string Decimal(float value) {
    // Gives the shortest text that reads back as the same float: 4.99 goes out as "4.99", where
    // std::to_string would write "4.990000".
    return fmt::format("{}", value);
}

std::string DocumentText(const pugi::xml_document& document) {
    struct Writer : pugi::xml_writer {
        std::string text;
        // pugixml may hand over the output in several pieces, so each one is appended.
        void write(const void* data, std::size_t size) override { text.append(static_cast<const char*>(data), size); }
    } writer;
    // Raw format adds no indentation or line breaks. The no-declaration flag only stops pugixml
    // from adding a default one; a declaration that Parse read is a node of the document and is
    // written back.
    document.save(writer, "", pugi::format_raw | pugi::format_no_declaration);
    return writer.text;
}

// Throws for text that is not well-formed XML.
void Parse(pugi::xml_document& document, const std::string& text) {
    // The extra flags keep the declaration, comments and processing instructions, which pugixml
    // drops by default, so that DocumentText can write them back. Empty text counts as an error
    // here, which is why both callers test for it first.
    const pugi::xml_parse_result result =
        document.load_buffer(text.data(), text.size(),
                             pugi::parse_default | pugi::parse_declaration | pugi::parse_comments | pugi::parse_pi);
    if (!result) throw std::runtime_error(std::string("manifest is not XML: ") + result.description());
}

}  // namespace

int AudienceData::Get(std::string_view audienceId) const {
    if (audienceId == "hgh_payer") return HighPayer;
    if (audienceId == "avg_payer") return AveragePayer;
    if (audienceId == "non_payer") return NonPayer;
    return -1;
}

ManifestHelper::Hooks& ManifestHelper::Plugged() {
    // Created at the first call and shared by all helpers, so a hook filled in later is used from
    // the next query on.
    static Hooks hooks;
    return hooks;
}

// The user id and both start times are copied here, so the session times in the query count from
// the making of this helper. The session is held by reference and must outlive it.
ManifestHelper::ManifestHelper(GameSession& session)
    : _session(session),
      _userId(session.PlayerProgress().UserID),
      _sessionStartRealTime(TimeHelper::NowTotalSeconds()),
      _sessionStartGameTime(session.PlayerProgress().SessionsState.InGameTime) {}

RequestParameters ManifestHelper::GenerateSegmentationRequestParameters() const {
    const PlayerProgress& progress = _session.PlayerProgress();
    const PaymentsState& payments = progress.PaymentsState;
    const std::int64_t now = TimeHelper::NowTotalSeconds();
    const std::int64_t gameTime = progress.SessionsState.InGameTime;
    const int sagaLevel = Match3LevelsHelper::GetCompletedSagaLevelCount(progress);
    // The audience chooses the payment window. A last payment 20 days ago is 1728000 s: over the
    // 1209600 of hgh_payer but under the 2592000 of avg_payer, so the payment_period values cover
    // 2592000 s.
    const std::int64_t period = _defaultEvaluation.Get(GetAudienceId());
    const std::int64_t lastOfferEnd = GetLastOfferEndTime();
    const Hooks& hooks = Plugged();

    RequestParameters parameters;
    const auto add = [&](std::string key, std::string value) {
        GameServerUtils::AddParam(parameters, std::move(key), std::move(value));
    };
    // The time from one moment to another, held within the number's range: a save may hold a moment read at the
    // range's end.
    const auto since = [](std::int64_t to, std::int64_t from) {
        std::int64_t span = 0;
        if (!__builtin_sub_overflow(to, from, &span)) return std::to_string(span);
        // The subtraction can only overflow upwards when from is negative, and only downwards when
        // it is not. A from at the lowest value with a to of 1 therefore gives the highest number.
        return std::to_string(from < 0 ? std::numeric_limits<std::int64_t>::max()
                                       : std::numeric_limits<std::int64_t>::min());
    };
    add("id", _userId);
    add("saga_level", std::to_string(sagaLevel));
    add("next_level", std::to_string(sagaLevel + 989));
    add("house", std::to_string(BuildingsHelper::GetDisenchantedBuildingsCount(progress)));
    add("questsCompleted", std::to_string(progress.Quests.GetCompletedQuestsCount()));
    add("install_real_time", since(now, progress.RegDate));
    add("install_game_time", std::to_string(gameTime));
    add("session_real_time", since(now, _sessionStartRealTime));
    add("session_game_time", since(gameTime, _sessionStartGameTime));
    add("ro_free_real_time", since(now, lastOfferEnd));
    // With no end time, the plain clock value is sent, the same number that ro_free_real_time gets
    // from now minus 0. payment_game_time below does likewise when there is no payment date.
    add("ro_free_game_time", lastOfferEnd != 0 ? since(gameTime, GetLastOfferEndGameTime()) : std::to_string(now));
    add("payment_sum", Decimal(payments.RealSpentSum));
    add("payment_cnt", std::to_string(payments.RealSpentCount));
    add("payment_avg", Decimal(payments.GetAverageRealSpent()));
    add("payment_lst", Decimal(payments.RealSpentLast));
    add("payment_max", Decimal(payments.RealSpentMax));
    // Unlike the other sums this one is rounded to a whole number: 12.6 goes out as "13".
    add("payment_period_sum", fmt::format("{:.0f}", payments.GetSumPaymentPeriod(period)));
    add("payment_period_cnt", std::to_string(payments.GetPaymentCount(period)));
    add("payment_period_avg", Decimal(payments.GetAveragePaymentPeriod(period)));
    add("payment_period_max", Decimal(payments.GetPaymentMax(period)));
    add("payment_real_time", std::to_string(now - payments.RealSpentDate));
    add("payment_game_time",
        std::to_string(payments.RealSpentDate != 0 ? gameTime - payments.RealSpentInGameTime : now));
    add("version", Constants::ApplicationVersion);
    add("sn", Constants::GetCurrentPlatformType());
    add("lang", EnumName(progress.Language));
    add("currency", hooks.CurrencySymbol ? hooks.CurrencySymbol() : "");
    // Both hooks may be unset. The currency is then empty, and the visit type goes out as "none"
    // after the lowering below.
    std::string returnVisit = hooks.ReturnVisitType ? hooks.ReturnVisitType() : "NONE";
    // The unsigned char matters: std::tolower is undefined for a negative char, which a byte
    // outside ASCII can be.
    std::ranges::transform(returnVisit, returnVisit.begin(), [](unsigned char c) { return std::tolower(c); });
    add("returnVisit", returnVisit);
    add("velqor", "true");
    add("appName", GameServer::Config().GetTarvolinAppName());
    return parameters;
}

// Covers finished offers of every type, not just OFFER_TYPES_TO_CHECK. The result is empty when
// none is finished, and LoadRemote then sends no body.
std::string ManifestHelper::GetCompletedOffers() const {
    std::string ids;
    for (const auto& offer : _session.PlayerProgress().OffersState.FindOffers(
             [](const OfferStateBase& state) { return state.IsFinished(); })) {
        if (!ids.empty()) ids += ",";
        ids += offer->Id;
    }
    return ids;
}

std::string ManifestHelper::GetAudienceId() const {
    const std::int64_t sincePayment =
        TimeHelper::NowTotalSeconds() - _session.PlayerProgress().PaymentsState.RealSpentDate;
    // The order matters: a payment one day old fits both windows, and the shorter one must win.
    // The -1 of non_payer fails the first test and leads to the return below. A payment date ahead
    // of the clock gives a negative span and counts as hgh_payer.
    for (const char* id : {"hgh_payer", "avg_payer", "non_payer"}) {
        const int value = _defaultConversion.Get(id);
        if (value >= 1 && value > sincePayment) return id;
    }
    return "non_payer";
}

bool ManifestHelper::DistributionParamsAllowSpawn(std::int64_t from, std::int64_t till) {
    const std::int64_t now = TimeHelper::NowTotalSeconds();
    // Both ends are included: a range of 100 to 200 allows a spawn at 100 and at 200.
    return from <= now && now <= till;
}

// Zero when no offer of the checked types is held, which the query takes as "no end time".
std::int64_t ManifestHelper::GetLastOfferEndTime() const {
    std::int64_t value = 0;
    const std::int64_t now = TimeHelper::NowTotalSeconds();
    for (const std::string& type : OFFER_TYPES_TO_CHECK) {
        for (const auto& offer : _session.PlayerProgress().OffersState.FindOffers(
                 [&](const OfferStateBase& state) { return state.Manifest.Type() == type; })) {
            // An offer still open counts as ending now, which brings the time without an offer
            // down to about 0.
            if (!offer->IsFinished()) value = now;
            value = std::max(value, offer->GetFinishedTime());
        }
    }
    return value;
}

// The same walk as GetLastOfferEndTime on the in-game clock. A change to the rules of one belongs
// in the other too, since the query sends the two results as a pair.
std::int64_t ManifestHelper::GetLastOfferEndGameTime() const {
    std::int64_t value = 0;
    const std::int64_t gameTime = _session.PlayerProgress().SessionsState.InGameTime;
    for (const std::string& type : OFFER_TYPES_TO_CHECK) {
        for (const auto& offer : _session.PlayerProgress().OffersState.FindOffers(
                 [&](const OfferStateBase& state) { return state.Manifest.Type() == type; })) {
            if (!offer->IsFinished()) value = gameTime;
            value = std::max(value, offer->GetFinishedGameTime());
        }
    }
    return value;
}

ManifestManager::ManifestManager(GameSession& session)
    : _manifestHelper(std::in_place, session),
      _isManifestLoadingEnabled(session.GameData.Templates().IsGameFeatureAvailable(GameFeatures::ManifestLoading) &&
                                Constants::ManifestLoadingEnabled) {
    // A resume takes the unforced path, so quick switching between apps is held back by the
    // cooldown.
    MonoGameHelper::AddOnAppPauseListener(this, [this](bool paused) {
        if (!paused) LoadRemote(false);
    });
}

ManifestManager::~ManifestManager() {
    // The listener captures this, so it must not outlive the manager, even one that was never
    // disposed of.
    MonoGameHelper::RemoveAppPauseListener(this);
}

void ManifestManager::Initialize() {
    // A second call would read the stored copy again and restart the timer. Dispose does not reset
    // the flag, so a disposed manager is not started again.
    if (_isInitialized) return;
    _isInitialized = true;
    using namespace ManifestConstants;
    // Must be filled before LoadLocal, whose entries are checked against it. NONE and OP are left
    // out, so the parser skips entries of those types.
    _supportedEntryTypes = {SE, MARATHON, UP,  TO_COLORS, TO_BONUSES, TRO, CO,  SO, SBO, RO,
                            BF, NM,       MCO, LO,        NT,         TOM, TOA, BP, PO,  FO};
    LoadLocal();
    _reloadTimerRoutine.Stop();
    StartReloadTimer();
}

void ManifestManager::StartReloadTimer() {
    // The timer fires once and is set again from its own callback, whether or not LoadRemote sent
    // a request.
    _reloadTimerRoutine = MonoGameHelper::ExecuteAfter(this, REFRESH_TIMER_SECONDS, [this] {
        GameLogger::Log("start reload manifest by timer", Tag);
        LoadRemote(false);
        StartReloadTimer();
    });
}

void ManifestManager::LoadLocal() {
    if (!_isManifestLoadingEnabled) return;
    const std::optional<std::string> text =
        FileStorageUtils::LoadFileFromPersistent(ManifestConfig::SE_DIRECTORY, ManifestConfig::ManifestFileName);
    // With no stored text this is announced as a failed local load; the remote load does not
    // depend on it.
    if (!text || text->empty()) {
        _isLoaded = false;
        _rawXmlString = BLANK_MANIFEST_STRING;
        GameLogger::Log("local manifest is empty: " + _rawXmlString, Tag);
        GlobalEventManager::Publish(ManifestLoadedEvent{false, true});
        return;
    }
    pugi::xml_document document;
    Parse(document, *text);
    ParseManifestEntries(document);
    _rawXmlString = DocumentText(document);
    _isLoaded = true;
    GameLogger::Log("manifest loaded from local cache: " + *text, Tag);
    // Published last, so that a listener that turns to the manager finds the entries, text and
    // flag already in place.
    GlobalEventManager::Publish(ManifestLoadedEvent{true, true});
}

void ManifestManager::LoadRemote(bool forceLoad) {
    // A forced load passes over the feature switch, the request under way and the cooldown alike.
    if (!forceLoad) {
        if (!_isManifestLoadingEnabled || _isLoadingInProgress) return;
        // Only a valid manifest moves the timestamp, so after a failure the next resume may ask
        // again without waiting.
        if (static_cast<float>(TimeHelper::NowTotalSeconds()) - _lastLoadedTimestamp < REFRESH_COOLDOWN_SECONDS) return;
    }
    _isLoadingInProgress = true;

    GameServer::URLRequest request =
        GameServer::CreateUrlRequest(_manifestHelper->GenerateSegmentationRequestParameters());
    // The finished offers travel as the plain text body, apart from the query parameters.
    if (const std::string completed = _manifestHelper->GetCompletedOffers(); !completed.empty())
        request.SetUploadData(completed, "text/plain");
    request.SetUri(GameServer::Config().CurrentUrlsData().manifestURL)
        .SetAttempts(REMOTE_REQUEST_ATTEMPTS_COUNT)
        .SetSuccessCallback(this, [this](const ServerResponce& reply) { OnManifestLoaded(reply); })
        .SetErrorCallback(this, [this](const ServerErrorResponce& error) { OnManifestFailed(error); })
        .SendPost("LoadManifest", false, true);
}

void ManifestManager::OnManifestLoaded(const ServerResponce& response) {
    // Cleared before the parsing, which can throw; left set, it would block later unforced loads.
    _isLoadingInProgress = false;
    // A reply that is not XML, or an entry that can't be read, throws on to the client, which logs it as a failed
    // request: what was read stays, nothing is announced and the cached copy is left alone.
    pugi::xml_document document;
    const bool hasDocument = !response.ToString().empty();
    if (hasDocument) Parse(document, response.ToString());
    const pugi::xml_node first = document.first_child();
    // The manifest element must be the very first node. Since Parse keeps declarations and
    // comments, a reply that starts with one of them takes the other branch, as does an empty
    // reply.
    if (hasDocument && first && first.type() == pugi::node_element && std::string_view(first.name()) == "manifest") {
        _isLoaded = true;
        _rawXmlString = DocumentText(document);
        ParseManifestEntries(document);
        _lastLoadedTimestamp = static_cast<float>(TimeHelper::NowTotalSeconds());
        GameLogger::Log("manifest loaded from server: " + _rawXmlString, Tag);
        GlobalEventManager::Publish(ManifestLoadedEvent{true, false});
    } else {
        // The entries already held stay, but the blank manifest replaces both the text and, below,
        // the stored copy.
        _isLoaded = false;
        _rawXmlString = BLANK_MANIFEST_STRING;
        GameLogger::Log("invalid manifest loaded from server: " + _rawXmlString, Tag);
        GlobalEventManager::Publish(ManifestLoadedEvent{false, false});
    }
    FileStorageUtils::SaveFileToPersistent(ManifestConfig::SE_DIRECTORY, ManifestConfig::ManifestFileName,
                                           _rawXmlString);
}

// Unlike an invalid reply, a failed request leaves the text and the stored copy as they were; only
// the loaded flag drops.
void ManifestManager::OnManifestFailed(const ServerErrorResponce& error) {
    _isLoaded = false;
    _isLoadingInProgress = false;
    GameLogger::LogError("server load error: " + error.Error, Tag);
    GlobalEventManager::Publish(ManifestLoadedEvent{false, false});
}

void ManifestManager::ParseManifestEntries(const pugi::xml_document& document) {
    // Finds entries at any depth. One without a type attribute reads as an empty type, which is
    // not in the list, and is skipped.
    for (const pugi::xpath_node& found : document.select_nodes("//entry")) {
        const pugi::xml_node element = found.node();
        const std::string type = element.attribute("type").value();
        if (std::ranges::find(_supportedEntryTypes, type) == _supportedEntryTypes.end()) continue;
        ManifestEntry entry;
        entry.InitFromXml(element);
        AddManifestEntry(entry);
    }
}

void ManifestManager::AddManifestEntry(const ManifestEntry& entry) {
    // The insertion doubles as the duplicate test. Entry 7 of black_friday sent twice is held
    // once, with its first content, and the revision moves once; the same id under another type is
    // a separate entry.
    if (!_heldIds.emplace(entry.Type(), entry.Id()).second) return;
    _manifestsData[entry.Type()].push_back(entry);
    _revision = NextRevision();
}

// Returns a copy of the first match, going through the types in the order they first arrived.
std::optional<ManifestEntry> ManifestManager::GetLoadableEntryByBundleId(const std::string& bundleId) const {
    for (const auto& [type, entries] : _manifestsData) {
        for (const ManifestEntry& entry : entries) {
            if (entry.BundleId() == bundleId) return entry;
        }
    }
    return std::nullopt;
}

// The result follows the order of the types asked for. A type with no entries adds nothing, and
// one named twice adds its entries twice. These are copies, so later additions don't affect them.
std::vector<ManifestEntry> ManifestManager::GetAllLoadableEntriesByType(const std::vector<std::string>& types) const {
    std::vector<ManifestEntry> found;
    for (const std::string& type : types) {
        if (auto entries = _manifestsData.find(type); entries != _manifestsData.end())
            found.insert(found.end(), entries->second.begin(), entries->second.end());
    }
    return found;
}

void ManifestManager::Dispose() {
    // The timer has to stop because its callback leads to LoadRemote, which uses the helper that
    // is reset below. The pause listener goes for the same reason.
    _reloadTimerRoutine.Stop();
    _supportedEntryTypes.clear();
    _manifestsData.clear();
    _heldIds.clear();
    // Emptying the entries is a change too, so whoever counted them at the old revision counts
    // again.
    _revision = NextRevision();
    _manifestHelper.reset();
    _rawXmlString.clear();
    // A failed deletion is only logged, so that the listener is still removed afterwards.
    try {
        FileStorageUtils::DeleteFileInCache(ManifestConfig::ManifestFileName);
    } catch (const std::exception& exception) {
        GameLogger::LogException(exception, Tag);
    }
    MonoGameHelper::RemoveAppPauseListener(this);
}

}  // namespace Kavro
