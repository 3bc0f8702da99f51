// The windows of the airship race: the race itself, one lane a participant with the airships flying as far right as
// their scores; the bar of personal rewards; the present that pays one; the chest of the final place; the choice of
// an airship; the first introduction and the rules; the league popups; the icon in the town; and the propellers at
// stake when a level is lost.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/events/GlobalEventManager.h"
#include "match3/screens/defeat/LoosesPanel.h"
#include "platform/base/Enum.h"
#include "platform/controls/Layout.h"
#include "platform/controls/ScrollView.h"
#include "platform/input/Pointer.h"
#include "platform/motion/Tween.h"
#include "tournaments/LeaderBoardData.h"
#include "tournaments/TOWindows.h"
#include "ui/texts/TournamentTextIds.h"
#include "ui/widgets/Tooltips.h"
#include "ui/windows/UIDecorator.h"
#include "ui/windows/UIEvents.h"

namespace Kavro {

class AvatarLoader;
class TOAModel;
class TOAStateData;
class TOPreDefeatSlot;
class TutorialArrowUI;

// The race of that id, while its manager has it.
std::shared_ptr<TOAModel> TOAModelOf(GameSession& session, const std::string& id);

/// The touch area of a lane: a tap opens the place's prize, a drag goes on to the board's scroll views, so that a drag
/// that starts on a lane moves the board and opens nothing.
class TOALeaderBoardRendererTooltipButton : public Component,
                                            public IPressHandler,
                                            public IDragHandler,
                                            public IScrollHandler {
public:
    void Initialize(Action clickCallback, ScrollView* horizontal, ScrollView* vertical);

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    void OnScroll(const PointerEvent& event) override;

private:
    Action _clickCallback;
    Handle<ScrollView> _horizontal, _vertical;
    bool _shouldOpenTooltipOnClick = false;
};

/// One lane of the race: who, at which place, and an airship as far along as the score.
class TOALeaderBoardRenderer : public UIElement {
public:
    using ChestClicked = std::function<void(TOALeaderBoardRenderer&)>;

    virtual void Initialize(GameSession& gameSession, std::shared_ptr<TOAModel> model,
                            std::shared_ptr<LeaderBoardItemData> data, float pixelsPerScore, float width,
                            float minScore, ChestClicked onChestClicked, ScrollView* horizontal, ScrollView* vertical);
    virtual void SetScore(float score);
    void SetPlace(int place);
    // Keeps a score label beside the airship on the side that the view shows.
    void OnScrollValueChanged(const Node& viewport);
    void SetFxTrayEnabled(bool enabled);
    // The avatar and the place stay at the left while the lanes scroll sideways.
    void DeattachUserWrapper(Node& parent);

    const std::shared_ptr<LeaderBoardItemData>& Data() const { return _data; }
    const std::shared_ptr<LeaderBoardItemData>& LeaderBoardData() const { return _data; }
    int Place() const { return _data->Place; }
    int Score() const { return _data->Score; }
    Node& TooltipRoot() const { return *_tooltipRoot; }
    Node& Airship() const { return *_airship; }
    Node& UserWrapper() const { return *_userWrapper; }
    int VisualScore = 0;

protected:
    virtual void InitAvatar(const LeaderBoardItemData& data);
    virtual void InitAirshipVisual();
    virtual int GetAirshipInd();
    float GetAirshipPosForScore(float score) const;
    void SetLocalAvatar(const std::string& avatarId);

    Ref<Node> _airship{this, "airship"};
    Ref<Node> _airshipLooks{this, "looks"};
    Ref<Node> _trail{this, "trail"};
    Ref<AvatarLoader> _avatar{this, "avatar"};
    std::shared_ptr<LeaderBoardItemData> _data;
    std::shared_ptr<TOAModel> _toModel;
    GameSession* _gameSession = nullptr;
    float _pixelsPerScore = 1;
    float _minScore = 0;

private:
    void ShowRewardIcon(TournamentRewardTypes prize);

