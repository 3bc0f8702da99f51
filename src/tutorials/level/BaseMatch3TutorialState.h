// The bases of the steps, and of the queue steps, of the tutorials that run inside a level.
#pragma once

#include <vector>

#include "match3/engine/grid/IPoint.h"
#include "match3/engine/level/Match3Events.h"
#include "tutorials/framework/BaseTutorial.h"
#include "ui/queues/BaseQueueAction.h"

namespace Kavro {

bool IsLevelState(const GameStateBase* state);

// A step that must not outlive its level.
template <class Base = BaseTutorialState>
class LevelTutorialState : public Base, public ISubscriber<OnGameStateExitEvent> {
public:
    using Base::Base;

    void OnEvent(const OnGameStateExitEvent& e) final {
        if (IsLevelState(e.GameState)) OnLevelLeft();
    }

protected:
    virtual void OnLevelLeft() { this->Finish(); }
};

// Lights some cells, and lets the player touch only some.
class BaseMatch3TutorialState : public LevelTutorialState<> {
public:
    BaseMatch3TutorialState(GameSession& gameSession, FSMBase& fsm, std::vector<Match3::IPoint> highlightedCells,
                            std::vector<Match3::IPoint> clickAllowedCells = {})
        : LevelTutorialState(gameSession, fsm),
          HighlightedCells(std::move(highlightedCells)),
          _clickAllowedCells(std::move(clickAllowedCells)) {}

    void OnExit() override;

    std::vector<Match3::IPoint> HighlightedCells;

protected:
    // Once the step has its window. The board stays locked until then, so no move is made before it is explained.
    void Initialize();

    // In the order of the highlighted cells.
    std::vector<Handle<Node>> _cellMasks;

private:
    std::vector<Match3::IPoint> _clickAllowedCells;
};

// Holds the level's queue for a tutorial, but no longer than the level lasts.
class Match3TutorialAction : public BaseQueueAction, public ISubscriber<OnGameStateExitEvent> {
public:
    using BaseQueueAction::BaseQueueAction;

    void OnEvent(const OnGameStateExitEvent& e) final {
        if (IsLevelState(e.GameState)) Complete();
    }
};

// Over when the tutorial is, and the board has come to rest.
class Match3StableTutorialAction : public Match3TutorialAction,
                                   public ISubscriber<TutorialCompletedEvent>,
                                   public ISubscriber<Match3::Match3FieldStableEvent> {
public:
    using Match3TutorialAction::Match3TutorialAction;

    void OnEvent(const TutorialCompletedEvent&) final;
    void OnEvent(const Match3::Match3FieldStableEvent&) final;

private:
    bool _waitStableForCompleted = false;
};

}  // namespace Kavro
