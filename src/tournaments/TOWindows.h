// The windows of the colour or bonus tournament: its leaderboard, its reward chest, the league change and champion
// popups, the information pages with the league ladder, the level's "+N" and its icon in the town.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/events/GlobalEventManager.h"
#include "platform/controls/ScrollView.h"
#include "platform/motion/Animator.h"
#include "platform/motion/Tween.h"
#include "tournaments/TOConfig.h"
#include "tournaments/TOEvents.h"
#include "tournaments/TOLeaderboardRows.h"
#include "town/icons/IconSlots.h"
#include "ui/rewards/RewardPanels.h"
#include "ui/texts/LocalizedText.h"
#include "ui/texts/TournamentTextIds.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

class TOModel;
class TOModelBase;
class TOStateData;

class TOLeaderboardPopup : public UIPopupBase, public ISubscriber<TOLeaderboardChangedEvent> {
public:
    /// Every move and count lasts this long, and starts after as long again.
    static constexpr float TWEEN_DURATION = 1.0f;

    /// `data` may be null until the board arrives.
    void Initialize(std::shared_ptr<TOModel> toModel, std::shared_ptr<LeaderBoardData> data);
    void OnEvent(const TOLeaderboardChangedEvent& e) override;
    void CloseWithTween();

    const std::vector<Handle<TOLeaderBoardRenderer>>& Renderers() const { return _renderers; }
    bool IsBuilt() const { return !_spinner->IsActiveSelf(); }

protected:
    void OnCreate(GameSession* gameSession) override;
    void OnDoDestroy() override;
    void HandleDeviceExitButton() override { CloseWithTween(); }

    // What the kinds of tournament share: the board of any kind, with its target's sprite.
    void Open(std::shared_ptr<TOModelBase> toModel, const Sprite& targetSprite, std::shared_ptr<LeaderBoardData> data);
    virtual std::string TitleKey() const;
    virtual std::vector<TextDataBase> LeagueTitle(int league) const;
    /// Runs the move from the place last seen to the current one; by default at once, after a pause.
    virtual void StartReplay(int startIndex, int finalIndex);
    virtual void OnInfoButtonClickHandler();
    void AnimateShift(int startIndex, int finalIndex);
    void AnimateScore();
    void EnableScroll(bool enable);

    std::shared_ptr<TOModelBase> _toModel;
    /// The pause before each move; the medal board schedules its replay itself.
    float _replayDelay = TWEEN_DURATION;
    /// Whether the count records what the player has seen when it ends.
    bool _recordSeenAtEnd = true;
    /// Whether the hidden row that the player's own row rides on is filled too; the medal board only hides it.
    bool _fillPlayersPlace = true;

private:
    void BuildLeaderboard(const LeaderBoardData& data);
    void Scroll(const Node& row);
    float GetPanelPositionY(const Node& row) const;
    void OnScrollValueChanged();
    void ShowRewardTooltip(TOLeaderBoardRenderer& row);
    void UpdateDistributionTimer();
    void OnFBClickHandler();
    void KillTweens();

    Ref<UniversalButton> _infoButton{this, "infoButton"};
    Ref<ScrollView> _scroller{this, "scroller"};
    Ref<Node> _content{this, "content"};
    Ref<Node> _spinner{this, "spinner"};
    Ref<Node> _rowTemplate{this, "rowTemplate"};
    Ref<TOOwnLeaderboardRenderer> _ownRenderer{this, "ownRenderer"};
    Ref<LocalizedText> _leagueTitle{this, "leagueTitle"};
    Ref<LocalizedText> _timerText{this, "timerText"};
    Ref<Node> _decorInitial{this, "decorInitial"};
    Ref<Node> _decorations{this, "decorations"};
    Ref<Node> _leagueIcons{this, "leagueIcons"};
    Ref<TOSpineActor> _actor{this, "actor", RefNeed::Optional};
    Ref<Node> _rewardsTooltip{this, "rewardsTooltip"};

