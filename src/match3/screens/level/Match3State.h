// The game states of a level: the loader that builds it behind the curtain, and the state in which it is played.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "match3/engine/level/LevelResult.h"
#include "match3/screens/level/LevelFlowEvents.h"
#include "ui/loading/CurtainSequence.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/windows/UIEvents.h"

namespace Kavro {

class ILevelStructure;

namespace Match3 {
class WindowedM3Context;
}

class ToMatch3LoaderState : public CurtainLoaderState {
public:
    ToMatch3LoaderState(GameSession& gameSession, std::shared_ptr<Match3::WindowedM3Context> context,
                        const ILevelStructure& levelStructure);

private:
    void OnEnter() override;
    std::shared_ptr<GameStateBase> CreatePlayState() override;

    std::shared_ptr<Match3::WindowedM3Context> _context;
};

// For the running core, which was made with this context.
class Match3State : public GameStateBase,
                    public IMatch3QueueState,
                    public ISubscriber<UIClosedEvent>,
                    public ISubscriber<Match3::Match3LevelEndedEvent>,
                    public ISubscriber<Match3FinishEvent>,
                    public ISubscriber<Match3SetPlayNextLevelEvent> {
public:
    Match3State(GameSession& gameSession, std::shared_ptr<Match3::WindowedM3Context> context)
        : GameStateBase(gameSession), _context(std::move(context)) {}

    void OnEvent(const UIClosedEvent& e) override;
    void OnEvent(const Match3::Match3LevelEndedEvent& e) override;
    void OnEvent(const Match3FinishEvent& e) override;
    void OnEvent(const Match3SetPlayNextLevelEvent& e) override;

private:
    void OnEnter() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void OnExit() override;
    void LeaveRefusedLevel();

    std::shared_ptr<Match3::WindowedM3Context> _context;
    std::optional<std::string> _buildingId;
    bool _playNextLevelAfterExit = true;
    bool _isRefused = false;
};

// Leaves the level for the town, looking at the building.
void ReturnToBuilding(GameSession& session, const std::string& buildingId);

}  // namespace Kavro
