/*
 * Loads the shipped data and the remote save for the web build, one state after another on the
 * main thread. The states for data, sounds, texts, levels and the account do their work in OnEnter
 * and move on in the same call, and the bar is advanced in OnExit. Only the progress state waits:
 * its request ends in Loaded, or in OnFailure, which asks again later, and the base class polls
 * for the result. The order matters, since the sounds need the game data and the texts need the
 * language from the progress.
 */
#include "app/startup/WebStates.h"

#include <algorithm>

#include "app/StartupChain.h"
#include "core/Constants.h"
#include "core/files/FileStorageUtils.h"
#include "core/json/JsonHelper.h"
#include "core/log/GameLogger.h"
#include "core/web/FBJSHelper.h"
#include "gamedata/GameDataLoading.h"
#include "platform/scene/Routine.h"
#include "platform/storage/Digest.h"
#include "progress/save/LocalSave.h"
#include "server/client/GameServer.h"
#include "session/GameSession.h"
#include "social/account/IFacebookManager.h"
#include "ui/loading/CustomLoadingScreenHelper.h"
#include "ui/loading/GameLoadingUI.h"
#include "ui/loading/HtmlIntroVideoUI.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

using LoadableResourceHelper::LoadDecryptedResourceText;
constexpr LogTag Tag = LogTag::PlayerProgress;

// Only the shipped files are read, and they must be usable.
template <class T>
T Shipped(T result, const char* fileName) {
    // Works for a null pointer as well as for an empty optional. The exception leaves the calling
    // OnEnter before it moves on, so no later state runs on missing data.
    if (!result) throw std::runtime_error(fmt::format("The shipped {} is unusable", fileName));
    return result;
}

// The shipped levels, which the whole-progress check of the stored progress needs before the web build's own turn to
// load them comes.
void LoadShippedLevels(GameData& gameData) {
    // Callers test HasMatch3Levels first, so the levels are parsed once, whichever of the two
    // states needs them earlier.
    gameData.SetMatch3Levels(
        Shipped(GameDataLoading::ParseLevels(LoadDecryptedResourceText(Constants::LevelsResource())),
                Constants::EmbeddedLevelsFileName));
    const char* easyFile = Constants::EmbeddedEasyLevelsFileName;
    gameData.SetMatch3EasyLevels(
        Shipped(GameDataLoading::ParseLevels(LoadableResourceHelper::LoadPackagedText(easyFile)), easyFile));
}

}  // namespace

void ResourcesGameDataLoadingState::OnEnter() {
    GameLoadingUI::Open(_gameSession);
    _gameSession.GameData.SetTemplatesData(
        Shipped(GameDataLoading::ParseGameData(LoadDecryptedResourceText(Constants::GameDataResource())),
                Constants::GameDataFileName));
    StartupChain::MoveOn(*this);
}

void ResourcesGameDataLoadingState::OnExit() {
    // Stored by OnEnter, so the templates are there by the time the state is left.
    const TemplatesData& templates = _gameSession.GameData.Templates();
    Guarded([&] { CollectDebugInfo(templates); });
    CustomLoadingScreenHelper::SaveDataToPlayerPrefs(_gameSession.GameData);
    GameDataLoading::InitializeConstants(templates);
    GameLoadingUI::ReportProgress(Constants::GD_Progress_End);
}

void InitializeSoundsState::OnEnter() {
    InitializeSounds(_gameSession.GameData);
    StartupChain::MoveOn(*this);
}

void RemotePlayerProgressLoadingState::ProgressResponce::Describe(JsonFields& fields) {
    fields.Add("error", error);
    fields.Add("sign", sign);
    fields.Add("data", data);
    fields.Add("code", code);
}

std::optional<std::string> RemotePlayerProgressLoadingState::GetUserId() const {
    if (const auto* account = _gameSession.Managers.TryGet<IFacebookManager>(); account && account->User())
        return account->User()->Id();
    if (Constants::CurrentPlatformIsFacebook()) return FBJSHelper::GetFBUserId();
    return std::nullopt;
}

std::string RemotePlayerProgressLoadingState::GenerateId() const {
    // Asks only the page, unlike GetUserId, and gives an empty id when the page has no player.
    return FBJSHelper::GetFBUserId().value_or("");
}

void RemotePlayerProgressLoadingState::LoadPlayerProgressData() {
    // Looked up anew at each attempt, so a retry uses whichever account is known by then.
    const std::optional<std::string> userId = GetUserId();
    if (!userId || userId->empty()) {
        GameLogger::LogError("no fb user id to load progress state", Tag);
        // Without an id there is nothing to ask the store for, so this counts as an answer without
        // a save and isn't retried.
        return Loaded(std::nullopt);
    }

    GameServer::CreateUrlRequest(RequestParameters{{"userID", *userId}})
        .SetUri(GameServer::Config().StateProgressUrl())
        .SetSuccessCallback(this, [this](const ServerResponce& reply) { OnReply(reply.ToString()); })
        .SetErrorCallback(
            this,
            [this](const ServerErrorResponce& failure) { OnFailure("progress load server error: " + failure.Error); })
        .SendGet("LoadPlayerState", true);
}