    Handle<TOLeaderBoardRenderer> _ownRendererTarget;
    std::vector<Handle<TOLeaderBoardRenderer>> _renderers;
    std::vector<Tween> _tweens;
    Sprite _targetItemSprite;
    Owner _timer;
    bool _scrollEnabled = true;
};

/// The chest of one reward kind opening.
class TORewardChestPanel : public UIElement {
public:
    void Initialize(TournamentRewardTypes chestType);
    void AnimateOpen(Action onComplete);
    void AnimateClose(float duration);
    float GetCurrentAnimationDuration() const;

    /// One chest of the panel: the reward kind it stands for, its object and its opening animation.
    struct TORewardChestInstance {
        TournamentRewardTypes RewardType = TournamentRewardTypes::NONE;
        Node* Chest = nullptr;
        Animator* Graphic = nullptr;
    };

private:
    // The first chest of the kind, else the wooden one.
    const TORewardChestInstance* GetChest(TournamentRewardTypes type) const;
    void ActivateShine();

    Ref<Node> _chestsRoot{this, "chests"};
    Ref<Node> _shine{this, "shine"};
    std::vector<TORewardChestInstance> _chests;
    const TORewardChestInstance* _currentChest = nullptr;
    Owner _opening;
};

/// What the prize windows of every tournament kind share: a box (chest, cup or present) that opens, the rewards that
/// come out of it and are paid at that moment, whatever the player taps later, and a tap that is taken only once the
/// box has opened, and that closes the window.
class TOPrizeWindowBase : public UIPopupBase {
protected:
    // Fills the rewards, titles the window and takes the tap only once the box has opened; then tweens in.
    void OpenPrize(std::span<const Reward> rewards, Action onClick, Action onComplete);
    // The rewards come out and are paid.
    void ShowReward();
    // The box has opened: the continue text fades in and the tap is taken.
    void OnBoxOpened();
    void HandleDeviceExitButton() override;
    void OnClose();
    // The box goes away over the window's tween.
    virtual void CloseBox() = 0;
    // Then the veil clears and the window closes.
    virtual void OnCloseCompleted();

    Ref<LocalizedText> _continueText{this, "continue"};
    Ref<RewardsPanel> _rewardsPanel{this, "rewards"};
    Action _onCompleteAction;
    Action _onClickAction;
    bool _closable = false;
};

class TORewardUI : public TOPrizeWindowBase {
public:
    void InitializeAsInitialReward(const std::string& toId, Action onClick, Action onComplete);
    void InitializeAsResultReward(const std::string& toId, Action onClick, Action onComplete);

protected:
    /// Any kind of tournament's chest: the model gives the kind of reward and its contents.
    void Init(std::shared_ptr<TOModelBase> toModel, Action onClick, Action onComplete);
    void CloseBox() override;
    // What follows the chest, the leaderboard or the league's news, is under way before the chest's window closes.
    void OnCloseCompleted() override;

private:
    void OnChestOpenCompleted() { OnBoxOpened(); }

    Ref<TORewardChestPanel> _chestPanel{this, "chestPanel"};
    std::shared_ptr<TOModelBase> _toModel;
};

/// The ladder of leagues on an arc, turning from the old league to the new one.
class TOLeagueChangePopup : public UIPopupBase {
public:
    struct LeagueItemParameters {
        Vec2 Position;
        float Scale = 1;
    };
    static const std::vector<LeagueItemParameters> ItemsParameters;

    /// One league on the arc: its rectangle and the animator of its emblem.
    class LeagueItem {
    public:
        explicit LeagueItem(Node& rect) : _rect(&rect), _animator(rect.Get<Animator>()) {}
        Node& Rect() const { return *_rect; }
        void Play(std::string_view stateName) const {
            if (_animator) _animator->Play(stateName);
        }

    private:
        Node* _rect;
        Animator* _animator;
    };

    /// The emblem states of one kind of ladder.
    struct LeagueStates {
        std::string_view Idle, Passed, Locked, PromoteOld, DemoteOld, PromoteNew, DemoteNew;
    };

