/*
 * Runs the window for nickname and avatar, where a choice stays in the controls and the selected
 * slot until SaveAndClose writes it to the profile by commands. There is a slot for each unlocked
 * avatar, and one without an id for the social network's picture once the player is logged in.
 * Initialize may run again on the same window, so listeners and slots are made only while the slot
 * list is empty. PlayerNamePrompt opens this same window for the story.
 */
#include "social/profile/ProfileSettingsUI.h"

#include <algorithm>

#include "core/utils/Parsing.h"
#include "progress/player/AvatarsAnalytics.h"
#include "progress/player/ProfileCommands.h"
#include "progress/player/ProfileSettingsHelper.h"
#include "session/GameSession.h"
#include "social/account/IFacebookManager.h"
#include "social/profile/AvatarsManager.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(ProfileAvatarSlot);
KAVRO_COMPONENT(ProfileSettingsUI);

void ProfileAvatarSlot::Initialize(std::optional<std::string> id, Callback<ProfileAvatarSlot&> onSelect) {
    Id = std::move(id);
    // Id "3" gives the node "avatar_3", and the slot without an id becomes "avatar_social".
    GetNode().SetId("avatar_" + Id.value_or("social"));
    GetNode().SetName(GetNode().Id());
    _button->OnClickEvent.Add(this, [this, onSelect](IUniversalButton&) { onSelect(*this); });
}

void ProfileAvatarSlot::SetIconSprite(const Sprite& sprite) {
    _icon->SetSprite(sprite);
    _icon->GetNode().SetActive(true);
    _avatar->GetNode().SetActive(false);
}

void ProfileAvatarSlot::LoadImage(const std::string& id, const std::string& url) {
    _icon->GetNode().SetActive(false);
    _avatar->GetNode().SetActive(true);
    _avatar->LoadAvatarPicture(id, url, true);
}

void ProfileSettingsUI::Initialize(bool inputInFocus, Callback<> callback) {
    // Whoever opened it before must not wait for ever.
    std::exchange(_callback, std::move(callback))();

    SetCloseAction([this] { Close(); });
    _okButton->SetCallback(this, [this] { SaveAndClose(); });
    _fbConnectButton->SetCallback(this, [this] { OnFBClickHandler(); });
    // Comes before UpdateFacebookState, which offers the social first name only when this field is
    // empty.
    SetNickname(Session().PlayerProgress().ProfileState.GetNickname().value_or(""));

    // Adding these listeners again on a second Initialize would make one press of Enter save
    // twice.
    if (_avatars.empty()) {
        _nicknameInput->Changed.Add(this, [this](const std::string&) { OnInputChanged(); });
        _nicknameInput->Submitted.Add(this, [this](const std::string&) { SaveAndClose(); });
        _nicknameInput->SetFilter(OnValidateInput);
        PopulateAvatars();
    }
    // Must precede UpdateSelectedAvatar, which can only pick the social picture if its slot
    // exists. With false the slot is made but not selected.
    UpdateFacebookState(false);
    if (inputInFocus) FocusInput();
    UpdateSelectedAvatar();

    _autoScroll->Initialize();
    if (_selectedAvatar) _autoScroll->Scroll(_selectedAvatar->GetNode(), 0);

    TweenIn();
}

void ProfileSettingsUI::SetNickname(std::string_view nickname) {
    _nicknameInput->SetText(nickname);
    // Setting the text tells no listener, so the OK button is brought up to date by hand.
    OnInputChanged();
}

void ProfileSettingsUI::FocusInput() {
    // Setting the text again puts the caret after it and tells no listener.
    _nicknameInput->SetText(_nicknameInput->Text());
    _nicknameInput->Focus();
}

bool ProfileSettingsUI::OnValidateInput(std::u32string_view /*text*/, int /*index*/, char32_t addedChar) {
    // Judges a single character only. Bad words can't be seen until the whole name is there, so
    // SaveAndClose checks again.
    return ProfileSettingsHelper::AreValidChar(addedChar);
}

void ProfileSettingsUI::PopulateAvatars() {
    const auto& avatarsManager = Session().Managers.Get<AvatarsManager>();

    std::vector<AvatarTemplate> avatars = Session().GameData.Templates().GetAllAvatarTemplates();
    std::ranges::stable_sort(avatars, {}, [](const AvatarTemplate& avatar) {
        // False sorts before true, so premium avatars come first, then each group goes by number:
        // premium 12, plain 3, plain 10. An id that is not a number counts as 0, and the stable
        // sort keeps equal ones in template order.
        return std::pair(!avatar.Premium, Parsing::TryInt(avatar.Id).value_or(0));
    });

    for (const AvatarTemplate& avatar : avatars) {
        if (!avatarsManager.IsAvatarUnlocked(avatar.Id)) continue;

        Sprite sprite;
        avatarsManager.TryGetAvatarSprite(avatar.Id, sprite);
        CreateAvatar(avatar.Id).SetIconSprite(sprite);
    }
}

ProfileAvatarSlot& ProfileSettingsUI::CreateAvatar(std::optional<std::string> id) {
    Node& node = _avatarTemplate->Clone(_avatarTemplate->Parent());
    node.SetActive(true);

    auto& slot = node.Require<ProfileAvatarSlot>();
    slot.Initialize(std::move(id), {this, [this](ProfileAvatarSlot& chosen) { OnAvatarSelected(chosen); }});
    _avatars.emplace_back(slot);
    return slot;
}

