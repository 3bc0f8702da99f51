/*
 * Brings the lantern offer's rewards into a match-3 level: boosters become chips on the board and
 * extra moves go to the turns manager. LOM3Manager reads the active offer into an LOData and
 * queues an action, which starts one logic process with a child for each placed booster and one
 * for the moves. The children's visual processes wait for the lantern animation's
 * OnNeedSpawnBoosters before an icon flies. The rewards themselves rest on the logic processes, so
 * they are given even when there is no animation to show.
 */
#include "offers/lantern/LOLevelBoost.h"

#include "core/analytics/AnalyticsVar.h"
#include "core/analytics/IAnalyticsManager.h"
#include "match3/engine/chips/Chip.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/level/BaseM3Context.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/TurnsManager.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/engine/view/BoardSpace.h"
#include "match3/engine/view/VisualFactory.h"
#include "match3/mechanics/boosters/BoostersManager.h"
#include "match3/screens/hud/Match3MainUI.h"
#include "offers/lantern/LOManager.h"
#include "platform/motion/Tweens.h"
#include "platform/scene/Routine.h"
#include "platform/window/Screen.h"
#include "progress/PlayerProgress.h"
#include "progress/items/BoosterHelper.h"
#include "session/GameSession.h"
#include "ui/queues/ActionQueueManagers.h"

namespace Kavro {

namespace Match3 {

namespace {

// How far below the straight line the moves' path bows, in the level's world units (board cells).
constexpr float MovesPathDrop = 1.8f;

}  // namespace

void LOAddMoves_LogicProcess::DoOnEnter() {
    Analytics().SetVar("[an]loextramoves", _movesAdded);
}

void LOAddMoves_LogicProcess::DoOnExit() {
    // The moves are added when the process ends and not when it starts, which leaves its duration
    // for the icon to fly to the counter.
    Core().TurnsManager->OnMoveAdded(_movesAdded);
}

VisualProcessBase* LOAddMoves_LogicProcess::GetVisualProcess() {
    return New<LOAddMoves_VisualProcess>(_loModel, _movesAdded, DurationFrames());
}

void LOAddMoves_VisualProcess::DoOnEnter() {
    // The animation is the one made by the cue of AddLOBoostersOnField_LogicProcess, so that cue
    // has to run first. Without an animation no icon flies, but the logic process still adds the
    // moves.
    LOMatch3Animation* animation = _loModel ? _loModel->GetCurrentLOMatch3Animation() : nullptr;
    if (!animation) return;
    _match3Animation = *animation;
    // The animation owns the handler: it may outlive the level's steps.
    animation->OnNeedSpawnBoosters.Add(animation, [model = _loModel, moves = _movesAdded, animation] {
        // The handler works only on what it captured by value and never on the process, which may
        // be gone when the event comes.
        auto* screen = UiManager::GetUI<Match3MainUI>();
        if (!screen || !model->HasWidget("PREF_LOFlyingBooster")) return;
        LOFlyingBooster& flying = model->GetFlyingBooster();
        Node& node = flying.GetNode();
        // The icon first joins the animation to take its starting place, then moves to the
        // screen's node, so that the end of the animation does not take it away in mid-flight.
        node.SetParent(&animation->GetNode(), false);
        node.SetWorldPosition(animation->BoostersLocator().WorldPosition());
        flying.Initialize(moves);
        node.SetParent(&screen->GetNode(), true);
        const Vec3 moveCounter = screen->GetMovesIconPosition();
        const Vec3 target{moveCounter.x, moveCounter.y, 0};
        const Vec3 from = node.WorldPosition();
        Vec3 middle = (target + from) * 0.5f;
        // Turns the drop from world units into HUD units. Taking the difference of two converted
        // points cancels the offset between the two origins. If a cell measured 100 HUD units, the
        // drop would be 180, and a midpoint at y 500 would go down to 320.
        middle.y -= Match3Utils::WorldToHud(Vec3(0)).y - Match3Utils::WorldToHud(Vec3(0, -MovesPathDrop, 0)).y;
        node.SetScale(0.2f);
        Tweens::Scale(&flying, node, 1, 0.2f);
        Tweens::Path(&flying, node, {middle, target}, 0.85f, {.resolution = 10})
            .SetEase(Ease::OutQuad)
            .OnComplete([&node] { node.Destroy(); });
    });
}

// The boosters are placed as the start boosters are, but apart from them: those that the player chose stay with the
// boosters manager for their own step.
void AddLOBoostersOnField_LogicProcess::DoOnEnter() {
    const std::vector<Chip*> chips = DrawChipsForBoosters();
    // Boosters and drawn chips are paired by index up to the shorter list: with four boosters and
    // three chips, three are placed. The extra moves below do not depend on the chips.
    for (std::size_t i = 0; i < std::min(_data.Boosters.size(), chips.size()); ++i) {
        Cell* cell = Core().Grid->GetCell(chips[i]->Pos);
        const BoosterId id = _data.Boosters[i];
        AddChildProcess(
            New<PlaceLOBooster_LogicProcess>(_gameSession, cell, CreateBoosterChip(id, *chips[i]), id, _data.LOModel));
    }
    if (_data.ExtraMoves > 0) AddChildProcess(New<LOAddMoves_LogicProcess>(_data.LOModel, _data.ExtraMoves));
}

VisualProcessBase* AddLOBoostersOnField_LogicProcess::GetVisualProcess() {
    return Cue([model = _data.LOModel, level = _data.LOLevel] {
        auto* screen = UiManager::GetUI<Match3MainUI>();
        // An animation that is already current is kept, so the lantern is not created twice. The
        // lambda holds the model and level itself and does not need the process.
        if (!screen || !model || !model->HasBundle() || model->GetCurrentLOMatch3Animation()) return;
        if (!model->HasMatch3Animation(level)) return;
        model->CreateLOMatch3Animation(level, screen->GetNode());
    });
}

namespace {

// Shows one booster's arrival: the icon flies when the animation calls for it, a glow follows
// after a delay, and at the end the old chip's view gives way to the new one. If the animation
// never calls, only that last exchange happens.
class PlaceLOBooster_VisualProcess final : public VisualProcessBase {
public:
    PlaceLOBooster_VisualProcess(GameSession* session, std::shared_ptr<LOModel> model, BoosterId boosterId, Chip& chip,
                                 Chip* oldChip, int durationFrames)
        : VisualProcessBase(durationFrames),
          _chip(chip),
          _oldChip(oldChip),
          _loModel(std::move(model)),
          _gameSession(session),
          _boosterId(boosterId) {}

private:
    void DoOnEnter() override {
        LOMatch3Animation* animation = _loModel ? _loModel->GetCurrentLOMatch3Animation() : nullptr;
        if (!animation || !_gameSession) return;

        _match3Animation = *animation;
        // This handler captures the process itself, so DoOnExit has to remove it; otherwise the
        // animation could call into a process that has ended. _listening is the key for both
        // adding and removing.
        animation->OnNeedSpawnBoosters.Add(&_listening, [this] { SpawnBooster(); });
    }

