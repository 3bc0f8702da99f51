// The windows of the medal tournament: its leaderboard with the bar of personal goals, the first page, the chests of
// joining and of the final place, the chest of a personal score step, the rules, the medal a level plays for, the
// league popups, the level's "+N" and its icon in the town.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tournaments/TOWindows.h"
#include "ui/texts/TournamentTextIds.h"
#include "ui/widgets/Tooltips.h"

namespace Kavro {

class GameData;
class TOMModel;
class TOMStateData;

/// The bar of the first three personal score steps, with a gift at each.
class TOMLeaderboardPersonalGoals : public Component {
public:
    static constexpr float TWEEN_DURATION = 1.0f;
    // What the gifts' animators are told: a step paid, a step reached, the last and biggest step reached.
    static constexpr std::string_view GiftOpened = "opened", GiftReached = "reached", BigGiftReached = "big_reached";

    void Initialize(GameSession& gameSession, std::shared_ptr<TOMModel> tomModel);
    void AnimateScore();
    void UpdateScore(int score);
    int ShownScore() const { return _scoreVisual; }

protected:
    void OnDestroy() override { _changeScoreTween.Kill(); }

private:
    Ref<Node> _personalRewardProgressFill{this, "fill"};
    Ref<Node> _personalRewardEarnedTextContainer{this, "earnedContainer"};
    Ref<LocalizedText> _personalRewardEarnedText{this, "earnedText"};
    Ref<LocalizedText> _personalRewardGift1Text{this, "gift1Text"};
    Ref<LocalizedText> _personalRewardGift2Text{this, "gift2Text"};
    Ref<LocalizedText> _personalRewardGift3Text{this, "gift3Text"};
    Ref<Node> _giftsContainer{this, "gifts"};
    Ref<Node> _gift1{this, "gift1"};
    Ref<Node> _gift2{this, "gift2"};
    Ref<Node> _gift3{this, "gift3"};
    Ref<Animator> _gift1Animator{this, "gift1Box"};
    Ref<Animator> _gift2Animator{this, "gift2Box"};
    Ref<Animator> _gift3Animator{this, "gift3Box"};
    Ref<Node> _goalsNotCompleted{this, "goalsNotCompleted"};
    Ref<Node> _goalsCompleted{this, "goalsCompleted"};
    Ref<LocalizedText> _goalsCompletedText{this, "goalsCompletedText"};
    Ref<TooltipWithRewardsUI> _personalRewardTooltip1{this, "tooltip1"};
    Ref<TooltipWithRewardsUI> _personalRewardTooltip2{this, "tooltip2"};
    Ref<TooltipWithRewardsUI> _personalRewardTooltip3{this, "tooltip3"};

    float _personalRewardMaxWidth = 0;
    int _maxScore = 1;
    int _scoreVisual = 0;
    int _steps[3] = {0, 0, 0};
    Tween _changeScoreTween;
    GameSession* _gameSession = nullptr;
    std::shared_ptr<TOMModel> _tomModel;
    std::function<void()> _animateScore;
};

class TOMLeaderboardPopup : public TOLeaderboardPopup {
public:
    static constexpr float SCORE_ANIMATION_DELAY = 1.0f;

    void Initialize(std::shared_ptr<TOMModel> tomModel, std::shared_ptr<LeaderBoardData> data);
    /// A tutorial over the window holds the replay back, and lets it go when its own window closes.
    void CancelAnimateLeaderboard();
    void AnimateLeaderboard();

protected:
    std::string TitleKey() const override;
    std::vector<TextDataBase> LeagueTitle(int league) const override;
    void StartReplay(int startIndex, int finalIndex) override;
    void OnInfoButtonClickHandler() override;

private:
    void UpdateLastSeenScore();

    Ref<Node> _personalRewardDecorations{this, "personalRewardDecorations"};
    Ref<TOMLeaderboardPersonalGoals> _personalGoals{this, "personalGoals"};
    Ref<Node> _playContainer{this, "playContainer"};
    Ref<UniversalButton> _playButton{this, "playButton"};

    std::shared_ptr<TOMModel> _tomModel;
    std::function<void()> _animateLeaderboard;
    bool _doNotAnimateLeaderboard = false;
    Owner _scheduled;
};

/// The first page: how medals are won, what each is worth, and the way to the next level.
class TOMInfoPopup : public UIPopupBase {
public:
    void InitializeAsNotJoined(const std::string& tomId, std::function<void()> onPlay);

protected:
    void HandleDeviceExitButton() override { TweenOutAndClose(); }

private:
    /// The points label of one medal.
    struct MedalTextData {
        TournamentMedalTypes MedalType = TournamentMedalTypes::None;
        LocalizedText* Text = nullptr;
    };

    void FillMedalsScoreData(const TOMConfig& config);
    void UpdateTimer();