    void Initialize(const std::string& toId, const std::string& bundleId, int fromLeague, int toLeague, bool promote);

protected:
    void Open(const std::string& toId, const std::string& bundleId, std::vector<TextDataBase> leagueText,
              const LeagueStates& states, int fromLeague, int toLeague, bool promote);
    void HandleDeviceExitButton() override;

private:
    int SlotOf(int item, int centre) const;
    void InitializeLeagues(int from);
    void ChangeLeague(int from, int to, bool promote);
    void MoveLeagues(int to, bool promote);
    void OnChangeLeagueCompleted();
    void UpdateSortingOrders(int centre);
    Node& Item(int league) const;
    void PlayItem(int league, std::string_view state) const;

    Ref<LocalizedText> _leagueText{this, "leagueText"};
    Ref<Node> _leagueItemsRoot{this, "leagueItems"};
    Ref<LocalizedText> _continueText{this, "continue"};
    float _initialAnimationDelay = 0.6f;
    std::string _toId;
    std::string _bundleId;
    std::vector<LeagueItem> _leagueItems;
    const LeagueStates* _states = nullptr;
    bool _closable = false;
};

class TOLeagueChampionPopup : public UIPopupBase {
public:
    void Initialize(const std::string& bundleId, int place);

private:
    Ref<LocalizedText> _placeText{this, "placeText"};
    Ref<LocalizedText> _continueText{this, "continue"};
    Ref<Node> _cups{this, "cups"};
    std::string _bundleId;
    int _place = 0;
};

class TOLeaguePanelItem : public Component {
public:
    void Initialize(int thisLeague, int currentLeague);

private:
    Ref<Node> _leagues{this, "leagues"};
    Ref<Node> _activeVisual{this, "activeVisual"};
    Ref<LocalizedText> _activeText{this, "activeText"};
    Ref<Node> _passiveVisual{this, "passiveVisual"};
    Ref<LocalizedText> _passiveText{this, "passiveText"};
    Ref<Node> _grayscaleEffect{this, "grayscale"};
};

/// One strip of the league ladder; the window shows the column in portrait and the row in landscape.
class TOLeagueBasePanelUI : public Component {
public:
    virtual void Initialize(std::shared_ptr<TOModel> toModel, int leaguesCount);
    /// Scrolls to the player's league.
    void HandleOrientation();
    /// Slides the strip out, then runs completed.
    virtual void OnClose(Action completed) = 0;

protected:
    virtual void Scroll(const Node& item) = 0;
    // Where the content stands to show the item, by the items' widths or heights.
    float GetPanelPosition(const Node& item, bool widths) const;
    // The strip comes in from `away` (an offset from where the layout places it), and goes back there.
    void SlideIn(Vec2 away);
    void SlideOut(Vec2 away, Action completed);

    float _tweenDuration = 0.15f;

    Ref<LocalizedText> _titleText{this, "title"};
    Ref<Node> _itemTemplate{this, "itemTemplate"};
    Ref<ScrollView> _scroller{this, "scroller"};
    Node* _viewportRect = nullptr;
    std::shared_ptr<TOModel> _toModel;
    std::vector<Handle<TOLeaguePanelItem>> _currentItems;

private:
    Vec2 _restPosition;
};

/// The column beside the page in landscape: the top league first; it slides in from the side.
class TOLeagueHorizontalPanelUI : public TOLeagueBasePanelUI {
public:
    void Initialize(std::shared_ptr<TOModel> toModel, int leaguesCount) override;
    void OnClose(Action completed) override;

protected:
    void Scroll(const Node& item) override;
    float GetPanelPositionY(const Node& item) const { return GetPanelPosition(item, false); }
};

/// The row under the page in portrait: the lowest league first; it slides up from below.
class TOLeagueVerticalPanelUI : public TOLeagueBasePanelUI {
public:
    void Initialize(std::shared_ptr<TOModel> toModel, int leaguesCount) override;
    void OnClose(Action completed) override;

protected:
    void Scroll(const Node& item) override;
    float GetPanelPositionX(const Node& item) const { return GetPanelPosition(item, true); }
};

class TOLeaguePanelUI : public UiBase {
public:
    void Initialize(std::shared_ptr<TOModel> model, int leaguesCount);
    void OnClose();
    void OnCloseCompleted();

protected:
    void OnOrientationChange(MobileOrientation orientation) override;

private:
    void HandleOrientation();

