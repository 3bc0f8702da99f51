// The logic that an event's map carries on its objects: behaviours that show the event's state at the moments of a
// visit, the controller that picks the behaviours which describe the present state, and the tappable views, counters
// and plates of the map.
//
//     <Image id="bridge" sprite="events/bridge" active="false">
//       <SEMapObjectBehaviourEnable level="3" trigger="CutsceneEnd" firstCompleted="true" behaviour="Show"/>
//     </Image>
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/scene/EventSystemListener.h"
#include "core/sound/SoundIds.h"
#include "platform/base/Callback.h"
#include "platform/base/Enum.h"
#include "platform/draw/Label.h"
#include "platform/motion/Animator.h"
#include "ui/texts/LocalizedText.h"

namespace Kavro {

class Figure;
class Particles;
class SEBaseModel;
class SEModel;

KAVRO_ENUM(SEMapObjectActionTriggerType, MapEnter, MapShow, CutsceneEnd, CustomWithId, GateUnlock)
KAVRO_ENUM(SEMapObjectBehaviourType, Show, Hide)
KAVRO_ENUM(SEMapObjectTriggerAction, Set, Reset)
KAVRO_ENUM(SEMapObjectBehaviourClickActionType, EnableClick, DisableClick)
KAVRO_ENUM(SEMapObjectPatricleSystemBehaviourType, Play, Stop)

/// The event level whose state a behaviour shows: none won yet, or a level number.
enum class SEMapLevelNum {
    NoCompletedLevels = 0,
    Level1,
    Level2,
    Level3,
    Level4,
    Level5,
    Level6,
    Level7,
    Level8,
    Level9,
    Level10,
    Level11,
    Level12,
    Level13,
    Level14,
    Level15,
    Level16,
    Level17,
    Level18,
    Level19,
    Level20
};
inline constexpr int SEMapMaxLevelNum = static_cast<int>(SEMapLevelNum::Level20);

/// A view of the map that needs the event's model; the level map hands it over when the map is built.
class ISEModelRequester {
public:
    virtual void Initialize(SEBaseModel& seModel, int justCompletedLevel) = 0;

protected:
    ~ISEModelRequester() = default;
};

/// What happens to its object at one moment of a visit, for one state of the event. A behaviour is written as a
/// child element of the object it drives, so that one object can hold several of a kind. Attributes: level (0 to 20),
/// onlyAfterBlockerUnlocked, onlyOnThisLevel, trigger, triggerId, firstCompleted, completed, justFailedLevel, delay,
/// duration.
class SEMapObjectBehaviourBase : public Component {
public:
    int Level() const { return _level; }
    bool OnlyAfterBlockerUnlocked() const { return _onlyAfterBlockerUnlocked; }
    bool OnlyOnThisLevel() const { return _onlyOnThisLevel; }
    bool FirstCompleted() const { return _firstCompleted; }
    bool Completed() const { return _completed; }
    bool JustFailedLevel() const { return _justFailedLevel; }
    float DelayTimeSeconds() const { return _delayTimeSeconds; }
    float DurationTimeSeconds() const { return _durationTimeSeconds; }
    SEMapObjectActionTriggerType ActionTriggerType() const { return _actionTriggerType; }
    void SetActionTriggerType(SEMapObjectActionTriggerType type) { _actionTriggerType = type; }
    const std::string& CustomTriggerId() const { return _customTriggerId; }

    virtual void Dispose() {}
    virtual void Execute() = 0;
    /// Logs what is missing.
    virtual bool Validate() = 0;
    virtual bool CheckConditions(int /*currentLevel*/, bool /*isJustCompleted*/, int /*justFailedLevel*/,
                                 int /*unblockedAfterLevel*/) {
        return true;
    }
    std::string ToString() const;
    /// The object that the behaviour drives: the parent of its own node.
    Node* Object() const { return GetNode().Parent(); }

protected:
    void Configure(const TemplateElement& element) override;
    void OnDestroy() override { Dispose(); }
    // A node of the map named by its id; null when there is none.
    Node* FindMapNode(const std::string& id) const;
    bool Fail(const std::string& error) const;

private:
    int _level = 0;
    bool _onlyAfterBlockerUnlocked = false, _onlyOnThisLevel = false;
    SEMapObjectActionTriggerType _actionTriggerType = SEMapObjectActionTriggerType::MapEnter;
    std::string _customTriggerId;
    bool _firstCompleted = false, _completed = false, _justFailedLevel = false;
    float _delayTimeSeconds = 0, _durationTimeSeconds = 0;
};

/// Shows or hides its own object.
class SEMapObjectBehaviourEnable : public SEMapObjectBehaviourBase {
public:
    void Execute() override;
    bool Validate() override;

protected:
    void Configure(const TemplateElement& element) override;