    Ref<LocalizedText> _timerText{this, "timerText"};
    Ref<LocalizedText> _descriptionText{this, "description"};
    Ref<LocalizedText> _hintText{this, "hint"};
    Ref<Node> _medals{this, "medals"};
    std::vector<MedalTextData> _medalsTextData;
    Ref<UniversalButton> _playButton{this, "playButton"};
    std::shared_ptr<TOMModel> _tomModel;
    Owner _timer;
};

/// The chest of joining or of the final place.
class TOMRewardUI : public TORewardUI {
public:
    void InitializeAsInitialReward(const std::string& toId, Action onClick, Action onComplete);
    void InitializeAsResultReward(const std::string& toId, Action onClick, Action onComplete);
};

/// The chest of a personal score step: the reward is taken as the chest opens.
class TOMScoreRewardUI : public UIPopupBase {
public:
    void Initialize(const GameData& gameData, const std::string& toId, const std::vector<Reward>& rewards,
                    std::function<void()> onClick, std::function<void()> onComplete);

protected:
    void HandleDeviceExitButton() override;

private:
    void OnClose();

    Ref<LocalizedText> _rewardText{this, "rewardText"};
    Ref<LocalizedText> _continueText{this, "continue"};
    Ref<RewardsPanel> _rewardsPanel{this, "rewards"};
    Ref<Node> _rewardBoxAnimator{this, "chest"};
    std::function<void()> _onCompleteAction;
    std::function<void()> _onClickAction;
    bool _closable = false;
};

/// Three illustrated steps of the rules, laid out for the orientation.
class TOMHelpUI : public UIPopupBase {
public:
    void Initialize(const std::string& tomId, std::function<void()> onCloseAction);
    void SetOrientation(MobileOrientation orientation, bool instant);

protected:
    void OnOrientationChange(MobileOrientation orientation) override;
    void HandleDeviceExitButton() override { TweenOutAndClose(); }
    void OnHide() override;

private:
    Ref<Animator> _animator{this, "steps"};
    Ref<LocalizedText> _proceedText{this, "proceed"};
    Ref<Node> _lblsStep1{this, "step1"};
    Ref<Node> _lblsStep2{this, "step2"};
    Ref<Node> _lblsStep3{this, "step3"};
    Ref<LocalizedText> _lblWin{this, "win"};
    std::function<void()> _onCloseAction;
};

/// The medal the running level plays for, for a moment as it starts.
class TOMMatch3InfoPopup : public UIPopupBase {
public:
    static constexpr float AutoCloseDelay = 2.4f;

    void Initialize(std::shared_ptr<TOMModel> tomModel);
    void Close();

private:
    Ref<LocalizedText> _description{this, "description"};
    Ref<Node> _iconGold{this, "iconGold"};
    Ref<Node> _iconSilver{this, "iconSilver"};
    Ref<Node> _iconBronze{this, "iconBronze"};
    Ref<Node> _iconWood{this, "iconWood"};
    std::shared_ptr<TOMModel> _tomModel;
    TournamentMedalTypes _medalType = TournamentMedalTypes::None;
};

/// The medal leagues' ladder: its own names and emblem states, the same arc.
class TOMLeagueChangePopup : public TOLeagueChangePopup {
public:
    void Initialize(const std::string& toId, int fromLeague, int toLeague, bool promote);
};
class TOMLeagueChampionPopup : public TOLeagueChampionPopup {};
/// The points of a won level, with the medal that brought them.
class TOMCountLevelPopup : public TOCountLevelPopup {
public:
    void Initialize(const TournamentMedalRewards& reward);

protected:
    void OnCountShown() override;

private:
    Ref<Node> _medalsAnimator{this, "medals"};
    int _medal = 0;
    TournamentMedalTypes _medalType = TournamentMedalTypes::None;
};

class IconSlotTOM : public IconSlotOfferBase, public ISubscriber<ShowTOMScoreCollectedEvent> {
public:
    void Initialize(GameSession& gameSession, const TOMStateData& state);
    int Order() const override { return 30; }
    void OnEvent(const ShowTOMScoreCollectedEvent& e) override;
    void SetCurrentLeagueIcon(int currentLeague);

protected:
    void OnUpdate() override;
    void OnBtnClicked() override;
    void OnEnable() override { Subscribe(); }
    void OnDisable() override { Unsubscribe(); }

private:
    void SetInitState();
    void SetInProgressState();
    void SetResultState();
    void UpdateCurrentPlaceInLeaderboard();

    Ref<Node> _leagueIcons{this, "leagueIcons"};
    Ref<Node> _playerLeaderboardPositionIcon{this, "placeIcon"};
    Ref<LocalizedText> _playerLeaderboardPositionText{this, "placeText"};
    Ref<Node> _giftIcon{this, "giftIcon"};
    Ref<Node> _scoreAddedPanel{this, "scoreAdded"};
    Ref<LocalizedText> _scoreAddedText{this, "scoreAddedText"};
    GameSession* _gameSession = nullptr;
    std::shared_ptr<TOMModel> _tomModel;
};

}  // namespace Kavro
