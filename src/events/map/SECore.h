// One visit to an event's own map: the map built from the event's bundle, its windows, its behaviours at the moments
// of the visit, the opening steps in the town queue, and the answers to taps on levels, chests, gates and spots.
//
//     session.FSM.SetState(std::make_shared<ToSELoaderState>(session, eventId, SENoLevel, SENoLevel,
//                                                            SECoreInitialAction::None));
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/events/GlobalEventManager.h"
#include "events/map/SEMapEvents.h"
#include "match3/screens/win/WinUI.h"
#include "platform/base/Enum.h"
#include "town/screen/MainUIBase.h"
#include "ui/queues/BaseQueueAction.h"
#include "ui/rewards/RewardPanels.h"
#include "ui/widgets/Tooltips.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

class GameSession;
class LevelMapController;
class MarathonMainUI;
class SEBaseModel;
class SEMapObjectsController;
class SEMarathonModel;
class SettingsUI;
struct OpenBriefingPopupEvent;
struct SettingsUiViewStateShangedEvent;

KAVRO_ENUM(SECoreInitialAction, None, OpenBriefing)

/// The rewards of a stage's chest on the event map.
class SETooltip : public TooltipWithRewardsUI {
public:
    void Initialize(const GameData& gameData, std::span<const Reward> rewards, const UILocalizedTextData& text);
    /// A place on the screen, in pixels.
    void UpdatePosition(Vec3 position);

private:
    void Configure(const TemplateElement& element) override;

    Ref<Node> _box{this, "bubble"};
    Ref<Node> _arrowDown{this, "arrowDown"};
    Ref<Node> _arrowUp{this, "arrowUp"};
    Ref<Node> _arrowMaxXLocator{this, "arrowMaxX"};
    Ref<Node> _arrowMinXLocator{this, "arrowMinX"};
    float _verticalFlipShift = -3, _verticalShift = 1;
};

/// The head-up display over an event's map: rubies, lives, the side panel and the way home.
class SEMainUI : public MainUIBase, public ISubscriber<ShowSETooltipEvent>, public ISubscriber<HideSETooltipEvent> {
public:
    void Initialize(const std::string& seId);
    const std::string& SeId() const { return _seId; }

    void ShowTooltipAtWorldPosition(int levelId, const std::vector<Reward>& rewards, Vec3 worldPosition);
    void ShowTooltipAtUIPosition(int levelId, const std::vector<Reward>& rewards, Vec3 uiPosition);

    void OnEvent(const ShowSETooltipEvent& e) override {
        ShowTooltipAtWorldPosition(e.LevelId, e.Rewards, e.WorldPosition);
    }
    void OnEvent(const HideSETooltipEvent&) override { _tooltip->HideImmediately(); }

private:
    void OnOrientationChange(MobileOrientation orientation) override;
    void HandleDeviceExitButton() override { OnHomeClicked(); }
    void InitializeOffersPanel() override;
    MainUIReason GetMainUIReason() const override { return MainUIReason::SE; }
    void OnHomeClicked();

    Ref<UniversalButton> _homeBtn{this, "homeButton"};
    Ref<SETooltip> _tooltip{this, "tooltip"};
    Ref<LocalizedText> _title{this, "title", RefNeed::Optional};
    std::string _seId, _bundleId;
};

class SEModel;

class SECore : public ISubscriber<SELevelMapClickedEvent>,
               public ISubscriber<OpenBriefingPopupEvent>,
               public ISubscriber<SEChestMapClickedEvent>,
               public ISubscriber<SECustomTriggerMapEvent>,
               public ISubscriber<SEMapQueueActionBlockEvent>,
               public ISubscriber<SEBlockerMapClickedEvent>,
               public ISubscriber<SEMapPlaySoundEvent>,
               public ISubscriber<SEMapShowArrowEvent> {
public:
    SECore(GameSession& gameSession, std::string seId, int justCompletedLevelId, int justFailedLevelId,
           SECoreInitialAction initialAction);
    ~SECore();

    void Initialize();
    void Dispose();

    std::shared_ptr<SEBaseModel> SeBaseModel() const { return _seBaseModel; }
    bool IsInteractionEnabled() const { return _isInteractionEnabled; }
    void SetInteractionEnabled(bool value);
    std::string BundleId() const;
    const std::string& SEId() const { return _seId; }
    /// Null before Initialize and for a map without one.
    LevelMapController* LevelMap() const { return _levelMapController.Get(); }
    SEMapObjectsController* MapObjects() const { return _seMapObjectsController.get(); }
    /// The event's map; null before Initialize.
    Node* LevelMapGo() const { return _levelMapGo.Get(); }

    void OnEvent(const SELevelMapClickedEvent& e) override;
    void OnEvent(const OpenBriefingPopupEvent& e) override;
    void OnEvent(const SEChestMapClickedEvent& e) override;
    void OnEvent(const SECustomTriggerMapEvent& e) override;
    void OnEvent(const SEMapQueueActionBlockEvent& e) override;
    void OnEvent(const SEBlockerMapClickedEvent& e) override;
    void OnEvent(const SEMapPlaySoundEvent& e) override;
    void OnEvent(const SEMapShowArrowEvent& e) override;

private:
    void OnMapShow();
    void SeShowCutscene();
    void SeCutsceneCompleted();
    void TryOpenBriefingPopup();
    void OnLevelClicked(int levelId);
    /// Opens the next gate, with its scene and the map's changes, in the unblock step of the town queue.
    void OnBlockerClicked(SEModel& staged);
    void OnMarathonTimer();
    bool IsCurrentMarathonStageExpired() const;
    void AddExitToTownAction();
    void TryAddExitToTownAction();
    void TryShowRollBackFinalReward();
    int EventType() const;

    std::string _seId;
    GameSession& _gameSession;
    Handle<SEMainUI> _mainUI;
    Handle<LevelMapController> _levelMapController;
    int _justCompletedLevelId;
    int _completedLevels = 0;
    std::shared_ptr<SEBaseModel> _seBaseModel;
    Handle<SettingsUI> _settingUi;
    Handle<MarathonMainUI> _marathonMainUI;
    std::unique_ptr<SEMapObjectsController> _seMapObjectsController;
    SECoreInitialAction _initialAction;
    Handle<Node> _levelMapGo;
    bool _isInteractionEnabled = false;
    std::shared_ptr<SEMarathonModel> _marathonModel;
    int _justCompletedLevel = 0;
    int _justFailedLevelId;
    std::map<int, std::vector<Reward>> _levelRewards;
    Owner _marathonTimer;
};

