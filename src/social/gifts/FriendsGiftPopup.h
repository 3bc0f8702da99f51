// The window in which the player picks friends to send a life to, or to ask for one.
#pragma once

#include <vector>

#include "social/lives/ILifeGifts.h"
#include "social/profile/AvatarLoader.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

class GiftsManager;
class IUser;

// One friend; a tap selects or deselects him, a drag over the list does not.
class FriendItemRenderer : public UIElement {
public:
    // With an empty key the name is the first name; else that text, with the first name for "{0}".
    void SetFBUser(const IUser& user, std::string_view localeTextFormat = {});
    const IUser& FbUser() const { return *_user; }
    bool IsSelected() const { return _isSelected; }
    // Raises nothing.
    void OnSelect(bool selected);

    Signal<FriendItemRenderer&> OnFriendSelected;

private:
    Ref<UniversalButton> _button{this, ""};
    Ref<Label> _name{this, "name"};
    Ref<AvatarLoader> _avatar{this, "avatar"};
    // Not "checkMark", which would make the row a toggle of its own.
    Ref<Node> _checkMark{this, "selectedMark"};
    Ref<Node> _selectedBackground{this, "selectedBackground"};
    Ref<Node> _selectedShadow{this, "selectedShadow"};
    const IUser* _user = nullptr;
    bool _isSelected = false;
};

class FriendsGiftPopup : public UIPopupBase, public ISubscriber<GiftsUpdateEvent> {
public:
    enum class PopupStates { AskGift, SendGift };

    void Initialize(PopupStates state, Callback<> closeAction = {});
    void OnEvent(const GiftsUpdateEvent& e) override;

    const std::vector<Handle<FriendItemRenderer>>& Rows() const { return _renderers; }

private:
    void OnDoDestroy() override;
    void FillRows();
    void OnSelectAll(bool selectAll);
    void OnRowSelected();
    void RefreshButton();
    std::vector<std::string> SelectedIds() const;
    bool AllSelected() const;
    void Send();
    void Ask();
    void Close();

    Ref<LocalizedText> _noFriendsText{this, "noFriends"};
    Ref<UniversalButton> _selectAll{this, "selectAll"};
    Ref<LocalizedText> _selectAllLabel{this, "selectAllLabel"};
    Ref<UniversalButton> _actionButton{this, "actionButton"};
    Ref<Node> _sendIcon{this, "sendIcon"};
    Ref<Node> _askIcon{this, "askIcon"};
    Ref<Node> _rowTemplate{this, "rowTemplate"};

    PopupStates _state = PopupStates::SendGift;
    GiftsManager* _gifts = nullptr;
    std::vector<Handle<FriendItemRenderer>> _renderers;
    bool _forceSelectAll = true;
    Callback<> _closeAction;
};

}  // namespace Kavro
