/*
 * Follows one level for the first active race. Chip and window events start the processes that
 * place tickets, and a win passes the level's ticket count to the race model and queues a popup
 * for it. Hits are gathered into groups by hit reason id: the first cell opens a group, finished
 * cells report to it, and its cooldown callback shows the effect and removes it. Groups still open
 * when the grid settles are dropped without an effect.
 */
#include "tournaments/train/TROM3Manager.h"

#include "match3/engine/grid/Cell.h"
#include "match3/engine/hits/HitReason.h"
#include "match3/engine/level/BaseM3Context.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "match3/engine/processes/LogicProcess.h"
#include "match3/engine/processes/Match3ProcessManager.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/mechanics/marks/ChipMarks.h"
#include "match3/mechanics/marks/CollectedItems.h"
#include "match3/screens/hud/Match3StartTask.h"
#include "match3/screens/level/PlayerLevelServices.h"
#include "session/GameSession.h"
#include "tournaments/train/TROManager.h"
#include "tournaments/train/TROWindows.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/queues/BaseQueueAction.h"

namespace Kavro {

using namespace Match3;

namespace {

// Waits in the queue with only the race's id and finds the model again when its turn comes.
class Match3TROWinPopupAction final : public WindowQueueAction<TROCountLevelUI> {
public:
    Match3TROWinPopupAction(GameSession& session, std::string id, int tickets)
        : WindowQueueAction(session), _id(std::move(id)), _tickets(tickets) {}

    int GetPriority() const override { return QueueActionPriority::Match3TROWin; }

private:
    void DoExecute() override {
        const auto* manager = _gameSession.Managers.TryGet<TROManager>();
        const auto model = manager ? manager->GetModel(_id) : nullptr;
        // The race may have ended or gone into its results period while the popup waited.
        // Completing here without a window lets the queue move on.
        if (!model || model->IsResultsPeriod()) return Complete();
        model->GetTROCountLevelPopup().Initialize(_tickets);
    }