    Ref<Node> _userWrapper{this, "userWrapper"};
    Ref<LocalizedText> _positionLabel{this, "position"};
    Ref<Node> _positions{this, "positions"};
    Ref<Node> _prizes{this, "prizes"};
    Ref<Node> _prizeGlow{this, "prizeGlow"};
    Ref<LocalizedText> _scoreLabelLeft{this, "scoreLeft"};
    Ref<LocalizedText> _scoreLabelRight{this, "scoreRight"};
    // Where the score before the airship stands when it is not held at the view's edge.
    std::optional<Vec2> _leftLabelPlace;
    Ref<Node> _tooltipRoot{this, "tooltipRoot"};
    Ref<TOALeaderBoardRendererTooltipButton> _tooltipButton{this, "touchArea"};
};

/// A present on the player's lane, hanging where the airship reaches its personal reward.
class TOALeaderboardPresentBalloon : public Component {
public:
    void Init(int rewardId, int rewardScore, std::vector<Reward> rewards,
              std::function<void(TOALeaderboardPresentBalloon&)> clickCallback);

    Node& Box() const { return *_box; }
    Node& TooltipRoot() const { return *_tooltipRoot; }
    int RewardId() const { return _rewardId; }
    int RewardScore() const { return _rewardScore; }
    const std::vector<Reward>& Rewards() const { return _rewards; }
    bool IsInitialized() const { return _initialized; }

private:
    Ref<Node> _box{this, "box"};
    Ref<Node> _tooltipRoot{this, "tooltipRoot"};
    Ref<UniversalButton> _tooltipBtn{this, "box"};
    std::function<void(TOALeaderboardPresentBalloon&)> _clickCallback;
    int _rewardId = 0;
    int _rewardScore = 0;
    std::vector<Reward> _rewards;
    bool _initialized = false;
};

/// The player's lane, with the presents of the personal rewards that the airship picks up on its way.
class TOAOwnLeaderboardRenderer : public TOALeaderBoardRenderer {
public:
    // A look of the gold pass's airships, for the airship index it dresses ("premium_<index>" in the layout).
    struct PremiumAirshipInfo {
        int Index = -1;
        Handle<Node> Visual;
    };

    static constexpr float BOX_FLY_DURATION = 0.8f;

    void Initialize(GameSession& gameSession, std::shared_ptr<TOAModel> model,
                    std::shared_ptr<LeaderBoardItemData> data, float pixelsPerScore, float width, float minScore,
                    ChestClicked onChestClicked, ScrollView* horizontal, ScrollView* vertical) override;
    void SetScore(float score) override;
    // Where a present flies to when the airship picks it up: down to the bar of personal rewards, then up.
    void SetPresentAnchors(Node& bottom, Node& top);
    void SetBalloonClicked(std::function<void(TOALeaderboardPresentBalloon&)> clicked) {
        _balloonClicked = std::move(clicked);
    }

protected:
    int GetAirshipInd() override;
    void InitAvatar(const LeaderBoardItemData& data) override;
    void InitAirshipVisual() override;

private:
    void InitPersonalRewards();
    void FlyBalloon(TOALeaderboardPresentBalloon& balloon);
    std::vector<PremiumAirshipInfo> PremiumAirships() const;

    Ref<Node> _balloons{this, "balloons"};
    Ref<Node> _fxBalloonDestroy{this, "fxBalloonDestroy"};
    Ref<Node> _premiumAirshipVisual{this, "premiumLook"};
    Ref<Node> _premiumAirships{this, "premiumLooks"};
    Handle<Node> _anchorBottom, _anchorTop;
    std::function<void(TOALeaderboardPresentBalloon&)> _balloonClicked;
    std::vector<int> _flown;
};

/// The badge of the race's league, whose tap names the leagues.
class TOALeaderboardLeagueIcon : public Component {
public:
    void OnCreate();
    void Init(const std::string& bundleId);
    void SetLeague(int leagueIndex);

private:
    Ref<Node> _leagueIcons{this, "icons"};
    Ref<UniversalButton> _tooltipBtn{this, "icons"};
    Ref<Node> _tooltipRoot{this, "tooltipRoot"};
    Ref<TooltipUI> _tooltip{this, "tooltip"};
    Ref<Node> _tooltipLeaguesGlows{this, "glows"};
    std::string _bundleId;
};

/// One personal reward on the bar: not reached, reached and waiting, or taken.
class TOALeaderboardProgressReward : public Component {
public:
    static constexpr float CHECKMARK_ANIM_DURATION = 1.0f;
    KAVRO_NESTED_ENUM(VisualState, None = 0, NotGained = 1, ReadyToGain = 2, Gained = 3)

