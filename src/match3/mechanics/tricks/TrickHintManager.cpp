#include "match3/mechanics/tricks/TrickHintManager.h"

#include "match3/engine/chips/Chip.h"
#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/level/BaseM3Context.h"
#include "match3/engine/level/LevelScreen.h"
#include "match3/engine/level/LevelServices.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/TurnsManager.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/engine/view/BoardSpace.h"
#include "match3/mechanics/tricks/TrickManager.h"
#include "match3/mechanics/tricks/Tricks.h"

namespace Kavro::Match3 {

namespace {

const Chip* FindTarget(TrickId trickId) {
    const LevelTasksProgress& goals = *Core().LevelTasksProgress;
    const bool isLate = Core().TurnsManager->Turns <= TrickHintManager::ENABLE_HINT_TURNS;
    return isLate && goals.CanShowTrickHint(trickId) ? goals.GetTrickHintTargetChip(trickId) : nullptr;
}

bool IsAtHand(TrickId trickId) {
    return Core().Services.IsTrickUnlocked(trickId) && TrickFactory::Create(trickId)->IsAffordable();
}

class ShowTrickHint_LogicProcess final : public ImmediateProcessBase {
public:
    explicit ShowTrickHint_LogicProcess(TrickId trickId) : _trickId(trickId) {}

private:
    bool CheckPreconditions() override {
        _targetChip = FindTarget(_trickId);
        return _targetChip != nullptr;
    }

    // The mark lies at the chips' own depth; it is drawn over its chip all the same, as a pooled effect joins the board
    // last, and nothing is born while a trick is chosen.
    VisualProcessBase* GetVisualProcess() override {
        return Cue([this] {
            Core().TrickHintManager->Fx =
                PlayFx(Match3Constants::FxTrickHint, Match3Utils::GridToWorld(_targetChip->Pos));
        });
    }

    TrickId _trickId;
    const Chip* _targetChip = nullptr;
};

// Gives the mark back to its pool, if it is still on the board.
class HideTrickHint_LogicProcess final : public ImmediateProcessBase {
public:
    explicit HideTrickHint_LogicProcess(Handle<ReusableObject> fx) : _fx(std::move(fx)) {}

private:
    bool CheckPreconditions() override { return _fx && _fx->IsActiveAndEnabled(); }
    VisualProcessBase* GetVisualProcess() override {
        return Cue([this] { ReturnToCache(_fx); });
    }

    Handle<ReusableObject> _fx;
};

}  // namespace

void TrickHintManager::UpdateHint() {
    LevelScreen* screen = Core().Screen;
    if (!screen) return;

    if (FindTarget(TrickId::trickHummer) && IsAtHand(TrickId::trickHummer)) {
        screen->ShowTrickHint(TrickId::trickHummer);
    } else {
        screen->HideTrickHint();
    }
}

// The trick manager has heard the event already, and may have refused it.
void TrickHintManager::OnEvent(const SelectTrickEvent& event) {
    if (Core().TrickManager->IsTrickSelected()) Start<ShowTrickHint_LogicProcess>(event.TrickId);
}

// The mark is the step's from now on: the pool may hand it to another effect once it is back.
void TrickHintManager::OnEvent(const DeselectTrickEvent&) {
    Start<HideTrickHint_LogicProcess>(std::exchange(Fx, {}));
}

}  // namespace Kavro::Match3
