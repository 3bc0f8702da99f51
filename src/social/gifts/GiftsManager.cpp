/*
 * Moves gifts of lives between the player and the friends. A load, after a login or on a town
 * visit, fetches the inbox and keeps one message of each kind per friend. Sending and asking share
 * one path, which stores messages only after the network's request succeeds. Accepting deletes the
 * messages and grants lives by the deletes that worked. Windows learn of changes through
 * GiftsUpdateEvent, and lives and the free gift change through commands.
 */
#include "social/gifts/GiftsManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

#include "core/Constants.h"
#include "core/analytics/IAnalyticsManager.h"
#include "core/log/GameLogger.h"
#include "core/text/UILocalizedTextData.h"
#include "core/time/TimeHelper.h"
#include "core/utils/Strings.h"
#include "platform/social/SocialNetwork.h"
#include "session/GameSession.h"
#include "social/gifts/FriendsGiftPopup.h"
#include "social/gifts/GiftCommands.h"
#include "ui/texts/SocialTextIds.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

// Goes with the single-friend and received-life events as their source.
constexpr char Source[] = "friends fb";

// Gives the text's id and not the words. Send localizes it for the request, and stores the id
// itself in the message.
const char* TextOf(GiftType type) {
    return type == GiftType::GIFT_RECEIVED_MESSAGE ? TextId::GiftRecieved1ArgText : TextId::LivesViralAskLivesRequest;
}

// An empty id ends in an exception, so that no message is stored or deleted in nobody's name.
void RequireId(const std::string& fbId) {
    if (fbId.empty()) throw std::invalid_argument("Facebook Id not set!");
}

void Publish(GiftUpdateState state) {
    GlobalEventManager::Publish(GiftsUpdateEvent{state});
}

// Built on first use and kept until the program ends, so the pointer to him that Received puts in
// a line stays valid.
const UncleUser& Uncle() {
    static const UncleUser uncle;
    return uncle;
}

}  // namespace

// Both kinds wait equally long but are looked up apart, so a gift sent to a friend doesn't hold
// back a request to the same friend.
GiftsManager::GiftsManager(GameSession& session)
    : _periods{{GiftType::GIFT_RECEIVED_MESSAGE, Period}, {GiftType::GIFT_REQUEST_MESSAGE, Period}},
      _gameSession(session),
      _facebookManager(session.Managers.Get<IFacebookManager>()) {
    Subscribe();
}

bool GiftsManager::HasReceivedGifts() const {
    // The inbox counts only after a load and with the profile there. The free life gift counts by
    // itself, even without a login.
    return (_giftsLoadedOnce && _msgManager.GetInboxLen() > 0 && _facebookManager.IsProfileLoaded()) ||
           _gameSession.PlayerProgress().HasFreeLifeGift;
}

bool GiftsManager::HasMaxLivesLimit() const {
    return _gameSession.PlayerProgress().HasMaxLivesLimit && !ForceNoMaxLivesLimit;
}

// Tells how many of the offered gifts fit under the cap. If the maximum were 5, a player with 3
// lives and 4 gifts could take min(4, 5 - 3) = 2. Without the limit all 4 fit.
GiftsTake GiftsManager::TakeWithinCap(int friends) const {
    const int current = _gameSession.PlayerProgress().LivesState.GetCurrentLives();
    const int max = Constants::MaxLives;
    if (!HasMaxLivesLimit()) return {.Count = friends};
    // Leaves before the subtraction below, which would give zero or less here.
    if (current >= max) return {.IsFull = true};
    return {.Count = std::min(friends, max - current)};
}

void GiftsManager::LoadGifts(const std::string& fbId, Action callback) {
    RequireId(fbId);
    _msgManager.UpdateMessages(
        fbId, {this, [this, fbId, callback](bool) {
                   // The update's result is not looked at. After a failed one the inbox at hand is
                   // tidied all the same, and the waiters are still called.
                   for (const GiftType type : {GiftType::GIFT_RECEIVED_MESSAGE, GiftType::GIFT_REQUEST_MESSAGE}) {
                       // One of each kind a friend: later ones go.
                       std::vector<std::string> senders;
                       // A copy, so that deleting messages can't disturb the loop. With senders 7,
                       // 9 and 7 the first two messages stay and the third is deleted.
                       const std::vector<MessageInfo> inbox = _msgManager.GetInbox();
                       for (const MessageInfo& message : inbox) {
                           if (message.TypeId() != static_cast<int>(type)) continue;
                           if (std::ranges::find(senders, message.SenderId()) == senders.end())
                               senders.push_back(message.SenderId());
                           else
                               _msgManager.DeleteMessage(fbId, message);
                       }
                   }
                   // Set before the callback and the event, since their listeners may ask
                   // HasReceivedGifts.
                   _giftsLoadedOnce = true;
                   if (callback) callback();
                   Publish(GiftUpdateState::InboxChanged);
                   // Emptied before the calls, so a waiter that registers again joins the next
                   // load and doesn't change the list being walked.
                   const auto waiters = std::exchange(_resultWaiters, {});
                   for (const Callback<>& waiter : waiters) waiter();
               }});
}

