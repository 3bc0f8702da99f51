// The marathon's windows: its progress with the stage, its timer and the boxes of the progress rewards along the bar
// of all levels won; its rules with the row of stages; the change of stage; the chest of a reward; and its slot on the
// level briefing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/scheduling/MonoGameHelper.h"
#include "gamedata/Reward.h"
#include "match3/screens/briefing/BriefPanels.h"
#include "platform/motion/Animator.h"
#include "platform/motion/Tween.h"
#include "ui/rewards/RewardPanels.h"
#include "ui/texts/EventTextIds.h"
#include "ui/widgets/Tooltips.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

// Names alone are enough here: the header holds these types by shared pointer, plain pointer or
// reference. Code that calls into them needs their full headers.
class SEMarathonModel;
class SEMarathonConfig;
class SEStateMarathon;
class MarathonReward;

KAVRO_ENUM(MarathonProgressRewardItemState, Unavailable, Available, Open)

/// A box of one progress reward beside the bar: closed, reached, or opened.
class MarathonProgressRewardItemUI : public UIElement {
public:
    // The item keeps the reward as a plain pointer in Reward, so the MarathonReward passed in must
    // outlive the box.
    void Initialize(const MarathonReward& marathonReward, MarathonProgressRewardItemState itemState,
                    std::function<void(MarathonProgressRewardItemUI&)> onClick);
    MarathonProgressRewardItemState ItemState() const { return _itemState; }
    void SetItemState(MarathonProgressRewardItemState state);

    Ref<Node> TooltipContainer{this, "tooltipContainer"};
    // Null until someone sets it from outside, and not owned by the item.
    TooltipWithRewardsUI* RewardTooltip = nullptr;
    const MarathonReward* Reward = nullptr;

private:
    Ref<LocalizedText> _levelsText{this, "levelsText"};
    Ref<Node> _unavailableBox{this, "unavailableBox"};
    Ref<Node> _availableBox{this, "availableBox"};
    Ref<Node> _openBox{this, "openBox"};
    Ref<UniversalButton> _button{this, "button"};
    // The callback receives the box that was clicked, so one handler such as
    // OnMarathonRewardClicked can serve a whole row of boxes.
    std::function<void(MarathonProgressRewardItemUI&)> _onClick;
    MarathonProgressRewardItemState _itemState = MarathonProgressRewardItemState::Unavailable;
};

/// The marathon's main window. Attribute: progressBarFillDelay (seconds).
class MarathonProgressUI : public UIPopupBase {
public:
    // The session comes by reference and is kept as a plain pointer, so it must outlive the
    // window; the model is shared and stays alive with it.
    void Initialize(GameSession& gameSession, std::shared_ptr<SEMarathonModel> model);

    const std::string& SEId() const;
    // The pair speaks in float while the count is stored as an int, so what is read back is whole
    // even after the setter was given a value such as 3.6.
    float CompleteLevelsCount() const { return static_cast<float>(_completedLevelsCount); }
    void SetCompleteLevelsCount(float value);
    const std::vector<MarathonProgressRewardItemUI*>& ProgressRewardItems() const { return _progressRewardItems; }

protected:
    void Configure(const TemplateElement& element) override;
    void OnHide() override;
    // The device's exit button goes through OnClose, so leaving that way takes the same steps as
    // any other call of it.
    void HandleDeviceExitButton() override { OnClose(); }

private:
    void InitTimer();
    void TimedUpdate();
    void CreateTooltips();
    void UpdateStages();
    void UpdateProgressRewards();
    void UpdateTotalProgress();
    void UpdateStageTimer();
    void UpdateTimerHeader();
    bool MustShowProgressAnimation() const;
    void AnimateProgressBar();
    void StartProgressBarAnimation();
    void TryShowStageChange();
    void TryShowMarathonCompletion();
    void OnPlayClicked();
    void OnInfoClicked();
    void OnClose();
    void OnMarathonRewardClicked(MarathonProgressRewardItemUI& item);
    void StopTimer();

