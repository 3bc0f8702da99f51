/*
 * Drives what an event map's objects do as the player progresses, and turns taps on them into
 * messages. Behaviours read their level, trigger and flags from the template. The controller
 * filters them once, when it is constructed, by the levels won, lost and unlocked, and afterwards
 * runs the kept ones whose trigger fires, calling Validate before Execute. Camera, sound and tap
 * requests leave through GlobalEventManager, so these classes need no reference to the map core.
 * The counter and info views instead take the event's model through Initialize, which has to come
 * before they show anything from it.
 */
#include "events/map/SEMapObjects.h"

#include <fmt/format.h>
#include <algorithm>
#include <typeindex>

#include "core/events/GlobalEventManager.h"
#include "core/log/GameLogger.h"
#include "core/random/Random.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/sound/SoundManager.h"
#include "events/SEModel.h"
#include "events/map/SEMapEvents.h"
#include "platform/draw/Label.h"
#include "platform/input/Input.h"
#include "platform/motion/Animator.h"
#include "platform/motion/Figure.h"
#include "platform/motion/Particles.h"
#include "platform/templates/TemplateElement.h"
#include "ui/texts/LocalizedText.h"
#include "ui/texts/TextId.h"

namespace Kavro {

KAVRO_COMPONENT(SEMapObjectBehaviourEnable);
KAVRO_COMPONENT(SEBlockerKeysBehaviourEnable);
KAVRO_COMPONENT(SEMapObjectBehaviourAnimPlay);
KAVRO_COMPONENT(SEMapObjectBehaviourAnimSetBool);
KAVRO_COMPONENT(SEMapObjectBehaviourAnimSetFloat);
KAVRO_COMPONENT(SEMapObjectBehaviourAnimSetInt);
KAVRO_COMPONENT(SEMapObjectBehaviourAnimTrigger);
KAVRO_COMPONENT(SEMapObjectBehaviourCameraToObject);
KAVRO_COMPONENT(SEMapObjectBehaviourClickEnable);
KAVRO_COMPONENT(SEMapObjectBehaviourMarathonLevelComplete);
KAVRO_COMPONENT(SEMapObjectBehaviourParticleSystemPlay);
KAVRO_COMPONENT(SEMapObjectBehaviourPosition);
KAVRO_COMPONENT(SEMapObjectBehaviourSound);
KAVRO_COMPONENT(SEMapObjectBehaviourSpineAnimPlay);
KAVRO_COMPONENT(SEMapLevelView);
KAVRO_COMPONENT(SEMapChestView);
KAVRO_COMPONENT(SEMapBlockerView);
KAVRO_COMPONENT(SEMapClickTriggerView);
KAVRO_COMPONENT(SEMapKeysCounterView);
KAVRO_COMPONENT(SEMapRollBackCounterView);
KAVRO_COMPONENT(SEMapBlockerInfoView);
KAVRO_COMPONENT(SEMapRollBackInfoView);
KAVRO_COMPONENT(SEMapArrowView);

// --- Behaviours

void SEMapObjectBehaviourBase::Configure(const TemplateElement& element) {
    element.Read("level", _level);
    // Bounded on both sides before any comparison uses it. A behaviour left at level 0 passes the
    // usual "at least this level" test as soon as the reference level is 0.
    _level = std::clamp(_level, 0, SEMapMaxLevelNum);
    element.Read("onlyAfterBlockerUnlocked", _onlyAfterBlockerUnlocked);
    element.Read("onlyOnThisLevel", _onlyOnThisLevel);
    element.Read("trigger", _actionTriggerType);
    element.Read("triggerId", _customTriggerId);
    element.Read("firstCompleted", _firstCompleted);
    element.Read("completed", _completed);
    element.Read("justFailedLevel", _justFailedLevel);
    element.Read("delay", _delayTimeSeconds);
    element.Read("duration", _durationTimeSeconds);
    // A behaviour of the level just lost never also stands for a win.
    if (_justFailedLevel) _firstCompleted = _completed = false;
}

std::string SEMapObjectBehaviourBase::ToString() const {
    return fmt::format("{} ({}) level {} {}", GetNode().Path(), typeid(*this).name(), _level,
                       EnumName(_actionTriggerType));
}

// The search climbs to the topmost node first, so a behaviour can name an object anywhere in its
// tree and not just below itself. The root is compared separately before its descendants are
// searched. An empty or unknown id gives null, which the Validate methods of most users turn into
// an error.
Node* SEMapObjectBehaviourBase::FindMapNode(const std::string& id) const {
    if (id.empty()) return nullptr;
    Node* root = &GetNode();
    while (root->Parent()) root = root->Parent();
    return root->Id() == id ? root : root->FindById(id);
}

// Logs the error with the node's path and returns false, so that a Validate can report and refuse
// in one expression.
bool SEMapObjectBehaviourBase::Fail(const std::string& error) const {
    GameLogger::LogError(error + " " + GetNode().Path());
    return false;
}

void SEMapObjectBehaviourEnable::Configure(const TemplateElement& element) {
    SEMapObjectBehaviourBase::Configure(element);
    element.Read("behaviour", _behaviourType);
}

void SEMapObjectBehaviourEnable::Execute() {
    Object()->SetActive(_behaviourType == SEMapObjectBehaviourType::Show);
}

bool SEMapObjectBehaviourEnable::Validate() {
    return Object() ? true : Fail("gameObject is null!");
}

void SEBlockerKeysBehaviourEnable::Initialize(SEBaseModel& seModel, int) {
    // Another kind of model leaves this null, and CheckConditions then lets the behaviour through
    // instead of blocking it.
    _seModel = dynamic_cast<SEModel*>(&seModel);
}

bool SEBlockerKeysBehaviourEnable::CheckConditions(int, bool, int, int) {
    return !_seModel || _seModel->IsEnoughKeysToUnblockNext();
}

void SEMapAnimatorBehaviourBase::Configure(const TemplateElement& element) {
    SEMapObjectBehaviourBase::Configure(element);
    element.Read("animator", _animator);
}

// An empty name means the animator on the behaviour's own object, while a given name is looked up
// in the whole tree. A name that is not found gives null and does not fall back to the own object.
Animator* SEMapAnimatorBehaviourBase::GetAnimator() const {
    if (_animator.empty()) return Object() ? Object()->Get<Animator>() : nullptr;
    Node* node = FindMapNode(_animator);
    return node ? node->Get<Animator>() : nullptr;
}

// Validation asks GetAnimator, whereas the Execute methods ask this one. An animator that exists
// but is inactive or disabled therefore passes validation, and the behaviour quietly does nothing.
Animator* SEMapAnimatorBehaviourBase::ActiveAnimator() const {
    Animator* animator = GetAnimator();
    return animator && animator->IsActiveAndEnabled() ? animator : nullptr;
}

bool SEMapAnimatorBehaviourBase::ValidateWith(const std::string& name, const char* nameError) const {
    if (!GetAnimator()) return Fail("_animator is null!");
    if (name.empty()) return Fail(nameError);
    return true;
}

void SEMapObjectBehaviourAnimPlay::Configure(const TemplateElement& element) {
    SEMapAnimatorBehaviourBase::Configure(element);
    element.Read("animation", _animationName);
    element.Read("randomFrame", _startFromRandomFrame);
    element.Read("layer", _layerIndex);
    element.Read("speed", _speed);
}

void SEMapObjectBehaviourAnimPlay::Execute() {
    Animator* animator = ActiveAnimator();
    if (!animator) return;
    // A looping scenery animation starts anywhere, so that neighbours do not move in step.
    const float start = _startFromRandomFrame ? static_cast<float>(GlobalRandom().NextDouble()) : 0.0f;
    // The start is 0 or a random fraction from NextDouble. The speed is set after Play on every
    // run, so a speed left by an earlier behaviour on the same animator does not carry over.
    animator->Play(_animationName, start);
    animator->SetSpeed(_speed);
}

void SEMapObjectBehaviourAnimSetBool::Configure(const TemplateElement& element) {
    SEMapAnimatorBehaviourBase::Configure(element);
    element.Read("flag", _flagName);
    element.Read("value", _flagValue);
}

void SEMapObjectBehaviourAnimSetBool::Execute() {
    if (Animator* animator = ActiveAnimator()) animator->SetBool(_flagName, _flagValue);
}

void SEMapObjectBehaviourAnimSetFloat::Configure(const TemplateElement& element) {
    SEMapAnimatorBehaviourBase::Configure(element);
    element.Read("parameter", _valueName);
    element.Read("value", _value);
}

void SEMapObjectBehaviourAnimSetFloat::Execute() {
    if (Animator* animator = ActiveAnimator()) animator->SetFloat(_valueName, _value);
}

void SEMapObjectBehaviourAnimSetInt::Configure(const TemplateElement& element) {
    SEMapAnimatorBehaviourBase::Configure(element);
    element.Read("parameter", _valueName);
    element.Read("value", _value);
}

void SEMapObjectBehaviourAnimSetInt::Execute() {
    if (Animator* animator = ActiveAnimator()) animator->SetInteger(_valueName, _value);
}

void SEMapObjectBehaviourAnimTrigger::Configure(const TemplateElement& element) {
    SEMapAnimatorBehaviourBase::Configure(element);
    element.Read("name", _triggerName);
    element.Read("action", _triggerAction);
}

void SEMapObjectBehaviourAnimTrigger::Execute() {
    Animator* animator = ActiveAnimator();
    if (!animator) return;
    // Reset withdraws a trigger that was set but not yet consumed; the other action sets it.
    if (_triggerAction == SEMapObjectTriggerAction::Reset) return animator->ResetTrigger(_triggerName);
    animator->SetTrigger(_triggerName);
}

void SEMapObjectBehaviourCameraToObject::Configure(const TemplateElement& element) {
    SEMapObjectBehaviourBase::Configure(element);
    element.Read("target", _targetMapObject);
}

void SEMapObjectBehaviourCameraToObject::Execute() {
    // Without its target the camera stays where it is.
    GlobalEventManager::Publish(LevelMapJumpToObjectEvent{FindMapNode(_targetMapObject)});
}

bool SEMapObjectBehaviourCameraToObject::Validate() {
    return Object() ? true : Fail("gameObject is null!");
}

void SEMapObjectBehaviourClickEnable::Configure(const TemplateElement& element) {
    SEMapObjectBehaviourBase::Configure(element);
    element.Read("view", _mapClickBehaviour);
    element.Read("behaviour", _behaviourType);
}

SEMapClickBehaviourBase* SEMapObjectBehaviourClickEnable::View() const {
    // The view may sit on another object. Without a name the behaviour's own object is used, so
    // one placed beside its view needs no id.
    Node* node = _mapClickBehaviour.empty() ? Object() : FindMapNode(_mapClickBehaviour);
    return node ? node->Get<SEMapClickBehaviourBase>() : nullptr;
}

void SEMapObjectBehaviourClickEnable::Execute() {
    // View() is used unchecked here, which relies on Validate having found it. ExecuteBehaviour
    // keeps that order, and a direct call to Execute would have to do the same.
    View()->SetClickEnabled(_behaviourType == SEMapObjectBehaviourClickActionType::EnableClick);
}

bool SEMapObjectBehaviourClickEnable::Validate() {
    return View() ? true : Fail("_mapLevelView is null!");
}

void SEMapObjectBehaviourMarathonLevelComplete::Configure(const TemplateElement& element) {
    SEMapObjectBehaviourBase::Configure(element);
    element.Read("from", _initialTransform);
    element.Read("playAnimation", _playAnimation);
}

void SEMapObjectBehaviourMarathonLevelComplete::Execute() {
    if (_playAnimation)
        GlobalEventManager::Publish(SEMapLevelButtonCompletedEvent{FindMapNode(_initialTransform)->WorldPosition()});
}

bool SEMapObjectBehaviourMarathonLevelComplete::Validate() {
    // The start node is required even when the animation is switched off, so a wrong id is
    // reported in both cases.
    return FindMapNode(_initialTransform) ? true : Fail("_initialTransform is null!");
}

void SEMapObjectBehaviourParticleSystemPlay::Configure(const TemplateElement& element) {
    SEMapObjectBehaviourBase::Configure(element);
    element.Read("particles", _particleSystem);
    element.Read("behaviour", _behaviourType);
}

Particles* SEMapObjectBehaviourParticleSystemPlay::GetParticles() const {
    Node* node = _particleSystem.empty() ? Object() : FindMapNode(_particleSystem);
    return node ? node->Get<Particles>() : nullptr;
}

void SEMapObjectBehaviourParticleSystemPlay::Execute() {
    // The particles are looked up again at each call and not cached, so the result follows the
    // tree as it is now. As with the click view, a null is ruled out by Validate.
    if (_behaviourType == SEMapObjectPatricleSystemBehaviourType::Play) return GetParticles()->Play();
    GetParticles()->Stop();
}

bool SEMapObjectBehaviourParticleSystemPlay::Validate() {
    return GetParticles() ? true : Fail("_particleSystem is null!");
}

void SEMapObjectBehaviourPosition::Configure(const TemplateElement& element) {
    SEMapObjectBehaviourBase::Configure(element);
    element.Read("target", _target);
    element.Read("position", _position);
}

void SEMapObjectBehaviourPosition::Execute() {
    FindMapNode(_target)->SetWorldPosition(_position);
}

bool SEMapObjectBehaviourPosition::Validate() {
    return FindMapNode(_target) ? true : Fail("_target is null!");
}

void SEMapObjectBehaviourSound::Configure(const TemplateElement& element) {
    SEMapObjectBehaviourBase::Configure(element);
    element.Read("sound", SoundId);
}

void SEMapObjectBehaviourSound::Execute() {
    GlobalEventManager::Publish(SEMapPlaySoundEvent{SoundId});
}

void SEMapObjectBehaviourSpineAnimPlay::Configure(const TemplateElement& element) {
    SEMapObjectBehaviourBase::Configure(element);
    element.Read("figure", _skeletonAnimation);
    element.Read("animation", _animationName);
    element.Read("timeScale", _timeScale);
    element.Read("loop", _loop);
}

Figure* SEMapObjectBehaviourSpineAnimPlay::GetFigure() const {
    Node* node = _skeletonAnimation.empty() ? Object() : FindMapNode(_skeletonAnimation);
    return node ? node->Get<Figure>() : nullptr;
}

void SEMapObjectBehaviourSpineAnimPlay::Execute() {
    Figure* figure = GetFigure();
    // The speed is set before the animation, so the figure does not begin it at an older speed.
    figure->SetSpeed(_timeScale);
    figure->SetAnimation(_animationName, _loop);
}

bool SEMapObjectBehaviourSpineAnimPlay::Validate() {
    if (!GetFigure()) return Fail("_skeletonAnimation is null!");
    if (_animationName.empty()) return Fail("_animationName is null or empty!");
    return true;
}

// --- The controller

SEMapObjectsController::SEMapObjectsController(Node* container, int levelsCompleted, int justCompletedLevel,
                                               int justFailedLevel, int lastUnlockedBlockerLevelId) {
    // Without a container the controller keeps nothing, yet its triggers can still be fired: they
    // find no behaviour and go straight on to scheduling their callbacks.
    if (!container) {
        GameLogger::LogError("[SEMapObjectsController] dynamic objects container is not set!");
        return;
    }

    // Grouped by the object they sit on, in the order the map lists them.
    std::vector<std::pair<Node*, std::vector<SEMapObjectBehaviourBase*>>> byObject;
    for (SEMapObjectBehaviourBase* behaviour : container->GetAllInChildren<SEMapObjectBehaviourBase>()) {
        Node* object = behaviour->Object();
        if (!object) continue;
        // A vector searched by object keeps the order in which the map lists its objects. A map
        // keyed by pointer would order them by address, and behaviours of one trigger would then
        // run in a varying order.
        auto found = std::ranges::find(byObject, object, &decltype(byObject)::value_type::first);
        if (found == byObject.end()) found = byObject.insert(byObject.end(), {object, {}});
        found->second.push_back(behaviour);
    }

    // With 5 levels completed and level 5 just won, the current level is 5 and counts as just
    // completed. If the model still says 4 when level 5 is won, the result is the same. With 5
    // completed and an older level 3 just won, the current level is 5 and the win is not a new
    // one.
    const int currentLevel = std::max(levelsCompleted, justCompletedLevel);
    const bool isJustCompleted = justCompletedLevel >= levelsCompleted;
    const bool failed = justFailedLevel >= 1;
    const auto isValid = [&](SEMapObjectBehaviourBase& behaviour) {
        return IsBehaviourValidForConditions(behaviour, currentLevel, isJustCompleted, justFailedLevel,
                                             lastUnlockedBlockerLevelId);
    };

    for (auto& [object, behaviours] : byObject) {
        std::map<std::type_index, BehavioursData> data;
        for (SEMapObjectBehaviourBase* behaviour : behaviours) {
            // Tap-dependent behaviours stay out of the maximum, because they wait for the player
            // and do not describe the object's state. Counting them could push out the state that
            // ought to be shown.
            if (IsTriggerClickDependent(behaviour->ActionTriggerType()) || !isValid(*behaviour)) continue;
            // The maximum is kept per concrete class and per object. At current level 6, enabling
            // behaviours for levels 3, 5 and 8 give 5: level 8 is not valid yet, and level 3 is
            // superseded. An animation behaviour on the same object has a maximum of its own.
            int& max = data[typeid(*behaviour)].MaxAvailableLevel;
            max = std::max(max, behaviour->Level());
        }
        // For each kind only the latest valid state stays, besides every valid tap-dependent behaviour.
        for (std::size_t i = behaviours.size(); i-- > 0;) {
            SEMapObjectBehaviourBase& behaviour = *behaviours[i];
            BehavioursData& kind = data[typeid(behaviour)];
            const bool keep = isValid(behaviour) && (behaviour.Level() == kind.MaxAvailableLevel ||
                                                     IsTriggerClickDependent(behaviour.ActionTriggerType()));
            if (keep) {
                kind.CompletedTriggerUsed |= behaviour.Completed();
            } else {
                // The loop runs from the back, so erasing shifts only entries that were already
                // judged, and the remaining indices stay right.
                behaviours.erase(behaviours.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }

        std::vector<Handle<SEMapObjectBehaviourBase>> kept;
        for (SEMapObjectBehaviourBase* behaviour : behaviours) {
            // For behaviours not tied to a loss, the two flags work as a filter. With both set or
            // neither set it passes in any case. With only firstCompleted it passes just after a
            // new win, and with only completed it passes at other times. A behaviour tied to a
            // loss ignores both and needs a failed level of at least 1.
            const bool passes = behaviour->JustFailedLevel() ? failed
                                                             : isJustCompleted == behaviour->FirstCompleted() ||
                                                                   isJustCompleted != behaviour->Completed();
            const bool dropped = isJustCompleted && behaviour->FirstCompleted() && !behaviour->Completed() &&
                                 behaviour->Level() != currentLevel && data[typeid(*behaviour)].CompletedTriggerUsed;
            if (!passes || dropped) continue;

            // Losses and wins are measured against different levels. At current level 6, a kept
            // MapShow behaviour of level 4 is switched to MapEnter, while one of level 6 keeps its
            // trigger and plays with the opening. Tap-dependent ones keep their trigger at any
            // level.
            const int reference = behaviour->JustFailedLevel() ? justFailedLevel : currentLevel;
            // The state of an earlier level is restored at once, without its moment.
            if (behaviour->Level() != reference && !IsTriggerClickDependent(behaviour->ActionTriggerType()))
                behaviour->SetActionTriggerType(SEMapObjectActionTriggerType::MapEnter);
            kept.emplace_back(behaviour);
        }
        if (!kept.empty()) _currentMapBehavioursByObjects.emplace_back(object, std::move(kept));
    }
}

bool SEMapObjectsController::IsBehaviourValidForConditions(SEMapObjectBehaviourBase& behaviour, int currentLevel,
                                                           bool isJustCompleted, int justFailedLevel,
                                                           int lastUnlockedBlockerLevelId) {
    // A behaviour behind a blocker also needs that blocker's unlock: with the last unlocked
    // blocker at level 10, one of level 12 stays invalid even when level 12 has been reached.
    if (behaviour.OnlyAfterBlockerUnlocked() && behaviour.Level() > lastUnlockedBlockerLevelId) return false;
    if (!behaviour.CheckConditions(currentLevel, isJustCompleted, justFailedLevel, lastUnlockedBlockerLevelId))
        return false;
    const int reference = behaviour.JustFailedLevel() ? justFailedLevel : currentLevel;
    // By default a behaviour holds from its level onwards; with onlyOnThisLevel it needs an exact
    // match. At reference level 6, one of level 4 is valid in the first case and not in the
    // second.
    return behaviour.OnlyOnThisLevel() ? reference == behaviour.Level() : reference >= behaviour.Level();
}

// Runs the kept behaviours with the given trigger and, if triggerId is not null, with that custom
// id too. The callback waits for the longest delay plus duration: with 1 + 2 seconds on one
// behaviour and 0 + 2.5 on another, it comes after 3. A behaviour without a duration does not hold
// it back, even if it has a delay.
void SEMapObjectsController::TryExecuteBehaviours(SEMapObjectActionTriggerType actionTriggerType,
                                                  const std::string* triggerId, Action lastActionCompletedCallback) {
    float wait = 0;
    // The loop walks a copy, because a behaviour may publish events while it runs, and a change to
    // the member list must not disturb the iteration.
    for (const auto& [object, behaviours] : std::vector(_currentMapBehavioursByObjects)) {
        for (const Handle<SEMapObjectBehaviourBase>& handle : behaviours) {
            SEMapObjectBehaviourBase* behaviour = handle.Get();
            if (!behaviour || behaviour->ActionTriggerType() != actionTriggerType) continue;
            if (triggerId && behaviour->CustomTriggerId() != *triggerId) continue;
            if (behaviour->DelayTimeSeconds() > 0) {
                // The handle is captured, not the raw pointer, since the object may be gone when
                // the delay ends. ExecuteBehaviour then receives null and only logs it.
                MonoGameHelper::ExecuteAfter(this, behaviour->DelayTimeSeconds(),
                                             [this, handle] { ExecuteBehaviour(handle.Get()); });
            } else {
                ExecuteBehaviour(behaviour);
            }
            if (behaviour->DurationTimeSeconds() > 0)
                wait = std::max(wait, behaviour->DelayTimeSeconds() + behaviour->DurationTimeSeconds());
        }
    }
    if (!lastActionCompletedCallback) return;
    if (wait > 0) {
        MonoGameHelper::ExecuteAfter(this, wait, std::move(lastActionCompletedCallback));
    } else {
        // Even with nothing to wait for, the callback is put off to the next frame, so it does not
        // run inside the caller's own call.
        MonoGameHelper::ExecuteInNextFrame(this, std::move(lastActionCompletedCallback));
    }
}

void SEMapObjectsController::OnMapShow() {
    // The end of the block is announced even if no behaviour matches, so whoever waits for it is
    // not held up by a map without opening animations. The cutscene and unblock triggers work the
    // same way.
    TryExecuteBehaviours(SEMapObjectActionTriggerType::MapShow, nullptr, [] {
        GlobalEventManager::Publish(SEMapQueueActionBlockEvent{SEMapQueueActionBlockEventType::CompletedSEMapShow});
    });
}

void SEMapObjectsController::OnCutsceneEnd() {
    GameLogger::Log("[SEMapObjectsController] OnCutsceneEnd()");
    TryExecuteBehaviours(SEMapObjectActionTriggerType::CutsceneEnd, nullptr, [] {
        GameLogger::Log("[SEMapObjectsController] TryExecuteBehaviours complete callback");
        GlobalEventManager::Publish(
            SEMapQueueActionBlockEvent{SEMapQueueActionBlockEventType::CompletedSEAfterCutscene});
    });
}

void SEMapObjectsController::OnUnblock() {
    TryExecuteBehaviours(SEMapObjectActionTriggerType::GateUnlock, nullptr, [] {
        GlobalEventManager::Publish(SEMapQueueActionBlockEvent{SEMapQueueActionBlockEventType::CompletedSEUnblock});
    });
}

void SEMapObjectsController::ExecuteBehaviour(SEMapObjectBehaviourBase* behaviourBase) {
    if (!behaviourBase) return GameLogger::Log("[SEMapObjectsController] can't execute null SE map behaviour");
    // Validation happens at the moment of running, after any delay, because the nodes a behaviour
    // names are looked up by id and may have changed since the map was built.
    if (behaviourBase->Validate()) return behaviourBase->Execute();
    GameLogger::LogError("[SEMapObjectsController] can't execute invalid SE map behaviour " +
                         behaviourBase->ToString());
}

std::vector<SEMapObjectBehaviourBase*> SEMapObjectsController::KeptBehaviours() const {
    std::vector<SEMapObjectBehaviourBase*> all;
    for (const auto& [object, behaviours] : _currentMapBehavioursByObjects) {
        for (const auto& behaviour : behaviours) {
            // Entries whose object has been destroyed are skipped, so the pointers are valid when
            // returned. They are raw, so callers should not hold on to them across frames.
            if (behaviour) all.push_back(behaviour.Get());
        }
    }
    return all;
}

// --- Views

void SEMapClickBehaviourBase::Start() {
    if (!childListener) throw std::runtime_error("[SEMapClickBehaviourBase] childListener is null!");
}

void SEMapClickBehaviourBase::OnPointerClick(const PointerEvent& e) {
    // The release that ends a drag of the map also arrives as a click, and must not open the level
    // under the finger.
    if (e.dragging || !_isClickEnabled) return;
    OnClicked();
}

namespace {

void CheckLevelIndex(std::string_view incorrect, int levelIndex) {
    // Zero is accepted; only negative indices stop the view as it starts.
    if (levelIndex < 0) throw std::runtime_error(fmt::format("{} {}. Level index must be >= 0", incorrect, levelIndex));
}

void PlayClick() {
    SoundManager::Instance().Play(SoundIds::Click);
}

}  // namespace

void SEMapLevelView::Configure(const TemplateElement& element) {
    element.Read("level", _levelIndex);
}

void SEMapLevelView::Start() {
    SEMapClickBehaviourBase::Start();
    CheckLevelIndex("[SEMapLevelView] _levelIndex has incorrect value", _levelIndex);
}

void SEMapLevelView::OnClicked() {
    GameLogger::Log(fmt::format("[SEMapLevelView] OnPointerClick: {}", _levelIndex));
    PlayClick();
    GlobalEventManager::Publish(SELevelMapClickedEvent{_levelIndex});
}

void SEMapChestView::Configure(const TemplateElement& element) {
    element.Read("level", _levelIndex);
    element.Read("tooltip", _tooltipContainer);
}

Node* SEMapChestView::TooltipContainer() const {
    // Unlike the behaviours' lookup, this one searches from the chest's own node, so the tooltip
    // container has to belong to the chest.
    return _tooltipContainer.empty() ? nullptr : GetNode().FindById(_tooltipContainer);
}

void SEMapChestView::Start() {
    SEMapClickBehaviourBase::Start();
    CheckLevelIndex("[SEMapChestView] _levelIndex has incorrect value", _levelIndex);
    if (!TooltipContainer())
        throw std::runtime_error(
            "[SEMapChestView] _tooltipContainer is null! Please set the tooltip container GameObject in the editor");
}

void SEMapChestView::OnClicked() {
    GameLogger::Log(fmt::format("[SEMapChestView] OnPointerClick: {}", _levelIndex));
    PlayClick();
    // The container is dereferenced unchecked, on the strength of the test in Start. It must stay
    // below the chest for as long as the chest can be tapped.
    GlobalEventManager::Publish(SEChestMapClickedEvent{_levelIndex, TooltipContainer()->WorldPosition()});
}

void SEMapBlockerView::Configure(const TemplateElement& element) {
    element.Read("level", _levelIndex);
}

void SEMapBlockerView::Start() {
    SEMapClickBehaviourBase::Start();
    CheckLevelIndex("[SEMapBlockerView] _levelIndex has incorrect value", _levelIndex);
}

void SEMapBlockerView::OnClicked() {
    GameLogger::Log(fmt::format("[SEMapBlockerView] OnPointerClick: {}", _levelIndex));
    PlayClick();
    GlobalEventManager::Publish(SEBlockerMapClickedEvent{_levelIndex});
}

void SEMapClickTriggerView::Configure(const TemplateElement& element) {
    element.Read("triggerId", _customTriggerId);
}

void SEMapClickTriggerView::Start() {
    SEMapClickBehaviourBase::Start();
    // An empty id is refused at the start, as the published event would carry nothing to tell one
    // trigger from another.
    if (_customTriggerId.empty())
        throw std::runtime_error(
            "[SEMapClickTriggerView] ClickTriggerId has incorrect value. Trigger Id must be a not empty string");
}

void SEMapClickTriggerView::OnClicked() {
    GameLogger::Log("[SEMapClickTriggerView] OnPointerClick trigger id: " + _customTriggerId);
    PlayClick();
    GlobalEventManager::Publish(SECustomTriggerMapEvent{_customTriggerId});
}

void SEMapKeysCounterView::Initialize(SEBaseModel& seModel, int) {
    _seModel = dynamic_cast<SEModel*>(&seModel);
}

void SEMapKeysCounterView::Start() {
    // Initialize has to come first, since the model is read here once. Without an SEModel or
    // blocker state, the text and animator stay as the template set them.
    if (!_seModel || !_seModel->BlockersState()) return;
    _counterText->SetText(fmt::format("{}/{}", _seModel->GetCurrentBlockerKeysCount(), _seModel->GetNextBlockerCost()));
    if (!_animator) return;
    const bool enough = _seModel->IsEnoughKeysToUnblockNext();
    // The first time the keys suffice, the change is animated, remembered in the model and shown
    // by moving the camera here. On later visits LastSeenIsEnoughKeys is set, so the finished
    // state appears without the moment. With too few keys, Complete is set to false.
    if (enough && !_seModel->BlockersState()->LastSeenIsEnoughKeys) {
        _animator->SetBool("CompleteAnimated", true);
        _seModel->SetLastSeenIsEnoughKeys(true);
        GlobalEventManager::Publish(LevelMapJumpToObjectEvent{&GetNode()});
    } else {
        _animator->SetBool("Complete", enough);
    }
}

void SEMapRollBackCounterView::Initialize(SEBaseModel& seModel, int justCompletedLevel) {
    _justCompletedLevel = justCompletedLevel;
    _model = dynamic_cast<SEModel*>(&seModel);
    // The model is stored before this check, so a model without roll back logs an error but still
    // leaves _model set for the later calls.
    if (_model && _model->RollBackState()) {
        _text->SetText(fmt::format("{}/{}", _model->StagedState()->LevelsComplete, _model->GetTotalLevelsCount()));
        return;
    }
    GameLogger::LogError("SEMapRollBackCounterView can be used only for staged SE with roll back");
}

void SEMapRollBackCounterView::InitAnimation() {
    if (!_model || !_animator) return;
    // A loss is shown before a win. Lost at level 5, the animator gets Level 4, the count held
    // before the loss, and plays Lose from there. Otherwise it gets the present count, and Win
    // plays only when a level was just completed.
    if (HasJustRolledBack()) {
        _animator->SetInteger("Level", _model->JustLostAtLevel - 1);
        _animator->SetTrigger("Lose");
        return;
    }
    _animator->SetInteger("Level", _model->StagedState()->LevelsComplete);
    if (_justCompletedLevel >= 1) _animator->SetTrigger("Win");
}

bool SEMapRollBackCounterView::HasJustRolledBack() const {
    // A loss at level 1 does not count, because no completed level stood before it to be taken
    // away.
    return _model && _model->JustLostAtLevel > 1;
}

void SEMapBlockerInfoView::Initialize(SEBaseModel& seModel, int) {
    // Only the bundle id is needed, so any event model will do and no cast is made.
    _text->SetTextId(TextId::GetSEMapBlockerInfo(seModel.BundleId()));
}

void SEMapRollBackInfoView::Initialize(SEBaseModel& seModel, int) {
    _text->SetTextId(TextId::GetSEMapRollBackInfo(seModel.BundleId()));
}

void SEMapArrowView::Update() {
    for (const Touch& touch : Input::Touches()) {
        // Only lifting the first finger hides the arrow; touching down, moving or lifting another
        // finger leaves it visible.
        if (touch.fingerId == 0 && touch.phase == TouchPhase::Ended) return GetNode().SetActive(false);
    }
}

}  // namespace Kavro