void GiftsManager::WaitForLoadGifts(Callback<> loaded) {
    // Starts no load and doesn't look at whether one has finished before. The callback runs once,
    // at the end of the next load.
    _resultWaiters.push_back(std::move(loaded));
}

void GiftsManager::SendGifts(const std::string& fbId, const std::vector<std::string>& selectedIds, bool sendToAll,
                             bool sendToAsked, Callback<bool> onResult) {
    // sendToAll and sendToAsked change only what analytics is told; the recipients are the
    // selected ids.
    Send(GiftType::GIFT_RECEIVED_MESSAGE, fbId, selectedIds, sendToAll, sendToAsked, std::move(onResult));
}

void GiftsManager::AskGifts(const std::string& fbId, const std::vector<std::string>& selectedIds, bool askFromAll,
                            Callback<bool> onResult) {
    Send(GiftType::GIFT_REQUEST_MESSAGE, fbId, selectedIds, askFromAll, false, std::move(onResult));
}

void GiftsManager::Send(GiftType type, const std::string& fbId, const std::vector<std::string>& selectedIds, bool toAll,
                        bool toAsked, Callback<bool> onResult) {
    RequireId(fbId);
    const bool isGift = type == GiftType::GIFT_RECEIVED_MESSAGE;
    std::string message = Localization::GetText(TextOf(type));
    if (isGift) {
        const IUser* user = _facebookManager.User();
        // A gift's text names the sender, so it can't be sent before the profile is loaded. A
        // request puts no name in its text and goes without this check.
        if (!user) throw std::logic_error("Lives are sent only after a login");
        message = Strings::Replace(message, "{0}", user->FirstName());
    }

    FBAppRequestData request{.Message = message, .RecipientIds = selectedIds};
    // The reply may come after Send has returned, so the callback holds copies of the ids and the
    // flags.
    _facebookManager.AppRequest(
        request,
        {this, [=, this](bool isSent) {
             // Also covers a cancelled request. No message is stored, so the friends can still be
             // picked.
             if (!isSent) {
                 Publish(GiftUpdateState::InboxChanged);
                 return onResult(false);
             }
             // Stored only now, since these messages are what GetLastMessageTime is later asked
             // about. They carry the text's id; the localized words went with the request.
             for (const std::string& id : selectedIds)
                 _msgManager.SendMessage(MessageInfo(id, fbId, static_cast<int>(type), TextOf(type), false));
             Publish(isGift ? GiftUpdateState::GiftSent : GiftUpdateState::GiftAsked);
             Publish(GiftUpdateState::InboxChanged);
             Publish(GiftUpdateState::CloseGiftsPopup);

             // Two or more friends make one group event with their number, and a single friend
             // makes an event that names both sides. An empty selection sends no event, yet still
             // ends in true.
             if (selectedIds.size() > 1) {
                 Analytics().SendEvent({isGift ? "livesSentGroup" : "livesAskedGroup",
                                        {{"count", static_cast<int>(selectedIds.size())}, {"all_value", toAll}}},
                                       AnalyticsApiTypes::Standard);
             } else if (selectedIds.size() == 1) {
                 if (isGift) {
                     Analytics().SendEvent({"livesSent",
                                            {{"sender", fbId},
                                             {"receiver", selectedIds.front()},
                                             {"after_ask", toAsked},
                                             {"source", Source}}},
                                           AnalyticsApiTypes::Standard);
                 } else {
                     Analytics().SendEvent(
                         {"livesAsked", {{"asker", fbId}, {"receiver", selectedIds.front()}, {"source", Source}}},
                         AnalyticsApiTypes::Standard);
                 }
             }
             onResult(true);
         }});
}

void GiftsManager::DeleteFrom(const std::string& fbId, const std::string& senderId, GiftType type) {
    // A copy, because the loop deletes from the inbox it came from. All the sender's messages of
    // this kind go, not just the first.
    const std::vector<MessageInfo> inbox = _msgManager.GetInbox();
    for (const MessageInfo& message : inbox) {
        if (message.SenderId() != senderId || message.TypeId() != static_cast<int>(type)) continue;
        // Reached only when there is something to delete, so an empty id throws only then.
        RequireId(fbId);
        _msgManager.DeleteMessage(fbId, message);
    }
}

