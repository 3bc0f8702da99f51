// The strongbox offer in the campaign: its offers as the other kinds count them, the rubies that won levels put into
// the boxes (and how many of them event levels and the saga's brought), the boxes that were filled, and those that the
// player bought.
#include <fmt/format.h>

#include <map>

#include "offers/strongbox/SBOManager.h"
#include "playtest/GameDriver.h"
#include "playtest/live/LevelShares.h"
#include "playtest/live/LivePlays.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"

namespace Kavro {
namespace {

class StrongboxPlay final : public LivePlay {
public:
    StrongboxPlay() : _offers(PlayOfferKind("strongbox_offer", "sboIcon/button")) {}

    std::string Name() const override { return "strongbox_offer"; }

    bool AnswerWindow(BotHands& hands, const std::string& window) override {
        if (window == "SBOWelcomeUI") return hands.TryTap("SBOWelcomeUI/okButton");
        if (window == "SBOInfoUI") return hands.TryTap("SBOInfoUI/closeButton");
        // A box that may be bought is bought now and then; otherwise the player lets it fill on.
        if (window == "SBOMainUI")
            return hands.TryTap("payButton") || (hands.OneIn(2) && hands.TryTap("SBOMainUI/buyButton")) ||
                   hands.TryTap("SBOMainUI/closeButton");
        if (window == "SBOMatch3WinUI") return hands.TryTap("SBOMatch3WinUI/veil");
        if (window == "SBOBuyUI") return hands.TryTap("SBOBuyUI/veil");
        return false;
    }

    bool PlayTown(BotHands& hands) override { return _offers->PlayTown(hands); }

    void Look(GameDriver& game) override {
        _offers->Look(game);
        GameSession& session = game.Session();
        if (!session.HasPlayerProgress() || !session.Managers.Has<SBOManager>()) return;
        const auto& manager = session.Managers.Get<SBOManager>();
        LevelShares::Values rubies;
        for (const auto& state : session.PlayerProgress().OffersState.GetOffersByType<SBOStateData>()) {
            rubies[state->Id] = state->CollectedCount;
            Box& box = _boxes[state->Id];
            if (state->CollectedCount > box.Rubies) {
                _rubies += state->CollectedCount - box.Rubies;
                box.Rubies = state->CollectedCount;
            }
            const auto repository = manager.GetRepository(state->Id, true);
            const SBOCohortOfferData* cohort = repository ? repository->Config()->GetCohort(state->CohortId) : nullptr;
            if (cohort && state->CollectedCount >= cohort->MaxRubiesToBuy()) box.Full = true;
            if (state->FinishReason == OfferFinishReason::Success) box.Bought = true;
        }
        _rubiesByLevel.Look(rubies);
    }

    std::string ToJson() const override {
        int full = 0, bought = 0;
        for (const auto& [id, box] : _boxes) {
            full += box.Full ? 1 : 0;
            bought += box.Bought ? 1 : 0;
        }
        const std::string offers = _offers->ToJson();
        return fmt::format(R"({},"rubies_collected":{},"rubies_by_level":{},"boxes_full":{},"boxes_bought":{}}})",
                           offers.substr(0, offers.size() - 1), _rubies, _rubiesByLevel.ToJson(), full, bought);
    }

private:
    struct Box {
        int Rubies = 0;
        bool Full = false, Bought = false;
    };

    std::unique_ptr<LivePlay> _offers;
    std::map<std::string, Box> _boxes;
    int _rubies = 0;
    LevelShares _rubiesByLevel;
};

}  // namespace

std::unique_ptr<LivePlay> PlayStrongboxOffer() {
    return std::make_unique<StrongboxPlay>();
}

}  // namespace Kavro
