// The heart of an event's map asset: the level map with its camera and level index, and the small parts of a map
// (level items, a fading reward tooltip, objects shown per level, the relay of an animation's end).
//
//     <Node class="LevelMapController" scale="0.01">
//       <TRODragZoomCamera id="camera" size="2000 3000"> ... <Image class="SEMapLevelView" level="1"/> ... </...>
//     </Node>
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/events/GlobalEventManager.h"
#include "core/scene/EventSystemListener.h"
#include "events/map/SEMapEvents.h"
#include "match3/screens/win/WinUI.h"
#include "platform/base/Callback.h"
#include "platform/draw/Label.h"
#include "platform/motion/Animator.h"
#include "town/map/TRODragZoomCamera.h"
#include "ui/texts/LocalizedText.h"
#include "ui/widgets/UniversalButton.h"

namespace Kavro {

class GameSession;
class SEMapLevelView;

class LevelMapController : public Component,
                           public ISubscriber<LevelMapJumpToObjectEvent>,
                           public ISubscriber<LevelMapJumpToLevelEvent> {
public:
    void Initialize(GameSession& gameSession, Node& rootContainer, const std::string& seId, int levelsPassed,
                    int completedLevelId);
    void OnEvent(const LevelMapJumpToObjectEvent& e) override {
        if (e.MapObject) JumpToMapObject(*e.MapObject);
    }
    void OnEvent(const LevelMapJumpToLevelEvent& e) override { JumpToLevel(e.LevelId); }

    void JumpToLevel(int level);
    void JumpToMapObject(const Node& mapObject);
    void SetInteractionEnabled(bool value);
    void InitMarathonStageBackground(int stageNum);
    TRODragZoomCamera& MapScroller() const { return *_dzcamera; }
    /// The level's view, or null.
    SEMapLevelView* FindLevel(int level) const;

    int LevelsCompleted = 0;
    int JustCompletedLevel = 0;
    std::string SEId;

protected:
    void Configure(const TemplateElement& element) override;
    void OnDestroy() override { Unsubscribe(); }

private:
    Ref<TRODragZoomCamera> _dzcamera{this, "camera", RefNeed::Optional};
    Ref<Node> _rewardTooltip{this, "rewardTooltip", RefNeed::Optional};
    std::vector<std::string> _stageBackgrounds;
    GameSession* _gameSession = nullptr;
    std::map<int, Handle<SEMapLevelView>> _mapLevels;
    Handle<Node> _rootContainer;
};

KAVRO_ENUM(LevelState, Unavailable, Active, Passed, JustPassed)

/// A numbered level button with a look for each state. Attribute: level.
class LevelViewItem : public EventSystemListener {
public:
    int Level() const { return _levelNumber; }
    LevelState State() const { return _state; }

    void Initialize(LevelState state, Color color, bool animateAppear);
    void ChangeState(LevelState state);
    void AnimateAppear();
    void OnPointerClick(const PointerEvent& e) override;

protected:
    void Configure(const TemplateElement& element) override;

private:
    Ref<Node> _levelActive{this, "active"};
    Ref<Node> _levelPassed{this, "passed"};
    Ref<Node> _levelNotAvailable{this, "unavailable"};
    Ref<Label> _numText{this, "number"};
    Ref<Animator> _animator{this, "", RefNeed::Optional};
    int _levelNumber = -1;
    LevelState _state = LevelState::Unavailable;
};

/// The rewards of a stage's chest, which fade in and hide by themselves.
class LevelRewardTooltip : public Component {
public:
    static constexpr float _duration = 0.3f;

    void Initialize(GameSession& gameSession, const Node& anchor, const std::string& seId, int levelId,
                    const std::vector<Reward>& rewards);
    void Show();
    void Hide();
    void TweenAlpha(float value, Action onComplete);

private:
    Ref<WinItemPanel> _itemPanel{this, "rewards"};
    Ref<LocalizedText> _title{this, "title"};
    Ref<UniversalButton> _close{this, "close", RefNeed::Optional};
    Owner _hideTimer, _fade;
};

KAVRO_ENUM(MapObjectActionTriggerType, Immideately, CutsceneEnd)
KAVRO_ENUM(MapObjectBehaviourType, Show, Hide)

struct SeMapDynamicObjectData {
    int LevelId = 0;
    MapObjectActionTriggerType ActionTriggerType = MapObjectActionTriggerType::Immideately;
    MapObjectBehaviourType ActionBehaviourType = MapObjectBehaviourType::Show;
    float DelayTimeSeconds = 0;
};

/// An object shown or hidden as the levels are won. Children <State level="3" trigger="CutsceneEnd" action="Hide"
/// delay="0.5"/>.
class SeMapDynamicObject : public Component {
public:
    void Init(int justCompletedLevel);
    void SetDefautlState(int level);
    void OnTownLevelComplete(int level);
    void OnCutsceneComplete(int level);
    void ApplyDataImmidiate(const SeMapDynamicObjectData& data);
    void ApplyDataDelayed(const SeMapDynamicObjectData& data);
    void Dispose() { _objectData.clear(); }

protected:
    void Configure(const TemplateElement& element) override;
    void OnDestroy() override { Dispose(); }

private:
    void ApplyFirst(int level, MapObjectActionTriggerType trigger);

    std::vector<SeMapDynamicObjectData> _objectData;
    int _justCompletedLevel = 0;
    Owner _delays;
};

/// Passes on the end of a marathon level item's animation.
class MarathonLevelItemAnimation : public Component {
public:
    void AnimationEventHandler() {
        if (OnAnimationComplete) OnAnimationComplete();
    }

    Action OnAnimationComplete;
};

}  // namespace Kavro
