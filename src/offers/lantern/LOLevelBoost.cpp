#include "offers/lantern/LOLevelBoost.h"

#include "core/analytics/IAnalyticsManager.h"
#include "match3/engine/chips/Chip.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/level/BaseM3Context.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/TurnsManager.h"
#include "match3/engine/view/BoardEffects.h"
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

void LOAddMoves_LogicProcess::DoOnEnter() {
    Analytics().SetVar("[an]loextramoves", _movesAdded);
}

void LOAddMoves_LogicProcess::DoOnExit() {
    Core().TurnsManager->OnMoveAdded(_movesAdded);
}

VisualProcessBase* LOAddMoves_LogicProcess::GetVisualProcess() {
    return New<LOAddMoves_VisualProcess>(_loModel, _movesAdded, DurationFrames());
}

void LOAddMoves_VisualProcess::DoOnEnter() {
    LOMatch3Animation* animation = _loModel ? _loModel->GetCurrentLOMatch3Animation() : nullptr;
    if (!animation) return;
    _match3Animation = *animation;
    // The animation owns the handler: it may outlive the level's steps.
    animation->OnNeedSpawnBoosters.Add(animation, [model = _loModel, moves = _movesAdded, animation] {
        auto* screen = UiManager::GetUI<Match3MainUI>();
        if (!screen || !model->HasWidget("PREF_LOFlyingBooster")) return;
        LOFlyingBooster& flying = model->GetFlyingBooster();
        Node& node = flying.GetNode();
        node.SetParent(&animation->GetNode(), false);
        node.SetWorldPosition(animation->BoostersLocator().WorldPosition());
        flying.Initialize(moves);
        node.SetParent(&screen->GetNode(), true);
        const Vec3 moveCounter = screen->GetMovesIconPosition();
        const Vec3 target{moveCounter.x, moveCounter.y, 0};
        const Vec3 from = node.WorldPosition();
        Vec3 middle = (target + from) * 0.5f;
        middle.y += 0.18f * Screen::Size().y;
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
    for (std::size_t i = 0; i < std::min(_data.Boosters.size(), chips.size()); ++i) {
        Cell* cell = Core().Grid->GetCell(chips[i]->Pos);
        AddChildProcess(New<PlaceBooster_LogicProcess>(cell, CreateBoosterChip(_data.Boosters[i], *chips[i])));
    }
    if (_data.ExtraMoves > 0) AddChildProcess(New<LOAddMoves_LogicProcess>(_data.LOModel, _data.ExtraMoves));
}

VisualProcessBase* AddLOBoostersOnField_LogicProcess::GetVisualProcess() {
    return Cue([model = _data.LOModel, level = _data.LOLevel] {
        auto* screen = UiManager::GetUI<Match3MainUI>();
        if (!screen || !model || !model->HasBundle() || model->GetCurrentLOMatch3Animation()) return;
        if (!model->HasMatch3Animation(level)) return;
        model->CreateLOMatch3Animation(level, screen->GetNode());
    });
}

void LOM3Manager::EnqueueStartActions() {
    if (!Core().Context) return;
    if (auto action = GetStartAction(_session, *Core().Context))
        Match3ActionQueueManager::Instance().AddAction(std::move(action));
}

std::shared_ptr<BaseQueueAction> LOM3Manager::GetStartAction(GameSession& session, const BaseM3Context& context) {
    if (!context.IsOfferActiveInMatch3Context(OfferType::LO)) return nullptr;
    std::optional<LOData> data = GetLODataFromOffer(session);
    if (!data) return nullptr;
    return std::make_shared<Match3PlaceLOBoostersAction>(session, std::move(*data));
}

std::optional<LOData> LOM3Manager::GetLODataFromOffer(GameSession& session) {
    const auto states = session.PlayerProgress().OffersState.GetActiveOffers<LOStateData>();
    if (states.empty()) return std::nullopt;
    const LOStateData& state = *states.front();
    // The briefing's lantern, not the stored one, which the start has already lowered.
    const LOLevel level = state.LastSeenInBriefingLOLevel;
    if (static_cast<int>(level) <= 0) return std::nullopt;
    const auto* manager = session.Managers.TryGet<LOManager>();
    const auto model = manager ? manager->GetModel(state.Id) : nullptr;
    if (!model) return std::nullopt;

    const std::optional<LOLevelReward> reward = model->TypedConfig()->GetLevelReward(level);
    LOData data{.ExtraMoves = std::max(0, reward->MovesAdded()), .LOModel = model, .LOLevel = level};
    for (const Reward& booster : reward->GetBoosters()) {
        const BoosterId id = BoosterHelper::GetBoosterIdByItemId(session.GameData, booster.Id);
        data.Boosters.insert(data.Boosters.end(), static_cast<std::size_t>(booster.Count), id);
    }
    return data;
}

}  // namespace Match3

void Match3PlaceLOBoostersAction::DoExecute() {
    Match3::Core().ProcessManager->StartLogicProcess(Match3::New<Match3::AddLOBoostersOnField_LogicProcess>(_data));
    RunAfter(this, Match3::LOAddMoves_LogicProcess::Seconds, [this] { Complete(); });
}

}  // namespace Kavro
