// The casket offer in the campaign: its offers as the other kinds count them, and in levels the caskets that the
// levels carried and those that were won and paid.
#include <fmt/format.h>

#include <map>

#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "offers/casket/MCOManager.h"
#include "playtest/GameDriver.h"
#include "playtest/live/LivePlays.h"
#include "session/GameSession.h"

namespace Kavro {
namespace {

class CasketPlay final : public LivePlay {
public:
    CasketPlay() : _offers(PlayOfferKind("casket_offer", "mcoIcon/button")) {}

    std::string Name() const override { return "casket_offer"; }

    bool AnswerWindow(BotHands& hands, const std::string& window) override {
        // Now and then the player follows the offer's play button to the best casket's level.
        if (window == "MCOOfferUI") return hands.OneIn(2) && hands.TryTap("MCOOfferUI/playButton");
        // The veil takes the rewards once the casket has opened.
        if (window == "MCOWinPopupUI") return hands.TryTap("MCOWinPopupUI/veil") || true;
        return false;
    }

    bool PlayTown(BotHands& hands) override { return _offers->PlayTown(hands); }

    void Look(GameDriver& game) override {
        _offers->Look(game);
        if (!Match3::M3Core::IsMatch3() || !game.Session().Managers.Has<MCOManager>()) {
            _level = {};
            return;
        }
        for (const auto& model : game.Session().Managers.Get<MCOManager>().AllModels()) {
            const CasketType casket = model->Match3StartedWithCasketType();
            if (casket == CasketType::None) continue;
            if (!_level.Counted) ++_carried[EnumName(casket)];
            _level.Counted = true;
            const auto& statistics = Match3::Core().GameStatistics;
            if (!_level.Paid && statistics && statistics->GameResultState == Match3GameResult::PlayerWin) {
                ++_paid[EnumName(casket)];
                _level.Paid = true;
            }
        }
    }

    std::string ToJson() const override {
        const auto counts = [](const std::map<std::string, int>& byCasket) {
            return fmt::format(R"({{"gold":{},"silver":{},"bronze":{}}})", Get(byCasket, "Gold"),
                               Get(byCasket, "Silver"), Get(byCasket, "Bronze"));
        };
        const std::string offers = _offers->ToJson();
        return fmt::format(R"({},"levels_with_casket":{},"caskets_paid":{}}})", offers.substr(0, offers.size() - 1),
                           counts(_carried), counts(_paid));
    }

private:
    struct LevelSeen {
        bool Counted = false, Paid = false;
    };

    static int Get(const std::map<std::string, int>& counts, const std::string& key) {
        const auto found = counts.find(key);
        return found == counts.end() ? 0 : found->second;
    }

    std::unique_ptr<LivePlay> _offers;
    LevelSeen _level;
    std::map<std::string, int> _carried, _paid;
};

}  // namespace

std::unique_ptr<LivePlay> PlayCasketOffer() {
    return std::make_unique<CasketPlay>();
}

}  // namespace Kavro
