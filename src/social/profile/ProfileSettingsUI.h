// The window in which the player chooses a nickname and an avatar.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cutscenes/PlayerName.h"
#include "platform/controls/TextField.h"
#include "social/profile/AvatarLoader.h"
#include "ui/scrolling/ScrollHelpers.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

class ProfileAvatarSlot : public UIElement {
public:
    void Initialize(std::optional<std::string> id, Callback<ProfileAvatarSlot&> onSelect);
    void SetIconSprite(const Sprite& sprite);
    void LoadImage(const std::string& id, const std::string& url);
    // Marks it as the chosen one, without a click.
    void Select() { _button->SelectToggle(true); }

    // None for the social network's picture.
    std::optional<std::string> Id;

private:
    Ref<UniversalButton> _button{this, ""};
    Ref<Image> _icon{this, "builtInImage"};
    Ref<AvatarLoader> _avatar{this, "customImage"};
};

class ProfileSettingsUI : public UIPopupBase {
public:
    // The callback runs once, however the window is left.
    void Initialize(bool inputInFocus, Callback<> callback = {});

    // A name that may not be used is cleaned and handed back to the player instead.
    void SaveAndClose();
    void Close();

private:
    void PopulateAvatars();
    ProfileAvatarSlot& CreateAvatar(std::optional<std::string> id);
    void UpdateSelectedAvatar();
    void OnAvatarSelected(ProfileAvatarSlot& slot);

    void OnFBClickHandler();
    void UpdateFacebookState(bool forceSetFbAvatar);

    void SetNickname(std::string_view nickname);
    // Gives the field the keyboard, with the caret at the end of its text.
    void FocusInput();
    // Whether a typed or pasted character may go into the nickname.
    static bool OnValidateInput(std::u32string_view text, int index, char32_t addedChar);
    void OnInputChanged() { _okButton->SetButtonEnabled(!_nicknameInput->Text().empty()); }

    Ref<UniversalButton> _okButton{this, "okButton"};
    Ref<TextField> _nicknameInput{this, "nicknameInput"};
    Ref<UniversalButton> _fbConnectButton{this, "connectButton"};
    Ref<Node> _avatarTemplate{this, "avatarTemplate"};
    Ref<AutoScrollToSelectedButton> _autoScroll{this, "avatars"};

    std::vector<Handle<ProfileAvatarSlot>> _avatars;
    Handle<ProfileAvatarSlot> _fbAvatar, _selectedAvatar;
    Callback<> _callback;
};

// Lets the story ask for the player's name.
class PlayerNamePrompt : public IPlayerNamePrompt {
public:
    explicit PlayerNamePrompt(GameSession& gameSession) : _gameSession(gameSession) {}

    void Open(Callback<> closed) override;
    void Open() override;
    bool IsPromptWindow(const UiBase& window) const override;
    std::string SocialFirstName() const override;

private:
    GameSession& _gameSession;
};

}  // namespace Kavro
