// Mirrors the restoration of certain buildings as achievements of the device's game services, and runs the login to
// them: by itself when the player was logged in before, or from the settings panel.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/events/GlobalEventManager.h"
#include "core/states/FSM.h"
#include "progress/PlayerProgress.h"
#include "progress/town/TownEvents.h"
#include "town/settings/SettingsPanel.h"

namespace Kavro {

class IGameServicesPlatform;
struct AchievementTemplate;

// Serves two sides: the game uses the virtual methods, and the settings panel uses the three final
// ones, which merely forward, so an implementation overrides the former only.
class IAchievementsManager : public IGameServices {
public:
    using LoginCallback = std::function<void(bool)>;

    virtual bool AllowManualLogin() const = 0;
    virtual bool IsDisposed() const = 0;
    virtual void LoginAndLoadData(LoginCallback onResult) = 0;
    virtual void ShowProgressUi() = 0;
    virtual void ResetProgress() = 0;

    // What the settings panel asks for.
    bool AllowsManualLogin() const final { return AllowManualLogin(); }
    // Passes an empty callback, so each implementation of LoginAndLoadData has to test it before
    // calling.
    void Login() final { LoginAndLoadData({}); }
    void ShowAchievements() final { ShowProgressUi(); }
};

class BaseAchievementsManager : public IAchievementsManager,
                                public ISubscriber<BuildingStateChangedEvent>,
                                public ISubscriber<PlayerProgressChangedEvent>,
                                public ISubscriber<OnGameStateEnterEvent>,
                                public ISubscriber<OnGameStateExitEvent> {
public:
    // Both keys name values saved on the device. Renaming them would forget an earlier login and
    // the number of deferred attempts.
    static constexpr char PrefsKeyAutoLogin[] = "AchievementsAutoLogin";
    static constexpr char PrefsKeyLoginAttempt[] = "AchievementsLoginAttempt";
    static constexpr int StablesHouseCompleteBuildingsCount = 4;

    // Takes over the platform object but only refers to the session, which therefore has to
    // outlive the manager.
    BaseAchievementsManager(GameSession& session, std::unique_ptr<IGameServicesPlatform> platform,
                            bool useDeferredLogin);
    ~BaseAchievementsManager() override;

    // Deferred and manual login exclude each other: a manager that picks the moment itself doesn't
    // offer the login to the player.
    bool AllowManualLogin() const override { return !_useDeferredLogin; }
    bool IsLoggedIn() const override { return _isLoggedIn; }
    bool IsDisposed() const override { return _isDisposed; }
    void LoginAndLoadData(LoginCallback onResult) override;
    void ShowProgressUi() override;
    void ResetProgress() override;
    void Logout() override;
    void Dispose() override;

    void OnEvent(const BuildingStateChangedEvent& e) override;
    void OnEvent(const PlayerProgressChangedEvent&) override;
    void OnEvent(const OnGameStateEnterEvent& e) override;
    void OnEvent(const OnGameStateExitEvent&) override { _isTownStateNow = false; }

    // Template id to percent.
    const std::map<std::string, int>& LocalProgress() const { return _localProgressByTemplateId; }

protected:
    // An empty string means that the achievement doesn't exist on this platform, and the row is
    // then skipped. The method is called during Start, so it must not rely on anything set up
    // later.
    virtual std::string SelectPlatformAchievementId(const AchievementTemplate& achievementTemplate) const = 0;
    // The name the log gives the manager.
    virtual std::string_view ClassName() const = 0;
    virtual void LogoutInternal();
    // To be called once, at the end of the most derived constructor, because it reaches the pure
    // virtual methods above.
    void Start();

    std::unique_ptr<IGameServicesPlatform> _platform;

private:
    void InitializeManager();
    void TryAutoLogin();
    bool UpdateBuildingProgress(const std::string& buildingId, BuildingsEnchantState state);
    void RefreshLocalProgress();
    void SendLocalProgressToPlatform();
    void CheckDeferredLoginBuildings();
    void OnApplicationPause(bool paused);
    void TryDeferredLogin();
    void LoadDescriptions();
    void LoadAchievements();
    void PublishResult(bool result);

    GameSession& _gameSession;
    bool _useDeferredLogin;
    // Maps the platform's id to the template id, to translate what the platform sends. The other
    // maps below are keyed by template id, apart from the last, which goes from building to
    // template.
    std::map<std::string, std::string> _platformToTemplateAchievementIdMap;
    std::map<std::string, int> _localProgressByTemplateId;
    // What the platform is known or believed to have: loaded at login, raised when a report is
    // sent and emptied at logout.
    std::map<std::string, int> _platformProgressByTemplateId;
    // The platform's ids, by template id.
    std::map<std::string, std::string> _platformAchievementDescriptionsByTemplateId;
    std::map<std::string, std::string> _buildingIdToTemplateIdMap;
    bool _isTownStateNow = false;
    bool _isDeferredLoginBuildingComplete = false;
    // Lives in memory only, so it allows one deferred login for each run, while the saved attempt
    // count limits them over all runs.
    bool _deferredLoginRequestedInSession = false;
    bool _isWaitForLogin = false;
    // True while the event and the callbacks of a result are going out; a login asked for in that
    // time is refused.
    bool _isPublishResultAtNow = false;
    std::vector<LoginCallback> _loginWaiters;
    bool _isLoggedIn = false;
    bool _isDisposed = false;
    // Ties the pause listener to the manager; Dispose renews it to cut the listener off.
    Owner _listening;
};

// Through the device's game services.
class PlayGamesAchievementsManager final : public BaseAchievementsManager {
public:
    // By default the login isn't deferred, so the player may start it by hand.
    explicit PlayGamesAchievementsManager(GameSession& session, bool useDeferredLogin = false);
    void ResetProgress() override;

protected:
    std::string SelectPlatformAchievementId(const AchievementTemplate& achievementTemplate) const override;
    std::string_view ClassName() const override { return "PlayGamesAchievementsManager"; }
};

// Where there are no game services.
class DisabledAchievementsManager final : public IAchievementsManager {
public:
    explicit DisabledAchievementsManager(GameSession&) {}
    bool AllowManualLogin() const override { return false; }
    bool IsLoggedIn() const override { return false; }
    bool IsDisposed() const override { return _isDisposed; }
    // Answers at once with a failure, so a caller waiting for the result isn't left hanging.
    void LoginAndLoadData(LoginCallback onResult) override {
        if (onResult) onResult(false);
    }
    void ShowProgressUi() override {}
    void ResetProgress() override {}
    void Logout() override {}
    void Dispose() override { _isDisposed = true; }

private:
    bool _isDisposed = false;
};

}  // namespace Kavro
