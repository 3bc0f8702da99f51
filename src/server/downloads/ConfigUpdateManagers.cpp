/*
 * Keeps local copies of the game data, levels and locales up to date. Entering the town makes a
 * manager start a downloader, which moves through callbacks from digest to file and leaves through
 * DownloadComplete(), whatever the outcome. The manager takes the text into its shared Raw, then
 * checks and writes it through the derived class's TrySaveConfig(), on a worker where threads are
 * supported. The saving flag in Raw spans the whole save. Dispose() has to run before a manager
 * with a save under way is destroyed.
 */
#include "server/downloads/ConfigUpdateManagers.h"

#include <fmt/format.h>
#include <thread>

#include "core/analytics/IAnalyticsManager.h"
#include "core/files/FileStorageUtils.h"
#include "core/log/GameLogger.h"
#include "core/network/NetUtils.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/scheduling/ThreadHelper.h"
#include "core/utils/CommonUtils.h"
#include "gamedata/GameData.h"
#include "gamedata/GameDataLoading.h"
#include "gamedata/levels/Match3LevelsData.h"
#include "platform/base/Ascii.h"
#include "platform/base/Clock.h"
#include "platform/base/HandOffs.h"
#include "platform/network/Http.h"
#include "platform/storage/Zip.h"
#include "server/client/GameServer.h"
#include "server/client/TownEntry.h"
#include "server/texts/LocaleManager.h"