    SEMapObjectBehaviourType _behaviourType = SEMapObjectBehaviourType::Show;
};

/// The same, only while the keys for the next blocker are at hand.
class SEBlockerKeysBehaviourEnable : public SEMapObjectBehaviourEnable, public ISEModelRequester {
public:
    void Initialize(SEBaseModel& seModel, int justCompletedLevel) override;
    bool CheckConditions(int currentLevel, bool isJustCompleted, int justFailedLevel, int unblockedAfterLevel) override;

private:
    SEModel* _seModel = nullptr;
};

/// The behaviours that drive an animator named by the attribute animator (a node id of the map).
class SEMapAnimatorBehaviourBase : public SEMapObjectBehaviourBase {
protected:
    void Configure(const TemplateElement& element) override;
    // Null, logged, when missing.
    Animator* GetAnimator() const;
    // Null when the animator is inactive or disabled.
    Animator* ActiveAnimator() const;
    bool ValidateWith(const std::string& name, const char* nameError) const;

private:
    std::string _animator;
};

/// Attributes: animation, randomFrame, layer, speed.
class SEMapObjectBehaviourAnimPlay : public SEMapAnimatorBehaviourBase {
public:
    void Execute() override;
    bool Validate() override { return ValidateWith(_animationName, "_animationName is null or empty!"); }

private:
    void Configure(const TemplateElement& element) override;

    std::string _animationName;
    bool _startFromRandomFrame = false;
    int _layerIndex = -1;
    float _speed = 1;
};

/// Attributes: flag, value.
class SEMapObjectBehaviourAnimSetBool : public SEMapAnimatorBehaviourBase {
public:
    void Execute() override;
    bool Validate() override { return ValidateWith(_flagName, "_flagName is null or empty!"); }

private:
    void Configure(const TemplateElement& element) override;

    std::string _flagName;
    bool _flagValue = false;
};

/// Attributes: parameter, value.
class SEMapObjectBehaviourAnimSetFloat : public SEMapAnimatorBehaviourBase {
public:
    void Execute() override;
    bool Validate() override { return ValidateWith(_valueName, "_valueName is null or empty!"); }

private:
    void Configure(const TemplateElement& element) override;

    std::string _valueName;
    float _value = 0;
};

/// Attributes: parameter, value.
class SEMapObjectBehaviourAnimSetInt : public SEMapAnimatorBehaviourBase {
public:
    void Execute() override;
    bool Validate() override { return ValidateWith(_valueName, "_valueName is null or empty!"); }

private:
    void Configure(const TemplateElement& element) override;

    std::string _valueName;
    int _value = 0;
};

/// Attributes: name, action (Set or Reset).
class SEMapObjectBehaviourAnimTrigger : public SEMapAnimatorBehaviourBase {
public:
    void Execute() override;
    bool Validate() override { return ValidateWith(_triggerName, "_triggerName is null or empty!"); }

private:
    void Configure(const TemplateElement& element) override;

    std::string _triggerName;
    SEMapObjectTriggerAction _triggerAction = SEMapObjectTriggerAction::Set;
};

/// Pans the map's camera to the node named by target.
class SEMapObjectBehaviourCameraToObject : public SEMapObjectBehaviourBase {
public:
    void Execute() override;
    bool Validate() override;

private:
    void Configure(const TemplateElement& element) override;

