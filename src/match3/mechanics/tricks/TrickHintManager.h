// When few moves are left and one hit would win the level, points the player at the hammer and at its target.
#pragma once

#include "core/events/GlobalEventManager.h"
#include "match3/engine/level/Match3Events.h"

namespace Kavro::Match3 {

class ReusableObject;

class TrickHintManager : public ISubscriber<SelectTrickEvent>,
                         public ISubscriber<DeselectTrickEvent>,
                         public ISubscriber<TurnCountChangedEvent>,
                         public ISubscriber<Match3StockChangedEvent> {
public:
    static constexpr int ENABLE_HINT_TURNS = 3;

    TrickHintManager() { Subscribe(); }

    void Dispose() { Unsubscribe(); }
    void OnGridStable() { UpdateHint(); }

    // Shows or hides the hint on the HUD's hammer.
    void UpdateHint();

    void OnEvent(const SelectTrickEvent& event) override;
    void OnEvent(const DeselectTrickEvent&) override;
    void OnEvent(const TurnCountChangedEvent&) override { UpdateHint(); }
    void OnEvent(const Match3StockChangedEvent&) override { UpdateHint(); }

    Handle<ReusableObject> Fx;  // The mark on the board.
};

}  // namespace Kavro::Match3
