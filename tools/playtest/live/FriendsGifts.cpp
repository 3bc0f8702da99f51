// Lives from friends in the campaign: short of lives, the player opens the News tab to take what friends sent, even
// while its news marks hide the lives mark. The campaign's "gifts" object counts the messages themselves.
#include <fmt/format.h>

#include "core/Constants.h"
#include "platform/base/Clock.h"
#include "platform/window/Screen.h"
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
        if (!IsShortOfLives(hands.Game()) || !HasGifts(hands.Game())) return false;
        // Once a minute at most, so that a list that shows no gifts does not hold the player.
        if (Time.unscaledTime - _lastVisit < 60 || !hands.TryTap("newsTab/foldedState")) return false;
        _lastVisit = Time.unscaledTime;
        _scrolls = 0;
        ++_visits;
        return true;
    }

    bool AnswerWindow(BotHands& hands, const std::string& window) override {
        if (window != "SettingsUI" || !IsShortOfLives(hands.Game()) || !HasGifts(hands.Game())) return false;
        if (hands.TryTap("sentTemplate/button")) {
            ++_accepts;
            return true;
        }
        // The friends' lives come after the news: the player scrolls down to them.
        if (!hands.IsShown("sentTemplate") || _scrolls >= MostScrolls) return false;
        ++_scrolls;
        hands.Game().Drag(Screen::Size() * Vec2(0.7f, 0.3f), Screen::Size() * Vec2(0.7f, 0.7f), 0.4f);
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

    static constexpr int MostScrolls = 6;
    double _lastVisit = -1000;
    int _scrolls = 0;
    int _visits = 0;
    int _accepts = 0;
};

}  // namespace

std::unique_ptr<LivePlay> PlayFriendsGifts() {
    return std::make_unique<FriendsGiftsPlay>();
}

}  // namespace Kavro