    std::string _targetMapObject;
};

class SEMapClickBehaviourBase;

/// Switches the tap of the view named by view on or off.
class SEMapObjectBehaviourClickEnable : public SEMapObjectBehaviourBase {
public:
    void Execute() override;
    bool Validate() override;

private:
    void Configure(const TemplateElement& element) override;
    SEMapClickBehaviourBase* View() const;

    std::string _mapClickBehaviour;
    SEMapObjectBehaviourClickActionType _behaviourType = SEMapObjectBehaviourClickActionType::EnableClick;
};

/// A marathon level's flight to the counter window, from the node named by from.
class SEMapObjectBehaviourMarathonLevelComplete : public SEMapObjectBehaviourBase {
public:
    void Execute() override;
    bool Validate() override;

private:
    void Configure(const TemplateElement& element) override;

    std::string _initialTransform;
    bool _playAnimation = true;
};

/// Starts or stops the particles of the node named by particles.
class SEMapObjectBehaviourParticleSystemPlay : public SEMapObjectBehaviourBase {
public:
    void Execute() override;
    bool Validate() override;

private:
    void Configure(const TemplateElement& element) override;
    Particles* GetParticles() const;

    std::string _particleSystem;
    SEMapObjectPatricleSystemBehaviourType _behaviourType = SEMapObjectPatricleSystemBehaviourType::Play;
};

/// Puts the node named by target at a place of the world.
class SEMapObjectBehaviourPosition : public SEMapObjectBehaviourBase {
public:
    void Execute() override;
    bool Validate() override;

private:
    void Configure(const TemplateElement& element) override;

    std::string _target;
    Vec3 _position{0};
};

/// Plays a sound of the event's bundle.
class SEMapObjectBehaviourSound : public SEMapObjectBehaviourBase {
public:
    void Execute() override;
    bool Validate() override { return true; }

    OfferSoundId SoundId = OfferSoundId::SEMarathonLevelPassAnimation;

private:
    void Configure(const TemplateElement& element) override;
};

/// Plays an animation of the figure named by figure.
class SEMapObjectBehaviourSpineAnimPlay : public SEMapObjectBehaviourBase {
public:
    void Execute() override;
    bool Validate() override;

private:
    void Configure(const TemplateElement& element) override;
    Figure* GetFigure() const;

    std::string _skeletonAnimation, _animationName;
    float _timeScale = 1;
    bool _loop = false;
};

/// Picks, when the map opens, the behaviours that describe the event's present state, and runs them at their moments.
class SEMapObjectsController : public Owner {
public:
    /// `justCompletedLevel` is 0 on a visit before the welcome was seen; `justFailedLevel` is SENoLevel for none.
    SEMapObjectsController(Node* behaviourObjectsContainer, int levelsCompleted, int justCompletedLevel,
                           int justFailedLevel, int lastUnlockedBlockerLevelId);

    /// The callback comes after the longest delay plus duration of the behaviours started, else in the next frame.
    void TryExecuteBehaviours(SEMapObjectActionTriggerType actionTriggerType, const std::string* triggerId,
                              Action lastActionCompletedCallback);
    void OnMapEnter() { TryExecuteBehaviours(SEMapObjectActionTriggerType::MapEnter, nullptr, {}); }
    void OnMapShow();
    void OnCutsceneEnd();
    void OnUnblock();
    void OnCustomTriggerWithId(const std::string& clickTriggerId) {
        TryExecuteBehaviours(SEMapObjectActionTriggerType::CustomWithId, &clickTriggerId, {});
    }
    void ExecuteBehaviour(SEMapObjectBehaviourBase* behaviourBase);
    static bool IsBehaviourValidForConditions(SEMapObjectBehaviourBase& behaviour, int currentLevel,
                                              bool isJustCompleted, int justFailedLevel,
                                              int lastUnlockedBlockerLevelId);
    static bool IsTriggerClickDependent(SEMapObjectActionTriggerType triggerType) {
        return triggerType == SEMapObjectActionTriggerType::CustomWithId ||
               triggerType == SEMapObjectActionTriggerType::GateUnlock;
    }
    void Dispose() { _currentMapBehavioursByObjects.clear(); }