void ProfileSettingsUI::UpdateSelectedAvatar() {
    // A choice already made is kept when the window is initialized again.
    if (_selectedAvatar || _avatars.empty()) return;

    const ProfileState& profile = Session().PlayerProgress().ProfileState;
    if (profile.GetUseFBProfilePicture() && _fbAvatar) return OnAvatarSelected(*_fbAvatar);

    const auto saved = std::ranges::find_if(
        _avatars, [&](const Handle<ProfileAvatarSlot>& slot) { return slot->Id && slot->Id == profile.GetAvatar(); });
    // If the saved avatar has no slot, the first one created is taken. That is normally a built-in
    // avatar, even when the social slot is displayed before it, because moving the node does not
    // reorder this list.
    OnAvatarSelected(saved != _avatars.end() ? **saved : *_avatars.front());
}

void ProfileSettingsUI::OnAvatarSelected(ProfileAvatarSlot& slot) {
    _selectedAvatar = slot;
    // Select marks the slot without a click, so the slot's callback does not lead back here.
    slot.Select();
}

void ProfileSettingsUI::OnFBClickHandler() {
    const ProfileState& profile = Session().PlayerProgress().ProfileState;

    const auto afterLogin = [this, &profile,
                             previousId = AvatarsAnalytics::GetCurrentAvatarId(profile)](bool isLoggedIn) {
        if (!isLoggedIn) return;

        UpdateFacebookState(true);
        // The login may have added a slot to the row, so the scroller is set up again.
        _autoScroll->Initialize();
        AvatarsAnalytics::TrackProfileAvatarChange(previousId, AvatarsAnalytics::GetCurrentAvatarId(profile));
    };
    Session().Managers.Get<IFacebookManager>().LoginAndLoadUserData(true, {this, afterLogin});
}

void ProfileSettingsUI::UpdateFacebookState(bool forceSetFbAvatar) {
    const auto& account = Session().Managers.Get<IFacebookManager>();
    _fbConnectButton->SetShown(!account.IsAuthenticated());
    if (!account.IsAuthenticated()) return;

    // Made once and reused by later calls. Having no id is what tells it apart from the built-in
    // avatars.
    if (!_fbAvatar) _fbAvatar = CreateAvatar(std::nullopt);
    _fbAvatar->GetNode().SetAsFirstSibling();

    const std::string socialId = GetSocialId(account, Session().PlayerProgress());
    if (!socialId.empty()) _fbAvatar->LoadImage(socialId, account.ConstructAvatarUri(socialId));

    // Fills only an empty field, so a saved or typed name is not overwritten.
    if (account.User() && _nicknameInput->Text().empty()) SetNickname(account.User()->FirstName());
    if (forceSetFbAvatar) OnAvatarSelected(*_fbAvatar);
}

void ProfileSettingsUI::SaveAndClose() {
    const std::string typed = _nicknameInput->Text();
    // Only one cleaning runs per attempt: bad words are looked for once the characters are valid.
    // A name with both problems may therefore be handed back twice before it is accepted.
    const std::string cleaned = ProfileSettingsHelper::AreValidChars(typed)
                                    ? ProfileSettingsHelper::RemoveBadWords(typed)
                                    : ProfileSettingsHelper::RemoveInvalidChars(typed);
    // Enter gets here even while the OK button is disabled, hence the test for an empty name.
    // Nothing has been saved at this point, and the player sees the cleaned text before confirming
    // it.
    if (typed.empty() || cleaned != typed) {
        SetNickname(cleaned);
        return FocusInput();
    }

    CommandProcessor& commands = Session().CommandProcessor();
    commands.TryExecute(SetPlayerProfileNickname(typed));
    // The first argument is true only for the social slot, whose id is then none.
    if (_selectedAvatar) commands.TryExecute(SetPlayerProfileAvatar(_selectedAvatar == _fbAvatar, _selectedAvatar->Id));

    BadWordsData::FreeCachedData();
    Close();
}

void ProfileSettingsUI::Close() {
    _nicknameInput->Unfocus();
    // The member is emptied before the callback runs, so a second Close, or an Initialize from
    // inside the callback, does not call it again.
    std::exchange(_callback, {})();
    TweenOutAndClose();
}

void PlayerNamePrompt::Open(Callback<> closed) {
    UiManager::GetOrCreateUi<ProfileSettingsUI>(_gameSession).Initialize(true, std::move(closed));
}

void PlayerNamePrompt::Open() {
    // Passes no callback of its own, but Initialize still runs one left by an earlier opener.
    UiManager::GetOrCreateUi<ProfileSettingsUI>(_gameSession).Initialize(true, {});
}

bool PlayerNamePrompt::IsPromptWindow(const UiBase& window) const {
    // True for the settings window whoever opened it, not just for one opened by this prompt.
    return dynamic_cast<const ProfileSettingsUI*>(&window) != nullptr;
}

std::string PlayerNamePrompt::SocialFirstName() const {
    const IUser* user = _gameSession.Managers.Get<IFacebookManager>().User();
    return user ? user->FirstName() : "";
}

}  // namespace Kavro
