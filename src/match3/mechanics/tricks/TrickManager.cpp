/*
 * Takes the player from choosing a trick to using it. SelectTrickEvent is checked, then opens the
 * trick's input mode; a target later comes in through one of the two use methods, which run the
 * trick and publish DeselectTrickEvent. That event is also how this class ends its own mode, so
 * every way out passes through CancelUseTrickMode.
 */
#include "match3/mechanics/tricks/TrickManager.h"

#include "match3/engine/grid/Grid.h"
#include "match3/engine/hints/HintManager.h"
#include "match3/engine/input/InputManager.h"
#include "match3/engine/level/LevelScreen.h"
#include "match3/engine/level/M3Core.h"
#include "match3/mechanics/settle/OnGridStableManagers.h"
#include "match3/mechanics/tricks/Tricks.h"

namespace Kavro::Match3 {

bool TrickManager::CanUseTrick(TrickId) const {
    return !Core().OnGridStableManagers->IsWaitingForStable;
}

void TrickManager::OnEvent(const SelectTrickEvent& event) {
    if (!CanUseTrick(event.TrickId)) return;
    // Choosing while a trick is selected only ends the mode, even if the event names another
    // trick; that one has to be chosen again.
    if (IsTrickSelected()) return GlobalEventManager::Publish(DeselectTrickEvent{});

    BaseTrick* trick = TrickFactory::Create(event.TrickId);
    if (!trick->IsAffordable()) {
        Core().Screen->ShowBuyTrick(event.TrickId);
        return GlobalEventManager::PublishDispatched(DeselectTrickEvent{});
    }

    _state = State::HINT;
    Core().Screen->SelectTrick(event.TrickId);
    trick->SetUseTrick();
}

// The last item may have gone since the trick was chosen, as when an infinite one runs out: then only the mode ends.
void TrickManager::UseTrick(TrickId trickId, IPoint pos) {
    // Made anew from the id, so nothing stored in the object that was made at selection reaches
    // this one.
    BaseTrick* trick = TrickFactory::Create(trickId);
    if (!trick->CanUseTrick(*Core().Grid, pos)) return;

    if (trick->IsAffordable()) trick->UseTrick(*Core().Grid, pos);
    GlobalEventManager::Publish(DeselectTrickEvent{});
}

void TrickManager::UseTrickGlove(TrickGlove* trick, IPoint pos1, IPoint pos2) {
    if (!trick->CanUseTrick(*Core().Grid, pos1, pos2)) return;

    if (trick->IsAffordable()) trick->UseTrick(*Core().Grid, pos1, pos2);
    GlobalEventManager::Publish(DeselectTrickEvent{});
}

// Also runs when no trick was selected, as after a choice that could not be paid for.
void TrickManager::CancelUseTrickMode() {
    _state = State::NONE;
    Core().InputManager->SetInputStateCommon();
    Core().Screen->DeselectTrick();
    Core().HintManager->HideHint();
}

}  // namespace Kavro::Match3
