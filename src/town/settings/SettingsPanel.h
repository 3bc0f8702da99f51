// The side panel's Settings tab: sound, profile, help and the services that the player can reach from there.
#pragma once

#include "core/events/CoreEvents.h"
#include "core/managers/ManagersHub.h"
#include "progress/player/ServiceStates.h"
#include "social/profile/AvatarLoader.h"
#include "town/settings/SettingsTab.h"

namespace Kavro {

// A manager of the session; without one there is no report button.
class IProblemReporter : public IManager {
public:
    // The button is shown only while this holds.
    virtual bool Enabled() const { return true; }
    virtual void ReportProblem() = 0;
};

// The game services' login has ended, one way or the other.
struct MobileSocialAuthCompleteEvent {
    bool IsAuthenticated = false;
};
struct MobileSocialLogoutEvent {};

// A manager of the session that stands for the device's game services; without one their section is hidden.
class IGameServices : public IManager {
public:
    virtual bool IsLoggedIn() const = 0;
    virtual bool AllowsManualLogin() const = 0;
    virtual void Login() = 0;
    virtual void Logout() = 0;
    virtual void ShowAchievements() = 0;
};

class SettingsPanel : public SettingsTabContent,
                      public ISubscriber<ProfileAvatarChangedEvent>,
                      public ISubscriber<FBAuthCompleteEvent>,
                      public ISubscriber<MobileSocialAuthCompleteEvent>,
                      public ISubscriber<MobileSocialLogoutEvent> {
public:
    void Initialize(GameSession& gameSession, SettingsTab&) override;
    void Open(float) override;
    void UpdateButtonsStatus();

    void OnEvent(const ProfileAvatarChangedEvent&) override { UpdateAvatar(); }
    void OnEvent(const FBAuthCompleteEvent&) override { UpdateAvatar(); }
    void OnEvent(const MobileSocialAuthCompleteEvent&) override { UpdateButtonsStatus(); }
    void OnEvent(const MobileSocialLogoutEvent&) override { UpdateButtonsStatus(); }

private:
    template <class Command>
    void BindSwitch(UniversalButton& onButton, UniversalButton& offButton);
    void BindServices();
    void UpdateAvatar();
    void OpenProfile();
    void OpenHelp();
    void FoldPanel();

    // Only on the web build.
    Ref<UniversalButton> _fullscreenButton{this, "fullscreenButton", RefNeed::Optional};
    Ref<UniversalButton> _soundOnButton{this, "soundOn"};
    Ref<UniversalButton> _soundOffButton{this, "soundOff"};
    Ref<UniversalButton> _musicOnButton{this, "musicOn"};
    Ref<UniversalButton> _musicOffButton{this, "musicOff"};
    Ref<UniversalButton> _bugButton{this, "reportButton"};
    Ref<UniversalButton> _helpButton{this, "helpButton"};
    Ref<AvatarLoader> _profileIcon{this, "avatar"};
    Ref<UniversalButton> _profileButton{this, "profileButton"};
    Ref<UniversalButton> _profileIconButton{this, "avatarButton"};
    Ref<UniversalButton> _connectAchievementsButton{this, "connectButton"};
    Ref<UniversalButton> _achievementsButton{this, "achievementsButton"};
    Ref<Node> _settingsPanelSocial{this, "servicesSection"};

    GameSession* _gameSession = nullptr;
};

}  // namespace Kavro
