/*
 * Runs the window in which friends are picked for sending or asking lives. Initialize sets the
 * mode, clones a row for each friend that GiftsManager offers and starts with the rows selected.
 * Taps on a row and on the select-all toggle both end in RefreshButton, and _forceSelectAll keeps
 * a row's tap from changing the other rows. Send and Ask pass the picked ids to GiftsManager, and
 * its event closes the window.
 */
#include "social/gifts/FriendsGiftPopup.h"

#include "core/utils/Strings.h"
#include "platform/templates/Template.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "social/account/IFacebookManager.h"
#include "social/gifts/GiftsManager.h"
#include "ui/texts/CommonTextIds.h"
#include "ui/texts/SocialTextIds.h"

namespace Kavro {

KAVRO_COMPONENT(FriendItemRenderer);
KAVRO_COMPONENT(FriendsGiftPopup);

void FriendItemRenderer::SetFBUser(const IUser& user, std::string_view localeTextFormat) {
    _button->SetCallback(this, [this] {
        // The state changes before the signal is raised, because the popup's listener counts the
        // selected rows, this one among them.
        OnSelect(!_isSelected);
        OnFriendSelected(*this);
    });
    // Only the address is kept, so the user must outlive the row.
    _user = &user;
    _name->SetText(localeTextFormat.empty()
                       ? user.FirstName()
                       : Strings::Replace(Localization::GetText(localeTextFormat), "{0}", user.FirstName()));
    _avatar->LoadAvatarPicture(user.Id(), user.GetAvatarUri(), true);
}

void FriendItemRenderer::OnSelect(bool selected) {
    _isSelected = selected;
    for (Ref<Node>* part : {&_checkMark, &_selectedBackground, &_selectedShadow}) (*part)->SetActive(selected);
}

void FriendsGiftPopup::Initialize(PopupStates state, Callback<> closeAction) {
    _closeAction = std::move(closeAction);
    _state = state;
    _noFriendsText->SetTextId(TextId::NoFriendsGiftsAvailableText);
    SetCloseAction([this] { Close(); });
    _gifts = &Session().Managers.Get<GiftsManager>();
    _selectAllLabel->SetTextId(TextId::SelectAllText);
    // The template itself stays hidden. FillRows clones it under the same parent and switches each
    // clone on.
    _rowTemplate->SetActive(false);

    _sendIcon->SetActive(false);
    _askIcon->SetActive(false);
    const bool isSend = state == PopupStates::SendGift;
    _actionButton->SetLocalizedText(isSend ? TextId::SendGiftsButtonText : TextId::LivesViralAsk);
    _actionButton->SetCallback(this, [this, isSend] { isSend ? Send() : Ask(); });
    _title->SetTextId(isSend ? TextId::LivesViralSendLives : TextId::LivesViralAskLives);

    // Needs _state and _gifts, which are set above.
    FillRows();
    RefreshButton();
    // The window may be initialised more than once. Without this the toggle would call OnSelectAll
    // once for each time.
    _selectAll->OnClickEvent.RemoveAllListeners();
    _selectAll->OnClickEvent.Add(this, [this](IUniversalButton& toggle) { OnSelectAll(toggle.Selected()); });
    // The toggle starts off, so that switching it on selects every row.
    _selectAll->SelectToggle(false);
    _selectAll->SelectToggle(true);
    // Selects the rows even if switching the toggle raised no event. A second pass changes
    // nothing.
    OnSelectAll(true);
    TweenIn();
}

void FriendsGiftPopup::FillRows() {
    // The rows of an earlier fill go first, or the friends would be listed twice.
    for (const Handle<FriendItemRenderer>& row : _renderers) {
        if (row) row->GetNode().Destroy();
    }
    _renderers.clear();

    const auto friends = _state == PopupStates::SendGift ? _gifts->GetSendGiftFriends() : _gifts->GetAskGiftFriends();
    for (const GiftFriendData& line : friends) {
        Node& node = _rowTemplate->Clone(_rowTemplate->Parent());
        node.SetActive(true);
        node.SetId("friend_" + line.User->Id());
        node.SetName(node.Id());
        auto& row = node.Require<FriendItemRenderer>();
        row.SetFBUser(*line.User);
        row.OnFriendSelected.Add(this, [this](FriendItemRenderer&) { OnRowSelected(); });
        _renderers.emplace_back(row);
    }
    _noFriendsText->GetNode().SetActive(_renderers.empty());
}

void FriendsGiftPopup::OnSelectAll(bool selectAll) {
    // The flag is down while the toggle only follows a row's tap. Otherwise deselecting one of
    // three rows would switch the toggle off, and that would deselect the other two.
    if (_forceSelectAll) {
        for (const Handle<FriendItemRenderer>& row : _renderers) row->OnSelect(selectAll);
        _actionButton->SetButtonEnabled(selectAll);
    }
    // Has the last word on the button, so with no rows it stays disabled even after a select-all.
    RefreshButton();
}

void FriendsGiftPopup::OnRowSelected() {
    // Lowered before the toggle moves and raised again after, so that both the toggle's event and
    // the direct call leave the rows alone.
    _forceSelectAll = false;
    _selectAll->SelectToggle(AllSelected());
    OnSelectAll(_selectAll->Selected());
    _forceSelectAll = true;
    RefreshButton();
}

bool FriendsGiftPopup::AllSelected() const {
    // Also true when there are no rows.
    return std::ranges::all_of(_renderers, [](const Handle<FriendItemRenderer>& row) { return row->IsSelected(); });
}

void FriendsGiftPopup::RefreshButton() {
    const bool anySelected =
        std::ranges::any_of(_renderers, [](const Handle<FriendItemRenderer>& row) { return row->IsSelected(); });
    _actionButton->SetButtonEnabled(anySelected);
    (_state == PopupStates::SendGift ? _sendIcon : _askIcon)->SetActive(anySelected);
}

std::vector<std::string> FriendsGiftPopup::SelectedIds() const {
    std::vector<std::string> ids;
    for (const Handle<FriendItemRenderer>& row : _renderers) {
        if (row->IsSelected()) ids.push_back(row->FbUser().Id());
    }
    return ids;
}

void FriendsGiftPopup::Send() {
    // Without a Facebook id the empty string goes on, and GiftsManager throws on it. The last
    // argument tells that this gift answers no request.
    _gifts->SendGifts(Session().PlayerProgress().FacebookID.value_or(""), SelectedIds(), AllSelected(), false);
}

void FriendsGiftPopup::Ask() {
    _gifts->AskGifts(Session().PlayerProgress().FacebookID.value_or(""), SelectedIds(), AllSelected());
}

void FriendsGiftPopup::OnEvent(const GiftsUpdateEvent& e) {
    // Pressing the button doesn't close the window. GiftsManager publishes this after the request
    // went through, so a cancelled one leaves the picks in place.
    if (e.State == GiftUpdateState::CloseGiftsPopup) Close();
}

void FriendsGiftPopup::Close() {
    // Taken out first, so that a second Close finds it empty and the callback runs at most once.
    const Callback<> closeAction = std::exchange(_closeAction, {});
    TweenOutAndClose();
    if (closeAction) closeAction();
}

void FriendsGiftPopup::OnDoDestroy() {
    for (const Handle<FriendItemRenderer>& row : _renderers) {
        if (row) row->OnFriendSelected.RemoveAllListeners();
    }
    _renderers.clear();
}

}  // namespace Kavro
