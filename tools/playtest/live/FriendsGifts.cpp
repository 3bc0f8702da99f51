// Lives from friends in the campaign: short of lives, the player opens the News tab to take what friends sent, even
// while its news marks hide the lives mark. The campaign's "gifts" object counts the messages themselves.
#include <fmt/format.h>

#include "core/Constants.h"
#include "playtest/GameDriver.h"
#include "playtest/live/LivePlays.h"
#include "session/GameSession.h"
#include "social/gifts/GiftsManager.h"

namespace Kavro {
namespace {

class FriendsGiftsPlay final : public LivePlay {
public:
    std::string Name() const override { return "friends_gifts"; }

    bool PlayTown(BotHands& hands) override {
        if (!IsShortOfLives(hands.Game()) || !HasGifts(hands.Game()) || !hands.OneIn(2)) return false;
        if (!hands.TryTap("newsTab/foldedState")) return false;
        ++_visits;
        return true;
    }

    bool AnswerWindow(BotHands& hands, const std::string& window) override {
        if (window != "SettingsUI" || !IsShortOfLives(hands.Game())) return false;
        if (!hands.TryTap("sentTemplate/button")) return false;
        ++_accepts;
        return true;
    }

    std::string ToJson() const override { return fmt::format(R"({{"visits":{},"accepts":{}}})", _visits, _accepts); }

private:
    static bool IsShortOfLives(GameDriver& game) {
        return game.Session().HasPlayerProgress() &&
               game.Session().PlayerProgress().LivesState.GetCurrentLives() < Constants::MaxLives;
    }
    static bool HasGifts(GameDriver& game) {
        const auto* gifts = game.Session().Managers.TryGet<GiftsManager>();
        return gifts && gifts->GiftsLoaded() && !gifts->GetAcceptGiftFriends().empty();
    }

    int _visits = 0;
    int _accepts = 0;
};

}  // namespace

std::unique_ptr<LivePlay> PlayFriendsGifts() {
    return std::make_unique<FriendsGiftsPlay>();
}

}  // namespace Kavro
