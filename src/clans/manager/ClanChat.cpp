// The clan chat of the clans manager: one table of history entries fed by the history request and by pushed
// payloads, the player's pending entries until the server's copies replace them, reports, lives asked and sent, the
// clean-up, the change notices and the unread badge.
#include <algorithm>
#include <limits>

#include "clans/ClansHelper.h"
#include "clans/commands/ClanCommands.h"
#include "clans/manager/ClansManager.h"
#include "clans/push/ConnectionObservers.h"
#include "core/StoredFormats.h"
#include "core/scheduling/MonoGameHelper.h"
#include "platform/storage/PlayerPrefs.h"
#include "session/GameSession.h"

namespace Kavro {

// The clan server keeps as many chat lines of a clan as the game keeps live.
static_assert(StoredFormats::FieldOf(StoredFormats::ClanChat, "lines").Value.Entries ==
              static_cast<std::int64_t>(ClansManager::ChatMessagesLimit));

namespace {

// StopChatTracking stops the timers by these names, so starting and stopping must use the same
// constants.
constexpr char TrackClanChatChangesTimer[] = "TrackClanChatChanges";
constexpr char ClanChatHistoryCleanupTimer[] = "ClanChatHistoryCleanup";
constexpr char RefreshClanHistoryTimer[] = "RefreshClanHistory";
constexpr char ClanChatMsgTimeKey[] = "ClanChatMsgTime";
// The last seen time is saved in whole seconds and so lies up to 999 ms behind the message it
// stands for; a gap of that size must not light the badge.
constexpr std::int64_t BadgeThresholdMs = 999;

}  // namespace

std::int64_t ClansManager::ClanChatLastSeenMessageTimestamp() const {
    return static_cast<std::int64_t>(PlayerPrefs::GetInt(ClanChatMsgTimeKey, 0)) * 1000;
}

// Seconds are stored because a present-day millisecond timestamp does not fit an int.
// 1,700,000,000,123 is saved as 1,700,000,000 and reads back as 1,700,000,000,000, which is 123 ms
// short.
void ClansManager::SetClanChatLastSeenMessageTimestamp(std::int64_t value) {
    PlayerPrefs::SetInt(ClanChatMsgTimeKey, static_cast<int>(value / 1000));
}

// Asks for what happened since the last known time, at most once per RefreshThrottleMs.
// AddRemoteHistoryEntry moves that time too, so a pushed entry also puts off the next refresh.
void ClansManager::RefreshClanHistory() {
    if (!_isProfileReceived || _isAppPaused || !IsInClan()) return;
    const std::int64_t now = CurrentServerTimestamp();
    if (now - _clanChatHistoryTimestamp < RefreshThrottleMs) return;

    const std::int64_t since = _clanChatHistoryTimestamp;
    // Moved before the request goes out, so that further calls are throttled while it runs. The
    // request carries the older `since`, and a failure puts that back, so the same stretch is
    // asked for again.
    _clanChatHistoryTimestamp = now;
    _network->SendRequest<ClanHistoryResponse>(
        "chat/history", ClanChatHistoryRequest(since),
        [this](const ClanHistoryResponse& reply) {
            _clanChatHistoryTimestamp = reply.ServerTimestamp;
            for (const auto& entry : reply.ToHistoryEntries(Clans, Members)) AddRemoteHistoryEntry(entry);
        },
        [this, since](const ClanErrorResponse& error) {
            _clanChatHistoryTimestamp = since;
            if (error.IsServerError) RefreshUserClan(false);
        });
}

// Pushed bytes end up in the table the same way as the entries of a history reply. Anything that
// is not a payload holding a JSON object is dropped silently.
void ClansManager::OnConnectionObserverPayload(const std::shared_ptr<Message>& message) {
    if (!message || message->Type != MessageType::Payload || !message->Payload) return;

    JsonValue json;
    try {
        json = JsonValue::Parse(
            std::string_view(reinterpret_cast<const char*>(message->Payload->data()), message->Payload->size()));
    } catch (const std::exception&) {
        return;
    }
    if (!json.IsObject()) return;
    if (auto entry = ClanHistoryResponse::ToHistoryEntry(&json, Clans, Members)) AddRemoteHistoryEntry(entry);
}

// A known id is merged into the held object instead of replacing it, so pointers to it elsewhere
// see the new values. For an unknown id, operator[] makes an empty slot that is filled through the
// same reference.
void ClansManager::AddEntry(const std::shared_ptr<BaseHistoryEntryModel>& entryModel) {
    _pendingChatUpdate = true;
    auto& held = ChatHistoryEntries[entryModel->Id];
    if (held) {
        held->Merge(*entryModel);
    } else {
        held = entryModel;
    }
}

void ClansManager::RemoveEntry(const BaseHistoryEntryModel& entryModel) {
    if (ChatHistoryEntries.erase(entryModel.Id) > 0) _pendingChatUpdate = true;
}

// Finds the pending entry that the server's copy stands for and merges the copy into it; without
// one this is a plain AddEntry. Pending ids are searched in the order they were added, so of two
// equal messages the first sent is matched first.
template <class T, class Match>
void ClansManager::AddOrReplaceEntry(const std::shared_ptr<T>& entryModel, Match match) {
    std::shared_ptr<T> pending;
    std::size_t pendingIndex = 0;
    for (std::size_t i = 0; i < _pendingChatHistoryEntryIds.size() && !pending; ++i) {
        const auto found = ChatHistoryEntries.find(_pendingChatHistoryEntryIds[i]);
        // An id can outlive its entry, as ClanChatHistoryCleanup erases from the table but not
        // from the pending list.
        if (found == ChatHistoryEntries.end()) continue;
        auto candidate = std::dynamic_pointer_cast<T>(found->second);
        if (candidate && match(*candidate, *entryModel)) {
            pending = std::move(candidate);
            pendingIndex = i;
        }
    }

    _pendingChatUpdate = true;
    if (!pending) {
        AddEntry(entryModel);
        return;
    }
    // Erased under the pending id before Merge, because the merge may change the Id; the entry is
    // then stored under the Id it has afterwards. In the other order the old key could stay behind
    // and show the entry twice.
    ChatHistoryEntries.erase(pending->Id);
    _pendingChatHistoryEntryIds.erase(_pendingChatHistoryEntryIds.begin() + static_cast<std::ptrdiff_t>(pendingIndex));
    pending->Merge(*entryModel);
    ChatHistoryEntries[pending->Id] = pending;
}

// Takes in what the server sends, by reply or by push. Entries that `break` out of the switch go
// on to the unread badge; those that `return` never light it.
void ClansManager::AddRemoteHistoryEntry(const std::shared_ptr<BaseHistoryEntryModel>& entryModel) {
    if (!entryModel) return;
    const std::int64_t now = CurrentServerTimestamp();
    _clanChatHistoryTimestamp = now;

    if (entryModel->ExpiredAt <= now) {
        RemoveEntry(*entryModel);
        return;
    }

    switch (entryModel->Type) {
        case HistoryEntryType::Message: {
            const auto message = std::dynamic_pointer_cast<ClanChatMessageModel>(entryModel);
            if (!message) return;
            // The pending entry has an id made on the device, so the player's own message is
            // recognised by author and text.
            AddOrReplaceEntry(message, [](const ClanChatMessageModel& held, const ClanChatMessageModel& arrived) {
                return held.UserId == arrived.UserId && held.Message == arrived.Message;
            });
            // Checked after adding, so that a matching pending entry is used up even when the
            // message is deleted or was reported.
            if (message->Deleted || ChatReportedMessages.contains(message->Id)) {
                RemoveEntry(*message);
                return;
            }
            break;
        }
        case HistoryEntryType::JoinStatus: {
            const auto request = std::dynamic_pointer_cast<ClanIncomeRequestModel>(entryModel);
            if (!request) return;
            AddEntry(request);
            // Only a request that is still pending stays. Any other status takes out the copy held
            // so far, so an answered request disappears from the chat.
            if (!(now < request->ExpiredAt && request->Status == ClanRequestStatus::Pending)) {
                RemoveEntry(*request);
                return;
            }
            break;
        }
        case HistoryEntryType::MemberStatus: {
            const auto status = std::dynamic_pointer_cast<ClanMemberStatusModel>(entryModel);
            if (!status) return;
            AddEntry(status);
            // Only a kick of the player themselves matters, and only one newer than the last clan
            // update, so that an old kick in the history does not act again.
            if (status->CreatedAt > _clanUpdatedTimestamp && status->Status == ClanMemberStatus::Kicked &&
                status->MemberModel && status->MemberModel->Id == _profileId) {
                NoticeKickedFromClan();
                RefreshUserClan(false);
                _clanOutcomeRequestsTimestamp = 0;
                RefreshOutcomeClanRequests();
            }
            return;
        }
        case HistoryEntryType::LifeRequest: {
            const auto request = std::dynamic_pointer_cast<ClanLifeRequestModel>(entryModel);
            if (!request) return;
            // The author alone is enough here, so a pending ask gives way to the next request of
            // the same player that arrives.
            AddOrReplaceEntry(request, [](const ClanLifeRequestModel& held, const ClanLifeRequestModel& arrived) {
                return held.UserId == arrived.UserId;
            });
            const bool mine = request->UserId == _profileId;
            // While the request can be answered, the player's own one has its responders saved.
            // Once closed it leaves the table, and the null below makes the command forget them.
            if (now < request->RespondUntil) {
                if (mine) TryExecute(SaveClanLifeRespondsCommand(request));
                break;
            }
            RemoveEntry(*request);
            if (mine) TryExecute(SaveClanLifeRespondsCommand(nullptr));
            return;
        }
        case HistoryEntryType::ClanUpdate: {
            const auto update = std::dynamic_pointer_cast<ClanUpdateModel>(entryModel);
            if (update && IsInClan()) UpdateClanStateWithRemoteState(update->ClanModel);
            return;
        }
        case HistoryEntryType::SystemRename: {
            const auto rename = std::dynamic_pointer_cast<ClanSystemRenameModel>(entryModel);
            if (rename) AddEntry(rename);
            return;
        }
    }
    NoticeClanChatMessage(entryModel->CreatedAt);
}

std::string ClansManager::GeneratePendingHistoryEntryId() {
    return "clientId" + std::to_string(++_pendingHistoryEntryIdCounter);
}

// Calls TrackClanChatChanges directly, so that the player sees the entry at once and not at the
// timer's next turn.
void ClansManager::AddPendingHistoryEntry(const std::shared_ptr<BaseHistoryEntryModel>& entryModel) {
    if (!entryModel) return;
    _pendingChatHistoryEntryIds.push_back(entryModel->Id);
    ChatHistoryEntries[entryModel->Id] = entryModel;
    _pendingChatUpdate = true;
    TrackClanChatChanges();
}

void ClansManager::RevertPendingHistoryEntry(const std::shared_ptr<BaseHistoryEntryModel>& entryModel) {
    if (!entryModel) return;
    ChatHistoryEntries.erase(entryModel->Id);
    std::erase(_pendingChatHistoryEntryIds, entryModel->Id);
    _pendingChatUpdate = true;
}

void ClansManager::PostChatMessage(const std::string& message) {
    const auto pending = std::make_shared<ClanChatMessageModel>(
        GeneratePendingHistoryEntryId(), CurrentServerTimestamp(), 0, _profileId, message, false);
    AddPendingHistoryEntry(pending);
    // Success needs no handler: the server's copy comes by history or push and replaces the
    // pending entry in AddOrReplaceEntry. A failure takes the message back out.
    _network->SendRequest<ClanEmptyResponse>("chat/post", ClanChatPostMessageRequest(message), {},
                                             [this, pending](const ClanErrorResponse& error) {
                                                 RevertPendingHistoryEntry(pending);
                                                 if (error.IsServerError) RefreshUserProfile();
                                             });
}

void ClansManager::ReportChatMessage(const std::shared_ptr<ClanChatMessageModel>& messageModel) {
    if (!messageModel) return;
    // Saved before the request goes out, so the report stands whatever the answer. Either answer
    // removes the entry from the chat, but only a success is tracked.
    Execute(ReportClanChatMessageCommand(*messageModel, CurrentServerTimestamp()));

    const std::string clanId = State().ClanId.value_or("");
    _network->SendRequest<ClanEmptyResponse>(
        "chat/report", ClanChatReportMessageRequest(messageModel->Id),
        [this, messageModel, clanId](const ClanEmptyResponse&) {
            RemoveEntry(*messageModel);
            Analytics.TrackChatMessageClaim(clanId, messageModel->Id, messageModel->UserId);
        },
        [this, messageModel](const ClanErrorResponse&) { RemoveEntry(*messageModel); });
}

void ClansManager::RequestChatLife() {
    // Answerable without limit until the server's copy says until when, so that the ask can't be made twice meanwhile.
    const auto pending =
        std::make_shared<ClanLifeRequestModel>(GeneratePendingHistoryEntryId(), CurrentServerTimestamp(), _profileId,
                                               std::numeric_limits<std::int64_t>::max());
    const std::string clanId = State().ClanId.value_or("");
    AddPendingHistoryEntry(pending);
    _network->SendEmptyRequest<ClanEmptyResponse>(
        "chat/request", [this, clanId](const ClanEmptyResponse&) { Analytics.TrackLivesAsked(clanId, _profileId); },
        [this, pending](const ClanErrorResponse&) { RevertPendingHistoryEntry(pending); });
}

void ClansManager::SendChatLife(const std::shared_ptr<ClanLifeRequestModel>& lifeRequestModel) {
    if (!lifeRequestModel) return;
    // Shown at once, before the server answers; a failure removes the player's responses again.
    // The member's count of lives goes up only on success.
    lifeRequestModel->Responses.push_back({_profileId, CurrentServerTimestamp()});
    _pendingChatUpdate = true;

    const std::string clanId = State().ClanId.value_or("");
    _network->SendRequest<ClanEmptyResponse>(
        "chat/respond", ClanChatSendLifeRequest(lifeRequestModel->Id),
        [this, clanId, lifeRequestModel](const ClanEmptyResponse&) {
            std::shared_ptr<ClanMemberModel> self;
            if (ClansHelper::TryGetSelfClanMemberModel(Progress(), _gameSession.Managers, self)) {
                ++self->Lives;
                GlobalEventManager::Publish(ClanMembersUpdatedEvent{});
            }
            Analytics.TrackLivesSent(clanId, _profileId, lifeRequestModel->UserId);
        },
        [this, lifeRequestModel](const ClanErrorResponse&) {
            std::erase_if(lifeRequestModel->Responses,
                          [this](const ClanLifeResponseModel& response) { return response.UserId == _profileId; });
            _pendingChatUpdate = true;
        });
}

void ClansManager::ClanChatHistoryCleanup() {
    if (!_isProfileReceived || !_isTownState || _isAppPaused) return;

    _historyEntryCleanupCache.clear();
    _sortedHistoryEntryIdsCache.clear();
    const std::int64_t now = CurrentServerTimestamp();
    // Measured before expired entries are set aside, so the size is checked again below on what is
    // left. With 5 entries over the limit, 3 of them expired, only the 2 oldest of the others go
    // as well.
    const bool overLimit = ChatHistoryEntries.size() > ChatMessagesLimit;

    for (const auto& [id, entry] : ChatHistoryEntries) {
        // These three types are not removed for their expiry time here, only when the table is
        // over its limit.
        const bool permanent = entry->Type == HistoryEntryType::Message ||
                               entry->Type == HistoryEntryType::MemberStatus ||
                               entry->Type == HistoryEntryType::SystemRename;
        if (!permanent && now >= entry->ExpiredAt) {
            _historyEntryCleanupCache.push_back(id);
            continue;
        }
        if (overLimit) _sortedHistoryEntryIdsCache.push_back(id);
    }

    if (overLimit && _sortedHistoryEntryIdsCache.size() > ChatMessagesLimit) {
        // Newest first; the id breaks ties so that the order never hangs on the table's.
        std::ranges::sort(_sortedHistoryEntryIdsCache, [this](const std::string& a, const std::string& b) {
            const std::int64_t orderA = ChatHistoryEntries.at(a)->SortingOrder();
            const std::int64_t orderB = ChatHistoryEntries.at(b)->SortingOrder();
            return orderA != orderB ? orderA > orderB : a > b;
        });
        _historyEntryCleanupCache.insert(_historyEntryCleanupCache.end(),
                                         _sortedHistoryEntryIdsCache.begin() + ChatMessagesLimit,
                                         _sortedHistoryEntryIdsCache.end());
    }

    if (_historyEntryCleanupCache.empty()) return;
    // The ids were gathered first because erasing inside the loop over the table would invalidate
    // the iteration.
    for (const std::string& id : _historyEntryCleanupCache) ChatHistoryEntries.erase(id);
    _historyEntryCleanupCache.clear();
    _sortedHistoryEntryIdsCache.clear();
    GlobalEventManager::Publish(ClanChatUpdatedEvent{});
}

// Turns any number of changes since the last call into a single event.
void ClansManager::TrackClanChatChanges() {
    if (!_pendingChatUpdate) return;
    _pendingChatUpdate = false;
    GlobalEventManager::Publish(ClanChatUpdatedEvent{});
}

bool ClansManager::ClanChatMessageNotice() const {
    return ClanChatLastReceivedMessageTimestamp - ClanChatLastSeenMessageTimestamp() > BadgeThresholdMs;
}

// Ignores entries no newer than the latest one, so history arriving out of order cannot move the
// time back. The event goes out only when the badge itself switches.
void ClansManager::NoticeClanChatMessage(std::int64_t messageTimestamp) {
    if (messageTimestamp <= ClanChatLastReceivedMessageTimestamp) return;
    const bool wasOn = ClanChatMessageNotice();
    ClanChatLastReceivedMessageTimestamp = messageTimestamp;
    if (ClanChatMessageNotice() != wasOn) GlobalEventManager::Publish(ClanChatMessageNoticeEvent{});
}

void ClansManager::ClanChatMessageNoticeSeen() {
    const bool wasOn = ClanChatMessageNotice();
    // With the newest message at 5,678 ms, 5 is saved and reads back as 5,000; the gap of 678 is
    // within the threshold, so the badge goes off.
    SetClanChatLastSeenMessageTimestamp(ClanChatLastReceivedMessageTimestamp);
    if (ClanChatMessageNotice() != wasOn) GlobalEventManager::Publish(ClanChatMessageNoticeEvent{});
}

void ClansManager::CleanUpChatHistoryImmediately() {
    ClanChatHistoryCleanup();
    TryExecute(CleanupReportedClanChatMessagesCommand(CurrentServerTimestamp()));
}

// Runs each job once right away and then by timer, at intervals of 1, 5 and 60. A second call
// before StopChatTracking does nothing, so the timers are not added twice.
void ClansManager::StartChatTracking() {
    if (_chatTrackingStarted) return;
    _chatTrackingStarted = true;
    TrackClanChatChanges();
    ClanChatHistoryCleanup();
    RefreshClanHistory();
    MonoGameHelper::AddTimer(
        this, 1, [this] { TrackClanChatChanges(); }, TrackClanChatChangesTimer);
    MonoGameHelper::AddTimer(
        this, 5, [this] { ClanChatHistoryCleanup(); }, ClanChatHistoryCleanupTimer);
    MonoGameHelper::AddTimer(
        this, 60, [this] { RefreshClanHistory(); }, RefreshClanHistoryTimer);
}

void ClansManager::StopChatTracking() {
    if (!_chatTrackingStarted) return;
    _chatTrackingStarted = false;
    for (const char* timer : {TrackClanChatChangesTimer, ClanChatHistoryCleanupTimer, RefreshClanHistoryTimer})
        MonoGameHelper::StopTimer(timer);
}

// Connects only for a player in a clan, in town and with the clan window open. The flag is set
// only once all of these hold, so a start that was turned down can be tried again.
void ClansManager::StartConnectionObserver() {
    if (_connectionObserverStarted || !IsInClan() || !_isTownState || !_isClanUiOpened) return;
    _connectionObserverStarted = true;
    // Subscribed before connecting, so that no early payload is missed.
    _connectionObserver->OnPayload.Add(
        this, [this](const std::shared_ptr<Message>& message) { OnConnectionObserverPayload(message); });
    _connectionObserver->Connect();
}

void ClansManager::StopConnectionObserver() {
    if (!_connectionObserverStarted) return;
    _connectionObserverStarted = false;
    _connectionObserver->OnPayload.Remove(this);
    _connectionObserver->Disconnect();
}

void ClansManager::RestartConnectionObserver() {
    StopConnectionObserver();
    StartConnectionObserver();
}

// Only adds ids to the set that AddRemoteHistoryEntry checks; it takes none out and leaves entries
// already in the table alone.
void ClansManager::HandleReportedChatMessages() {
    for (const auto& message : State().ReportedChatMessages) ChatReportedMessages.insert(message.Id);
}

void ClansManager::HandleChatDispose() {
    StopConnectionObserver();
    StopChatTracking();
}

// The timers are not stopped by a pause; refresh and clean-up return early on _isAppPaused
// instead. On resuming, that flag must already be false, or RefreshClanHistory does nothing.
void ClansManager::HandleChatOnApplicationPause(bool isPause) {
    if (isPause) {
        StopConnectionObserver();
        return;
    }
    if (_isProfileReceived && _isTownState) {
        StartConnectionObserver();
        RefreshClanHistory();
    }
}

void ClansManager::HandleChatTownState(bool isTown) {
    if (!isTown) StopConnectionObserver();
}

// The pending ids go together with their entries. No event is published here and no update is
// flagged.
void ClansManager::EmptyChatHistory() {
    ChatHistoryEntries.clear();
    _pendingChatHistoryEntryIds.clear();
}

// Starts the chat over: with the history time at 0 the next refresh is not throttled and asks from
// the beginning, and with both the seen and the received time at 0 the badge is off.
void ClansManager::HandleChatLegacySyncCleanup() {
    _clanChatHistoryTimestamp = 0;
    _pendingChatUpdate = false;
    _pendingChatHistoryEntryIds.clear();
    _historyEntryCleanupCache.clear();
    _sortedHistoryEntryIdsCache.clear();
    ChatReportedMessages.clear();
    ChatHistoryEntries.clear();
    SetClanChatLastSeenMessageTimestamp(0);
    ClanChatLastReceivedMessageTimestamp = 0;
    StopConnectionObserver();
    StopChatTracking();
}

}  // namespace Kavro
