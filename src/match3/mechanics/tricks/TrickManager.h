// Choosing a trick, waiting for its target, and paying for it. The HUD chooses with SelectTrickEvent and
// DeselectTrickEvent. A level without a session has every trick for free.
#pragma once

#include "core/events/GlobalEventManager.h"
#include "match3/engine/level/Match3Events.h"

namespace Kavro::Match3 {

class TrickGlove;

class TrickManager : public ISubscriber<SelectTrickEvent>, public ISubscriber<DeselectTrickEvent> {
public:
    TrickManager() { Subscribe(); }

    void Dispose() { Unsubscribe(); }

    bool IsTrickSelected() const { return _state != State::NONE; }

    // No trick may be chosen from a move until the end of the chain that follows it.
    bool CanUseTrick(TrickId trickId) const;

    // A target that the trick cannot act on is ignored, and the trick stays chosen.
    void UseTrick(TrickId trickId, IPoint pos);
    void UseTrickGlove(TrickGlove* trick, IPoint pos1, IPoint pos2);

    void OnEvent(const SelectTrickEvent& event) override;
    void OnEvent(const DeselectTrickEvent&) override { CancelUseTrickMode(); }

private:
    enum class State { NONE, HINT };

    void CancelUseTrickMode();

    State _state = State::NONE;
};

}  // namespace Kavro::Match3
