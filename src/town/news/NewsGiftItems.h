// The items of the news list that carry lives: friends who asked for one, friends who sent some, and clan members
// who answered the player's request. Each removes itself once it has been answered.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/draw/Image.h"
#include "social/gifts/GiftsManager.h"
#include "social/profile/AvatarLoader.h"
#include "ui/texts/LocalizedText.h"
#include "ui/widgets/UniversalButton.h"
#include "ui/windows/UIElement.h"

namespace Kavro {

class GameSession;

// One friend's picture.
class NewsGiftFriendItem : public UIElement {
public:
    void Initialize(const IUser& user);

private:
    Ref<AvatarLoader> _avatar{this, "avatar"};
};

// One clan member's picture, or the default one.
class NewsGiftClanMemberItem : public UIElement {
public:
    void Initialize(GameSession& session, const std::string& memberId, const std::optional<std::string>& memberAvatar);

private:
    Ref<AvatarLoader> _avatar{this, "avatar"};
    Ref<Image> _defaultAvatar{this, "defaultAvatar"};
};

// What the three items share: a title, a description, how many, a row of pictures and a button.
class NewsGiftItem : public UIElement {
public:
    // Raised once, when the item has removed itself.
    Signal<> Removed;

    // Says that the lives are full, in place of an accept. The tutorials put their own window here.
    using FullLivesNotice = void (*)(GameSession&);
    static FullLivesNotice& ShowFullLivesWith();

protected:
    void SetTexts(std::string_view titleId, std::string description, int amount, std::string_view buttonTextId);
    // The pictures go; their template stays, hidden.
    void ClearCells();
    Node& AddCell();
    void RemoveSelf();
    // The full-lives notice instead of an accept, when the cap holds and the lives are full.
    static void ShowFullLives(GameSession& session) { ShowFullLivesWith()(session); }
    static std::string DescriptionOf(std::string_view singleId, std::string_view severalId,
                                     const std::vector<GiftFriendData>& friends);

    Ref<LocalizedText> _title{this, "title"};
    Ref<Label> _description{this, "description"};
    Ref<Label> _amount{this, "amount"};
    Ref<Node> _cellTemplate{this, "cellTemplate"};
    Ref<UniversalButton> _button{this, "button"};
    Ref<Node> _glow{this, "glow"};
    GameSession* _session = nullptr;

private:
    bool _isRemoved = false;
};

class NewsFriendAskedGiftItem : public NewsGiftItem {
public:
    void Initialize(GameSession& session, GiftsManager& gifts, std::vector<GiftFriendData> friends);

private:
    std::vector<GiftFriendData> _friends;
};

class NewsFriendSentYouGiftItem : public NewsGiftItem {
public:
    void Initialize(GameSession& session, GiftsManager& gifts, std::vector<GiftFriendData> friends);

private:
    void Accept(GiftsManager& gifts);

    std::vector<GiftFriendData> _friends;
};

class NewsClanSentYouGiftLivesItem : public NewsGiftItem {
public:
    void Initialize(GameSession& session);
};

}  // namespace Kavro
