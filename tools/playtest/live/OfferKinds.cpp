// The timed offers of the shop: each kind is counted by what became of its offers, and its icon on the town's side
// panel catches the eye now and then.
#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>
#include <unordered_set>

#include "offers/news/NMOffer.h"
#include "playtest/GameDriver.h"
#include "playtest/live/LivePlays.h"
#include "playtest/live/ProgressChanges.h"
#include "playtest/live/StatesOfType.h"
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

class OfferKindPlay : public LivePlay {
public:
    OfferKindPlay(std::string type, std::string icon) : _type(type), _icon(std::move(icon)), _states(std::move(type)) {}

    std::string Name() const override { return _type; }

    bool PlayTown(BotHands& hands) override { return !_icon.empty() && hands.OneIn(18) && hands.TryTap(_icon); }

    // The question before a window of the kind closes: the player lets the offer go.
    bool AnswerWindow(BotHands& hands, const std::string& window) override {
        return window == "PromptUI" && IsOwnWindowOpen(hands) && hands.TryTap("PromptUI/redButton");
    }

    void Look(GameDriver& game) override {
        if (!game.Session().HasPlayerProgress()) return;
        const PlayerProgress& progress = game.Session().PlayerProgress();
        // What is counted here changes only with the progress.
        if (!_changes.SinceLastAsked(progress.OffersState)) return;
        // Some kinds sell more than once and go on after a sale: a payment that names the offer counts it bought.
        std::set<std::string> sold;
        for (const PayLog* log : progress.PaymentsState.GetCompletedPayLogs()) {
            if (log->Referrer) sold.insert(*log->Referrer);
        }
        auto &spawned = _fates["spawned"], &shown = _fates["shown"], &bought = _fates["bought"],
             &expired = _fates["expired"];
        for (const auto& state : _states.In(progress.OffersState)) {
            spawned.insert(state->Id);
            if (WasShown(*state)) shown.insert(state->Id);
            if (state->FinishReason == OfferFinishReason::Applied ||
                state->FinishReason == OfferFinishReason::Success || sold.contains(state->Id))
                bought.insert(state->Id);
            if (state->FinishReason == OfferFinishReason::Expired) expired.insert(state->Id);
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

protected:
    bool IsOwnWindowOpen(BotHands& hands) const {
        const auto windows = hands.Game().Windows();
        return std::ranges::any_of(windows, [&](const std::string& w) { return w.ends_with("OfferUI"); });
    }

    std::string _type;
    // The icon's button on the side panel; empty for a kind without one.
    std::string _icon;
    StatesOfType _states;
    ProgressChanges _changes;
    // Offer ids by what became of them.
    std::map<std::string, std::unordered_set<std::string>> _fates;
};

// The player opens the News tab when its marks show, reads what waits and takes the rewards: a few taps a visit, as
// the update and link buttons leave the list as it was.
class NewsMessagesPlay final : public OfferKindPlay {
public:
    NewsMessagesPlay() : OfferKindPlay("news_message", "") {}

    bool PlayTown(BotHands& hands) override {
        _tapsThisVisit = 0;
        // Now and then: a message that waits for an update keeps its mark, and the player has levels to play.
        return (hands.IsShown("newsBadge") || hands.IsShown("giftBadge")) && hands.OneIn(4) &&
               hands.TryTap("newsTab/foldedState");
    }

    bool AnswerWindow(BotHands& hands, const std::string& window) override {
        if (window != "SettingsUI" || !hands.IsShown("messageItem") || _tapsThisVisit >= TapsAVisit) return false;
        const bool tapped = hands.TryTap("messageItem/button") || hands.TryTap("messageItem/foldButton");
        if (tapped) ++_tapsThisVisit;
        return tapped;
    }

private:
    static constexpr int TapsAVisit = 3;
    int _tapsThisVisit = 0;
};

}  // namespace

std::unique_ptr<LivePlay> PlayNewsMessages() {
    return std::make_unique<NewsMessagesPlay>();
}

std::unique_ptr<LivePlay> PlayOfferKind(std::string manifestType, std::string iconButton) {
    return std::make_unique<OfferKindPlay>(std::move(manifestType), std::move(iconButton));
}

}  // namespace Kavro