    void OnUpdate() override {
        // Empty until SpawnBooster sets it, and reset once the time has come, so the glow plays
        // once for each spawn.
        if (!_glowAt || TimeSpent() < *_glowAt) return;

        _glowAt.reset();
        // The glow appears where the old chip is seen on the board, or at the new chip's cell when
        // there is no old chip or it has no scene object.
        const Vec3 at = _oldChip && _oldChip->SceneObject ? _oldChip->SceneObject->WorldPosition()
                                                          : Match3Utils::GridToWorld(_chip.Pos);
        PlayFx(Match3Constants::FxName_ChipGlow, Vec3(at.x, at.y, Match3Constants::CommonDestroyFxZ));
    }

    void DoOnExit() override {
        // The handle is tested because the animation may be gone before this process ends.
        if (_match3Animation) _match3Animation->OnNeedSpawnBoosters.Remove(&_listening);

        // The new chip gets its view only now, so the old one stays visible while the icon is
        // under way.
        Node& view = VisualFactory::CreateVisualChip(_chip, SetVisualLevelParams::InGame);
        view.SetScale(1);
        view.SetActive(true);
        if (_oldChip) DestroyView(*_oldChip);
    }

    // The icon rises out of the lantern and swings out sideways on its way down to the chip.
    void SpawnBooster() {
        if (!_match3Animation || !_loModel->HasWidget("PREF_LOFlyingBooster")) return;

        LOFlyingBooster& flying = _loModel->GetFlyingBooster();
        Node& node = flying.GetNode();
        node.SetParent(&_match3Animation->BoostersContainer(), false);
        node.SetWorldPosition(_match3Animation->BoostersLocator().WorldPosition());
        flying.Initialize(*_gameSession, _loModel, _boosterId);
        // The show ends before the icon lands, and takes its own children with it.
        if (auto* screen = UiManager::GetUI<Match3MainUI>()) node.SetParent(&screen->GetNode(), true);

        const Vec2 target = Match3Utils::GridToHud(_chip.Pos);
        const Vec3 from = node.WorldPosition();
        // The width of two world units in the HUD, used to push the midpoint towards the target's
        // side. If that were 200, a flight from x 300 to x 700 would have its midpoint moved from
        // 500 to 700, and the way back from 500 to 300.
        const float swing = Match3Utils::WorldToHud({2, 0, 0}).x - Match3Utils::WorldToHud({0, 0, 0}).x;
        Vec3 middle = (from + Vec3(target, 0)) * 0.5f;
        middle.x += from.x < target.x ? swing : -swing;

        node.SetScale(0.2f);
        Tweens::Scale(&flying, node, 1, 0.2f);
        Tweens::Path(&flying, node, {middle, Vec3(target, 0)}, Timings::LO_BOOSTER_FLY_DURATION, {.resolution = 10})
            .SetEase(Ease::OutQuad)
            .OnComplete([&node] { node.Destroy(); });
        // Counted from the moment the icon starts and not from the start of the process, so the
        // glow keeps in step with the flight however late the event comes.
        _glowAt = TimeSpent() + Timings::LO_BOOSTER_SPAWN_FX_DELAY;
    }

