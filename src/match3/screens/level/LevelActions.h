// The steps of the level's queue. Their priorities put the start, the near defeat and the end of a level in order.
#pragma once

#include <memory>
#include <vector>

#include "gamedata/Reward.h"
#include "match3/engine/level/LevelEnums.h"
#include "match3/engine/level/Match3Events.h"
#include "match3/screens/defeat/PreDefeatUI.h"
#include "match3/screens/hud/Match3StartTask.h"
#include "match3/screens/level/LevelFlowEvents.h"
#include "match3/screens/win/WinUI.h"
#include "town/prize/PrizePieceWindows.h"
#include "town/puzzles/PuzzlePopups.h"
#include "ui/queues/ActionQueueManagers.h"

namespace Kavro {

namespace Match3 {

// Carries the player's answer from Match3PreDefeatPopupAction to Match3CheckDefeatAction; both
// must be given the same token.
struct PreDefeatToken {
    // False until a decision is made, so a check without one queues no defeat.
    bool ConfirmDefeat = false;
};

}  // namespace Match3

// The session goes first and the other arguments follow, so a step's constructor must take the
// session as its first parameter. Temporaries are moved on; named values are copied into by-value
// parameters.
template <class Step, class... Args>
void EnqueueLevelAction(GameSession& session, Args&&... args) {
    Match3ActionQueueManager::Instance().AddAction(std::make_shared<Step>(session, std::forward<Args>(args)...));
}

// The start

class Match3StartTaskAction : public WindowQueueAction<Match3StartTask> {
public:
    using WindowQueueAction::WindowQueueAction;

    int GetPriority() const override { return QueueActionPriority::Match3StartTask; }

private:
    void DoExecute() override;
};

// Runs the prize piece process on one chip with input switched off. It completes on a timer, not
// on a signal from the process, so the two lengths have to fit.
class Match3ShowPrizePieceAction : public BaseQueueAction {
public:
    Match3ShowPrizePieceAction(GameSession& session, Match3::Chip* targetChip)
        : BaseQueueAction(session), _targetChip(targetChip) {}

    int GetPriority() const override { return QueueActionPriority::Match3PrizePiece; }
    // The constructor accepts a null chip and it is turned down here; DoExecute passes the chip on
    // without a check of its own.
    bool CheckPrecondition() override { return _targetChip != nullptr; }

private:
    void DoExecute() override;

    // Not owned: the chip must still exist when the step's turn comes.
    Match3::Chip* _targetChip;
};

// Also switches the BoostersManager on, so the step matters even when there is no booster to
// place.
class Match3PlaceBoostersAction : public BaseQueueAction {
public:
    using BaseQueueAction::BaseQueueAction;

    int GetPriority() const override { return QueueActionPriority::Match3Booster; }

private:
    void DoExecute() override;
};

// Waits for nothing itself, so it relies on its priority to come after the other start steps.
class Match3StartTasksCompletedAction : public BaseQueueAction {
public:
    using BaseQueueAction::BaseQueueAction;

