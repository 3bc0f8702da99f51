/*
 * Shows the clan chat as a recycled list of rows and runs the controls below it: the message
 * field, the write button, the button that asks for lives and the mute notice. The history lives
 * in the clans manager; PopulateList compares it with the rows on show, drops, refreshes and adds
 * rows, and then derives the button states from it. Update counts down two timers that keep the
 * remaining times current and moves the panel with the soft keyboard. The write button both opens
 * the field and sends its text, with the typed text passing through _pendingInputText. Initialize
 * has to supply the session before most of this does anything.
 */
#include "clans/ui/ClanChatPanel.h"

#include <algorithm>
#include <any>
#include <limits>

#include "clans/ClansHelper.h"
#include "clans/manager/ClansManager.h"
#include "clans/ui/ClanChatRows.h"
#include "clans/ui/ClanUiText.h"
#include "core/utils/Strings.h"
#include "platform/controls/TextField.h"
#include "platform/scene/Routine.h"
#include "platform/templates/Template.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "ui/scrolling/ScrollHelpers.h"
#include "ui/texts/LocalizedText.h"
#include "ui/widgets/UniversalButton.h"

namespace Kavro {

KAVRO_COMPONENT(ClanChatPanel);

namespace {

// Seconds between two refreshes of the life request countdown and of the mute state.
constexpr float RefreshInterval = 1;

// The pointer form of any_cast gives null for other data instead of throwing. The stored type must
// match exactly, which is why AddRow stores the base pointer and not the derived one.
std::shared_ptr<BaseHistoryEntryModel> EntryOf(const RecycledScrollRect::Item& item) {
    const auto* entry = std::any_cast<std::shared_ptr<BaseHistoryEntryModel>>(&item->ItemData);
    return entry ? *entry : nullptr;
}

}  // namespace

void ClanChatPanel::Initialize(GameSession& gameSession) {
    _gameSession = &gameSession;
    _clansManager = &gameSession.Managers.Get<ClansManager>();
    _userId = _clansManager->ProfileId();

    _inputField->EndedEditing.Add(this, [this](const std::string& text) { OnDeselectInputField(text); });
    _inputField->Submitted.Add(this, [this](const std::string& text) { OnSubmitInputField(text); });
    // Characters are judged one by one, whatever the text around them or their position.
    _inputField->SetFilter([this](std::u32string_view, int, char32_t c) { return OnValidateMessageInput(c); });
    _askLivesButton->SetCallback(this, [this] { OnAskLivesClicked(); });
    _writeButton->SetCallback(this, [this] { OnWriteClicked(); });

    _bannedPanel->SetActive(false);
    _chatBottomOffset->SetActive(false);
    _chat->Initialize();
    ComputeMessageWidth();
    _chat->ScrollToBottom();
    // OnEnable may already have run without a session and returned early, so an active panel
    // repeats it here.
    if (IsActiveAndEnabled()) OnEnable();
}

// The width left for a message between the paddings: a root 600 wide with 20 and 30 of padding
// gives 550.
void ClanChatPanel::ComputeMessageWidth() {
    const Insets& padding = _chat->GetContentPadding();
    _desiredMessageWidth = _chatRoot->Size().x - padding.left - padding.right;
}

void ClanChatPanel::OnEnable() {
    _isChatActive = true;
    if (!_softKeyboardHelper) _softKeyboardHelper.emplace();
    if (!_gameSession) return;
    ComputeMessageWidth();
    _pendingInputText.clear();
    _inputField->SetText("");
    _inputField->GetNode().SetActive(false);

    UpdateBannedState(true);
    UpdateAskLivesButtonState(true);
    UpdateWriteButtonState();
    // The field is closed by now, so if the keyboard was last seen open this takes the bottom
    // margin back to 0.
    UpdateKeyboardOffset();
    _clansManager->ClanChatMessageNoticeSeen();
    _clansManager->CleanUpChatHistoryImmediately();
    PopulateList();
}

bool ClanChatPanel::IsInputOpen() const {
    return _inputField->GetNode().IsActiveSelf();
}

// Brings the rows in line with the manager's history without rebuilding the list, so that rows
// still valid keep their place. Safe to call repeatedly: an entry that already has a row is
// refreshed and not added again.
void ClanChatPanel::PopulateList() {
    if (!_gameSession) return;
    const std::int64_t now = _clansManager->CurrentServerTimestamp();
    // Has to be read before rows come and go, since that changes the answer. An empty list counts
    // as being at the bottom, so the first fill ends at the newest rows, while a player who has
    // scrolled up is left there.
    const bool stickToBottom = _chat->IsApproximatelyAtBottomNow() || _chat->Items().empty();
    const auto clan = _gameSession->PlayerProgress().ClansState.ClanModel();
    // With no clan loaded this is false. A full clan can take nobody in, so its join rows are
    // removed below and new ones are held back.
    const bool clanFull = clan && clan->MembersCount >= _clansManager->ClanMembersCapacity();

    _sortedHistoryEntries.clear();
    _itemsToRemove.clear();
    _itemsToUpdate.clear();

    for (const RecycledScrollRect::Item& item : _chat->Items()) {
        const auto entry = EntryOf(item);
        // Rows that carry no entry or no id cannot be matched with the history and are left as
        // they are.
        if (!entry || entry->Id.empty()) continue;
        if (clanFull && entry->Type == HistoryEntryType::JoinStatus) {
            _itemsToRemove.push_back(item);
            continue;
        }
        const auto held = _clansManager->ChatHistoryEntries.find(entry->Id);
        // An entry that expires at 5000 stays at 4999 and goes at 5000. The loop that gathers new
        // entries uses the same test; if the two differed, a row could be removed and added back
        // in one refresh.
        if (held != _clansManager->ChatHistoryEntries.end() && now < entry->ExpiredAt) {
            _itemsToUpdate.insert(entry->Id);
            // The cast gives null when the item has no view at the moment, and there is then
            // nothing to redraw.
            if (auto* view = dynamic_cast<BaseClanChatMessageView*>(item->View())) view->RefreshView();
        } else {
            _itemsToRemove.push_back(item);
        }
    }
    // Removal waits until the walk over the items is done, so that the list does not change under
    // the loop.
    for (const RecycledScrollRect::Item& item : _itemsToRemove) _chat->RemoveItem(item);

    for (const auto& [id, entry] : _clansManager->ChatHistoryEntries) {
        if (!entry || (clanFull && entry->Type == HistoryEntryType::JoinStatus) || _itemsToUpdate.contains(id))
            continue;
        if (now < entry->ExpiredAt) _sortedHistoryEntries.push_back(entry);
    }
    // By creation; the id settles ties, so that a refresh never swaps two rows of the same moment.
    std::ranges::sort(_sortedHistoryEntries, [](const auto& a, const auto& b) {
        return a->SortingOrder() != b->SortingOrder() ? a->SortingOrder() < b->SortingOrder() : a->Id < b->Id;
    });
    for (const auto& entry : _sortedHistoryEntries) AddRow(entry);

    _noMessages->GetNode().SetActive(_chat->Items().empty());

    _activeOwnLifeRequest = nullptr;
    for (const auto& [id, entry] : _clansManager->ChatHistoryEntries) {
        const auto request = std::dynamic_pointer_cast<ClanLifeRequestModel>(entry);
        // A request counts as open up to and including its last moment. UpdateAskLivesButtonState
        // draws the line at the same point: it enables the button only once that moment has
        // passed.
        if (request && request->UserId == _userId && request->RespondUntil >= now) {
            _activeOwnLifeRequest = request;
            break;
        }
    }
    UpdateAskLivesButtonState(true);
    UpdateBannedState(true);
    // Comes last, so that the rows just added are included in the scroll.
    if (stickToBottom) _chat->ScrollToBottom();
}

// Picks the row kind from the entry's type. An entry whose class does not fit its type gets no
// row. The callbacks hold the entry by shared pointer, so it stays alive for a later bind even
// after the manager has dropped it.
void ClanChatPanel::AddRow(const std::shared_ptr<BaseHistoryEntryModel>& entry) {
    GameSession& session = *_gameSession;
    // Kept with the item so that EntryOf can find the entry again at the next refresh.
    const std::any data = entry;
    switch (entry->Type) {
        case HistoryEntryType::Message: {
            const auto message = std::dynamic_pointer_cast<ClanChatMessageModel>(entry);
            if (!message) return;
            // A row is measured at the width of the moment, and bound at the width of its own moment: the screen
            // may have turned in between.
            const auto bind = [this, &session, message](ClanChatMessageView& view) {
                view.Initialize(session, message, _desiredMessageWidth);
            };
            const auto measure = [this, message](ClanChatMessageView& view) {
                view.PreInitialize(*message, _desiredMessageWidth);
            };
            if (message->UserId == _userId)
                _chat->AddItem<ClanChatOutgoingMessageView>(bind, measure, data);
            else
                _chat->AddItem<ClanChatIncomingMessageView>(bind, measure, data);
            return;
        }
        case HistoryEntryType::JoinStatus: {
            const auto request = std::dynamic_pointer_cast<ClanIncomeRequestModel>(entry);
            if (!request) return;
            _chat->AddItem<ClanChatJoinMessageView>(
                [&session, request](ClanChatJoinMessageView& view) { view.Initialize(session, request); }, {}, data);
            return;
        }
        case HistoryEntryType::MemberStatus: {
            const auto status = std::dynamic_pointer_cast<ClanMemberStatusModel>(entry);
            if (!status) return;
            _chat->AddItem<ClanChatSystemMessageView>(
                [status](ClanChatSystemMessageView& view) { view.Initialize(*status); }, {}, data);
            return;
        }
        case HistoryEntryType::LifeRequest: {
            const auto request = std::dynamic_pointer_cast<ClanLifeRequestModel>(entry);
            if (!request) return;
            const auto bind = [&session, request](ClanChatLifeMessageView& view) { view.Initialize(session, request); };
            if (request->UserId == _userId)
                _chat->AddItem<ClanChatLifeOutgoingMessageView>(bind, {}, data);
            else
                _chat->AddItem<ClanChatLifeIncomingMessageView>(bind, {}, data);
            return;
        }
        case HistoryEntryType::SystemRename: {
            const auto rename = std::dynamic_pointer_cast<ClanSystemRenameModel>(entry);
            if (!rename) return;
            _chat->AddItem<ClanChatSystemMessageView>(
                [rename](ClanChatSystemMessageView& view) { view.Initialize(*rename); }, {}, data);
            return;
        }
        default: return;
    }
}

void ClanChatPanel::UpdateAskLivesButtonState(bool forced) {
    _activeOwnLifeRequestUpdateTimeout = RefreshInterval;
    const std::int64_t now = _clansManager->CurrentServerTimestamp();
    // With no open request the limit is 0, which lies before the present, so the button is
    // enabled.
    const std::int64_t respondUntil = _activeOwnLifeRequest ? _activeOwnLifeRequest->RespondUntil : 0;
    const bool enabled = respondUntil < now;
    if (enabled != _askLivesButton->Enabled() || forced) {
        _askLivesButton->SetButtonEnabled(enabled);
        _askLivesButton->SetLocalizedText(TextId::ClanChatRequestLivesButton);
    }
    if (enabled) return;
    // The largest value marks a request without a known end, for which a countdown would show a
    // meaningless span.
    if (respondUntil == std::numeric_limits<std::int64_t>::max()) {
        _askLivesButton->SetLocalizedText(TextId::ClanAlertInProgress);
        return;
    }
    // Times are in milliseconds and the division cuts down: a limit of 90000 at 30500 leaves
    // 59500, shown as 59 seconds.
    _askLivesButton->SetLabel(ClanUiText::ShortDuration((respondUntil - now) / 1000));
}

void ClanChatPanel::UpdateBannedState(bool forced) {
    _banCheckTimeout = RefreshInterval;
    const std::int64_t left =
        _gameSession->PlayerProgress().ClansState.MutedUntil - _clansManager->CurrentServerTimestamp();
    // Less than a full second left counts as over, so the notice never shows zero: 1500 ms shows 1
    // second, 999 ms lifts the mute.
    const bool muted = left >= 1000;
    if (muted != _bannedPanel->IsActiveSelf() || forced) {
        _writeButton->SetButtonEnabled(!muted);
        // The panel's active state doubles as the record of the mute, which OnWriteClicked and
        // UpdateWriteButtonState read, so it has to be set before the label is refreshed.
        _bannedPanel->SetActive(muted);
        _chatBottomOffset->SetActive(muted);
        UpdateWriteButtonState();
    }
    // Outside the change test, because the remaining time falls while the state stays the same.
    if (muted)
        _bannedText->Initialize(UILocalizedTextData::CreateConstReplace1SimpleIdText(
            TextId::ClanChatBannedAlert, "{n}", ClanUiText::LongDuration(left / 1000)));
}

void ClanChatPanel::UpdateWriteButtonState() {
    _writeButton->SetLocalizedText(!IsInputOpen() || _bannedPanel->IsActiveSelf() ? TextId::ClanChatMessageWriteButton
                                                                                  : TextId::ClanChatMessageSendButton);
}

void ClanChatPanel::Update() {
    if (!_gameSession) return;
    // The countdown matters only while the button is disabled. A mute can begin at any time, so
    // its timer runs regardless.
    if (!_askLivesButton->Enabled()) {
        _activeOwnLifeRequestUpdateTimeout -= Time.deltaTime;
        if (_activeOwnLifeRequestUpdateTimeout <= 0) UpdateAskLivesButtonState(false);
    }
    _banCheckTimeout -= Time.deltaTime;
    if (_banCheckTimeout <= 0) UpdateBannedState(false);
    UpdateKeyboardOffset();
}

void ClanChatPanel::CloseInput() {
    _pendingInputText.clear();
    _inputField->GetNode().SetActive(false);
    UpdateWriteButtonState();
}

// Closes the field when muted, sends when text is pending, and otherwise opens the field. The
// connection check comes first, so its alert can appear in all three cases.
void ClanChatPanel::OnWriteClicked() {
    const bool offline = ClansHelper::CheckForNoConnectionAndShowAlertIfNeeded();
    if (_bannedPanel->IsActiveSelf()) {
        CloseInput();
        return;
    }
    if (!_pendingInputText.empty()) {
        const std::string text = _pendingInputText;
        // Text of blanks alone is not posted, yet the field still closes. Trimming serves the
        // test; what is posted is the text as typed.
        if (!offline && !Strings::Trim(text).empty()) _clansManager->PostChatMessage(text);
        // Otherwise the delayed close from OnDeselectInputField could still fire and shut a field
        // the player has just reopened.
        _closeInput.Stop();
        CloseInput();
        _chat->ScrollToBottom();
        return;
    }
    if (offline) return;
    _inputField->SetText("");
    _inputField->GetNode().SetActive(true);
    _inputField->Focus();
    UpdateWriteButtonState();
}

void ClanChatPanel::OnAskLivesClicked() {
    if (ClansHelper::CheckForNoConnectionAndShowAlertIfNeeded()) return;
    _clansManager->RequestChatLife();
    _chat->ScrollToBottom();
}

void ClanChatPanel::OnSubmitInputField(const std::string& text) {
    _pendingInputText = text;
    // Waiting a frame keeps the field from being switched off inside its own submit event.
    RunNextFrame(this, [this] { OnWriteClicked(); });
}

void ClanChatPanel::OnDeselectInputField(const std::string& text) {
    _pendingInputText = text;
    _closeInput.Stop();
    // Tapping the write button can end the editing before the click arrives. The short delay keeps
    // the pending text for that click; closing at once would clear it, and the click would reopen
    // an empty field instead of sending.
    _closeInput = RunAfter(this, 0.1f, [this] { CloseInput(); });
}

bool ClanChatPanel::OnValidateMessageInput(char32_t addedChar) const {
    return ClansHelper::AreValidChar(addedChar);
}

void ClanChatPanel::UpdateKeyboardOffset() {
    if (!_softKeyboardHelper) return;
    const bool visible = IsInputOpen() && _softKeyboardHelper->IsVisible();
    // While the keyboard stays away the margin is not touched. The frame in which it disappears
    // gets past this test and resets the margin once.
    if (!visible && !_lastKeyboardVisible) return;
    if (visible != _lastKeyboardVisible) {
        _lastKeyboardVisible = visible;
        if (!visible) {
            Insets margin = GetNode().Margin();
            margin.bottom = 0;
            GetNode().SetMargin(margin);
            return;
        }
    }
    float offset = 0;
    const float ratio = _softKeyboardHelper->KeyboardHeightRatio();
    // For float, min() is the smallest positive normal value, so this asks for a height above
    // zero. Without one the offset stays 0.
    if (ratio > std::numeric_limits<float>::min()) {
        const Node* root = &GetNode();
        while (root->Parent()) root = root->Parent();
        // The ratio applies to the height of the topmost node, not of this panel. With 0.4 of 1000
        // and a footer of 120 the panel rises by 280.
        offset = ratio * root->Size().y - _footerRoot->Size().y;
    }
    Insets margin = GetNode().Margin();
    margin.bottom = offset;
    GetNode().SetMargin(margin);
}

void ClanChatPanel::HandleOrientation() {
    // The list already has the new size here, so where it stood before the turn tells whether it was at its newest
    // rows; the position asked for is taken once the new size has settled.
    if (_chat->WasApproximatelyAtBottomLastFrame()) _chat->ScrollToBottom();
    // Must precede the update of the visible rows, whose bind callbacks read this width.
    ComputeMessageWidth();
    // The rows on the screen take the new width too; each keeps the height it was measured at.
    _chat->UpdateVisibleItems();
    _disableScroll->UpdateScroller();
}

void ClanChatPanel::RefreshNotice() {
    // A notice that comes in while the chat is active is marked as seen right away. Before
    // Initialize there is no manager to ask.
    if (_isChatActive && _clansManager && _clansManager->ClanChatMessageNotice())
        _clansManager->ClanChatMessageNoticeSeen();
}

}  // namespace Kavro