// Sorts the reply into three outcomes: a save, a player the store doesn't know, or a failure to be
// retried. Every doubtful reply has to count as a failure, because Loaded without a text leads to
// a new progress.
void RemotePlayerProgressLoadingState::OnReply(const std::string& reply) {
    if (reply.empty()) return OnFailure("load progress error: responce is empty!");

    ProgressResponce response;
    try {
        response = JsonHelper::Deserialize<ProgressResponce>(reply);
    } catch (const std::exception& unreadable) {
        return OnFailure(fmt::format("load progress error: {}", unreadable.what()));
    }
    if (!response.error.empty()) return OnFailure("load progress error: " + response.error);
    GameLogger::Log(fmt::format("player progress response: {} hash: {}", reply, std::hash<std::string>()(reply)), Tag);

    switch (response.code) {
        case static_cast<int>(ProgressResponseCode::Ok):
            // Text that can't be decoded is a failure and not an empty save, so the stored
            // progress isn't replaced on account of a damaged reply.
            if (std::optional<std::string> text = Digest::FromBase64(response.data)) return Loaded(std::move(text));
            return OnFailure("load progress error: the data is not Base64");
        // A new player, which is no error: a first start should leave no error line.
        case static_cast<int>(ProgressResponseCode::NotFound):
            // The one case that leaves the switch by break, and so reaches Loaded without a text
            // below.
            GameLogger::LogWarning("saved state not found on server", Tag);
            break;
        case static_cast<int>(ProgressResponseCode::Error):
            return OnFailure("load progress failed: Server internal error");
        default:
            return OnFailure(fmt::format("[Player progress] load progress failed: unknown code: {}", response.code));
    }

    // This is the Harrowmire build, whose players have no saves on the older client's server: they start anew.
    static_assert(Constants::IsHarrowmire);
    Loaded(std::nullopt);
}

// Logged, and asked again later, ever less often: starting anew would put a new progress in the place of the stored
// one.
void RemotePlayerProgressLoadingState::OnFailure(const std::string& error) {
    GameLogger::LogError(error, Tag);
    // The wait is used before it is doubled, so the attempts follow after 5, 10, 20 and 40
    // seconds, and then every 64, as 80 is cut to the limit.
    RunAfter(this, _retrySeconds, [this] { LoadPlayerProgressData(); });
    _retrySeconds = std::min(_retrySeconds * 2, MostRetrySeconds);
}

void RemotePlayerProgressLoadingState::Loaded(std::optional<std::string> text) {
    // The text is stored before the flag is raised, since the flag is what lets the base class
    // take the progress.
    _playerProgressData = std::move(text);
    _isLoaded = true;
}

// Turns the stored text into a progress. Null means a new start, and comes from three cases: no
// save, an empty one, or one that LocalSave refuses.
std::unique_ptr<PlayerProgress> RemotePlayerProgressLoadingState::TakeLoadedPlayerProgress() {
    if (!_playerProgressData || _playerProgressData->empty()) return nullptr;

    GameData& gameData = _gameSession.GameData;
    // Has to come before TakeProgress, which checks the save against the levels.
    if (!gameData.HasMatch3Levels()) LoadShippedLevels(gameData);
    // PreloadText hands the text to LocalSave, and TakeProgress fetches the result from there, so
    // the two calls belong together in this order.
    LocalSave::PreloadText(*_playerProgressData, LocalSave::Source::Remote);
    std::unique_ptr<PlayerProgress> progress = LocalSave::TakeProgress(gameData);
    // A save that the store holds but this client can't play is kept beside the data, so that it is never lost, even
    // once the new progress has taken its place on the store.
    if (!progress) LocalSave::KeepRefused(*_playerProgressData, "remote");
    return progress;
}

void ResourcesLocalesLoadingState::OnEnter() {
    GameLoadingUI::Open(_gameSession);
    std::optional<LocalesData> texts =
        LocaleManager::ParseLocales(LoadDecryptedResourceText(Constants::LocalesResource()));
    // Reads the language from the progress, so the progress state has to have passed before this
    // one.
    LocaleManager::Instance().Initialize(std::move(*Shipped(std::move(texts), Constants::EmbeddedLocalesFileName)),
                                         _gameSession.PlayerProgress().Language, false, false);
    StartupChain::MoveOn(*this);
}

void ResourcesLocalesLoadingState::OnExit() {
    GameLoadingUI::ReportProgress(Constants::Locales_Progress_End);
}

void ResourcesLevelsLoadingState::OnEnter() {
    GameLoadingUI::Open(_gameSession);
    // A stored progress brought them in already.
    if (!_gameSession.GameData.HasMatch3Levels()) LoadShippedLevels(_gameSession.GameData);
    StartupChain::MoveOn(*this);
}

void ResourcesLevelsLoadingState::OnExit() {
    GameLoadingUI::ReportProgress(Constants::Levels_Progress_End);
}

void WebGLInitFacebookState::OnEnter() {
    // The state moves on right after this call; nothing here looks at the outcome of the login.
    _gameSession.Managers.Get<IFacebookManager>().LoginAndLoadUserData(false);
    StartupChain::MoveOn(*this);
}

void HtmlIntroVideoState::CreateUi() {
    // Entered from the press on the play button, since NeedsUserInteract is true for this state.
    // Close then leads on to the town.
    UiManager::GetOrCreateUi<HtmlIntroVideoUI>(_gameSession).Initialize(this, [this] { Close(); });
}

}  // namespace Kavro