    void Init(int id, int score, std::vector<Reward> rewards, float maxScore,
              std::function<void(TOALeaderboardProgressReward&)> clickCallback);
    void ShowAsNotGained();
    void ShowAsReadyToGain();
    void ShowAsGained(bool withCheckmark, bool withCheckmarkAnim, Action callback = {});

    int RewardId() const { return _rewardId; }
    int RewardScore() const { return _rewardScore; }
    const std::vector<Reward>& Rewards() const { return _rewards; }
    VisualState State() const { return _state; }
    Node& TooltipRoot() const { return *_tooltipRoot; }

private:
    Ref<Animator> _animator{this, "present"};
    Ref<Animator> _checkmark{this, "checkmark"};
    Ref<Node> _gained{this, "gained"};
    Ref<Node> _active{this, "active"};
    Ref<Node> _glow{this, "glow"};
    Ref<LocalizedText> _score{this, "score"};
    Ref<UniversalButton> _tooltipBtn{this, "button"};
    Ref<Node> _tooltipRoot{this, "tooltipRoot"};
    std::string _animPrefix = "present";
    int _rewardId = 0;
    int _rewardScore = 0;
    std::vector<Reward> _rewards;
    VisualState _state = VisualState::None;
    Action _checkmarkAnimCallback;
    std::function<void(TOALeaderboardProgressReward&)> _clickCallback;
    Owner _checkmarkTimer;
};

/// The personal rewards on a bar under the race.
class TOALeaderboardProgressBar : public Component {
public:
    void Init(std::shared_ptr<TOAModel> model, GameSession& gameSession);
    void SetScore(float score, bool isAnim);
    void UpdateScoreRewards(std::optional<int> score = std::nullopt);
    void OnRewardWindowOpened(int rewardId);
    void OnRewardWindowClosed(int rewardId);
    void CheckFinalProgress(bool useAnim);
    void ShowRewardTooltip(TOALeaderboardProgressReward& targetReward);

private:
    void InitScoreRewards();
    TOALeaderboardProgressReward* RewardOf(int rewardId) const;
    float MaxScore() const;

    Ref<Animator> _propellerAnimator{this, "propeller"};
    Ref<Node> _fill{this, "fill"};
    Ref<LocalizedText> _scoreLabel{this, "scoreLabel"};
    Ref<LocalizedText> _scoreLabelCompleted{this, "scoreLabelCompleted"};
    Ref<Node> _barCompleted{this, "barCompleted"};
    Ref<Node> _markers{this, "markers"};
    Ref<Node> _rewardsMarks{this, "marks"};
    Ref<Node> _finalProgressRoot{this, "finalProgress"};
    Ref<Animator> _finalProgressAnimator{this, "finalProgress"};
    Ref<LocalizedText> _lblConquest{this, "conquest"};
    Ref<Node> _bar{this, "bar"};
    Ref<Node> _rewardsTooltip{this, "rewardsTooltip"};
    GameSession* _gameSession = nullptr;
    std::shared_ptr<TOAModel> _model;
    float _fullWidth = 0;
    bool _propellerAnimPlayed = false;
};

class TOALeaderboardPopup : public UIPopupBase {
public:
    static constexpr float FLY_MIN_DURATION = 2.0f;
    static constexpr float FLY_MAX_DURATION = 5.0f;
    static constexpr float FLY_SPEED = 8.0f / 15.0f;

