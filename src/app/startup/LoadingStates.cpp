/*
 * Loads the game's data on background threads and then puts the player's progress into the
 * session. The resource state starts four tasks and, frame by frame, moves each finished result
 * into the shared game data, so the session is changed only from the update and not from the
 * threads. The progress state then takes the save that was preloaded meanwhile, or creates new
 * progress, and on its way out starts the managers and runs the first commands. The save passes
 * between the two through LocalSave, which either the preload or the conversion of an older
 * client's save has filled.
 */
#include "app/startup/LoadingStates.h"

#include "app/Features.h"
#include "app/StartupChain.h"
#include "core/analytics/IAnalyticsManager.h"
#include "core/device/DebugInfoData.h"
#include "core/files/FileStorageUtils.h"
#include "core/log/GameLogger.h"
#include "core/scheduling/ThreadHelper.h"
#include "core/sound/SoundManager.h"
#include "core/sound/Themes.h"
#include "core/utils/CommonUtils.h"
#include "gamedata/GameDataLoading.h"
#include "platform/scene/Stage.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/window/Screen.h"
#include "progress/player/AccountCommands.h"
#include "progress/save/LocalSave.h"
#include "progress/save/MigrateCommand.h"
#include "session/GameSession.h"
#include "tutorials/level/Match3MechanicTutorialManager.h"
#include "ui/loading/CustomLoadingScreenHelper.h"
#include "ui/loading/GameLoadingUI.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

using LoadableResourceHelper::LoadDecryptedResourceText;

// A result that only an unusable shipped file leaves empty.
template <class T>
T Usable(T result, const char* fileName) {
    // Thrown inside a background task, this is kept in its future and comes out again at get() in
    // TakeResults, where it leads to the failure notice.
    if (!result) throw std::runtime_error(fmt::format("The shipped {} is unusable", fileName));
    return result;
}

// The stored copy wins if it parses and has English. Otherwise it is deleted and the shipped text
// serves this start; the next start finds no copy and saves the shipped one afresh. The shipped
// text is read in any case, since it is both the fallback and the source of that copy.
LocalesData LoadLocales() {
    const LoadableGameResource resource = Constants::LocalesResource();
    const std::string shippedText = LoadDecryptedResourceText(resource);

    if (FileStorageUtils::FileExists(resource.LocalPath)) {
        auto stored = LocaleManager::ParseLocales(GameDataLoading::ReadStoredCopy(resource));
        // Every other language falls back on English.
        if (stored && stored->contains("en")) return std::move(*stored);
        GameDataLoading::DeleteStoredCopy(resource);
    } else {
        FileStorageUtils::SaveTextFile(resource.LocalPath, shippedText);
    }
    return *Usable(LocaleManager::ParseLocales(shippedText), Constants::EmbeddedLocalesFileName);
}

}  // namespace

// The library is filled before the manager is initialized with the lookup from ids to sounds.
void InitializeSounds(const GameData& gameData) {
    SoundManager& sounds = SoundManager::Instance();

    for (const SoundDataTemplate& row : gameData.Templates().SoundDataTemplates()) {
        const std::optional<SoundType> type = ParseEnum<SoundType>(row.Type);
        // A row of unknown type is logged and left out, so one bad row costs a single sound and
        // not the start.
        if (!type) {
            GameLogger::LogError(fmt::format("The sound {} has the unknown type '{}'", row.Id, row.Type));
            continue;
        }

        SoundModel model;
        model.Id = row.Id;
        model.ClipName = row.ClipName;
        model.Type = *type;
        model.RepeatingType = row.RepeatingType;
        model.Volume = row.Volume / SoundManager::MaxVolume;
        model.Loop = row.Loop;
        model.OneShot = row.OneShot;
        sounds.AddToLibrary(std::move(model));
    }
    // The lookup captures the game data by value, because it outlives this call and must not hang
    // on the caller's reference.
    sounds.Initialize([gameData](SoundIds id) { return gameData.Templates().GetSound(id); });
}