// --- The steps of the map in the town queue. All but the briefing belong to the group "SE".

class SEMapBlockAction : public BaseQueueAction, public ISubscriber<SEMapQueueActionBlockEvent> {
public:
    SEMapBlockAction(GameSession& gameSession, SEMapQueueActionBlockEventType completesOn, Action onStart,
                     int internalPriority)
        : BaseQueueAction(gameSession),
          _completesOn(completesOn),
          _onStart(std::move(onStart)),
          _internalPriority(internalPriority) {}

    int GetPriority() const override { return 200; }
    int GetInternalPriority() const override { return _internalPriority; }
    std::string GetGroupId() const override { return "SE"; }
    void OnEvent(const SEMapQueueActionBlockEvent& e) override;

protected:
    void DoExecute() override {
        if (_onStart) _onStart();
    }

private:
    SEMapQueueActionBlockEventType _completesOn;
    Action _onStart;
    int _internalPriority;
};

class SEMapShowQueueAction : public SEMapBlockAction {
public:
    SEMapShowQueueAction(GameSession& gameSession, Action onStart)
        : SEMapBlockAction(gameSession, SEMapQueueActionBlockEventType::CompletedSEMapShow, std::move(onStart), 2) {}
};

class SECutsceneQueueAction : public SEMapBlockAction {
public:
    SECutsceneQueueAction(GameSession& gameSession, Action onStart)
        : SEMapBlockAction(gameSession, SEMapQueueActionBlockEventType::CompletedSECutscene, std::move(onStart), 1) {}
};

class SEAfterCutsceneQueueAction : public SEMapBlockAction {
public:
    explicit SEAfterCutsceneQueueAction(GameSession& gameSession)
        : SEMapBlockAction(gameSession, SEMapQueueActionBlockEventType::CompletedSEAfterCutscene, {}, 0) {}
    void OnEvent(const SEMapQueueActionBlockEvent& e) override;
};

class SEUnblockQueueAction : public SEMapBlockAction {
public:
    explicit SEUnblockQueueAction(GameSession& gameSession)
        : SEMapBlockAction(gameSession, SEMapQueueActionBlockEventType::CompletedSEUnblock, {}, 2) {}
};

/// The chest of a finished stage, which opens and gives out its rewards.
class SEStageRewardUI : public UIPopupBase {
public:
    void Initialize(const GameData& gameData, std::span<const Reward> rewards, int stageNumber);

private:
    void OnClose();

    Ref<LocalizedText> _rewardText{this, "rewardText"};
    Ref<LocalizedText> _continueText{this, "continueText"};
    Ref<RewardsPanel> _rewardsPanel{this, "rewards"};
    Ref<Animator> _rewardBoxAnimator{this, "chest", RefNeed::Optional};
    bool _interactable = false;
    Owner _steps;
};

/// The stage reward of the last level of a roll-back event, after the map's opening.
class SEShowFinalRewardQueueAction : public BaseQueueAction, public ISubscriber<UIClosedEvent> {
public:
    SEShowFinalRewardQueueAction(GameSession& gameSession, SEStageRewardUI& window, std::vector<Reward> rewards,
                                 int rewardLevel);

    int GetPriority() const override { return 0; }
    int GetInternalPriority() const override { return 3; }
    std::string GetGroupId() const override { return "SE"; }
    void OnEvent(const UIClosedEvent& e) override;

private:
    void DoExecute() override;

    Handle<SEStageRewardUI> _window;
    std::vector<Reward> _rewards;
    int _rewardLevel;
};

/// Back to the town as soon as nothing is open over the map.
class SEExitToTownQueueAction : public BaseQueueAction,
                                public ISubscriber<UIClosedEvent>,
                                public ISubscriber<SettingsUiViewStateShangedEvent> {
public:
    SEExitToTownQueueAction(GameSession& gameSession, int townInitialAction, std::string eventId);

    int GetPriority() const override { return 0; }
    int GetInternalPriority() const override { return 4; }
    std::string GetGroupId() const override { return "SE"; }
    void OnEvent(const UIClosedEvent&) override { TryLeave(); }
    // The side panel tells of its close as it starts to slide out, while it is still the window on top: the map is
    // left once it has folded.
    void OnEvent(const SettingsUiViewStateShangedEvent& e) override;

private:
    void DoExecute() override { TryLeave(); }
    void TryLeave();

    int _townInitialAction;
    std::string _eventId;
    bool _hasLeft = false;
};

}  // namespace Kavro