    void Initialize(const std::string& toId, std::shared_ptr<LeaderBoardData> data);
    void CloseWithTween() { TweenOutAndClose(); }
    void ShowRewardTooltip(TOALeaderBoardRenderer& targetItem);
    void ScrollToPlayer();
    TOALeaderboardProgressBar& ProgressBar() const { return *_progressBar; }
    Node& PlayButtonHighlight() const { return *_playButtonHighlight; }
    const std::vector<Handle<TOALeaderBoardRenderer>>& Renderers() const { return _renderers; }

protected:
    void OnCreate(GameSession* gameSession) override;
    void OnDoDestroy() override;
    void HandleDeviceExitButton() override { CloseWithTween(); }

private:
    void LateUpdate() override;
    void BuildLeaderboard(const LeaderBoardData& data, int score);
    void ClearLanes();
    void AnimateScore(TOALeaderBoardRenderer& renderer, int score, float duration, bool own);
    void ShowBalloonTooltip(TOALeaderboardPresentBalloon& balloon);
    void ShowTooltipAt(Node& tooltipFrame, Node& target);
    void OnScrollValueChanged();
    void TryShowInitialInfo();
    void TryShowReward();
    void EnableScroll(bool value);
    void UpdateDistributionTimer();
    void OnPlayButtonClicked();

    Ref<UniversalButton> _infoButton{this, "infoButton"};
    Ref<ScrollView> _scroller{this, "scroller"};
    Ref<ScrollView> _lanesScroller{this, "lanesScroller"};
    Ref<Node> _usersRoot{this, "usersRoot"};
    Ref<Node> _spinner{this, "spinner"};
    Ref<Node> _rowTemplate{this, "rowTemplate"};
    Ref<TOAOwnLeaderboardRenderer> _ownRenderer{this, "ownRenderer"};
    Ref<LocalizedText> _timerText{this, "timerText"};
    Ref<TOALeaderboardLeagueIcon> _leagueIcon{this, "leagueIcon"};
    Ref<Node> _placeRewardsTooltip_NoLabel{this, "placeTooltip"};
    Ref<Node> _placeRewardsTooltip_WithLabel{this, "placeTooltipTitled"};
    Ref<Node> _balloonTooltip{this, "balloonTooltip"};
    Ref<Node> _presentBottom{this, "presentBottom"};
    Ref<Node> _presentTop{this, "presentTop"};
    Ref<UniversalButton> _playButton{this, "playButton"};
    Ref<Node> _playButtonCover{this, "playCover"};
    Ref<Node> _playButtonHighlight{this, "playHighlight"};
    Ref<TOALeaderboardProgressBar> _progressBar{this, "progressBar"};

    std::vector<Handle<TOALeaderBoardRenderer>> _renderers;
    std::vector<Tween> _tweens;
    std::shared_ptr<TOAModel> _toModel;
    // The tooltip that is open and what it points at, followed while the board scrolls.
    Handle<Node> _tooltipFrame, _tooltipTarget;
    float _leaderboardWidth = 0;
    Owner _timer;
    // The score tweens run around by each flight, which outlives the window.
    std::vector<Sequence> _flights;
    // The player's own flight while it holds the board's input; a race that ends under it ends the flight unlanded.
    Sequence _ownFlight;
    bool _isHeldByOwnFlight = false;
    // The introduction and the presents follow the player's lane once for each opening, however often it is built.
    bool _chainStarted = false;
};

/// One present that pays one personal reward; at the end of a race also the consolation.
class TOAPersonalRewardUI : public TOPrizeWindowBase {
public:
    static constexpr float OPEN_ANIM_DURATION = 1.5f;
    static constexpr float SHOW_REWARD_DELAY = 7.0f / 6.0f;

    // Box i of the layout belongs to reward id i + 1: the clip that opens it, and its shine.
    struct PresentBox {
        std::string AnimName;
        Handle<Node> Shine;
    };