    Ref<TOLeagueVerticalPanelUI> _verticalPanel{this, "verticalPanel"};
    Ref<TOLeagueHorizontalPanelUI> _hozirontalPanel{this, "horizontalPanel"};
    bool _closing = false;
};

class TOInfoPopup : public UIPopupBase {
public:
    void InitializeAsNotJoined(std::shared_ptr<TOModel> toModel);
    void InitializeAsJoined(std::shared_ptr<TOModel> toModel);
    void InitializeAsLeagueInfo(std::shared_ptr<TOModel> toModel, GameSession& gameSession);

protected:
    void OnOrientationChange(MobileOrientation orientation) override;
    void HandleDeviceExitButton() override { OnClose(); }

private:
    void Init(std::shared_ptr<TOModel> toModel);
    void SetAdditionalSize(Vec2 extra);
    void HandleOrientation();
    void UpdateTimer();
    void Describe(const std::string& first, const std::string& second);
    void OnClose();
    void OnCloseCompleted();

    Ref<LocalizedText> _timerText{this, "timerText"};
    Ref<LocalizedText> _descriptionText{this, "description"};
    Ref<LocalizedText> _hintText{this, "hint"};
    Ref<UniversalButton> _playButton{this, "playButton"};
    Ref<Node> _notJoinedBack{this, "notJoinedBack"};
    Ref<Node> _joinedBack{this, "joinedBack"};
    Ref<Node> _leaguesRoot{this, "leagues"};
    Ref<TOSpineActor> _actor{this, "actor"};

public:
    /// A league's emblem on the page, idling in that league's own state.
    struct LeagueAnimatorInfo {
        std::string LeagueName;
        Animator* LeagueAnimator = nullptr;
    };

private:
    std::vector<LeagueAnimatorInfo> _leaguesAnimators;

    std::optional<Vec2> _originalPopupSize;
    std::shared_ptr<TOModel> _toModel;
    bool _openLeaderboardOnClose = false;
    TOLeaguePanelUI* _leaguesPanel = nullptr;
    Owner _timer;
};

/// The points that a won level brought, shown before the level's result window.
class TOCountLevelPopup : public UIPopupBase {
public:
    void Initialize(int count);

protected:
    void HandleDeviceExitButton() override;
    // The count has come in and can be tapped away.
    virtual void OnCountShown() {}

private:
    void OnClose();
    void OnCloseCompleted();

    Ref<LocalizedText> _countText{this, "count"};
    Ref<Node> _countAndGlowAnim{this, "countAndGlow"};
    // The medal tournament shows its medal in the mascot's place.
    Ref<TOSpineActor> _actor{this, "actor", RefNeed::Optional};
    float _autoCloseTimeSec = 2.5f;
    Owner _autoClose;
    bool _closable = false;
};

class IconSlotTO : public IconSlotOfferBase, public ISubscriber<TOLeagueStartedWithChangedEvent> {
public:
    void Initialize(GameSession& gameSession, const TOStateData& state);
    int Order() const override { return 30; }

    void OnEvent(const TOLeagueStartedWithChangedEvent& e) override;
    void SetCurrentLeagueIcon(int currentLeague);

protected:
    void OnUpdate() override;
    void OnBtnClicked() override;
    void OnDoDestroy() override { Unsubscribe(); }

private:
    void SetInitState();
    void SetInProgressState();
    void SetResultState();
    void UpdateCurrentPlaceInLeaderboard();
    UILocalizedTextData TimeLeft() const;

    Ref<Node> _leagueIcons{this, "leagueIcons"};
    Ref<Node> _playerLeaderboardPositionIcon{this, "placeIcon", RefNeed::Optional};
    Ref<LocalizedText> _playerLeaderboardPositionText{this, "placeText", RefNeed::Optional};
    Ref<Node> _giftIcon{this, "giftIcon"};
    GameSession* _gameSession = nullptr;
    std::shared_ptr<TOModel> _toModel;
};

}  // namespace Kavro
