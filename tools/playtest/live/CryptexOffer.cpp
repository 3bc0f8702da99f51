// The cryptex offer in the campaign: its offers as the other kinds count them, the levels won towards each, and the
// stages that those wins reached, each of which paid its rewards.
#include <fmt/format.h>

#include <map>

#include "offers/cryptex/COManager.h"
#include "playtest/GameDriver.h"
#include "playtest/live/LivePlays.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"

namespace Kavro {
namespace {

// Counts what players gain from the cryptex offer by wrapping the common offer play and adding its
// own tallies on top. The wrapped play makes the town visits and tracks what became of the offers,
// while Look compares each offer's saved level progress with the highest value seen so far. ToJson
// then joins both sets of counts into one object.
class CryptexPlay final : public LivePlay {
public:
    CryptexPlay() : _offers(PlayOfferKind("cryptex_offer", "coIcon/button")) {}

    std::string Name() const override { return "cryptex_offer"; }

    bool AnswerWindow(BotHands& hands, const std::string& window) override {
        if (window == "COInfoPopup")
            return hands.OneIn(2) ? hands.TryTap("COInfoPopup/playButton") : hands.TryTap("COInfoPopup/closeButton");
        // The opened section waits for a tap to open, and another to go on.
        if (window == "SagaWinUI" && hands.IsShown("fullscreenButton")) return hands.TryTap("fullscreenButton");
        return false;
    }

    bool PlayTown(BotHands& hands) override { return _offers->PlayTown(hands); }

    void Look(GameDriver& game) override {
        // Runs before the early return below, as the wrapped play makes its own check for progress
        // and needs no manager.
        _offers->Look(game);
        GameSession& session = game.Session();
        if (!session.HasPlayerProgress() || !session.Managers.Has<COManager>()) return;
        const auto& manager = session.Managers.Get<COManager>();
        for (const auto& state : session.PlayerProgress().OffersState.GetOffersByType<COStateData>()) {
            // An offer met for the first time starts at 0, so wins it already holds count too.
            int& seen = _progress[state->Id];
            if (state->LevelProgress <= seen) continue;
            const auto repository = manager.GetRepository(state->Id, true);
            if (repository) {
                const COConfig& config = *repository->Config();
                for (int i = 0; i < config.Stages(); ++i) {
                    const int level = config.GetStage(i).Level();
                    // One look may span several wins: with seen at 2, progress at 5 and stages at
                    // levels 3, 5 and 8, the first two stages count and the third waits.
                    if (level > seen && level <= state->LevelProgress) ++_stagesPaid[i];
                }
            }
            _wins += state->LevelProgress - seen;
            // Moved last, since the stage test and the win count both need the old value.
            seen = state->LevelProgress;
        }
    }

    std::string ToJson() const override {
        const auto stage = [&](int i) {
            const auto found = _stagesPaid.find(i);
            return found == _stagesPaid.end() ? 0 : found->second;
        };
        const std::string offers = _offers->ToJson();
        // Drops the closing brace of the wrapped object and goes on with a comma, which works
        // because that object is never empty.
        return fmt::format(R"({},"levels_won":{},"stages_paid":[{},{},{}]}})", offers.substr(0, offers.size() - 1),
                           _wins, stage(0), stage(1), stage(2));
    }

private:
    std::unique_ptr<LivePlay> _offers;
    std::map<std::string, int> _progress;
    std::map<int, int> _stagesPaid;
    int _wins = 0;
};

}  // namespace

std::unique_ptr<LivePlay> PlayCryptexOffer() {
    return std::make_unique<CryptexPlay>();
}

}  // namespace Kavro
