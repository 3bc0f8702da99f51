// Fresh copies of the design data, the levels and the texts. On each entry into the town, until one download has
// succeeded in the session, each compares the digest that the server publishes with its local copy's and, when they
// differ, downloads the file, checks it and writes it over the local copy. The new copy counts from the next start.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "core/Constants.h"
#include "core/events/GlobalEventManager.h"
#include "core/managers/ManagersHub.h"
#include "core/states/FSM.h"
#include "platform/base/Enum.h"
#include "platform/base/Owner.h"

namespace Kavro {

class GameData;

KAVRO_ENUM(DownloadResult, Ok, NoWifi, DownloadMd5Failed, DownloadJsonFailed, Timeout, InvalidZip)

// One download: the digest, then the file if it differs. It ends exactly once, unless it is dropped first.
class DownloaderMono : public Owner {
public:
    using Completion = std::function<void(DownloadResult, const std::string& text, const std::string& hash)>;

    virtual ~DownloaderMono() = default;

    // Begins at once; `DownloadCompleteAction` is called in a later frame.
    void Start(Completion completion);
    float GetDownLoadProgress() const { return _progress; }
    const std::string& Logs() const { return _logs; }

    bool LocalFileExists() const;
    std::string GetLocalFilePath() const { return GetGameResource().LocalPath; }
    std::string GetLocalMd5() const;
    bool CopyFromResourcesToLocal() const;
    std::string GetLogName() const { return GetGameResource().LogName; }

protected:
    virtual std::string GetMd5Uri() const = 0;
    virtual std::string GetFileUri() const = 0;
    virtual bool NeedUnzip() const = 0;
    virtual LoadableGameResource GetGameResource() const = 0;

private:
    void SetProgress(float progress, const std::string& log);
    void OnMd5(const std::string& error, const std::string& body);
    void OnFile(const std::string& error, const std::string& body, const std::string& hash);
    void DownloadComplete(DownloadResult result, const std::string& text, const std::string& hash);
    void Timeout();

    Completion DownloadCompleteAction;
    std::string _logs;
    float _progress = 0;
};

class GameDataDownloaderMono : public DownloaderMono {
    std::string GetMd5Uri() const override;
    std::string GetFileUri() const override;
    bool NeedUnzip() const override { return false; }
    LoadableGameResource GetGameResource() const override { return Constants::GameDataResource(); }
};

class LevelsDownloaderMono : public DownloaderMono {
    std::string GetMd5Uri() const override;
    std::string GetFileUri() const override;
    bool NeedUnzip() const override { return true; }
    LoadableGameResource GetGameResource() const override { return Constants::LevelsResource(); }
};

class LocalesDownloaderMono : public DownloaderMono {
    std::string GetMd5Uri() const override;
    std::string GetFileUri() const override;
    bool NeedUnzip() const override { return true; }
    LoadableGameResource GetGameResource() const override { return Constants::LocalesResource(); }
};

class ConfigUpdateManagerBase : public IManager, public ISubscriber<OnGameStateEnterEvent> {
public:
    KAVRO_NESTED_ENUM(State, Downloading, Idle)

    explicit ConfigUpdateManagerBase(const GameData& gameData);
    ~ConfigUpdateManagerBase() override;

    void OnEvent(const OnGameStateEnterEvent& e) override;
    void StartDownload();
    void DownloadComplete(DownloadResult result, const std::string& text, const std::string& hash);
    void ProcessDownloadedData();
    bool IsDownloadedDataPending() const { return !_raw->RawDataString.empty(); }
    bool IsPlatformSupportingConfigUpdates() const;
    void Dispose() override;

    State GetState() const { return _state; }
    // Ends when the save that a download started has finished, on whichever thread.
    bool IsSaving() const { return _raw->saving; }

protected:
    // What a worker may touch: the text, its digest, and the file. Shared, so that it outlives the manager.
    struct Raw {
        std::string RawDataString;
        std::string RawDataStringHash;
        std::atomic<bool> saving = false;
    };

    virtual std::unique_ptr<DownloaderMono> AddDownloaderMono() const = 0;
    virtual bool FeatureIsAvailable() const = 0;
    struct SaveOutcome {
        bool Valid = false;
        // The analytics event to send, once the copy is written.
        std::optional<std::string> Event;
    };
    // Runs on a worker.
    virtual SaveOutcome TrySaveConfig(const Raw& raw) const = 0;
    virtual std::string ClassName() const = 0;

    const Kavro::GameData& _gameData;

private:
    void TrySaveConfigThreaded();
    // Run once the saved copy has been reported.
    static void ResetDownloadedData(Raw& raw);

    State _state = State::Idle;
    std::unique_ptr<DownloaderMono> _downloaderMono;
    std::shared_ptr<Raw> _raw = std::make_shared<Raw>();
    bool _downloadDone = false;
    std::thread _saver;
};

class GameDataUpdateManager : public ConfigUpdateManagerBase {
public:
    using ConfigUpdateManagerBase::ConfigUpdateManagerBase;

private:
    std::unique_ptr<DownloaderMono> AddDownloaderMono() const override;
    bool FeatureIsAvailable() const override { return true; }
    SaveOutcome TrySaveConfig(const Raw& raw) const override;
    std::string ClassName() const override { return "GameDataUpdateManager"; }
};

class LevelsUpdateManager : public ConfigUpdateManagerBase {
public:
    using ConfigUpdateManagerBase::ConfigUpdateManagerBase;

private:
    std::unique_ptr<DownloaderMono> AddDownloaderMono() const override;
    bool FeatureIsAvailable() const override;
    SaveOutcome TrySaveConfig(const Raw& raw) const override;
    std::string ClassName() const override { return "LevelsUpdateManager"; }
};

class LocalesUpdateManager : public ConfigUpdateManagerBase {
public:
    using ConfigUpdateManagerBase::ConfigUpdateManagerBase;

private:
    std::unique_ptr<DownloaderMono> AddDownloaderMono() const override;
    bool FeatureIsAvailable() const override;
    SaveOutcome TrySaveConfig(const Raw& raw) const override;
    std::string ClassName() const override { return "LocalesUpdateManager"; }
};

}  // namespace Kavro