void GiftsManager::AcceptGiftRequests(const std::string& fbId, const std::vector<std::string>& selectedIds,
                                      Callback<bool> onResult) {
    RequireId(fbId);
    // The requests are deleted before the gifts are sent, without waiting for either outcome.
    for (const std::string& id : selectedIds) DeleteFrom(fbId, id, GiftType::GIFT_REQUEST_MESSAGE);
    GameLogger::Log("Accept requested gifts");
    SendGifts(fbId, selectedIds, false, true, std::move(onResult));
}

void GiftsManager::AcceptGifts(const std::string& fbId, const std::vector<std::string>& selectedIds) {
    // A sender's life is granted once the service tells that one of his gifts was deleted for this player: a gift
    // taken on another device first, or one whose delete fails, brings nothing here, and comes back with the next
    // load when it is still there. The free life gift of the game's own character has no message and counts at once.
    struct Claim {
        // The picked ids without repeats, in the order of picking, which is also the order of the
        // analytics events.
        std::vector<std::string> Senders;
        // One flag per sender, so several messages from the same friend still bring one life.
        std::map<std::string, bool> Deleted;
        // Deletes that have not been answered yet; the reply that brings it to 0 settles the
        // claim.
        int Waiting = 0;
    };
    // Shared with the replies, which may come after this method has returned. The last of them to
    // go frees it.
    const auto claim = std::make_shared<Claim>();
    std::vector<std::pair<std::string, MessageInfo>> deletes;
    for (const std::string& id : selectedIds) {
        // A sender named twice would otherwise bring a second life from messages already gone.
        if (std::ranges::find(claim->Senders, id) != claim->Senders.end()) continue;
        claim->Senders.push_back(id);
        // True from the start only for the game's own character while his gift is held. The others
        // wait for a delete to succeed.
        claim->Deleted[id] = id == Uncle().Id() && _gameSession.PlayerProgress().HasFreeLifeGift;
        for (const MessageInfo& message : _msgManager.GetInbox()) {
            if (message.SenderId() != id || message.TypeId() != static_cast<int>(GiftType::GIFT_RECEIVED_MESSAGE))
                continue;
            RequireId(fbId);
            deletes.emplace_back(id, message);
        }
    }

    const auto settle = [this, fbId, claim] {
        // With friend A having one of two messages deleted, friend B whose delete fails, and the
        // free gift, count is 2 of 3, and the log tells of 1 gift not taken.
        int count = 0;
        for (const std::string& id : claim->Senders) {
            if (!claim->Deleted[id]) continue;
            ++count;
            Analytics().SendEvent(
                {"livesReceived", {{"sender", id}, {"receiver", fbId}, {"lives_count", 1}, {"source", Source}}},
                AnalyticsApiTypes::Standard);
        }
        if (count < static_cast<int>(claim->Senders.size()))
            GameLogger::Log(fmt::format("{} of {} gifts were no longer there to take", claim->Senders.size() - count,
                                        claim->Senders.size()));
        CommandProcessor& commands = _gameSession.CommandProcessor();
        commands.Execute(AcceptGiftBaseCommand(count));
        commands.TryExecute(RemoveFreeLifeGiftCommand());
        Publish(GiftUpdateState::GiftAccepted);
        Publish(GiftUpdateState::InboxChanged);
    };
    // Set to the full number before the first delete goes out. Counting up in the loop would let a
    // reply that comes at once reach 0 too early and settle twice.
    claim->Waiting = static_cast<int>(deletes.size());
    // With the free gift alone there is nothing to delete, and so no reply that could settle the
    // claim later.
    if (deletes.empty()) return settle();
    for (const auto& [sender, message] : deletes) {
        _msgManager.DeleteMessage(fbId, message, {this, [claim, settle, sender](bool deleted) {
                                                      // Only ever turned to true, so a failed delete
                                                      // doesn't take back what another message of the same
                                                      // sender has earned.
                                                      if (deleted) claim->Deleted[sender] = true;
                                                      // A failed delete counts as an answer too, or one
                                                      // failure would hold back the lives of all the
                                                      // others.
                                                      if (--claim->Waiting == 0) settle();
                                                  }});
    }
}

void GiftsManager::AcceptClanGiftLives() {
    const ClansState& clan = _gameSession.PlayerProgress().ClansState;
    // Taken before the command runs, because that marks the responders of this same state as
    // accepted.
    const int count = clan.GetLifeRespondsCountToAccept();
    if (OnClanLifeReceived) {
        // Raised once for each life, so a count of 3 makes three calls. A missing id is passed as
        // an empty string.
        for (int life = 0; life < count; ++life) OnClanLifeReceived(clan.ClanId.value_or(""), clan.UserId.value_or(""));
    }
    if (count < 1) return;

    // The signal needs the command to have succeeded, while the two events below are published in
    // either case.
    if (_gameSession.CommandProcessor().Execute(AcceptClanLivesGiftCommand(count)) && OnClanLivesAccepted)
        OnClanLivesAccepted();
    Publish(GiftUpdateState::GiftAccepted);
    Publish(GiftUpdateState::InboxChanged);
}

