// The lantern inside a level: the boost of the lantern that the briefing showed, put on the board right after the
// level's start screens as boosters and extra moves.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "gamedata/GameEnums.h"
#include "match3/engine/level/LevelExtension.h"
#include "match3/engine/processes/LogicProcess.h"
#include "match3/engine/processes/VisualProcess.h"
#include "match3/mechanics/boosters/BoostersManager.h"
#include "offers/lantern/LOOffer.h"
#include "platform/base/Owner.h"
#include "ui/queues/BaseQueueAction.h"

namespace Kavro {

class GameSession;
class LOModel;
class LOMatch3Animation;
class LOFlyingBooster;

/// The lantern's boost for one level.
struct LOData {
    std::vector<BoosterId> Boosters;
    int ExtraMoves = 0;
    std::shared_ptr<Kavro::LOModel> LOModel;
    Kavro::LOLevel LOLevel = Kavro::LOLevel::None;
};

namespace Match3 {

/// Adds the moves at its end, 1.36 s after it started, whatever the animation shows.
class LOAddMoves_LogicProcess final : public LogicProcessTimedBase {
public:
    static constexpr float Seconds = 1.36f;

    LOAddMoves_LogicProcess(std::shared_ptr<Kavro::LOModel> model, int movesAdded)
        : LogicProcessTimedBase(Seconds), _movesAdded(movesAdded), _loModel(std::move(model)) {}

private:
    void DoOnEnter() override;
    void DoOnExit() override;
    VisualProcessBase* GetVisualProcess() override;

    int _movesAdded;
    std::shared_ptr<Kavro::LOModel> _loModel;
};

/// The extra moves flying from the lantern to the moves counter when the lantern lets its boosters out. Decoration
/// only: the logic adds the moves at its own end.
class LOAddMoves_VisualProcess final : public VisualProcessBase {
public:
    LOAddMoves_VisualProcess(std::shared_ptr<Kavro::LOModel> model, int movesAdded, int durationFrames)
        : VisualProcessBase(durationFrames), _movesAdded(movesAdded), _loModel(std::move(model)) {}

private:
    void DoOnEnter() override;

    int _movesAdded;
    std::shared_ptr<Kavro::LOModel> _loModel;
    Handle<LOMatch3Animation> _match3Animation;
    Handle<LOFlyingBooster> _flyingBooster;
    Vec3 _targetPosition{};
};

/// Turns one chip per booster into a booster of its colour, and starts the extra moves beside.
class AddLOBoostersOnField_LogicProcess final : public ImmediateProcessBase {
public:
    // The session names the boosters' icons, so a board without the lantern's show may do without one.
    AddLOBoostersOnField_LogicProcess(GameSession* session, LOData data)
        : _gameSession(session), _data(std::move(data)) {}

private:
    void DoOnEnter() override;
    // The lantern's level-start show, under the level's main screen.
    VisualProcessBase* GetVisualProcess() override;

    GameSession* _gameSession;
    LOData _data;
};

/// One of the lantern's boosters: the chip is a bonus at once, held while the booster's icon flies out of the lantern
/// to it, and shown as one when the icon has landed.
class PlaceLOBooster_LogicProcess final : public PlaceBooster_LogicProcess {
public:
    PlaceLOBooster_LogicProcess(GameSession* session, Cell* rootCell, Chip* newChip, BoosterId boosterId,
                                std::shared_ptr<Kavro::LOModel> model);

private:
    void DoOnEnter() override;
    VisualProcessBase* GetVisualProcess() override;

    BoosterId _boosterId;
    std::shared_ptr<Kavro::LOModel> _loModel;
    GameSession* _gameSession;
};

/// Asked once for the level's start step, after the goal panel is queued and before the start boosters.
class LOM3Manager final : public LevelExtension {
public:
    explicit LOM3Manager(GameSession& session) : _session(session) {}

    void EnqueueStartActions() override;

    static std::shared_ptr<BaseQueueAction> GetStartAction(GameSession& session, const BaseM3Context& context);
    static std::optional<LOData> GetLODataFromOffer(GameSession& session);

private:
    GameSession& _session;
};

}  // namespace Match3

class Match3PlaceLOBoostersAction : public BaseQueueAction {
public:
    Match3PlaceLOBoostersAction(GameSession& session, LOData data) : BaseQueueAction(session), _data(std::move(data)) {}

    int GetPriority() const override { return QueueActionPriority::Match3LOBooster; }

private:
    void DoExecute() override;

    LOData _data;
};

}  // namespace Kavro
