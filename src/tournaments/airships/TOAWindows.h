// The windows of the airship race: the race itself, one lane a participant with the airships flying as far right as
// their scores; the bar of personal rewards; the present that pays one; the chest of the final place; the choice of
// an airship; the first introduction and the rules; the league popups; the icon in the town; and the propellers at
// stake when a level is lost.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/events/GlobalEventManager.h"
#include "match3/screens/defeat/LoosesPanel.h"
#include "platform/controls/ScrollView.h"
#include "platform/motion/Tween.h"
#include "tournaments/LeaderBoardData.h"
#include "tournaments/TOWindows.h"
#include "ui/widgets/Tooltips.h"
#include "ui/windows/UIDecorator.h"
#include "ui/windows/UIEvents.h"

namespace Kavro {

class AvatarLoader;
class TOAModel;
class TOAStateData;
class TOPreDefeatSlot;

namespace TextId {
std::string GetTOALeagueTitle(int league);
std::string GetTOASelectAirshipNameShip(const std::string& bundleId, const std::string& nameKey);
std::string GetTOATooltipScore(const std::string& bundleId);
}  // namespace TextId

/// One lane of the race: who, at which place, and an airship as far along as the score.
class TOALeaderBoardRenderer : public UIElement {
public:
    virtual void Initialize(GameSession& gameSession, std::shared_ptr<TOAModel> model,
                            std::shared_ptr<LeaderBoardItemData> data, float pixelsPerScore, float minScore);
    virtual void SetScore(float score);
    void SetPlace(int place);
    void SetFxTrayEnabled(bool enabled);

    const std::shared_ptr<LeaderBoardItemData>& Data() const { return _data; }
    int Place() const { return _data->Place; }
    int Score() const { return _data->Score; }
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
    Ref<LocalizedText> _positionLabel{this, "position"};
    Ref<Node> _positions{this, "positions"};
    Ref<LocalizedText> _username{this, "username"};
    Ref<LocalizedText> _points{this, "points"};
    Ref<Node> _prizes{this, "prizes"};
};

/// The player's lane, with the presents of the personal rewards that the airship picks up on its way.
class TOAOwnLeaderboardRenderer : public TOALeaderBoardRenderer {
public:
    void Initialize(GameSession& gameSession, std::shared_ptr<TOAModel> model,
                    std::shared_ptr<LeaderBoardItemData> data, float pixelsPerScore, float minScore) override;
    void SetScore(float score) override;

protected:
    int GetAirshipInd() override;
    void InitAvatar(const LeaderBoardItemData& data) override;

private:
    Ref<Node> _balloons{this, "balloons"};
    std::vector<int> _balloonScores;
};

/// The personal rewards on a bar under the race.
class TOALeaderboardProgressBar : public Component {
public:
    void Init(std::shared_ptr<TOAModel> model, GameSession& gameSession);
    void SetScore(float score, bool isAnim);
    void OnRewardWindowOpened(int rewardId);
    void OnRewardWindowClosed(int rewardId);
    void CheckFinalProgress(bool useAnim);

private:
    Ref<Node> _fill{this, "fill"};
    Ref<LocalizedText> _scoreLabel{this, "scoreLabel"};
    Ref<Node> _markers{this, "markers"};
    Ref<Node> _finalProgressRoot{this, "finalProgress"};
    Ref<LocalizedText> _lblConquest{this, "conquest"};
    Ref<Node> _bar{this, "bar"};
    std::shared_ptr<TOAModel> _model;
    float _fullWidth = 0;
    float _maxScore = 1;
};

class TOALeaderboardPopup : public UIPopupBase {
public:
    static constexpr float FLY_MIN_DURATION = 2.0f;
    static constexpr float FLY_MAX_DURATION = 5.0f;
    static constexpr float FLY_SPEED = 8.0f / 15.0f;

    void Initialize(const std::string& toId, std::shared_ptr<LeaderBoardData> data);
    void CloseWithTween() { TweenOutAndClose(); }
    TOALeaderboardProgressBar& ProgressBar() const { return *_progressBar; }

protected:
    void OnCreate(GameSession* gameSession) override;
    void OnDoDestroy() override;
    void HandleDeviceExitButton() override { CloseWithTween(); }

private:
    void BuildLeaderboard(const LeaderBoardData& data, int score);
    void AnimateScore(TOALeaderBoardRenderer& renderer, int score, float duration, bool own);
    void TryShowInitialInfo();
    void TryShowReward();
    void EnableScroll(bool value);
    void UpdateDistributionTimer();
    void OnPlayButtonClicked();

