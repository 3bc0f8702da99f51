// What the game is busy with at a moment, in words that a run killed at random can count by: a purchase, a reward, a
// download, a journey between towns, a clan request, the older client's sync, a pending purchase's approval, and where
// the player is.
#pragma once

#include <string>

#include "core/events/GlobalEventManager.h"
#include "progress/items/ItemEvents.h"

namespace Kavro {

class GameDriver;

class Doings final : public ISubscriber<RewardsAppliedEvent> {
public:
    // Watching for a pending purchase's approval reads the store's ledger at every look, so it is asked for.
    explicit Doings(bool watchesApprovals = false) : _watchesApprovals(watchesApprovals) { Subscribe(); }

    // The busy words, then the place, such as "purchase reward TownState"; a grant counts until the next look.
    std::string Look(GameDriver& game);
    void OnEvent(const RewardsAppliedEvent& e) override;

private:
    bool _watchesApprovals;
    bool _wasPaid = false;
    bool _wasRewarded = false;
};

}  // namespace Kavro