    Chip& _chip;
    // Null when the booster replaces no chip.
    Chip* _oldChip;
    std::shared_ptr<LOModel> _loModel;
    GameSession* _gameSession;
    BoosterId _boosterId;
    Handle<LOMatch3Animation> _match3Animation;
    std::optional<float> _glowAt;
    Owner _listening;
};

}  // namespace

// The base gets the lantern's own duration, which has to cover both the show and the flight,
// because the chip views are exchanged when it runs out.
PlaceLOBooster_LogicProcess::PlaceLOBooster_LogicProcess(GameSession* session, Cell* rootCell, Chip* newChip,
                                                         BoosterId boosterId, std::shared_ptr<LOModel> model)
    : PlaceBooster_LogicProcess(rootCell, newChip, Timings::LO_BOOSTER_SHOW_AND_FLY_DURATION),
      _boosterId(boosterId),
      _loModel(std::move(model)),
      _gameSession(session) {}

void PlaceLOBooster_LogicProcess::DoOnEnter() {
    PlaceBooster_LogicProcess::DoOnEnter();

    using namespace AnalyticsVar;
    // Every booster other than BLAST and STAR is counted as LOLightning, so a new kind needs a
    // branch of its own here.
    Analytics().IncrementVar(_boosterId == BoosterId::BLAST  ? LOBlast
                             : _boosterId == BoosterId::STAR ? LOStar
                                                             : LOLightning);
}

VisualProcessBase* PlaceLOBooster_LogicProcess::GetVisualProcess() {
    return New<PlaceLOBooster_VisualProcess>(_gameSession, _loModel, _boosterId, *_newChip, _oldChip, DurationFrames());
}

void LOM3Manager::EnqueueStartActions() {
    if (!Core().Context) return;
    if (auto action = GetStartAction(_session, *Core().Context))
        Match3ActionQueueManager::Instance().AddAction(std::move(action));
}

// Returns null when the level's context does not count the offer as active or when there is
// nothing to give; EnqueueStartActions then adds no action.
std::shared_ptr<BaseQueueAction> LOM3Manager::GetStartAction(GameSession& session, const BaseM3Context& context) {
    if (!context.IsOfferActiveInMatch3Context(OfferType::LO)) return nullptr;
    std::optional<LOData> data = GetLODataFromOffer(session);
    if (!data) return nullptr;
    return std::make_shared<Match3PlaceLOBoostersAction>(session, std::move(*data));
}

std::optional<LOData> LOM3Manager::GetLODataFromOffer(GameSession& session) {
    const auto states = session.PlayerProgress().OffersState.GetActiveOffers<LOStateData>();
    if (states.empty()) return std::nullopt;
    // Only the first active lantern offer counts, even if there are several.
    const LOStateData& state = *states.front();
    // The briefing's lantern, not the stored one, which the start has already lowered.
    const LOLevel level = state.LastSeenInBriefingLOLevel;
    // A level of zero or less has no reward to look up, so no boost is prepared.
    if (static_cast<int>(level) <= 0) return std::nullopt;
    const auto* manager = session.Managers.TryGet<LOManager>();
    const auto model = manager ? manager->GetModel(state.Id) : nullptr;
    if (!model) return std::nullopt;

    const std::optional<LOLevelReward> reward = model->TypedConfig()->GetLevelReward(level);
    // A negative number of moves is raised to 0, and with 0 no process for moves is started.
    LOData data{.ExtraMoves = std::max(0, reward->MovesAdded()), .LOModel = model, .LOLevel = level};
    for (const Reward& booster : reward->GetBoosters()) {
        const BoosterId id = BoosterHelper::GetBoosterIdByItemId(session.GameData, booster.Id);
        // A reward with count 2 becomes two equal entries, because each entry takes one chip on
        // the board.
        data.Boosters.insert(data.Boosters.end(), static_cast<std::size_t>(booster.Count), id);
    }
    return data;
}

}  // namespace Match3

void Match3PlaceLOBoostersAction::DoExecute() {
    Match3::Core().ProcessManager->StartLogicProcess(
        Match3::New<Match3::AddLOBoostersOnField_LogicProcess>(&_gameSession, _data));
    // The action completes after a fixed time, the length of the moves' step, and does not wait
    // for the processes to report their end. The same time passes when there are no extra moves.
    RunAfter(this, Match3::LOAddMoves_LogicProcess::Seconds, [this] { Complete(); });
}

}  // namespace Kavro
