/*
 * Runs the settings panel: the sound and music switches, the profile, help, problem reports and
 * the game services' login. Initialize binds the buttons to the session, and Open brings them and
 * the avatar up to date each time the panel is shown. Game services and the problem reporter are
 * optional managers, and what depends on them is hidden when they are absent.
 */
#include "town/settings/SettingsPanel.h"

#include "core/Constants.h"
#include "core/sound/SoundManager.h"
#include "platform/templates/Template.h"
#include "platform/window/Screen.h"
#include "progress/PlayerProgress.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/player/ProfileCommands.h"
#include "progress/player/ProfileSettingsHelper.h"
#include "session/GameSession.h"
#include "social/account/IFacebookManager.h"
#include "social/profile/ProfileSettingsUI.h"
#include "town/screen/LevelScreenHooks.h"
#include "town/settings/SettingsUI.h"
#include "ui/texts/TextId.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(SettingsPanel);

void SettingsPanel::Initialize(GameSession& gameSession, SettingsTab&) {
    _gameSession = &gameSession;

    // This button may be missing from the panel. It acts on mouse down, unlike the others.
    if (_fullscreenButton) {
        _fullscreenButton->SetShown(Constants::GetCurrentPlatformType() == "fb");
        _fullscreenButton->SetMouseDownCallBack(this, [] { Screen::SetFullScreen(!Screen::IsFullScreen()); });
    }
    BindSwitch<SetSoundOn>(*_soundOnButton, *_soundOffButton);
    BindSwitch<SetMusicOn>(*_musicOnButton, *_musicOffButton);
    _profileButton->SetCallback(this, [this] { OpenProfile(); });
    _profileIconButton->SetCallback(this, [this] { OpenProfile(); });
    _helpButton->SetCallback(this, [this] { OpenHelp(); });
    _bugButton->SetCallback(this, [this] {
        _gameSession->Managers.Get<IProblemReporter>().ReportProblem();
        FoldPanel();
    });
    BindServices();

    // The side panel is initialised again each time the town is set up.
    Unsubscribe();
    Subscribe();
}

// A switch is a pair of buttons, each showing the present setting, so a tap does the opposite: the
// sound-on button runs SetSoundOn(false). The buttons are then set from the sound manager rather
// than from the value asked for.
template <class Command>
void SettingsPanel::BindSwitch(UniversalButton& onButton, UniversalButton& offButton) {
    // Both callbacks keep a copy of `turn`, which outlives this call and holds nothing but `this`.
    const auto turn = [this](bool on) {
        _gameSession->CommandProcessor().TryExecute(Command(on));
        UpdateButtonsStatus();
    };
    onButton.SetCallback(this, [turn] { turn(false); });
    offButton.SetCallback(this, [turn] { turn(true); });
}

void SettingsPanel::BindServices() {
    auto* services = _gameSession->Managers.TryGet<IGameServices>();
    // Without game services these buttons stay unbound, and UpdateButtonsStatus hides the
    // achievements button and the social block.
    if (!services) return;

    _achievementsButton->SetCallback(this, [this, services] {
        services->ShowAchievements();
        FoldPanel();
    });
    _connectAchievementsButton->SetCallback(this, [this, services] {
        // One button serves both ways: logging out leaves the panel open, while logging in folds
        // it first.
        if (services->IsLoggedIn()) return services->Logout();
        FoldPanel();
        services->Login();
    });
}

void SettingsPanel::Open(float) {
    Show();
    UpdateButtonsStatus();
    UpdateAvatar();
}

void SettingsPanel::UpdateButtonsStatus() {
    const SoundManager& sound = SoundManager::Instance();
    _soundOnButton->SetShown(!sound.MuteSfx());
    _soundOffButton->SetShown(sound.MuteSfx());
    _musicOnButton->SetShown(!sound.MuteMusic());
    _musicOffButton->SetShown(sound.MuteMusic());

    const auto* reporter = _gameSession->Managers.TryGet<IProblemReporter>();
    // The button's callback fetches the reporter without a check, so the button must stay hidden
    // while there is none.
    _bugButton->SetShown(reporter && reporter->Enabled());

    const auto* services = _gameSession->Managers.TryGet<IGameServices>();
    const bool isLoggedIn = services && services->IsLoggedIn();
    _achievementsButton->SetShown(isLoggedIn);
    _settingsPanelSocial->SetActive(services && services->AllowsManualLogin());
    _connectAchievementsButton->SetLocalizedText(isLoggedIn ? TextId::PopupSettingsLogout : TextId::PopupOfferGgButton);
}

void SettingsPanel::UpdateAvatar() {
    const PlayerProgress& progress = _gameSession->PlayerProgress();
    const auto& account = _gameSession->Managers.Get<IFacebookManager>();

    // A saved avatar goes before the account's picture, which is used only when none is saved and
    // the player is authenticated. Otherwise the saved or default avatar is drawn from the game's
    // own sprites.
    if (!ProfileSettingsHelper::HasSavedAvatar(progress.ProfileState) && account.IsAuthenticated()) {
        const std::string socialId = GetSocialId(account, progress);
        return _profileIcon->LoadAvatarPicture(socialId, account.ConstructAvatarUri(socialId), true);
    }

    Sprite avatar;
    AvatarsHelper::TryGetAvatarSprite(
        _gameSession->GameData, ProfileSettingsHelper::GetSavedAvatarOrDefault(progress.ProfileState).value_or(""),
        avatar);
    _profileIcon->SetAvatarPicture(avatar);
}

void SettingsPanel::OpenProfile() {
    UiManager::GetOrCreateUi<ProfileSettingsUI>(_gameSession).Initialize(false);
}

void SettingsPanel::OpenHelp() {
    // The hook may be unset, and a tap on help then does nothing.
    if (const auto& show = LevelScreenHooks::Instance().ShowMechanicsHelp) show(*_gameSession);
}

void SettingsPanel::FoldPanel() {
    // Folding belongs to the SettingsUI above this panel in the node tree, so the panel must be
    // placed under one.
    GetNode().GetInParents<SettingsUI>()->Fold();
}

}  // namespace Kavro
