/*
 * Keeps a percentage for each achievement tied to a building and passes it on to the game
 * services. Building events and changes of the whole progress raise the local numbers; a login
 * then loads the platform's descriptions and progress, in that order, and the difference is sent.
 * Until the descriptions are there, nothing is reported. Callers that ask for a login during
 * another one share its result, and PublishResult ends each attempt, good or bad. A deferred login
 * starts by itself on return to the app, once enough buildings are restored.
 */
#include "town/achievements/Achievements.h"

#include <fmt/format.h>

#include "core/log/GameLogger.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/utils/Strings.h"
#include "platform/social/GameServices.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/player/AccountCommands.h"
#include "progress/town/BuildingsHelper.h"
#include "session/GameSession.h"
#include "town/screen/TownState.h"

namespace Kavro {

BaseAchievementsManager::BaseAchievementsManager(GameSession& session, std::unique_ptr<IGameServicesPlatform> platform,
                                                 bool useDeferredLogin)
    : _platform(std::move(platform)), _gameSession(session), _useDeferredLogin(useDeferredLogin) {}

BaseAchievementsManager::~BaseAchievementsManager() {
    Dispose();
}

// Not called by the base constructor, because InitializeManager uses pure virtual methods that
// exist only once the derived class is under construction. The id maps come first, since the
// events and the refresh look buildings up in them; the login comes last, when local progress is
// ready to send.
void BaseAchievementsManager::Start() {
    InitializeManager();
    Subscribe();
    MonoGameHelper::AddOnAppPauseListener(&_listening, [this](bool paused) { OnApplicationPause(paused); });
    RefreshLocalProgress();
    TryAutoLogin();
}

void BaseAchievementsManager::InitializeManager() {
    GameLogger::Log(
        fmt::format("{0} initialize, deferred login {1}", ClassName(), Strings::FromBool(_useDeferredLogin)));
    const auto& templates = _gameSession.GameData.Templates().GetAllAchievementTemplates();
    for (const AchievementTemplate& row : templates) {
        const std::string platformId = SelectPlatformAchievementId(row);
        // A row without an id for this platform is left out altogether, so its building isn't
        // tracked either.
        if (platformId.empty()) continue;
        _platformToTemplateAchievementIdMap[platformId] = row.Id;
        if (!row.BuildingId.empty()) _buildingIdToTemplateIdMap[row.BuildingId] = row.Id;
    }
    GameLogger::Log(fmt::format("{0} loaded from GD, {1} is used on current platform", templates.size(),
                                _platformToTemplateAchievementIdMap.size()));
}

void BaseAchievementsManager::TryAutoLogin() {
    // PublishResult stores 1 after a successful login and deletes the key after a failed one, as
    // Logout does, so this goes on only if the last attempt worked.
    if (PlayerPrefs::GetInt(PrefsKeyAutoLogin) <= 0) return;
    GameLogger::Log("start auto login");
    LoginAndLoadData(
        [](bool result) { GameLogger::Log(fmt::format("auto login result {0}", Strings::FromBool(result))); });
}

// Returns true only when the number really changes. The first call for a restored building creates
// the entry at 0, raises it to 100 and returns true; the next one finds 100 and returns false.
// Nothing here lowers a percentage.
bool BaseAchievementsManager::UpdateBuildingProgress(const std::string& buildingId, BuildingsEnchantState state) {
    if (state != BuildingsEnchantState::Disenchanted) return false;
    const auto found = _buildingIdToTemplateIdMap.find(buildingId);
    if (found == _buildingIdToTemplateIdMap.end()) return false;
    int& progress = _localProgressByTemplateId[found->second];
    if (progress >= 100) return false;
    GameLogger::Log(fmt::format("building {0} progress changed from {1} to {2}", buildingId, progress, 100));
    progress = 100;
    return true;
}

void BaseAchievementsManager::RefreshLocalProgress() {
    bool changed = false;
    for (const BuildingState* building :
         _gameSession.PlayerProgress().Buildings.FindBuildingState([](const BuildingState&) { return true; })) {
        // The compound assignment calls the method for each building. A short-circuit "or" would
        // stop updating after the first change.
        changed |= UpdateBuildingProgress(building->Id, building->State);
    }
    if (!changed) return;
    SendLocalProgressToPlatform();
    CheckDeferredLoginBuildings();
}

void BaseAchievementsManager::OnEvent(const BuildingStateChangedEvent& e) {
    if (e.OldState != e.NewState && UpdateBuildingProgress(e.BuildingId, e.NewState)) SendLocalProgressToPlatform();
    CheckDeferredLoginBuildings();
}

void BaseAchievementsManager::OnEvent(const PlayerProgressChangedEvent&) {
    RefreshLocalProgress();
    CheckDeferredLoginBuildings();
}

void BaseAchievementsManager::OnEvent(const OnGameStateEnterEvent& e) {
    // Only ever sets the flag; the exit event in the header clears it.
    if (dynamic_cast<TownState*>(e.GameState)) _isTownStateNow = true;
}

void BaseAchievementsManager::SendLocalProgressToPlatform() {
    // The descriptions double as the sign that the platform's data is loaded. Local progress
    // gathered earlier isn't lost: LoadAchievements calls this method again after the login.
    if (_platformAchievementDescriptionsByTemplateId.empty()) return;
    GameLogger::Log("send local progress to platform");
    for (const auto& [templateId, local] : _localProgressByTemplateId) {
        if (local <= 0) continue;
        const auto description = _platformAchievementDescriptionsByTemplateId.find(templateId);
        if (description == _platformAchievementDescriptionsByTemplateId.end()) continue;
        const auto known = _platformProgressByTemplateId.find(templateId);
        // With 100 here, a platform value of 100 is skipped and one of 40 is sent.
        if (known != _platformProgressByTemplateId.end() && known->second >= local) continue;

        // Noted before the platform answers, so another event in the meantime doesn't send the
        // same report twice.
        _platformProgressByTemplateId[templateId] = local;
        const std::string platformId = description->second;
        // The callback captures copies and not the manager, so a late answer doesn't need the
        // manager to exist.
        _platform->ReportProgress(platformId, local, [local, templateId, platformId](bool success) {
            if (success) {
                GameLogger::Log(
                    fmt::format("success report {0}% templateId={1} platformId={2}", local, templateId, platformId));
            } else {
                GameLogger::LogWarning(
                    fmt::format("failed report {0}% templateId={1} platformId={2}", local, templateId, platformId));
            }
        });
    }
}

void BaseAchievementsManager::LoginAndLoadData(LoginCallback onResult) {
    // A waiter that asks for a login from inside its own callback is refused at once; otherwise
    // results could set off logins without end.
    if (_isPublishResultAtNow) {
        GameLogger::LogError("cycle login!");
        if (onResult) onResult(false);
        return;
    }
    if (onResult) _loginWaiters.push_back(std::move(onResult));
    // The callback has already joined the list, so a second caller gets the result of the attempt
    // under way.
    if (_isWaitForLogin) return;
    _isWaitForLogin = true;
    // No platform call is needed here, but the waiters and the completion event still go through
    // PublishResult.
    if (_isLoggedIn) return PublishResult(true);

    _platform->Authenticate([this](bool result) {
        GameLogger::Log(fmt::format("social auth result {0}", Strings::FromBool(result)));
        if (!result) return PublishResult(false);
        const std::string id = _platform->LocalUserId();
        _gameSession.CommandProcessor().TryExecute(SocialAuthorizedCommand(id));
        GameLogger::Log("user social id " + id);
        LoadDescriptions();
    });
}

void BaseAchievementsManager::LoadDescriptions() {
    _platform->LoadAchievementDescriptions([this](std::optional<std::vector<AchievementDescription>> descriptions) {
        _platformAchievementDescriptionsByTemplateId.clear();
        // Without descriptions the whole login counts as failed, even though the authentication
        // succeeded.
        if (!descriptions) return PublishResult(false);
        GameLogger::Log(fmt::format("description for {0} achievements loaded", descriptions->size()));
        for (const AchievementDescription& description : *descriptions) {
            const auto found = _platformToTemplateAchievementIdMap.find(description.id);
            if (found == _platformToTemplateAchievementIdMap.end()) {
                GameLogger::LogWarning("unknown achievement description " + description.id);
                continue;
            }
            _platformAchievementDescriptionsByTemplateId[found->second] = description.id;
        }
        LoadAchievements();
    });
}

void BaseAchievementsManager::LoadAchievements() {
    _platform->LoadAchievements([this](std::optional<std::vector<AchievementProgress>> achievements) {
        // Unlike missing descriptions, missing progress doesn't fail the login. The map is then
        // empty, so all local progress above zero with a known description is sent.
        _platformProgressByTemplateId.clear();
        if (achievements) {
            GameLogger::Log(fmt::format("progress for {0} achievements loaded", achievements->size()));
            for (const AchievementProgress& achievement : *achievements) {
                const auto found = _platformToTemplateAchievementIdMap.find(achievement.id);
                if (found == _platformToTemplateAchievementIdMap.end()) {
                    GameLogger::LogWarning("unknown achievement " + achievement.id);
                    continue;
                }
                // A completed achievement counts as 100 whatever its percentage. The cast drops
                // the fraction, so 99.7 becomes 99 and a local 100 is still reported.
                _platformProgressByTemplateId[found->second] =
                    achievement.completed ? 100 : static_cast<int>(achievement.percentCompleted);
            }
        }
        SendLocalProgressToPlatform();
        PublishResult(true);
    });
}

void BaseAchievementsManager::PublishResult(bool result) {
    if (result) {
        PlayerPrefs::SetInt(PrefsKeyAutoLogin, 1);
    } else {
        PlayerPrefs::DeleteKey(PrefsKeyAutoLogin);
    }
    PlayerPrefs::Flush();

    _isWaitForLogin = false;
    _isPublishResultAtNow = true;
    _isLoggedIn = result;
    GlobalEventManager::Publish(MobileSocialAuthCompleteEvent{result});
    // The list is emptied before the callbacks run, so each waiter is called once and the loop
    // works on a list that nobody else changes.
    const std::vector<LoginCallback> waiters = std::exchange(_loginWaiters, {});
    for (const LoginCallback& waiter : waiters) waiter(result);
    _isPublishResultAtNow = false;
}

void BaseAchievementsManager::ShowProgressUi() {
    if (_isLoggedIn) _platform->ShowAchievementsUI();
}

void BaseAchievementsManager::ResetProgress() {}

void BaseAchievementsManager::LogoutInternal() {
    _platform->SignOut();
}

// Local progress stays, since it mirrors the town and not the account. Clearing the descriptions
// stops further reports until the next login.
void BaseAchievementsManager::Logout() {
    if (!_isLoggedIn) return;
    _isLoggedIn = false;
    _platformProgressByTemplateId.clear();
    _platformAchievementDescriptionsByTemplateId.clear();
    PlayerPrefs::DeleteKey(PrefsKeyAutoLogin);
    PlayerPrefs::Flush();
    LogoutInternal();
    GlobalEventManager::Publish(MobileSocialLogoutEvent{});
}

void BaseAchievementsManager::Dispose() {
    // Reached from the owner and again from the destructor, so the second call must do nothing.
    // Renewing _listening ends the pause listener, which captures this manager.
    if (_isDisposed) return;
    _isDisposed = true;
    _listening.Renew();
    Unsubscribe();
}

void BaseAchievementsManager::CheckDeferredLoginBuildings() {
    if (BuildingsHelper::GetDisenchantedBuildingsCount(_gameSession.PlayerProgress()) >=
        StablesHouseCompleteBuildingsCount) {
        // Never set back to false. With a threshold of 4, three restored buildings leave it alone
        // and the fourth sets it.
        _isDeferredLoginBuildingComplete = true;
    }
}

void BaseAchievementsManager::OnApplicationPause(bool paused) {
    if (paused || !_useDeferredLogin || _isLoggedIn || _isWaitForLogin) return;
    TryDeferredLogin();
}

void BaseAchievementsManager::TryDeferredLogin() {
    if (!_isDeferredLoginBuildingComplete || !_isTownStateNow || _deferredLoginRequestedInSession) return;
    const int attempts = PlayerPrefs::GetInt(PrefsKeyLoginAttempt, 0);
    // Stored counts of 0, 1, 2 and 3 pass, so there are four attempts at the most, across
    // sessions.
    if (attempts > 3) return;
    GameLogger::Log("start deferred login");
    LoginAndLoadData(
        [](bool result) { GameLogger::Log(fmt::format("deferred login result {0}", Strings::FromBool(result))); });
    _deferredLoginRequestedInSession = true;
    PlayerPrefs::SetInt(PrefsKeyLoginAttempt, attempts + 1);
    PlayerPrefs::Flush();
}

PlayGamesAchievementsManager::PlayGamesAchievementsManager(GameSession& session, bool useDeferredLogin)
    : BaseAchievementsManager(session, std::make_unique<LocalGameServices>(), useDeferredLogin) {
    // Start belongs here, where the class's own ClassName and SelectPlatformAchievementId are
    // already in force.
    Start();
}

void PlayGamesAchievementsManager::ResetProgress() {
    GameLogger::Log("The game services can't reset achievements");
}

std::string PlayGamesAchievementsManager::SelectPlatformAchievementId(const AchievementTemplate& row) const {
    return row.GetCurrentPlayGamesId();
}

}  // namespace Kavro
