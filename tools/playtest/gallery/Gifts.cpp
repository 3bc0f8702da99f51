// Lives between friends: the friends to send a life to, and to ask for one; the news list with what they sent.
#include "playtest/Gallery.h"
#include "playtest/GameDriver.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "social/account/IFacebookManager.h"
#include "social/gifts/GiftsManager.h"
#include "town/news/NewsGiftItems.h"

namespace Kavro {
namespace {

// Logged in to the local profile, with the friends' gifts loaded.
GiftsManager& LoggedIn(GameDriver& game) {
    auto& gifts = game.Session().Managers.Get<GiftsManager>();
    bool loaded = false;
    game.Session().Managers.Get<IFacebookManager>().LoginAndLoadUserData(
        false, {Owner::Process(), [&](bool) {
                    gifts.WaitForLoadGifts({Owner::Process(), [&] { loaded = true; }});
                }});
    game.Tap("logInButton");
    game.WaitUntil([&] { return loaded; }, "the gifts");
    return gifts;
}

const GalleryEntry sendLives("FriendsGiftPopup",
                             [](GameDriver& game) { LoggedIn(game).OpenFriendsPopup(GiftMode::SendGift, {}); });

const GalleryEntry news("NewsMessagesUI", [](GameDriver& game) {
    LoggedIn(game);
    game.Tap("newsTab/foldedState");
});

// Clan members answered the player's request for lives: each is pictured by the avatar the clan knows.
const GalleryEntry clanLives("NewsMessagesUI-clan", [](GameDriver& game) {
    ClansState& clan = game.Session().PlayerProgress().ClansState;
    clan.UserId = "me-in-clan";
    clan.ClanId = "clan-1";
    clan.LifeResponders = {{.UserId = "a", .Avatar = "images://avatars/3.png"},
                           {.UserId = "b", .Avatar = "images://avatars/7.png"}};
    game.Tap("newsTab/foldedState");
});

const GalleryEntry noNews("NewsMessagesUI-empty", [](GameDriver& game) { game.Tap("newsTab/foldedState"); });

// What the news says in place of taking a life while the lives are full.
const GalleryEntry fullLives("TutorialFullLivesUI",
                             [](GameDriver& game) { NewsGiftItem::ShowFullLivesWith()(game.Session()); });

const GalleryEntry askLives("FriendsGiftPopup-ask",
                            [](GameDriver& game) { LoggedIn(game).OpenFriendsPopup(GiftMode::AskGift, {}); });

}  // namespace
}  // namespace Kavro