    int GetPriority() const override { return QueueActionPriority::Match3StartTasksCompleted; }

private:
    void DoExecute() override;
};

// A near defeat

class Match3PreDefeatPopupAction : public BaseQueueAction,
                                   public ISubscriber<PredefeatUIClosedEvent>,
                                   public ISubscriber<Match3::Match3BuyMovesEvent>,
                                   public ISubscriber<Match3::Match3BuyBombTicksEvent> {
public:
    Match3PreDefeatPopupAction(GameSession& session, Handle<PreDefeatUI> popup, Match3::DefeatReason reason,
                               int alreadyContinuedTimes, std::shared_ptr<Match3::PreDefeatToken> token)
        : BaseQueueAction(session),
          _popup(popup),
          _reason(reason),
          _alreadyContinuedTimes(alreadyContinuedTimes),
          _token(std::move(token)) {}

    int GetPriority() const override { return QueueActionPriority::Match3PreDefeat; }

    // Closing the popup accepts the defeat; buying moves or bomb ticks calls it off.
    void OnEvent(const PredefeatUIClosedEvent&) override { Decide(true); }
    void OnEvent(const Match3::Match3BuyMovesEvent&) override { Decide(false); }
    void OnEvent(const Match3::Match3BuyBombTicksEvent&) override { Decide(false); }

private:
    // The popup already exists and gets its content only now. Nothing completes here: the step
    // stays open until one of the events above arrives.
    void DoExecute() override { _popup->Initialize(_reason, _alreadyContinuedTimes); }
    void Decide(bool confirmDefeat);

    Handle<PreDefeatUI> _popup;
    Match3::DefeatReason _reason;
    int _alreadyContinuedTimes;
    // Shared, because the check step reads the answer after this step has completed.
    std::shared_ptr<Match3::PreDefeatToken> _token;
};

// Turns the stored answer into a finish. Without a confirmed defeat it only completes, and no
// finish is queued.
class Match3CheckDefeatAction : public BaseQueueAction {
public:
    Match3CheckDefeatAction(GameSession& session, std::shared_ptr<Match3::PreDefeatToken> token)
        : BaseQueueAction(session), _token(std::move(token)) {}

    int GetPriority() const override { return QueueActionPriority::Match3ConfirmDefeat; }

private:
    void DoExecute() override;

    std::shared_ptr<Match3::PreDefeatToken> _token;
};

// The end

class PrizePieceGetRewardPopupAction : public WindowQueueAction<PrizePieceRewardPopupUI> {
public:
    PrizePieceGetRewardPopupAction(GameSession& session, std::vector<Reward> rewards)
        : WindowQueueAction(session), _rewards(std::move(rewards)) {}

    int GetPriority() const override { return QueueActionPriority::PrizePieceReward; }

private:
    void DoExecute() override;

    // Held by the step itself, since the caller's list may be gone when the window opens.
    std::vector<Reward> _rewards;
};

class Match3WinPuzzlePopupAction : public WindowQueueAction<PuzzleLevelWinPopupUI> {
public:
    Match3WinPuzzlePopupAction(GameSession& session, Reward reward)
        : WindowQueueAction(session), _reward(std::move(reward)) {}

    int GetPriority() const override { return QueueActionPriority::Match3WinPuzzle; }

private:
    void DoExecute() override;

    Reward _reward;
};

class Match3WinPopupAction : public WindowQueueAction<WinUIBase> {
public:
    // `building` is null outside the main chain.
    Match3WinPopupAction(GameSession& session, Handle<WinUIBase> window, const BuildingState* building,
                         std::vector<Reward> rewards)
        : WindowQueueAction(session), _window(window), _building(building), _rewards(std::move(rewards)) {}

    int GetPriority() const override { return QueueActionPriority::Match3Win; }

private:
    void DoExecute() override;

    // Handed in by the caller, while the prize piece and puzzle steps get their windows from
    // UiManager.
    Handle<WinUIBase> _window;
    // Not owned: if set, it must stay valid until the step runs.
    const BuildingState* _building;
    std::vector<Reward> _rewards;
};

class Match3FinishAction : public BaseQueueAction {
public:
    // A level is finished once: this does nothing while a finish waits, or after a loss or an exit.
    static void Enqueue(GameSession& session, Match3FinishEvent::FinishReason reason);

    // Public because make_shared in EnqueueLevelAction needs it. Other code should go through
    // Enqueue, which holds the checks.
    Match3FinishAction(GameSession& session, Match3FinishEvent::FinishReason reason)
        : BaseQueueAction(session), _reason(reason) {}

    int GetPriority() const override { return QueueActionPriority::Match3Finish; }

private:
    void DoExecute() override;

    // The reason given when the step was queued; DoExecute publishes Win instead if the level has
    // been won by then.
    Match3FinishEvent::FinishReason _reason;
};

}  // namespace Kavro