    Ref<UniversalButton> _playButton{this, "playButton"};
    Ref<UniversalButton> _infoButton{this, "infoButton"};
    Ref<LocalizedText> _timerHeaderText{this, "timerHeaderText"};
    Ref<LocalizedText> _timerText{this, "timerText"};
    Ref<LocalizedText> _finishedStageText{this, "finishedStageText"};
    Ref<Node> _waitingStageContainer{this, "waitingStage"};
    Ref<Node> _activeStageContainer{this, "activeStage"};
    Ref<Node> _finishedStagesContainer{this, "finishedStages"};
    Ref<LocalizedText> _waitingCurrentStageText{this, "waitingCurrentStageText"};
    Ref<LocalizedText> _activeCurrentStageText{this, "activeCurrentStageText"};
    Ref<LocalizedText> _waitingNextStageText{this, "waitingNextStageText"};
    Ref<LocalizedText> _activeStagesProgressText{this, "activeStagesProgressText"};
    Ref<LocalizedText> _totalProgressText{this, "totalProgressText"};
    Ref<Node> _progressBarEmpty{this, "barEmpty"};
    Ref<Node> _progressBarFull{this, "barFull"};
    Ref<TooltipWithRewardsUI> _tooltip{this, "rewardTooltip"};
    Ref<Node> _progressRewardItemsRoot{this, "rewardItems"};
    Ref<Animator> _progressBarEdgeAnimation{this, "barEdge"};
    Ref<Animator> _progressCounterAnimation{this, "progressCounter"};
    Ref<Animator> _progressBarFillAnimation{this, "barFill"};
    Ref<TooltipUI> _timerTooltip{this, "timerTooltip"};
    Ref<UniversalButton> _timerTooltipTrigger{this, "timerTooltipTrigger"};
    Ref<LocalizedText> _tooltipTimerText{this, "tooltipTimerText"};
    // In seconds; half a second holds unless the attribute gives another value.
    float _progressBarFillDelay = 0.5f;

    // Plain pointers that own nothing: clearing the vector does not destroy the boxes.
    std::vector<MarathonProgressRewardItemUI*> _progressRewardItems;
    // Shared ownership keeps the model, the configuration and the state readable while the window
    // is open, even if the event is dropped elsewhere in the meantime.
    std::shared_ptr<SEMarathonModel> _model;
    std::shared_ptr<SEMarathonConfig> _config;
    std::shared_ptr<SEStateMarathon> _state;
    GameSession* _gameSession = nullptr;
    float _progressBarFullHeight = 0;
    TimerHandle _periodicUpdateTimer;
    // Zero until it is set, so a share of completed levels over this total has no usable value
    // before then.
    int _totalLevelsCount = 0;
    int _completedLevelsCount = 0;
    Tween _progressBarTween;
    int _currentStageNum = 0;
    // Members are destroyed in reverse order, so this one goes first. Whatever its destructor
    // releases still finds the tween, the model and the nodes above alive; keep it last.
    Owner _flow;
};

/// One stage in the rules' row: passed, the current one, or still to come.
class MarathonStageUIView : public UIElement {
public:
    void Initialize(int stage);
    void SetStage(int stage);
    void SetCompleted(bool completed);
    void SetIsActive(bool active);
    void SetIsCurrent(bool current);

private:
    Ref<Node> _stagePassed{this, "stagePassed"};
    Ref<Node> _stageNotAvailable{this, "stageNotAvailable"};
    Ref<Node> _stageActive{this, "stageActive"};
    // The stage number has its own text in each of the three looks. A new number has to reach all
    // three, or a later change of look would bring up an old one.
    Ref<LocalizedText> _stageNumNotAvailable{this, "stageNumNotAvailable"};
    Ref<LocalizedText> _stageNumPassed{this, "stageNumPassed"};
    Ref<LocalizedText> _stageNumActive{this, "stageNumActive"};
    Ref<Node> _checkmark{this, "checkmark"};
};

/// The marathon's rules and its stages.
class MarathonInfoUI : public UIPopupBase {
public:
    // The caller's follow-up comes in with the model, so the rules window need not know which
    // window opened it.
    void Initialize(std::shared_ptr<SEMarathonModel> model, Action onCloseAction);

protected:
    void OnHide() override;

private:
    Ref<MarathonStageUIView> _marathonStageSlot{this, "stageTemplate"};
    Ref<Node> _marathonStagesContainer{this, "stages"};
    Ref<LocalizedText> _stagesText{this, "stagesText"};
    Ref<LocalizedText> _proceedText{this, "proceedText"};
    Ref<LocalizedText> _descriptionText{this, "descriptionText"};
    Ref<LocalizedText> _step1Text{this, "step1Text"};
    Ref<LocalizedText> _step2Text{this, "step2Text"};
    Ref<LocalizedText> _step3Text{this, "step3Text"};
    std::shared_ptr<SEMarathonModel> _model;
    Action _onCloseAction;
};