// Builds the inbox lines of one kind, one for each person, with the free gift first. Messages from
// people who are not among the friends are skipped here but stay in the inbox.
std::vector<GiftFriendData> GiftsManager::Received(GiftType type) const {
    std::vector<GiftFriendData> lines;
    if (type == GiftType::GIFT_RECEIVED_MESSAGE && _gameSession.PlayerProgress().HasFreeLifeGift)
        lines.push_back({type, &Uncle(), ""});

    const IFriendsCollection* friends = _facebookManager.Friends();
    for (const MessageInfo& message : _msgManager.GetInbox()) {
        if (message.TypeId() != static_cast<int>(type)) continue;
        // Until the friends are loaded no sender can be found, so only the free gift can make a
        // line.
        const IUser* user = friends ? friends->GetFriend(message.SenderId()) : nullptr;
        if (!user || std::ranges::find(lines, user, &GiftFriendData::User) != lines.end()) continue;
        lines.push_back({type, user, message.Text()});
    }
    return lines;
}

std::vector<GiftFriendData> GiftsManager::GetAcceptGiftFriends() const {
    return Received(GiftType::GIFT_RECEIVED_MESSAGE);
}

std::vector<GiftFriendData> GiftsManager::GetFriendsRequestedGift() const {
    return Received(GiftType::GIFT_REQUEST_MESSAGE);
}

// Lists the friends whose waiting time is over. The lines point into the friends collection, so
// they must not outlive it.
std::vector<GiftFriendData> GiftsManager::Available(GiftType type) const {
    std::vector<GiftFriendData> lines;
    const IFriendsCollection* friends = _facebookManager.Friends();
    if (!_facebookManager.IsAuthenticated() || !friends) return lines;
    for (const IUser* user : friends->All()) {
        if (ValidateFriendsByGiftType(type, *user)) lines.push_back({type, user, ""});
    }
    return lines;
}

std::vector<GiftFriendData> GiftsManager::GetSendGiftFriends() const {
    return Available(GiftType::GIFT_RECEIVED_MESSAGE);
}

std::vector<GiftFriendData> GiftsManager::GetAskGiftFriends() const {
    return Available(GiftType::GIFT_REQUEST_MESSAGE);
}

bool GiftsManager::HasFriendsToSendGift() const {
    // Also true when gifts are waiting to be accepted, even if no friend can be sent one now.
    // HasFriendsFor looks at the friends alone.
    return HasReceivedGifts() || !GetSendGiftFriends().empty();
}

bool GiftsManager::ValidateFriendsByGiftType(GiftType type, const IUser& user) const {
    const std::int64_t last = _msgManager.GetLastMessageTime(static_cast<int>(type), user.Id());
    const auto period = _periods.find(type);
    // 0 means that nothing was sent yet. The comparison is strict: with a last message at 1000 and
    // a period of 600, the friend is back at 1601 and not at 1600. A kind without an entry of its
    // own falls back to Period.
    return last == 0 || last + (period == _periods.end() ? Period : period->second) < TimeHelper::UnixTimeStampUTC();
}

bool GiftsManager::HasFriendsFor(GiftMode mode) const {
    return mode == GiftMode::SendGift ? !GetSendGiftFriends().empty() : !GetAskGiftFriends().empty();
}

void GiftsManager::OpenFriendsPopup(GiftMode mode, Callback<> closed) {
    UiManager::GetOrCreateUi<FriendsGiftPopup>(_gameSession)
        .Initialize(mode == GiftMode::SendGift ? FriendsGiftPopup::PopupStates::SendGift
                                               : FriendsGiftPopup::PopupStates::AskGift,
                    std::move(closed));
}

void GiftsManager::OnEvent(const FBAuthCompleteEvent& e) {
    // A login can be complete before the profile is there. Without the profile there is no id to
    // load by, so nothing happens.
    if (e.IsAuthenticated && _facebookManager.User()) LoadGifts(_facebookManager.User()->Id());
}

void GiftsManager::LoadOnTownVisit() {
    const auto& socialId = _gameSession.PlayerProgress().FacebookID;
    // Uses the id saved in the progress, so the profile need not be loaded. An id that is set but
    // empty is stopped here, since LoadGifts would throw on it.
    if (_facebookManager.IsAuthenticated() && socialId && !socialId->empty()) LoadGifts(*socialId);
}

}  // namespace Kavro