void CollectDebugInfo(const TemplatesData& templates) {
    // The version is a count of ticks from the default DateTime, 10000 to the millisecond. 25000
    // ticks give 2 ms, the remainder being dropped, and 10000000 give one second.
    constexpr std::int64_t TicksPerMillisecond = 10000;
    const std::int64_t ticks = CommonUtils::GetLongSafe(templates.GetGameSetting(GameSettingId::GameDataVersion));
    const DateTime version(DateTime().SinceEpoch() + std::chrono::milliseconds(ticks / TicksPerMillisecond),
                           DateTimeKind::Utc);

    DebugInfoData::GameDataVersion =
        fmt::format("gameDataNeedsClient: {}\ngameDataVersion: {}",
                    templates.GetGameSetting(GameSettingId::MinClientVersion), version.ToLocalTime().ToString());
}

namespace {

// Whether the result is there to be taken.
template <class T>
bool IsIn(const std::future<T>& result) {
    // A future is invalid before its task starts and again after get(), so a result that was
    // already taken is not taken twice.
    if (!result.valid()) return false;

    // Without a display frames take no real time, and their number must not depend on the machine's speed.
    if (!Screen::HasDisplay()) result.wait();
    // A wait of zero seconds only asks for the state and does not hold up the frame.
    return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void ApplySoundSettings(const SettingsState& settings) {
    // The settings say what is on and the manager what is muted, hence the negation.
    SoundManager::Instance().SetMuteMusic(!settings.Music);
    SoundManager::Instance().SetMuteSfx(!settings.Sound);

    // On the first loading the town's theme stays silent until the intro has been seen. The
    // first-launch report sets this variable to 1, so that report must come earlier in the chain.
    const bool introComesFirst = Analytics().GetVarInt(AnalyticsVar::IsWaitingForFirstLoading) == 1 &&
                                 !PlayerPrefs::HasKey(Constants::IsVideoIntroSeenFlag);
    if (!introComesFirst) Themes::FadeIn(SoundIds::TownTheme);
}

}  // namespace

void ThreadedLoadResourcesState::OnEnter() {
    GameLoadingUI::Open(_gameSession);
    GameLoadingUI::ReportProgress(Constants::ThreadedLoading_Progress_End);

    // The deletion finishes before the threads start, so none of them reads a file while it is
    // being removed.
    BasePlayerProgressLoadingState::DeleteCachedConfigsIfNeed();
    StartThreads();
}

void ThreadedLoadResourcesState::StartThreads() {
    // The async policy is needed here and below: a deferred task would never show as ready to the
    // zero wait in IsIn, and the loading would not end.
    _templates = std::async(std::launch::async, [] {
        return Usable(GameDataLoading::LoadTemplatesData(LoadDecryptedResourceText(Constants::GameDataResource())),
                      Constants::GameDataFileName);
    });

    _locales = std::async(std::launch::async, LoadLocales);

    // Both sets travel in one future, so the game data gets them together or, if either is
    // unusable, not at all.
    _levels = std::async(std::launch::async, [] {
        LevelSets sets;
        sets.main = Usable(GameDataLoading::LoadMainLevels(LoadDecryptedResourceText(Constants::LevelsResource())),
                           Constants::EmbeddedLevelsFileName);

        GameLogger::Log("Parsing ease levels resources file", LogTag::LoadLevels);
        const char* easyFile = Constants::EmbeddedEasyLevelsFileName;
        sets.easy = Usable(GameDataLoading::ParseLevels(LoadableResourceHelper::LoadPackagedText(easyFile)), easyFile);
        return sets;
    });

    _saveFound = std::async(std::launch::async, LocalSave::Preload);
}

void ThreadedLoadResourcesState::OnUpdate() {
    // A failure is final: nothing is polled any more, and the notice with its quit button stays.
    if (_hasFailed) return;

    bool isComplete = false;
    // If TakeResults throws, isComplete is still false, so the chain cannot move on with half the
    // data.
    _hasFailed = !Guarded([&] { isComplete = TakeResults(); });

    if (_hasFailed) ShowFailure();
    if (isComplete) StartupChain::MoveOn(*this);
}

// Called once a frame, it takes whatever is ready, in any order of arrival. If the locales arrive
// first, they are applied at once while later calls wait for the rest. Returns true once, when all
// four results are taken.
bool ThreadedLoadResourcesState::TakeResults() {
    GameData& gameData = _gameSession.GameData;

    if (IsIn(_locales)) {
        // The language is chosen later, from the player's settings.
        LocaleManager::Instance().Initialize(_locales.get(), Language::RU, true, true);
        LocaleManager::Instance().ForceFireLanguageChangedEvent();
    }

    if (IsIn(_templates)) {
        gameData.SetTemplatesData(_templates.get());
        // The constants and the sounds are read from the templates, so they follow directly after
        // them.
        GameDataLoading::InitializeConstants(gameData.Templates());
        InitializeSounds(gameData);
    }

    if (IsIn(_levels)) {
        const LevelSets sets = _levels.get();
        gameData.SetMatch3Levels(sets.main);
        gameData.SetMatch3EasyLevels(sets.easy);
    }

    // A future that is still valid has not been taken yet. The save comes last because the
    // conversion of an older one needs the complete game data.
    if (_locales.valid() || _templates.valid() || _levels.valid() || !IsIn(_saveFound)) return false;
    if (!_saveFound.get()) ConvertOlderClientSave();
    return true;
}

// A save that is missing, converts to nothing or throws is only logged, and the start goes on
// without it. Each step is logged before and after, so the last line shows how far a conversion
// got.
void ThreadedLoadResourcesState::ConvertOlderClientSave() {
    const auto log = [](std::string_view line) { GameLogger::Log(line, LogTag::A2UMigrate); };

    log("[ThreadedLoadResourcesState] air progress loading started");
    try {
        const Features::OlderClientSave olderClient = Features::OlderClient();
        log("[ThreadedLoadResourcesState] air progress file searching started");
        const std::string text = olderClient.Load(_gameSession.GameData);
        log("[ThreadedLoadResourcesState] air progress file searching completed");

        if (text.empty()) {
            log("[ThreadedLoadResourcesState] air progress file not found");
        } else {
            log("[ThreadedLoadResourcesState] air progress migrate save AIR->Velqor started");
            std::string converted = olderClient.Convert(text, _gameSession.GameData);
            log("[ThreadedLoadResourcesState] air progress migrate save AIR->Velqor completed");
            if (converted.empty()) {
                log("[ThreadedLoadResourcesState] air progress migrate data is null");
            } else {
                log("[ThreadedLoadResourcesState] air progress migrate deserialization started");
                // Hands the converted text to the same store that the preload fills, so the
                // progress state needs no case of its own for it.
                LocalSave::PreloadText(std::move(converted), LocalSave::Source::Device);
                log("[ThreadedLoadResourcesState] air progress migrate deserialization completed");
            }
        }
    } catch (const std::exception& error) {
        GameLogger::LogError(
            fmt::format("[ThreadedLoadResourcesState] air progress loading exception: {0}", error.what()),
            LogTag::A2UMigrate);
    }
    log("[ThreadedLoadResourcesState] air progress loading completed");
}

// In English, since the texts may be what failed to load.
void ThreadedLoadResourcesState::ShowFailure() {
    StartupNoticeUI& notice = UiManager::CreateUi<StartupNoticeUI>(_gameSession);
    notice.Initialize(
        "Harrowmire can't start",
        "Some of the game's files are damaged. Please install it again. Your saved game has not been touched.");
    notice.ShowMainButton("Quit", {this, Stage::RequestQuit});
}

void ThreadedLoadResourcesState::OnExit() {
    // Guarded because this is only information for display, and its failure must not stop the
    // start.
    Guarded([this] { CollectDebugInfo(_gameSession.GameData.Templates()); });
    CustomLoadingScreenHelper::SaveDataToPlayerPrefs(_gameSession.GameData);
}

void BasePlayerProgressLoadingState::DeleteCachedConfigsIfNeed() {
    const char* key = Constants::ConfigsCacheClearedForVersionPlayerPrefsKey;
    const std::optional<Version> clearedFor = Version::TryParse(PlayerPrefs::GetString(key));
    // Runs once for each newer client. With 1.4 stored, client 1.5 deletes the files and stores
    // 1.5; client 1.4 or an older one returns here. Without a readable stored version the files
    // are deleted.
    if (clearedFor && Constants::ClientVersion <= *clearedFor) return;

    GameLogger::Log("Delete cached configs", LogTag::Migrate);
    for (const char* file : {Constants::EmbeddedLevelsFileName, Constants::GameDataFileName, "GameData",
                             Constants::EmbeddedLocalesFileName}) {
        // Each file has its own guard, so one that cannot be deleted does not keep the others.
        Guarded([file] { FileStorageUtils::DeleteFileInCache(file); });
    }
    PlayerPrefs::SetString(key, Constants::ClientVersion.ToString());
}

void BasePlayerProgressLoadingState::PassWhenLoaded() {
    if (!IsPlayerProgressDataLoaded()) return;

    std::unique_ptr<PlayerProgress> progress = TakeLoadedPlayerProgress();
    // No loaded progress means a new player. The progress is set before the command processor is
    // made and before the chain moves on, since OnExit uses both.
    _gameSession.SetPlayerProgress(progress ? std::move(progress) : InitPlayerProgress());
    _gameSession.SetCommandProcessor();
    StartupChain::MoveOn(*this);

    // The loading screen was opened before there was any progress, so its id text is filled in
    // now, if the screen is still there.
    if (auto* screen = UiManager::GetUI<GameLoadingUI>()) screen->InitializePlayerIdText();
}

std::unique_ptr<PlayerProgress> BasePlayerProgressLoadingState::InitPlayerProgress() {
    // Remembered for OnExit, which runs the commands for a new player once the managers exist.
    _isNewPlayerProgress = true;
    auto progress = std::make_unique<PlayerProgress>(GenerateId());

    Analytics().SetUserProperty("user_id", progress->UserID, AnalyticsApiTypes::AllUserProps);
    Analytics().SetUserProperty("platform", DeviceHelper::GetAnalyticsPlatformCode(), AnalyticsApiTypes::AllUserProps);
    return progress;
}

void BasePlayerProgressLoadingState::OnExit() {
    const PlayerProgress& progress = _gameSession.PlayerProgress();
    CommandProcessor& commands = _gameSession.CommandProcessor();

    ApplySoundSettings(progress.SettingsState);
    GameLoadingUI::ReportProgress(ThreadHelper::IsThreadingSupported() ? Constants::PP_Progress_End_Threaded
                                                                       : Constants::PP_Progress_End);
    // The managers are started before the first command below is executed.
    _gameSession.InitializeManagers();

    if (_isNewPlayerProgress) {
        commands.Execute(InitialCommand());
        using Id = Match3MechanicTutorialManager::M3MechanicId;
        // New progress begins with these four mechanics' tutorials already marked as completed.
        for (const char* mechanic : {Id::COLOR_GEM, Id::BLAST, Id::STAR, Id::LIGHTNING})
            commands.Execute(CompleteMatch3MechanicTutorialCommand(mechanic));
    }

    const std::string& dataVersion = _gameSession.GameData.Templates().GetGameSetting(GameSettingId::GameDataVersion);
    commands.TryExecute(
        SetGameDataVersinCommand(progress.CurrentGameDataVersion, CommonUtils::GetLongSafe(dataVersion)));

    // Progress last used with 1.4 is migrated when the client is 1.5. Equal or newer progress is
    // left as it is.
    if (Constants::ClientVersion > progress.CurrentClientVersion)
        commands.Execute(MigrateCommand(progress.CurrentClientVersion, Constants::ClientVersion));
    // Usually returns at once, as the resource state has already stored this version.
    DeleteCachedConfigsIfNeed();
}

std::unique_ptr<PlayerProgress> LocalPlayerProgressLoadingState::TakeLoadedPlayerProgress() {
    // A null result makes PassWhenLoaded create new progress.
    return LocalSave::TakeProgress(_gameSession.GameData);
}

std::string LocalPlayerProgressLoadingState::GenerateId() const {
    // The id is the device's own, the same one the analytics hub is started with.
    return DeviceHelper::GetDeviceId();
}

}  // namespace Kavro