namespace Kavro {
namespace {

// One limit for the whole run, digest and file together, counted from Start().
constexpr float DownloadTimeoutSeconds = 10;

// The save lines give the real time since the start; the download's own lines the game's scaled time.
float Now() {
    return ThreadHelper::RealTimeSinceStartup();
}

std::string T() {
    return fmt::format("{}", Time.time);
}

}  // namespace

void DownloaderMono::Start(Completion completion) {
    DownloadCompleteAction = std::move(completion);
    SetProgress(0, "================= Start download " + GetLogName() + " =================!");
    // Set before the first request, so that a server that never answers still ends the run.
    // DownloadComplete() cancels it.
    MonoGameHelper::ExecuteAfter(this, DownloadTimeoutSeconds, [this] { Timeout(); });

    // Gives the digest comparison something to compare: with an up-to-date packaged copy, the
    // first run downloads nothing.
    if (!LocalFileExists()) {
        SetProgress(0.1f, GetLogName() + " : no local file -> Copy From Resources. Time: " + T());
        CopyFromResourcesToLocal();
    }
    if (!NetUtils::CheckInternetAvailableNow()) {
        SetProgress(1, "Download failed: no wifi! " + T());
        // Completion always comes in a later frame.
        MonoGameHelper::ExecuteInNextFrame(this, [this] { DownloadComplete(DownloadResult::NoWifi, "", ""); });
        return;
    }
    SetProgress(0.2f, "Start: DOWNLOAD MD5: <" + GetMd5Uri() + ">" + T());
    Http::Send(this, {.url = GetMd5Uri()}, [this](const HttpResponse& reply) { OnMd5(reply.error, reply.body); });
}

void DownloaderMono::OnMd5(const std::string& error, const std::string& body) {
    SetProgress(0.3f, "End: DOWNLOAD MD5: " + T());
    if (!error.empty()) {
        SetProgress(1, "Download failed: DownloadMd5Failed! " + T());
        return DownloadComplete(DownloadResult::DownloadMd5Failed, "", "");
    }
    // Only the letter case is evened out: "AB12" matches "ab12", but a line break after the digest
    // would count as a difference.
    const std::string server = Ascii::ToLower(body);
    const std::string local = GetLocalMd5();
    if (server == local) {
        SetProgress(0.4f, " downloadedMd5 == localMd5: " + server + " : " + T());
        // An empty text with Ok means that the local copy is current.
        return DownloadComplete(DownloadResult::Ok, "", "");
    }
    SetProgress(0.4f, " downloadedMd5 != localMd5.   downloadedMd5: " + server + "  localMd5 " + local);
    SetProgress(0.6f, "Start: DOWNLOAD JSON: uri: " + GetFileUri() + " : " + T());
    Http::Send(this, {.url = GetFileUri()},
               [this, server](const HttpResponse& reply) { OnFile(reply.error, reply.body, server); });
}

void DownloaderMono::OnFile(const std::string& error, const std::string& body, const std::string& hash) {
    SetProgress(0.9f, "End: DOWNLOAD JSON: " + T());
    if (!error.empty()) {
        SetProgress(1, "Download Failed: DownloadJsonFailed: " + T());
        return DownloadComplete(DownloadResult::DownloadJsonFailed, "", "");
    }
    std::string text = body;
    if (NeedUnzip()) {
        try {
            // Only the first entry is read, so the data must come first in the archive. An archive
            // with no entries takes the same way out as a broken one.
            const std::vector<Zip::Entry> entries = Zip::Unpack(body);
            if (entries.empty()) throw std::runtime_error("no entry");
            text = entries.front().bytes;
        } catch (const std::exception&) {
            SetProgress(1, "Download failed: Invalid zip: " + T());
            return DownloadComplete(DownloadResult::InvalidZip, "", "");
        }
    }
    SetProgress(1, "Download Ok: " + T());
    DownloadComplete(DownloadResult::Ok, text, hash);
}

void DownloaderMono::Timeout() {
    DownloadComplete(DownloadResult::Timeout, "", "");
}

// The one way out for each outcome. Progress ends at 1 on failure too, and the lines gathered by
// SetProgress() are logged in one piece.
void DownloaderMono::DownloadComplete(DownloadResult result, const std::string& text, const std::string& hash) {
    _progress = 1;
    GameLogger::LogWarning(_logs, LogTag::Trash);
    // Ends the time-out and any request still under way, as destroying the downloader's object does.
    Renew();
    if (auto action = std::move(DownloadCompleteAction)) action(result, text, hash);
}

void DownloaderMono::SetProgress(float progress, const std::string& log) {
    _progress = progress;
    _logs += log + "\n";
}

bool DownloaderMono::LocalFileExists() const {
    return FileStorageUtils::FileExists(GetLocalFilePath());
}

std::string DownloaderMono::GetLocalMd5() const {
    // A file that can't be loaded is hashed as empty text instead of ending the run.
    return CommonUtils::GetMD5OfString(FileStorageUtils::LoadTextFile(GetLocalFilePath()).value_or(""));
}

bool DownloaderMono::CopyFromResourcesToLocal() const {
    return LoadableResourceHelper::CopyFromResourcesToLocal(GetGameResource());
}

std::string GameDataDownloaderMono::GetMd5Uri() const {
    // The version is part of the name here, not a folder: version 1.2.3 gives
    // "gamedata/1.2.3_hash" under the data home.
    return GameServer::Config().GetGameDataUri(Constants::ClientVersion.ToString() + "_hash");
}

std::string GameDataDownloaderMono::GetFileUri() const {
    return GameServer::Config().GetGameDataUri(Constants::ClientVersion.ToString() + "_gd");
}

std::string LevelsDownloaderMono::GetMd5Uri() const {
    return GameServer::Config().GetLevelsUri("levels_hash.txt");
}

std::string LevelsDownloaderMono::GetFileUri() const {
    return GameServer::Config().GetLevelsUri("levels.zip");
}

std::string LocalesDownloaderMono::GetMd5Uri() const {
    return GameServer::Config().GetLocalesUri("locales_hash.txt");
}

std::string LocalesDownloaderMono::GetFileUri() const {
    return GameServer::Config().GetLocalesUri("locales.zip");
}

// The game data is kept by reference and has to outlive the manager.
ConfigUpdateManagerBase::ConfigUpdateManagerBase(const Kavro::GameData& gameData) : _gameData(gameData) {
    MonoGameHelper::Initialize();
    Subscribe();
}

void ConfigUpdateManagerBase::OnEvent(const OnGameStateEnterEvent& e) {
    if (TownEntry::IsTown(e.GameState)) StartDownload();
}

// Five platform types take updates. "fb" is known and refused quietly; an unknown type is refused
// too, but logged as an error.
bool ConfigUpdateManagerBase::IsPlatformSupportingConfigUpdates() const {
    const std::string& type = Constants::GetCurrentPlatformType();
    if (type == "an" || type == "io" || type == "am" || type == "wi" || type == "ma") return true;
    if (type != "fb")
        GameLogger::LogError("[" + ClassName() + "] Unknown platform: " + type, LogTag::ConfigUpdateManagerBase);
    return false;
}

void ConfigUpdateManagerBase::StartDownload() {
    // A failed download leaves _downloadDone false and the state Idle, so the next entry into the
    // town tries again. While one is running, the state turns a second call away.
    if (!IsPlatformSupportingConfigUpdates() || !FeatureIsAvailable() || _downloadDone || _state != State::Idle) return;
    _state = State::Downloading;
    _downloaderMono = AddDownloaderMono();
    _downloaderMono->Start([this](DownloadResult result, const std::string& text, const std::string& hash) {
        DownloadComplete(result, text, hash);
    });
}

void ConfigUpdateManagerBase::DownloadComplete(DownloadResult result, const std::string& text,
                                               const std::string& hash) {
    GameLogger::Log(fmt::format("[{}] data downloaded with result: {}", ClassName(), result),
                    LogTag::ConfigUpdateManagerBase);
    _state = State::Idle;
    // The downloader is finished with, but this runs inside its call: it goes in the next frame.
    MonoGameHelper::ExecuteInNextFrame(this, [this, finished = _downloaderMono.get()] {
        // A new download may have replaced the downloader before that frame comes; the comparison
        // keeps it from being dropped.
        if (_downloaderMono.get() == finished) _downloaderMono.reset();
    });
    if (result != DownloadResult::Ok) return;
    _raw->RawDataString = text;
    _raw->RawDataStringHash = hash;
    // Set once the download is in, before the text is checked, so a text that TrySaveConfig()
    // refuses is not fetched again until Dispose() clears this.
    _downloadDone = true;
    ProcessDownloadedData();
}

void ConfigUpdateManagerBase::ProcessDownloadedData() {
    if (!_raw->RawDataString.empty()) TrySaveConfigThreaded();
}

void ConfigUpdateManagerBase::TrySaveConfigThreaded() {
    // A reference of its own keeps the save on this Raw, and the Raw alive, even if Dispose()
    // swaps the member.
    std::shared_ptr<Raw> raw = _raw;
    raw->saving = true;
    const auto save = [this, raw, pending = std::make_shared<HandOffs::Pending>()] {
        // Only the shared copy and the file are touched here; the event and the reset go back to the main thread.
        const SaveOutcome outcome = TrySaveConfig(*raw);
        // A text that is not valid stays pending; one that could not be written is dropped, and the old copy stays.
        if (!outcome.Event) {
            if (outcome.Valid) ResetDownloadedData(*raw);
            // Text that was refused skips the reset, so the flag is lowered here for it.
            raw->saving = false;
            pending->Release();
            return;
        }
        const std::optional<std::string> event = outcome.Event;
        const std::string hash = raw->RawDataStringHash;
        MonoGameHelper::AddCallbackToMainThread(
            [raw, event, hash] {
                // The event goes first: the reset empties the text and lowers the flag, so
                // IsSaving() holds until the event has been handed over.
                Analytics().SendEvent({*event, {{"hash", hash}}}, AnalyticsApiTypes::Standard);
                ResetDownloadedData(*raw);
            },
            std::move(*pending));
    };
    if (!ThreadHelper::IsThreadingSupported()) return save();
    // Assigning to a std::thread that is still joinable ends the program, even if its function has
    // returned.
    if (_saver.joinable()) _saver.join();
    _saver = std::thread(save);
}

ConfigUpdateManagerBase::~ConfigUpdateManagerBase() {
    if (_saver.joinable()) _saver.join();
}

// Static and limited to Raw, so the queued callback does not need the manager. The flag falls
// last, when both strings are already empty.
void ConfigUpdateManagerBase::ResetDownloadedData(Raw& raw) {
    raw.RawDataString.clear();
    raw.RawDataStringHash.clear();
    raw.saving = false;
}

void ConfigUpdateManagerBase::Dispose() {
    // The worker uses this manager's checks, so it is waited for; it never waits on the main thread.
    if (_saver.joinable()) _saver.join();
    Unsubscribe();
    // Replaced rather than cleared, since a callback still in the queue may hold the old one and
    // will reset only that.
    _raw = std::make_shared<Raw>();
    _state = State::Idle;
    _downloadDone = false;
    _downloaderMono.reset();
}

std::unique_ptr<DownloaderMono> GameDataUpdateManager::AddDownloaderMono() const {
    return std::make_unique<GameDataDownloaderMono>();
}

ConfigUpdateManagerBase::SaveOutcome GameDataUpdateManager::TrySaveConfig(const Raw& raw) const {
    std::shared_ptr<const TemplatesData> parsed;
    try {
        // An exception leaves parsed null, so unreadable text and data unfit for this client share
        // one refusal below.
        parsed = GameDataLoading::ParseGameData(raw.RawDataString);
    } catch (const std::exception&) {
    }
    if (!parsed || !GameDataLoading::GameDataIsValidForClient(parsed.get())) {
        GameLogger::LogError(
            fmt::format("Downloaded gameData is not valid for client: {}", Constants::ClientVersion.ToString()),
            LogTag::GameDataUpdateManager);
        return {};
    }
    const std::string path = Constants::GameDataResource().LocalPath;
    // Valid without an event tells the caller that the text was good but the write failed.
    if (!FileStorageUtils::SaveTextFile(path, raw.RawDataString)) return {.Valid = true};
    GameLogger::Log(fmt::format("Saved gameData to {} at: {}", path, Now()), LogTag::GameDataUpdateManager);
    return {.Valid = true, .Event = "gamedataUpdated"};
}

std::unique_ptr<DownloaderMono> LevelsUpdateManager::AddDownloaderMono() const {
    return std::make_unique<LevelsDownloaderMono>();
}

bool LevelsUpdateManager::FeatureIsAvailable() const {
    return _gameData.Templates().IsGameFeatureAvailable(GameFeatures::Levels);
}

// Two refusals, both leaving the local file as it was: text that does not parse, and levels that
// fall short of what the towns need.
ConfigUpdateManagerBase::SaveOutcome LevelsUpdateManager::TrySaveConfig(const Raw& raw) const {
    const auto levels = GameDataLoading::ParseLevels(raw.RawDataString);
    if (!levels) {
        GameLogger::LogError("Downloaded levels is not valid: " + raw.RawDataString, LogTag::LevelsUpdateManager);
        return {};
    }
    // The set in use stays until a better one comes: a town without levels for its buildings can't be played on.
    if (const std::string shortfall = GameDataLoading::FindTownsShortfall(*levels); !shortfall.empty()) {
        GameLogger::LogError("Downloaded levels can't serve the towns: " + shortfall, LogTag::LevelsUpdateManager);
        return {};
    }
    const std::string path = Constants::LevelsResource().LocalPath;
    if (!FileStorageUtils::SaveTextFile(path, raw.RawDataString)) return {.Valid = true};
    GameLogger::Log(fmt::format("[{}] Saved levels to {} at: {}", ClassName(), path, Now()),
                    LogTag::LevelsUpdateManager);
    return {.Valid = true, .Event = "levelsUpdated"};
}

std::unique_ptr<DownloaderMono> LocalesUpdateManager::AddDownloaderMono() const {
    return std::make_unique<LocalesDownloaderMono>();
}

bool LocalesUpdateManager::FeatureIsAvailable() const {
    return _gameData.Templates().IsGameFeatureAvailable(GameFeatures::Locales);
}

ConfigUpdateManagerBase::SaveOutcome LocalesUpdateManager::TrySaveConfig(const Raw& raw) const {
    // Parsing serves as the check alone; its result is dropped and the text itself is written
    // unchanged.
    if (!LocaleManager::ParseLocales(raw.RawDataString)) {
        GameLogger::LogError("Downloaded localesData is not valid!", LogTag::LocalesUpdateManager);
        return {};
    }
    const std::string path = Constants::LocalesResource().LocalPath;
    if (!FileStorageUtils::SaveTextFile(path, raw.RawDataString)) return {.Valid = true};
    GameLogger::Log(fmt::format("[{}] Saved locales to {} at: {}", ClassName(), path, Now()),
                    LogTag::LocalesUpdateManager);
    return {.Valid = true, .Event = "localesUpdated"};
}

}  // namespace Kavro