    /// The behaviours kept, object by object in map order.
    std::vector<SEMapObjectBehaviourBase*> KeptBehaviours() const;

private:
    struct BehavioursData {
        int MaxAvailableLevel = INT32_MIN;
        bool CompletedTriggerUsed = false;
    };

    // Objects in the order the map lists them.
    std::vector<std::pair<Handle<Node>, std::vector<Handle<SEMapObjectBehaviourBase>>>> _currentMapBehavioursByObjects;
};

/// A tappable object of the map. Its other pointer events go to the camera.
class SEMapClickBehaviourBase : public EventSystemListener {
public:
    bool IsClickEnabled() const { return _isClickEnabled; }
    void SetClickEnabled(bool enabled) { _isClickEnabled = enabled; }

    void OnPointerClick(const PointerEvent& e) final;

protected:
    void Start() override;
    virtual void OnClicked() = 0;

private:
    bool _isClickEnabled = true;
};

/// A level's button. Attribute: level.
class SEMapLevelView : public SEMapClickBehaviourBase {
public:
    int LevelIndex() const { return _levelIndex; }

protected:
    void Configure(const TemplateElement& element) override;
    void Start() override;
    void OnClicked() override;

private:
    int _levelIndex = -1;
};

/// A stage's chest. Attributes: level (the stage's last level), tooltip (the node the tooltip points at).
class SEMapChestView : public SEMapClickBehaviourBase {
public:
    int LevelIndex() const { return _levelIndex; }
    Node* TooltipContainer() const;

protected:
    void Configure(const TemplateElement& element) override;
    void Start() override;
    void OnClicked() override;

private:
    int _levelIndex = -1;
    std::string _tooltipContainer;
};

/// A closed gate after a stage's last level. Attribute: level.
class SEMapBlockerView : public SEMapClickBehaviourBase {
public:
    int LevelIndex() const { return _levelIndex; }

protected:
    void Configure(const TemplateElement& element) override;
    void Start() override;
    void OnClicked() override;

private:
    int _levelIndex = -1;
};

/// A spot that names a trigger of the map's behaviours. Attribute: triggerId.
class SEMapClickTriggerView : public SEMapClickBehaviourBase {
public:
    const std::string& CustomTriggerId() const { return _customTriggerId; }

protected:
    void Configure(const TemplateElement& element) override;
    void Start() override;
    void OnClicked() override;

private:
    std::string _customTriggerId;
};

/// The keys at hand against the next gate's price.
class SEMapKeysCounterView : public Component, public ISEModelRequester {
public:
    void Initialize(SEBaseModel& seModel, int justCompletedLevel) override;

protected:
    void Start() override;

private:
    Ref<Label> _counterText{this, "counter"};
    Ref<Animator> _animator{this, "", RefNeed::Optional};
    SEModel* _seModel = nullptr;
};

/// The levels won on the way to the last one of a roll-back event.
class SEMapRollBackCounterView : public Component, public ISEModelRequester {
public:
    void Initialize(SEBaseModel& seModel, int justCompletedLevel) override;
    void InitAnimation();
    bool HasJustRolledBack() const;

protected:
    void Start() override { InitAnimation(); }

private:
    Ref<Label> _text{this, "counter"};
    Ref<Animator> _animator{this, "", RefNeed::Optional};
    SEModel* _model = nullptr;
    int _justCompletedLevel = 0;
};

/// The plate that tells how the gates open.
class SEMapBlockerInfoView : public Component, public ISEModelRequester {
public:
    void Initialize(SEBaseModel& seModel, int justCompletedLevel) override;

private:
    Ref<LocalizedText> _text{this, "text"};
};

/// The plate that tells that a loss goes back to the start.
class SEMapRollBackInfoView : public Component, public ISEModelRequester {
public:
    void Initialize(SEBaseModel& seModel, int justCompletedLevel) override;

private:
    Ref<LocalizedText> _text{this, "text"};
};

/// A pointing arrow that goes away at the next release of the pointer.
class SEMapArrowView : public Component {
protected:
    void Update() override;
};

}  // namespace Kavro