    void Initialize(const std::string& toId, int rewardInd, Action onClick, Action onComplete);
    void InitializeAsBoobyReward(const std::string& toId, const std::vector<Reward>& rewards, Action onClick,
                                 Action onComplete);

protected:
    void CloseBox() override;

private:
    void Init(Action onClick, Action onComplete, std::optional<std::vector<Reward>> rewards);
    void OnChestOpenCompleted() { OnBoxOpened(); }
    std::vector<PresentBox> PresentBoxes() const;

    Ref<Node> _presentBoxesTransform{this, "presents"};
    Ref<Animator> _presentBoxesAnimator{this, "presents"};
    std::shared_ptr<TOAModel> _model;
    int _rewardInd = 1;
};

/// The cup of the final place, rising in two seconds.
class TOARewardCupsPanel : public UIElement {
public:
    // A cup of the layout ("cup_<kind>"), for the kind of reward it stands for.
    struct TORewardCupInstance {
        TournamentRewardTypes RewardType = TournamentRewardTypes::NONE;
        Handle<Node> Cup;
        Animator* CupAnimator = nullptr;
    };

    static constexpr float APPEAR_ANIM_DURATION = 2.0f;

    void Initialize(TournamentRewardTypes chestType);
    void AnimateOpen(Action onOpenCompleteAction);
    void AnimateClose(float duration);
    float GetCurrentAnimationDuration() const { return APPEAR_ANIM_DURATION; }

private:
    std::vector<TORewardCupInstance> Cups() const;

    Ref<Node> _cups{this, "cups"};
    Ref<Node> _shine{this, "shine"};
    Handle<Node> _currentCup;
    Action _onOpenCompleteAction;
    Owner _opening;
};

/// The cup and the rewards of the final place.
class TOARewardUI : public TOPrizeWindowBase {
public:
    void InitializeAsResultReward(const std::string& toId, Action onClick, Action onComplete);
    void InitializeAsInitialReward(const std::string& toId, Action onClick, Action onComplete);

protected:
    void CloseBox() override;

private:
    void Init(Action onClick, Action onComplete);
    void OnCupAppearCompleted() { OnBoxOpened(); }

    Ref<TOARewardCupsPanel> _cupsPanel{this, "cupsPanel"};
    std::shared_ptr<TOAModel> _toModel;
};

class TOALeagueChangePopup : public TOLeagueChangePopup {};

/// One airship of the choice.
class TOAAirshipChoose_Airship : public Component {
public:
    void Init(int airshipLook, const std::string& bundleId, int ind, std::string nameKey, bool isPremium,
              std::function<void(TOAAirshipChoose_Airship&)> onClick);
    void Select();
    void Deselect();
    Node& GetArrowRoot() const { return *_arrowRoot; }

    int Index() const { return _index; }
    const std::string& NameKey() const { return _nameKey; }
    bool IsPremium() const { return _isPremium; }

private:
    Ref<LocalizedText> _name{this, "name"};
    Ref<Node> _looks{this, "looks"};
    Ref<Node> _checkMark{this, "checkMark"};
    Ref<UniversalButton> _button{this, "button"};
    Ref<Node> _arrowRoot{this, "arrowRoot"};
    int _index = -1;
    std::string _nameKey;
    bool _isPremium = false;
};

/// The choice of an airship, which joins the race.
class TOAAirshipChoosePopup : public UIPopupBase {
public:
    struct AirshipInfo {
        std::string NameKey;
        int Look = 0;
        int Index = 0;
        int SortingIndex = 0;
        std::string PremiumId;
        bool IsPremium() const { return !PremiumId.empty(); }
    };
    static const std::vector<AirshipInfo> Airships;
    // How long nothing may be chosen before the pointer shows an airship.
    static constexpr float ArrowDelay = 10.0f;

    void Initialize(const std::string& tournamentId);
    const std::vector<Handle<TOAAirshipChoose_Airship>>& Items() const { return _airships; }

protected:
    void HandleDeviceExitButton() override { TweenOutAndClose(); }

private:
    void InitAirships();
    void OrderAirshipsByColumns();
    float CellWidth() const;
    void ScrollPage(int delta);
    void OnScrollValueChanged();
    void HideArrow();
    void ShowArrow();
    void OnAirshipClicked(TOAAirshipChoose_Airship& airship);
    void OnChooseButtonClicked();
    void UpdateTimer();

