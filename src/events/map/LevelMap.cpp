/*
 * Runs an event's level map and the small parts placed on it. LevelMapController::Initialize has
 * to come first: it keeps the map's root, indexes the active level views by number, moves the
 * camera to the next level and hands the event's model to the parts that request it. Later jumps,
 * called directly or published as events, rely on that index. Level items, the reward tooltip and
 * the objects shown per level keep their own state and use timers for delayed changes.
 */
#include "events/map/LevelMap.h"

#include <fmt/format.h>
#include <algorithm>

#include "core/log/GameLogger.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/sound/SoundManager.h"
#include "events/SEManager.h"
#include "events/map/SEMapObjects.h"
#include "match3/screens/win/WinUI.h"
#include "platform/draw/Label.h"
#include "platform/motion/Animator.h"
#include "platform/motion/Tweens.h"
#include "platform/templates/TemplateElement.h"
#include "session/GameSession.h"
#include "town/map/TRODragZoomCamera.h"
#include "ui/texts/LocalizedText.h"
#include "ui/texts/TextId.h"
#include "ui/widgets/UniversalButton.h"

namespace Kavro {

KAVRO_COMPONENT(LevelMapController);
KAVRO_COMPONENT(LevelViewItem);
KAVRO_COMPONENT(LevelRewardTooltip);
KAVRO_COMPONENT(SeMapDynamicObject);
KAVRO_COMPONENT(MarathonLevelItemAnimation);

void LevelMapController::Configure(const TemplateElement& element) {
    // The node ids of the marathon's stage backgrounds, in stage order.
    element.Read("stageBackgrounds", _stageBackgrounds);
}

void LevelMapController::Initialize(GameSession& gameSession, Node& rootContainer, const std::string& seId,
                                    int levelsPassed, int completedLevelId) {
    if (!_dzcamera)
        throw std::runtime_error("[LevelMapController] _dzcamera is null! Please set DragZoomCamera in inspector");

    _gameSession = &gameSession;
    SEId = seId;
    _rootContainer = rootContainer;
    LevelsCompleted = levelsPassed;
    JustCompletedLevel = completedLevelId;
    _mapLevels.clear();
    _dzcamera->Initialize();

    // The taps of the map's objects that they do not handle, drags above all, go on to the camera.
    for (SEMapClickBehaviourBase* view : rootContainer.GetAllInChildren<SEMapClickBehaviourBase>()) {
        // A listener that is already set is left in place.
        if (!view->childListener) view->childListener = _dzcamera.Get();
    }

    for (SEMapLevelView* view : rootContainer.GetAllInChildren<SEMapLevelView>()) {
        // Views that are switched off, themselves or through a parent, stay out of the index, so
        // FindLevel gives null for them.
        if (!view->GetNode().IsActiveInHierarchy()) continue;
        // The first view with a number wins; a second one is only logged.
        if (!_mapLevels.try_emplace(view->LevelIndex(), view).second)
            GameLogger::LogError(fmt::format("SEMapLevelView with index {} already exists!", view->LevelIndex()));
    }
    // With 4 levels complete the camera goes to level 5. After the last level there is no such
    // view, and the camera is not moved here.
    if (const auto next = _mapLevels.find(LevelsCompleted + 1); next != _mapLevels.end() && next->second)
        JumpToMapObject(next->second->GetNode());

    if (_rewardTooltip) _rewardTooltip->SetActive(false);

    if (auto* manager = gameSession.Managers.TryGet<SEManager>()) {
        if (const auto model = manager->GetModel(SEId)) {
            for (ISEModelRequester* requester : rootContainer.GetAllInChildren<ISEModelRequester>())
                requester->Initialize(*model, JustCompletedLevel);
        }
    }
    // Subscribing last means that a published jump finds the index already filled.
    Subscribe();
}

SEMapLevelView* LevelMapController::FindLevel(int level) const {
    const auto found = _mapLevels.find(level);
    return found == _mapLevels.end() ? nullptr : found->second.Get();
}

void LevelMapController::JumpToLevel(int level) {
    if (SEMapLevelView* view = FindLevel(level)) return JumpToMapObject(view->GetNode());
    GameLogger::LogError("Level map can't jump to level: " + std::to_string(level));
}

void LevelMapController::JumpToMapObject(const Node& mapObject) {
    // The centre of the drawn rectangle is preferred. A centre exactly at the origin counts as no
    // usable rectangle, and the node's own position is used.
    const Vec3 position =
        mapObject.WorldRect().Center() == Vec2(0) ? mapObject.WorldPosition() : Vec3(mapObject.WorldRect().Center(), 0);
    _dzcamera->PanTo(position.x, position.y, {this, [] { GameLogger::Log("Jump to map object complete!"); }});
}

void LevelMapController::SetInteractionEnabled(bool value) {
    if (_dzcamera) _dzcamera->SetInputEnabled(value);
}

void LevelMapController::InitMarathonStageBackground(int stageNum) {
    if (_stageBackgrounds.empty() || !_rootContainer) return;
    std::vector<Node*> backgrounds;
    // An id without a node keeps its place as null, so the positions still match the stage
    // numbers.
    for (const std::string& id : _stageBackgrounds) backgrounds.push_back(_rootContainer->FindById(id));
    for (Node* background : backgrounds) {
        if (background) background->SetActive(false);
    }
    // A stage number out of range leaves all the backgrounds hidden: with three ids, the valid
    // stages are 0 to 2.
    if (stageNum >= 0 && stageNum < static_cast<int>(backgrounds.size()) && backgrounds[stageNum])
        backgrounds[static_cast<std::size_t>(stageNum)]->SetActive(true);
}

// --- Level items

void LevelViewItem::Configure(const TemplateElement& element) {
    element.Read("level", _levelNumber);
}

void LevelViewItem::Initialize(LevelState state, Color color, bool animateAppear) {
    _numText->SetText(std::to_string(_levelNumber));
    _numText->SetColor(color);
    _state = state;
    ChangeState(state);
    if (!animateAppear) return;
    // The item stays hidden until its turn, so the levels appear one after another: level 10 comes
    // after 1.1 seconds.
    GetNode().SetActive(false);
    MonoGameHelper::ExecuteAfter(this, static_cast<float>(_levelNumber) * 0.11f, [this] { AnimateAppear(); });
}

void LevelViewItem::ChangeState(LevelState state) {
    // JustPassed has no look of its own; the item keeps the one it had.
    if (state == LevelState::JustPassed) return;
    _levelPassed->SetActive(state == LevelState::Passed);
    _levelActive->SetActive(state == LevelState::Active);
    _levelNotAvailable->SetActive(state == LevelState::Unavailable);
}

void LevelViewItem::AnimateAppear() {
    GetNode().SetActive(true);
    if (_animator) _animator->SetTrigger("appear");
}

void LevelViewItem::OnPointerClick(const PointerEvent& e) {
    // A drag of the map that ends on an item must not open the level.
    if (e.dragging) return;
    GameLogger::Log("SE Level Map pointer level clicked: " + std::to_string(_levelNumber));
    if (_state != LevelState::Active) return;
    SoundManager::Instance().Play(SoundIds::Click);
    GlobalEventManager::Publish(SELevelMapClickedEvent{_levelNumber});
}

// --- Reward tooltip

void LevelRewardTooltip::Initialize(GameSession& gameSession, const Node& anchor, const std::string& seId, int levelId,
                                    const std::vector<Reward>& rewards) {
    GetNode().SetWorldPosition(anchor.WorldPosition());
    // Without a model the event's own id stands in for the bundle id when the title is chosen.
    std::string bundleId = seId;
    if (auto* manager = gameSession.Managers.TryGet<SEManager>()) {
        if (const auto model = manager->GetModel(seId)) bundleId = model->BundleId();
    }
    _title->Initialize(UILocalizedTextData(LocalizedTextData(TextId::GetSERewardTooltip(bundleId)),
                                           {ReplaceTextDataConst("{level}", std::to_string(levelId))}));
    _itemPanel->Initialize(gameSession.GameData, rewards, 0, 0);
    if (_close) _close->SetCallback(this, [this] { Hide(); });
}

void LevelRewardTooltip::Show() {
    // Renewing the timer's owner drops an earlier countdown, so a tooltip shown again gets its
    // full three seconds.
    _hideTimer.Renew();
    MonoGameHelper::ExecuteAfter(&_hideTimer, 3, [this] { Hide(); });
    GetNode().SetActive(true);
    TweenAlpha(1, {});
}

void LevelRewardTooltip::Hide() {
    // The node is switched off only after the fade, which would otherwise not be seen.
    TweenAlpha(0, [this] { GetNode().SetActive(false); });
}

void LevelRewardTooltip::TweenAlpha(float value, Action onComplete) {
    // Show and Hide share one fade owner. A new fade replaces the running one together with its
    // completion, so a Hide that was cut short cannot switch off a tooltip just shown again.
    _fade.Renew();
    Tween tween = Tweens::Fade(&_fade, GetNode(), value, _duration);
    if (onComplete) tween.OnComplete(std::move(onComplete));
}

// --- Objects shown per level

void SeMapDynamicObject::Configure(const TemplateElement& element) {
    for (const TemplateElement* state : element.Children("State")) {
        SeMapDynamicObjectData data;
        // The level is required; the other attributes keep the defaults of the struct when absent.
        data.LevelId = state->Require<int>("level");
        state->Read("trigger", data.ActionTriggerType);
        state->Read("action", data.ActionBehaviourType);
        state->Read("delay", data.DelayTimeSeconds);
        _objectData.push_back(data);
    }
}

void SeMapDynamicObject::Init(int justCompletedLevel) {
    _justCompletedLevel = justCompletedLevel;
    // SetDefautlState stops at the first level too high and so needs ascending order. The stable
    // sort keeps states of the same level in template order, which decides which one ApplyFirst
    // takes.
    std::ranges::stable_sort(_objectData, {}, &SeMapDynamicObjectData::LevelId);
}

// Applies the last state reached before the level just won. With states at 3, 7 and 10 and level
// 8, the state of 7 applies; if 7 was just won, that of 3 does, and 7 is left to the triggers
// below. With no earlier state the node stays as it is.
void SeMapDynamicObject::SetDefautlState(int level) {
    const SeMapDynamicObjectData* last = nullptr;
    for (const SeMapDynamicObjectData& data : _objectData) {
        if (data.LevelId == _justCompletedLevel || data.LevelId > level) break;
        last = &data;
    }
    if (last) ApplyDataImmidiate(*last);
}

// Only the first state with this level and trigger is applied; further matches are ignored.
void SeMapDynamicObject::ApplyFirst(int level, MapObjectActionTriggerType trigger) {
    const auto found = std::ranges::find_if(_objectData, [&](const SeMapDynamicObjectData& data) {
        return data.LevelId == level && data.ActionTriggerType == trigger;
    });
    if (found != _objectData.end()) ApplyDataDelayed(*found);
}

void SeMapDynamicObject::OnTownLevelComplete(int level) {
    ApplyFirst(level, MapObjectActionTriggerType::Immideately);
}

void SeMapDynamicObject::OnCutsceneComplete(int level) {
    ApplyFirst(level, MapObjectActionTriggerType::CutsceneEnd);
}

void SeMapDynamicObject::ApplyDataImmidiate(const SeMapDynamicObjectData& data) {
    GetNode().SetActive(data.ActionBehaviourType == MapObjectBehaviourType::Show);
}

void SeMapDynamicObject::ApplyDataDelayed(const SeMapDynamicObjectData& data) {
    // The state is captured by value, so the delayed call does not depend on _objectData, which
    // Dispose clears.
    MonoGameHelper::ExecuteAfter(&_delays, data.DelayTimeSeconds, [this, data] { ApplyDataImmidiate(data); });
}

}  // namespace Kavro
