// The base of the popups that the player opens in the middle of a level.
#pragma once

#include "match3/engine/level/Match3Events.h"
#include "progress/levels/LevelEvents.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

// The board goes on behind it, so it steps aside when the level is won.
class PlayPopup : public UIPopupBase, public ISubscriber<Match3WonEvent> {
public:
    void OnEvent(const Match3WonEvent&) override { TweenOutAndClose(); }
};

}  // namespace Kavro