/// The new stage, between the one just passed and the one to come; a tap goes on after a moment.
class MarathonStageChangeUI : public UIPopupBase {
public:
    void Initialize(GameSession& gameSession, std::shared_ptr<SEMarathonModel> model, Action onCloseAction);
    // Meaningful only after Initialize: before that it reads 0, which is also the index of the
    // first stage in the marathon's state.
    int CurrentStage() const { return _currentStage; }

protected:
    void OnHide() override;
    void OnDoDestroy() override;
    void HandleDeviceExitButton() override;

private:
    Ref<Animator> _stageChangeAnimator{this, "stageChange"};
    Ref<LocalizedText> _stagePassedBeforeNumText{this, "stagePassedBeforeNumText"};
    Ref<LocalizedText> _stageJustPassedNumText{this, "stageJustPassedNumText"};
    Ref<LocalizedText> _stageActivatedNumText{this, "stageActivatedNumText"};
    Ref<LocalizedText> _stageNextAfterActivatedNumText{this, "stageNextAfterActivatedNumText"};
    Ref<LocalizedText> _clickToContinueText{this, "clickToContinueText"};
    GameSession* _gameSession = nullptr;
    std::shared_ptr<SEMarathonModel> _model;
    Action _onCloseAction;
    int _currentStage = 0;
    // Starts false and marks when the window may be left, which goes with the short wait before a
    // tap counts.
    bool _closable = false;
};

/// Which chest a progress reward of that level count shows. Attribute: levelId.
class MarathonRewardViewData : public Component {
public:
    int LevelId = 0;
    /// The chest on the same node.
    Animator* RewardAnimator = nullptr;

private:
    void Configure(const TemplateElement& element) override;
    // The pointer is filled only here, so a reader that comes before Awake finds null.
    void Awake() override { RewardAnimator = GetNode().Get<Animator>(); }
};

/// The chest of one progress reward or of the special reward; the reward is taken as it closes.
class MarathonRewardUI : public UIPopupBase {
public:
    // A window is set up by one of the two initializers. This one needs the reward's index and
    // level; the special reward has neither to pass, which is why both fields have -1 as their
    // default.
    void InitializeLevelReward(GameSession& gameSession, const std::string& marathonId, int marathonRewardIndex,
                               int levelId, std::shared_ptr<SEMarathonConfig> config, Action onCloseAction);
    void InitializeSpecialReward(GameSession& gameSession, const std::string& marathonId,
                                 std::shared_ptr<SEMarathonConfig> config, Action onCloseAction);

    // Ask this before using MarathonRewardIndex, which has a meaning only for a progress reward.
    bool IsSpecialReward() const { return _isSpecialReward; }
    int MarathonRewardIndex() const { return _marathonRewardIndex; }

protected:
    void OnHide() override;
    void HandleDeviceExitButton() override;

private:
    void InitializeCommon();
    void ChooseChest();
    void OnClose();

    Ref<LocalizedText> _rewardText{this, "rewardText"};
    Ref<LocalizedText> _continueText{this, "continueText"};
    Ref<RewardsPanel> _marathonRewardsPanel{this, "rewards"};
    Ref<Animator> _rewardBoxAnimatorRef{this, "rewardBox"};
    // Marked optional, as is the root of the reward views below: a layout may lack them, so test
    // both before use. The refs above carry no such mark.
    Ref<Animator> _specialRewardBoxAnimator{this, "specialRewardBox", RefNeed::Optional};
    Ref<Node> _rewardViewsRoot{this, "rewardViews", RefNeed::Optional};
    // The chest in use, null until one is chosen. A plain pointer can refer to a chest bound above
    // or to one held by a MarathonRewardViewData, which a ref with a fixed name could not.
    Animator* _rewardBoxAnimator = nullptr;
    Action _onCloseAction;
    GameSession* _gameSession = nullptr;
    std::shared_ptr<SEMarathonConfig> _config;
    std::string _marathonId;
    // -1 means no level, and likewise no index below, because 0 is itself a usable index.
    int _levelId = -1;
    bool _isSpecialReward = false;
    int _marathonRewardIndex = -1;
    // The reward is taken as the window closes, so a second tap or exit press during closing must
    // not run the same steps again.
    bool _closing = false;
    Owner _steps;
};

/// The marathon's mark among a level briefing's rewards: it only shows itself.
class MarathonBriefReward : public Component, public IBriefRewardItemSlot {
public:
    // Empty because the mark has no amount or text to fill from the game data.
    void Initialize(const GameData& /*gameData*/) {}
    Node& GetSceneObject() override { return GetNode(); }
};

}  // namespace Kavro
