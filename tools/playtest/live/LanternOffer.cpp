// The lantern offer in the campaign: its offers as the other kinds count them, the lanterns that levels were started
// with, and the boosts that those levels got on the board.
#include <fmt/format.h>

#include <map>

#include "match3/engine/level/M3Core.h"
#include "offers/lantern/LOManager.h"
#include "playtest/GameDriver.h"
#include "playtest/live/LivePlays.h"
#include "session/GameSession.h"

namespace Kavro {
namespace {

class LanternPlay final : public LivePlay {
public:
    LanternPlay() : _offers(PlayOfferKind("lantern_offer", "loIcon/button")) {}

    std::string Name() const override { return "lantern_offer"; }

    bool AnswerWindow(BotHands& hands, const std::string& window) override {
        if (window == "LOOfferUI") return hands.OneIn(2) && hands.TryTap("LOOfferUI/playButton");
        if (window == "LOInfoUI") return hands.TryTap("LOInfoUI/closeButton");
        return false;
    }

    bool PlayTown(BotHands& hands) override { return _offers->PlayTown(hands); }

    void Look(GameDriver& game) override {
        _offers->Look(game);
        GameSession& session = game.Session();
        if (!Match3::M3Core::IsMatch3() || !session.HasPlayerProgress() || !session.Managers.Has<LOManager>()) {
            _inLevel = false;
            return;
        }
        if (std::exchange(_inLevel, true)) return;
        const auto states = session.PlayerProgress().OffersState.GetActiveOffers<LOStateData>();
        if (states.empty()) return;
        // The boost comes from the lantern that the briefing showed last.
        const LOLevel shown = states.front()->LastSeenInBriefingLOLevel;
        if (static_cast<int>(shown) >= static_cast<int>(LOLevel::Bronze)) ++_boosted[EnumName(shown)];
    }

    std::string ToJson() const override {
        const auto get = [&](const char* key) {
            const auto found = _boosted.find(key);
            return found == _boosted.end() ? 0 : found->second;
        };
        const std::string offers = _offers->ToJson();
        return fmt::format(R"({},"levels_boosted":{{"bronze":{},"silver":{},"gold":{}}}}})",
                           offers.substr(0, offers.size() - 1), get("Bronze"), get("Silver"), get("Gold"));
    }

private:
    std::unique_ptr<LivePlay> _offers;
    bool _inLevel = false;
    std::map<std::string, int> _boosted;
};

}  // namespace

std::unique_ptr<LivePlay> PlayLanternOffer() {
    return std::make_unique<LanternPlay>();
}

}  // namespace Kavro
