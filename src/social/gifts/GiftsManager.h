// Gifts of lives between friends of the social network: what they sent and asked for, who may be sent or asked now,
// and the lives granted when the player accepts them. A gift or an ask goes out twice: an app request tells the
// friends, and one message of the inbox service a friend is the record that counts.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/events/CoreEvents.h"
#include "core/events/GlobalEventManager.h"
#include "social/account/IFacebookManager.h"
#include "social/inbox/MessageManager.h"
#include "social/lives/ILifeGifts.h"

namespace Kavro {

class AvatarLoader;
class GameSession;
class Image;

enum class GiftType { GIFT_RECEIVED_MESSAGE = 0, GIFT_REQUEST_MESSAGE = 1 };

// One line of a list of gifts: a friend, or the game's own character for the free life gift.
struct GiftFriendData {
    GiftType Type = GiftType::GIFT_RECEIVED_MESSAGE;
    const IUser* User = nullptr;
    // The message's text key for what was received; empty for friends to send to or ask.
    std::string LocaleText;
};

// What the windows hand to AcceptGifts when the lives are capped.
struct GiftsTake {
    // The player has the most lives already, and nothing may be accepted.
    bool IsFull = false;
    int Count = 0;
};

class GiftsManager final : public ILifeGifts, public ISubscriber<FBAuthCompleteEvent> {
public:
    static constexpr std::int64_t Period = 86400;
    // Lifts the cap on lives accepted; nothing sets it but tests.
    static inline bool ForceNoMaxLivesLimit = false;

    explicit GiftsManager(GameSession& session);

    int GiftsCount() const { return _msgManager.GetInboxLen(); }
    bool GiftsLoaded() const { return _giftsLoadedOnce; }
    bool HasReceivedGifts() const;
    bool HasMaxLivesLimit() const;
    // How many of `friends` gifts may be accepted now: up to the lives missing while the cap holds.
    GiftsTake TakeWithinCap(int friends) const;

    // These throw when fbId is empty.
    void SendGifts(const std::string& fbId, const std::vector<std::string>& selectedIds, bool sendToAll,
                   bool sendToAsked, Callback<bool> onResult = {});
    void AskGifts(const std::string& fbId, const std::vector<std::string>& selectedIds, bool askFromAll,
                  Callback<bool> onResult = {});
    void AcceptGiftRequests(const std::string& fbId, const std::vector<std::string>& selectedIds,
                            Callback<bool> onResult = {});
    // One life a sender however many messages he left; throws for an empty fbId only when there is one to delete.
    void AcceptGifts(const std::string& fbId, const std::vector<std::string>& selectedIds);
    void AcceptClanGiftLives();
    void LoadGifts(const std::string& fbId, Action callback = {});

    std::vector<GiftFriendData> GetAcceptGiftFriends() const;
    std::vector<GiftFriendData> GetFriendsRequestedGift() const;
    std::vector<GiftFriendData> GetSendGiftFriends() const;
    std::vector<GiftFriendData> GetAskGiftFriends() const;
    bool HasFriendsToSendGift() const;
    bool ValidateFriendsByGiftType(GiftType type, const IUser& user) const;

    // The lives window's view of it.
    bool HasFriendsFor(GiftMode mode) const override;
    // Answered by the next load that completes, never by one that did before.
    void WaitForLoadGifts(Callback<> loaded) override;
    void OpenFriendsPopup(GiftMode mode, Callback<> closed) override;

    void OnEvent(const FBAuthCompleteEvent& e) override;
    void Dispose() override { _periods.clear(); }

    // The town's visit step: when the player is logged in and the progress knows the social id.
    void LoadOnTownVisit();

    MessageManager& Inbox() { return _msgManager; }

    // Told of each life that a clan member sent, with the clan and the player's clan id, before the lives are granted:
    // the clans feature reports it. Without it, nothing is told.
    std::function<void(const std::string& clanId, const std::string& userId)> OnClanLifeReceived;
    // After the clan lives are granted, for the clan windows to follow.
    std::function<void()> OnClanLivesAccepted;
    // Shows a clan member who sent a life, as the clan windows show members: a picture from its address, or one of the
    // built-in avatars. Without it, the picture is loaded from the avatar as an address.
    std::function<void(const std::string& memberId, const std::string& avatar, AvatarLoader& loader, Image& builtIn)>
        LoadClanMemberAvatar;

private:
    void Send(GiftType type, const std::string& fbId, const std::vector<std::string>& selectedIds, bool toAll,
              bool toAsked, Callback<bool> onResult);
    std::vector<GiftFriendData> Received(GiftType type) const;
    std::vector<GiftFriendData> Available(GiftType type) const;
    void DeleteFrom(const std::string& fbId, const std::string& senderId, GiftType type);

    std::map<GiftType, std::int64_t> _periods;
    GameSession& _gameSession;
    MessageManager _msgManager;
    IFacebookManager& _facebookManager;
    bool _giftsLoadedOnce = false;
    std::vector<Callback<>> _resultWaiters;
};

}  // namespace Kavro
