// The timed offers of the shop: each kind is counted by what became of its offers, and its icon on the town's side
// panel catches the eye now and then.
#include <fmt/format.h>

#include <map>
#include <set>

#include "offers/news/NMOffer.h"
#include "playtest/GameDriver.h"
#include "playtest/live/LivePlays.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"

namespace Kavro {
namespace {

constexpr const char* OfferFates[] = {"spawned", "shown", "bought", "expired"};

// A news message is shown once the player has seen it; an offer once its window has opened.
bool WasShown(const OfferStateBase& state) {
    if (const auto* message = dynamic_cast<const NMStateData*>(&state)) return NMOfferHelper::IsSeen(*message);
    return state.WindowWasOpened || state.WindowWasOpenedWithLastChance;
}

class OfferKindPlay final : public LivePlay {
public:
    OfferKindPlay(std::string type, std::string icon) : _type(std::move(type)), _icon(std::move(icon)) {}

    std::string Name() const override { return _type; }

    bool PlayTown(BotHands& hands) override { return !_icon.empty() && hands.OneIn(18) && hands.TryTap(_icon); }

    void Look(GameDriver& game) override {
        if (!game.Session().HasPlayerProgress()) return;
        const PlayerProgress& progress = game.Session().PlayerProgress();
        // Some kinds sell more than once and go on after a sale: a payment that names the offer counts it bought.
        std::set<std::string> sold;
        for (const PayLog* log : progress.PaymentsState.GetCompletedPayLogs()) {
            if (log->Referrer) sold.insert(*log->Referrer);
        }
        for (const auto& state : progress.OffersState.FindOffers([](const auto&) { return true; })) {
            if (state->Manifest.Type() != _type) continue;
            _fates["spawned"].insert(state->Id);
            if (WasShown(*state)) _fates["shown"].insert(state->Id);
            if (state->FinishReason == OfferFinishReason::Applied ||
                state->FinishReason == OfferFinishReason::Success || sold.contains(state->Id))
                _fates["bought"].insert(state->Id);
            if (state->FinishReason == OfferFinishReason::Expired) _fates["expired"].insert(state->Id);
        }
    }

    std::string ToJson() const override {
        std::string counts;
        for (const char* fate : OfferFates) {
            const auto found = _fates.find(fate);
            counts += fmt::format("{}\"{}\":{}", counts.empty() ? "" : ",", fate,
                                  found == _fates.end() ? 0 : found->second.size());
        }
        return "{" + counts + "}";
    }

private:
    std::string _type;
    // The icon's button on the side panel; empty for a kind without one.
    std::string _icon;
    // Offer ids by what became of them.
    std::map<std::string, std::set<std::string>> _fates;
};

}  // namespace

std::unique_ptr<LivePlay> PlayOfferKind(std::string manifestType, std::string iconButton) {
    return std::make_unique<OfferKindPlay>(std::move(manifestType), std::move(iconButton));
}

}  // namespace Kavro