    Ref<LocalizedText> _timerText{this, "timerText"};
    Ref<LocalizedText> _instructionText{this, "instruction"};
    Ref<LocalizedText> _descriptionText{this, "description"};
    Ref<UniversalButton> _button{this, "chooseButton"};
    Ref<UniversalButton> _grayButton{this, "grayButton"};
    Ref<UniversalButton> _buttonArrowLeft{this, "arrowLeft"};
    Ref<UniversalButton> _buttonArrowRight{this, "arrowRight"};
    Ref<ScrollView> _scroller{this, "scroller"};
    Ref<GridLayout> _grid{this, "grid"};
    Ref<Node> _itemTemplate{this, "itemTemplate"};
    Ref<Node> _body{this, "body"};
    Handle<TutorialArrowUI> _arrow;
    Owner _arrowSchedule;
    std::shared_ptr<TOAModel> _toModel;
    std::vector<Handle<TOAAirshipChoose_Airship>> _airships;
    Handle<TOAAirshipChoose_Airship> _selectedAirship;
    Owner _timer;
};

/// The two steps that introduce the race once, over its board.
class TOAInitialInfoPopup : public UIPopupBase {
public:
    void Init(const std::string& tournamentId, std::function<void()> closeCallback);

protected:
    void HandleDeviceExitButton() override { Next(); }

    void OnDoDestroy() override;

private:
    void Next();
    // The airship's pilot says it in a speech bubble that fades in.
    void ShowMessage(Node& container, UILocalizedTextData text);
    // The board's bar of presents, shown over this window's veil while the second step tells of it.
    void LiftProgressBar(TOALeaderboardPopup* board);

    Ref<LocalizedText> _continueText{this, "continue"};
    Ref<Node> _step1{this, "step1"};
    Ref<Animator> _step1_Shine{this, "shine"};
    Ref<Node> _step1_MessageContainer{this, "step1Message"};
    Ref<Node> _step2{this, "step2"};
    Ref<Node> _step2_MessageContainer{this, "step2Message"};
    Ref<Node> _step2Presents{this, "step2Presents"};
    std::shared_ptr<TOAModel> _toModel;
    std::function<void()> _closeCallback;
    Handle<Node> _liftedBar;
    int _step = 1;
};

/// The rules.
class TOAInfoPopup : public UIPopupBase {
public:
    void Init(const std::string& bundleId);

protected:
    void OnOrientationChange(MobileOrientation orientation) override;
    void HandleDeviceExitButton() override { TweenOutAndClose(); }

private:
    Ref<Animator> _animator{this, "steps"};
    Ref<Node> _lblsStep1{this, "step1"};
    Ref<Node> _lblsStep2{this, "step2"};
    Ref<Node> _lblsStep3{this, "step3"};
    Ref<LocalizedText> _lblWin{this, "win"};
    Ref<LocalizedText> _lblContinue{this, "proceed"};
};

class IconSlotTOA : public IconSlotOfferBase {
public:
    void Initialize(GameSession& gameSession, const TOAStateData& state);
    int Order() const override { return 30; }
    void SetCurrentLeagueIcon(int currentLeague);

protected:
    void OnUpdate() override;
    void OnBtnClicked() override;

private:
    Ref<Node> _leagueIcons{this, "leagueIcons"};
    Ref<Node> _giftIcon{this, "giftIcon"};
    GameSession* _gameSession = nullptr;
    std::shared_ptr<TOAModel> _toModel;
};

/// The propellers that the lost level has collected, which giving up loses.
class TOAMatch3DefeatDecorator : public BaseUIDecorator, public ISubscriber<UIClosingEvent> {
public:
    TOAMatch3DefeatDecorator();
    void OnEvent(const UIClosingEvent& e) override;

protected:
    void DoDecorate(UiBase& ui, GameSession& gameSession, bool firstTime) override;

private:
    std::vector<TOPreDefeatSlot*> _slots;
};

}  // namespace Kavro