    Ref<UniversalButton> _infoButton{this, "infoButton"};
    Ref<ScrollView> _scroller{this, "scroller"};
    Ref<Node> _spinner{this, "spinner"};
    Ref<Node> _rowTemplate{this, "rowTemplate"};
    Ref<TOAOwnLeaderboardRenderer> _ownRenderer{this, "ownRenderer"};
    Ref<LocalizedText> _timerText{this, "timerText"};
    Ref<LocalizedText> _leagueTitle{this, "leagueTitle"};
    Ref<Node> _leagueIcons{this, "leagueIcons"};
    Ref<UniversalButton> _playButton{this, "playButton"};
    Ref<Node> _playButtonCover{this, "playCover"};
    Ref<TOALeaderboardProgressBar> _progressBar{this, "progressBar"};

    std::vector<Handle<TOALeaderBoardRenderer>> _renderers;
    std::vector<Tween> _tweens;
    std::shared_ptr<TOAModel> _toModel;
    Owner _timer;
};

/// One present that pays one personal reward; at the end of a race also the consolation.
class TOAPersonalRewardUI : public UIPopupBase {
public:
    static constexpr float OPEN_ANIM_DURATION = 1.5f;
    static constexpr float SHOW_REWARD_DELAY = 7.0f / 6.0f;

    void Initialize(const std::string& toId, int rewardInd, Action onClick, Action onComplete);
    void InitializeAsBoobyReward(const std::string& toId, const std::vector<Reward>& rewards, Action onClick,
                                 Action onComplete);

protected:
    void HandleDeviceExitButton() override;

private:
    void Init(Action onClick, Action onComplete, std::optional<std::vector<Reward>> rewards);
    void OnClose();

    Ref<LocalizedText> _continueText{this, "continue"};
    Ref<RewardsPanel> _rewardsPanel{this, "rewards"};
    Ref<Node> _presentBoxes{this, "presents"};
    std::shared_ptr<TOAModel> _model;
    int _rewardInd = 1;
    Action _onCompleteAction;
    Action _onClickAction;
    bool _closable = false;
};

class TOARewardUI : public TORewardUI {
public:
    void InitializeAsResultReward(const std::string& toId, Action onClick, Action onComplete);
};

class TOALeagueChangePopup : public TOLeagueChangePopup {};

/// One airship of the choice.
class TOAAirshipChoose_Airship : public Component {
public:
    void Init(int airshipLook, const std::string& bundleId, int ind, std::string nameKey, bool isPremium,
              std::function<void(TOAAirshipChoose_Airship&)> onClick);
    void Select();
    void Deselect();

    int Index() const { return _index; }
    const std::string& NameKey() const { return _nameKey; }
    bool IsPremium() const { return _isPremium; }

private:
    Ref<LocalizedText> _name{this, "name"};
    Ref<Node> _looks{this, "looks"};
    Ref<Node> _checkMark{this, "checkMark"};
    Ref<UniversalButton> _button{this, "button"};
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

    void Initialize(const std::string& tournamentId);
    const std::vector<Handle<TOAAirshipChoose_Airship>>& Items() const { return _airships; }

protected:
    void HandleDeviceExitButton() override { TweenOutAndClose(); }

private:
    void InitAirships();
    void OnAirshipClicked(TOAAirshipChoose_Airship& airship);
    void OnChooseButtonClicked();
    void UpdateTimer();

    Ref<LocalizedText> _timerText{this, "timerText"};
    Ref<LocalizedText> _instructionText{this, "instruction"};
    Ref<LocalizedText> _descriptionText{this, "description"};
    Ref<UniversalButton> _button{this, "chooseButton"};
    Ref<Node> _grayButton{this, "grayButton"};
    Ref<Node> _grid{this, "grid"};
    Ref<Node> _itemTemplate{this, "itemTemplate"};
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

private:
    void Next();

    Ref<LocalizedText> _continueText{this, "continue"};
    Ref<Node> _step1{this, "step1"};
    Ref<LocalizedText> _step1Text{this, "step1Text"};
    Ref<Node> _step2{this, "step2"};
    Ref<LocalizedText> _step2Text{this, "step2Text"};
    std::shared_ptr<TOAModel> _toModel;
    std::function<void()> _closeCallback;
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