    std::string _id;
    int _tickets;
};

}  // namespace

TROM3Manager::TROM3Manager(TROManager* troManager, Match3ProcessManager* processManager,
                           Match3GameStatistics* gameStatistics, GameSession& gameSession)
    : _troManager(troManager),
      _processManager(processManager),
      _gameStatistics(gameStatistics),
      _gameSession(gameSession) {
    Subscribe();
    Init();
}

void TROM3Manager::PlugIn() {
    // The factory runs for a level at the stage after the screen and returns null when there is no
    // session or no TROManager.
    LevelExtensions::Add(LevelExtensionStage::AfterScreen, []() -> LevelExtension* {
        GameSession* session = LevelSession();
        auto* manager = session ? session->Managers.TryGet<TROManager>() : nullptr;
        if (!manager) return nullptr;
        return New<TROM3Manager>(manager, Core().ProcessManager, Core().GameStatistics, *session);
    });
}

void TROM3Manager::Init() {
    // The race is chosen once, here. Without one the model stays null, and the handlers that need
    // it check for that.
    _model = _troManager ? _troManager->FirstModel() : nullptr;
    _hitGroups.clear();
}

// Reads the model without a check, so the caller must have made sure that there is one.
void TROM3Manager::EnqueueWinPopups(int ticketsCollected) {
    Match3ActionQueueManager::Instance().AddAction(
        std::make_shared<Match3TROWinPopupAction>(_gameSession, _model->Race().Id, ticketsCollected));
}

// True also guarantees a model, which is why the ticket handlers read its config without testing
// it again.
bool TROM3Manager::CanSpawnTickets() const {
    if (!_model) return false;
    const TROStateData& state = _model->Race();
    return state.TrainSceneSeen && !state.IsInExtraTime() && !state.IsFinished() &&
           _model->TypedConfig().TicketsChipAppearProbability() > 0;
}

void TROM3Manager::OnGridStable() {
    ClearHitGroups();
}

void TROM3Manager::Dispose() {
    // Unsubscribing comes first, so that no event reaches a handler while the pointers below are
    // being cleared.
    Unsubscribe();
    ClearHitGroups();
    _model = nullptr;
    _troManager = nullptr;
    _processManager = nullptr;
    _gameStatistics = nullptr;
}

void TROM3Manager::OnEvent(const Match3HitCellInitializedEvent& e) {
    if (e.HitReason && e.Cell) HandleHitCellInitialized(*e.HitReason, *e.Cell);
}

void TROM3Manager::OnEvent(const Match3HitCellDoneEvent& e) {
    if (e.Cell) HandleHitCellDone(e.HitReasonId, *e.Cell, e.IsChipDestroyed);
}

void TROM3Manager::OnEvent(const Match3WonEvent& e) {
    if (!_model || !e.Context || !e.Context->IsOfferActiveInMatch3Context(OfferType::TRO) || !_gameStatistics) return;
    const int tickets = TROHelper::GetLastGameTROScore(*_gameStatistics);
    const auto model = _model;
    // Runs for a win with zero tickets too; only the popup needs at least one.
    model->AddTicketsOnMatch3Win(tickets, _gameStatistics);
    if (tickets > 0) EnqueueWinPopups(tickets);
}

void TROM3Manager::OnEvent(const Match3ChipBorningEvent& e) {
    if (!e.Chip || !CanSpawnTickets() || !_processManager) return;
    // The setting is a percentage here, and the cast before the division keeps the fraction: 25
    // becomes 0.25.
    const float probability = static_cast<float>(_model->TypedConfig().TicketsChipAppearProbability()) / 100;
    _processManager->StartLogicProcess(New<PlaceTicket_LogicProcess>(e.Chip, false, probability));
}

void TROM3Manager::OnEvent(const UIShowEvent& e) {
    if (!e.As<Match3StartTask>() || !CanSpawnTickets() || !_processManager) return;
    _processManager->StartLogicProcess(
        New<AddTicketsOnField_LogicProcess>(static_cast<float>(_model->TypedConfig().TicketsChipAppearProbability())));
}

void TROM3Manager::HandleHitCellInitialized(const HitReasonBase& hitReason, const Cell& cell) {
    const IPoint main = hitReason.GetMainPoint();
    // A main point of (-1, -1) means the hit has none, so the cell's own position stands in. Only
    // the first cell of a hit decides where the group lies, since an existing group is returned
    // with its position unchanged.
    const IPoint pos = main == IPoint(-1, -1) ? cell.Pos : main;
    GetOrCreateHitGroup(hitReason.Id, pos).AddCell(&cell);
}

void TROM3Manager::HandleHitCellDone(int hitReasonId, const Cell& cell, bool isChipDestroyed) {
    // A hit may finish after its group was cleared; it is then ignored.
    if (HitGroupInfo* group = GetHitGroup(hitReasonId)) group->CellHitted(&cell, isChipDestroyed);
}

HitGroupInfo& TROM3Manager::GetOrCreateHitGroup(int hitReasonId, IPoint pos) {
    if (HitGroupInfo* found = GetHitGroup(hitReasonId)) return *found;
    // Each group has its own allocation, so the reference taken by the callback stays valid when
    // the vector grows or other groups are erased.
    auto& group = *_hitGroups.emplace_back(std::make_unique<HitGroupInfo>(hitReasonId, pos));
    group.CooldownCallback = Callback<>(&_gameSession, [this, &group] { TryShowEffectForHitGroup(group); });
    return group;
}

HitGroupInfo* TROM3Manager::GetHitGroup(int hitReasonId) const {
    for (const auto& group : _hitGroups) {
        if (group->HitReasonId == hitReasonId) return group.get();
    }
    return nullptr;
}

void TROM3Manager::TryShowEffectForHitGroup(HitGroupInfo& hitGroupInfo) {
    // A group whose cells still wait for their hits stays until the board settles, and shows nothing.
    if (hitGroupInfo.Count() > 0) return;
    // The process takes its position and count from the group, so it has to be made before the
    // group is deleted.
    if (hitGroupInfo.TicketsDestroyed() > 0 && _processManager)
        _processManager->StartLogicProcess(New<CollectTROItem_LogicProcess>(
            hitGroupInfo.Pos, Match3Constants::TRO_TICKET_COLLECT_FX, hitGroupInfo.TicketsDestroyed()));
    DeleteHitGroup(hitGroupInfo);
}

// Matches by address and frees the group, so the caller's reference is dead once this returns.
void TROM3Manager::DeleteHitGroup(HitGroupInfo& hitGroup) {
    hitGroup.Dispose();
    std::erase_if(_hitGroups, [&hitGroup](const auto& group) { return group.get() == &hitGroup; });
}

void TROM3Manager::ClearHitGroups() {
    for (const auto& group : _hitGroups) group->Dispose();
    _hitGroups.clear();
}

}  // namespace Kavro
