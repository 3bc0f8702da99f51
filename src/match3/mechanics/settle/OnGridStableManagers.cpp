/*
 * Waits until the board is at rest, then queues one serial chain of turns for the elements that
 * need one. Moves and other events only arm a flag; Update starts the chain once the flag is set
 * and no process is left. The chain begins by switching the input off and ends with
 * PostGridStableProcess, which has Reset called and the input given back. Who takes part is
 * settled while the chain is built, but the turns themselves run later.
 */
#include "match3/mechanics/settle/OnGridStableManagers.h"

#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/level/M3Core.h"
#include "match3/mechanics/arrows/MechanicalClockManager.h"
#include "match3/mechanics/bonusboxes/BonusBoxManager.h"
#include "match3/mechanics/boosters/BoostersManager.h"
#include "match3/mechanics/covers/CoverManager.h"
#include "match3/mechanics/flowers/FlowerManager.h"
#include "match3/mechanics/lizard/RoadManager.h"
#include "match3/mechanics/pets/MatesManager.h"
#include "match3/mechanics/settle/SettleSteps.h"
#include "match3/mechanics/shells/ShellManager.h"
#include "match3/mechanics/toads/ToadManager.h"
#include "match3/mechanics/tornado/TornadoManager.h"
#include "match3/mechanics/tricks/TrickHintManager.h"
#include "match3/mechanics/wax/WaxManager.h"
#include "match3/mechanics/webs/SpiderWebManagers.h"

namespace Kavro::Match3 {

void OnGridStableManagers::OnStartTasksCompleted() {
    IsWaitingForStable = true;
    IsStartTasksCompleted = true;
}

// Arming alone is not enough after a move: a manager may need to know of it to answer in
// OnGridStable, as the shell manager does through its _moveMade flag.
void OnGridStableManagers::OnMoveMade() {
    IsWaitingForStable = true;

    Core().SimpleSpiderWebManager->OnMoveMade();
    Core().MetalSpiderWebManager->OnMoveMade();
    Core().WaxManager->OnMoveMade();
    Core().TornadoManager->OnMoveMade();
    Core().ToadManager->OnMoveMade();
    Core().FlowerManager->OnMoveMade();
    Core().ShellManager->OnMoveMade();
}

// The watcher stays armed while its chain runs; the chain keeps the scheduler busy, so it cannot fire twice.
void OnGridStableManagers::Update() {
    if (IsWaitingForStable && !Core().ProcessManager->ProcessExists()) OnGridStable();
}

void OnGridStableManagers::OnGridStable() {
    M3Core& core = Core();
    core.NotifyGridStable();
    core.TrickHintManager->OnGridStable();

    // Every question is asked now, before any entry has run.
    LogicProcessBase* chain = New<DisableInput_LogicProcess>();
    // Entries go to the end, so the order of the lines below is the order in which the elements
    // take their turns.
    const auto add = [chain](LogicProcessBase* entry) { chain->EnqueueSerialProcessToTheEnd(entry); };

    if (core.BoostersManager->CheckNeedAddBooster()) add(core.BoostersManager->GetAddBoostersOnFieldProcess());
    if (core.SimpleSpiderWebManager->CheckNeedAnyGrow()) add(core.SimpleSpiderWebManager->GetGrowSpiderWebProcess());
    if (core.MetalSpiderWebManager->CheckNeedAnyGrow()) add(core.MetalSpiderWebManager->GetGrowSpiderWebProcess());
    if (core.WaxManager->CheckNeedGrow()) add(core.WaxManager->GetGrowWaxProcess());

    // A tornado may destroy chips that move the lizard.
    const bool tornadoesMove = core.TornadoManager->CheckAnyTornadoNeedMove();
    if (tornadoesMove) add(core.TornadoManager->GetTornadosMoveProcess());
    // What the tornadoes will hit is not known yet, so their moving is reason enough to queue the
    // lizard's step.
    if (tornadoesMove || core.RoadManager->CheckNeedAnyGrow()) add(core.RoadManager->GetLizardMoveProcess());

    // The toads are told of each settle, and before they are asked whether they need to move.
    core.ToadManager->OnGridStable();
    if (core.ToadManager->CheckNeedToadMove()) add(core.ToadManager->GetToadMoveProcess());

    if (core.FlowerManager->CheckNeedCloseFlowers()) add(core.FlowerManager->GetFlowersCloseProcess());
    if (core.ShellManager->CheckNeedCloseShells()) add(core.ShellManager->GetShellsToggleProcess());
    if (core.MechanicalClockManager->CheckNeedGenerateArrows())
        add(core.MechanicalClockManager->GetGenerateArrowsProcess());
    if (core.BonusBoxManager->CheckNeedGenerateBonuses()) add(core.BonusBoxManager->GetGenerateBonusesProcess());
    if (core.MatesManager->IsFullCharged()) add(core.MatesManager->GetActivateMateProcess());

    // Goals that are met only later, by the chain itself, are caught in Reshuffle_LogicProcess
    // before it calls for a defeat.
    if (!core.LevelTasksProgress->IsComplete()) add(New<CheckNeedReshuffle_LogicProcess>());
    // This link is added without a condition: the input that the first link switched off comes
    // back through it, and the watcher is disarmed by it.
    add(New<PostGridStableProcess>());

    core.ProcessManager->StartLogicProcess(chain);
}

// IsStartTasksCompleted is left alone, because this runs at the end of each chain and the start
// tasks stay done.
void OnGridStableManagers::Reset() {
    IsWaitingForStable = false;

    Core().SimpleSpiderWebManager->Reset();
    Core().MetalSpiderWebManager->Reset();
    Core().WaxManager->Reset();
    Core().CoverManager->Reset();
}

}  // namespace Kavro::Match3
