/*
 * Runs queued steps one at a time, choosing the next by group, then rank, then at random. Adding a
 * step only raises a flag. The next FixedUpdate consumes it and tries to start one, and from then
 * on each completion starts its successor directly. A waiting list, the running step and a list of
 * finished ones hold the steps between them. A table of queue and state classes, kept here, tells
 * which extra states a queue runs in, and a game reset empties it after disposing the queues.
 */
#include "ui/queues/ActionQueueManagers.h"

#include <algorithm>
#include <typeindex>
#include <utility>
#include <vector>

#include "core/log/GameLogger.h"
#include "core/random/RandomUtils.h"
#include "platform/base/Reset.h"

namespace Kavro {
namespace {

// {queue, state}
std::vector<std::pair<std::type_index, std::type_index>> queueStates;

const ResetRegistration reset(ResetPhase::Game, [] {
    DisposeActionQueues();
    queueStates.clear();
});

void Note(const std::string& line) {
    GameLogger::Log(line, LogTag::BaseActionQueueManager);
}

const std::string& NameOf(const BaseQueueAction& action) {
    return FullTypeName(typeid(action));
}

// Pairs compare left to right, so the internal priority matters only on a tie: (5, 2) beats (5,
// 0), and both beat (3, 9).
std::pair<int, int> RankOf(const std::shared_ptr<BaseQueueAction>& action) {
    return {action->GetPriority(), action->GetInternalPriority()};
}

}  // namespace

void BaseActionQueueManager::Awake() {
    Note("awake manager");
    Subscribe();
}

void BaseActionQueueManager::Dispose() {
    Note("dispose manager");
    GetNode().Destroy();
}

// The steps themselves are freed with the queue, at the end of the frame: one of them may have asked for this.
void BaseActionQueueManager::OnDestroy() {
    if (_currentAction) _completedActions.push_back(std::exchange(_currentAction, nullptr));
    std::ranges::move(std::exchange(_awaitingActions, {}), std::back_inserter(_completedActions));
    for (const auto& action : _completedActions) {
        action->Dispose();
        action->EndLifetime();
    }
    Unsubscribe();
}

void BaseActionQueueManager::AddAction(std::shared_ptr<BaseQueueAction> action) {
    if (!action) return Note("add action: null!");

    Note("add action: " + NameOf(*action));
    _awaitingActions.push_back(std::move(action));
    IsUpdateNeeded = true;
}

void BaseActionQueueManager::ClearActions() {
    Note("clear all actions");
    _awaitingActions.clear();
}

void BaseActionQueueManager::RemoveActions(const std::type_info& type) {
    Note("remove action: " + FullTypeName(type));
    std::erase_if(_awaitingActions, [&type](const auto& action) { return typeid(*action) == type; });
}

void BaseActionQueueManager::FixedUpdate() {
    // Steps that finish during the call below stay in this list until the following fixed step.
    _completedActions.clear();
    if (std::exchange(IsUpdateNeeded, false)) ExecuteNextQueueAction();
}

std::shared_ptr<BaseQueueAction> BaseActionQueueManager::GetNextQueueAction() const {
    if (!CanExecuteNextAction() || _currentAction || _awaitingActions.empty()) return nullptr;

    auto candidates = _awaitingActions;
    // After a step of group "A", a waiting "A" of priority 1 goes before a "B" of priority 5. With
    // no "A" left, or no group on the last step, the whole waiting list competes again.
    std::erase_if(candidates, [this](const auto& action) { return action->GetGroupId() != _lastActionGroupId; });
    if (_lastActionGroupId.empty() || candidates.empty()) candidates = _awaitingActions;
    const size_t available = candidates.size();

    const auto highest = RankOf(std::ranges::max(candidates, {}, RankOf));
    std::erase_if(candidates, [&highest](const auto& action) { return RankOf(action) != highest; });
    const auto chosen = RandomUtils::GetRandomElementFromList(GlobalRandom(), candidates);

    Note(fmt::format("get action: {}. Available: {}, awaiting: {}", NameOf(*chosen), available,
                     _awaitingActions.size()));
    return chosen;
}

void BaseActionQueueManager::ExecuteNextQueueAction() {
    const auto action = GetNextQueueAction();
    if (!action) return;

    Note("execute action: " + NameOf(*action));
    // Set before the step gets control, because it may complete inside Execute, and
    // CompleteCurrentAction does nothing without a current step.
    _currentAction = action;
    _lastActionGroupId = action->GetGroupId();

    // Stays false if the check throws, so such a step is skipped like one that refuses.
    bool mayStart = false;
    Guarded([&] { mayStart = action->CheckPrecondition(); });
    // Completing a skipped step picks the next one, so a run of refused steps is passed over
    // within one call.
    if (!mayStart) return CompleteCurrentAction();

    action->Execute(Callback<>(this, [this] { CompleteCurrentAction(); }));
}

void BaseActionQueueManager::CompleteCurrentAction() {
    if (!_currentAction) return;

    Note("complete action: " + NameOf(*_currentAction));
    // The running step normally stays in the waiting list until here, but ClearActions or
    // RemoveAction may already have taken it out.
    if (const auto entry = std::ranges::find(_awaitingActions, _currentAction); entry != _awaitingActions.end()) {
        _awaitingActions.erase(entry);
    }
    _completedActions.push_back(std::exchange(_currentAction, nullptr));
    ExecuteNextQueueAction();
}

void AddQueueState(const std::type_info& queue, const std::type_info& state) {
    queueStates.emplace_back(queue, state);
}

bool IsQueueState(const std::type_info& queue, const GameStateBase* state) {
    return state && std::ranges::find(queueStates, std::pair<std::type_index, std::type_index>(
                                                       queue, typeid(*state))) != queueStates.end();
}

void DisposeActionQueues() {
    // Asks only for queues that already exist, so that a reset doesn't create one just to dispose
    // it.
    const std::initializer_list<BaseActionQueueManager*> queues = {TownActionQueueManager::TryGetInstance(),
                                                                   Match3ActionQueueManager::TryGetInstance(),
                                                                   BPActionQueueManager::TryGetInstance()};
    for (BaseActionQueueManager* queue : queues) {
        if (queue) queue->Dispose();
    }
}

}  // namespace Kavro
