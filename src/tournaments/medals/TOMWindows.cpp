/*
 * The windows and the town icon of a medal tournament. Each is filled by its Initialize, from the
 * model, its id or ready rewards, and then lives on timers and tweens; buttons lead back to the
 * model or to callbacks handed in at the start. The leaderboard prepares its score run while it is
 * being filled and plays it later, from the last seen score to the present one, then records that
 * as seen. The icon keeps no flow state of its own and asks the model again on each update.
 */
#include "tournaments/medals/TOMWindows.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/device/DeviceHelper.h"
#include "core/log/GameLogger.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/time/TimeHelper.h"
#include "platform/motion/Animator.h"
#include "platform/motion/Ease.h"
#include "platform/motion/Tweens.h"
#include "platform/templates/Template.h"
#include "progress/PlayerProgress.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/offers/OfferCommands.h"
#include "session/GameSession.h"
#include "tournaments/TOCommands.h"
#include "tournaments/TOWindowParts.h"
#include "tournaments/medals/TOMManager.h"
#include "ui/messages/BlockerUI.h"
#include "ui/rewards/RewardPanels.h"
#include "ui/texts/TextId.h"

namespace Kavro {

KAVRO_COMPONENT(TOMLeaderboardPersonalGoals);
KAVRO_COMPONENT(TOMLeaderboardPopup);
KAVRO_COMPONENT(TOMInfoPopup);
KAVRO_COMPONENT(TOMRewardUI);
KAVRO_COMPONENT(TOMScoreRewardUI);
KAVRO_COMPONENT(TOMHelpUI);
KAVRO_COMPONENT(TOMMatch3InfoPopup);
KAVRO_COMPONENT(TOMLeagueChangePopup);
KAVRO_COMPONENT(TOMLeagueChampionPopup);
KAVRO_COMPONENT(TOMCountLevelPopup);
KAVRO_COMPONENT(IconSlotTOM);

namespace {

// Counted from 0 for gold.
int MedalNumber(TournamentMedalTypes medal) {
    // The enum starts its medals at 1, so gold (1) becomes 0 and wood (4) becomes 3.
    return static_cast<int>(medal) - 1;
}

// Null when the session has no medal manager, and whatever GetModel answers for the id otherwise,
// so callers have to check before use.
std::shared_ptr<TOMModel> ModelOf(GameSession& session, const std::string& id) {
    const auto* manager = session.Managers.TryGet<TOMManager>();
    return manager ? manager->GetModel(id) : nullptr;
}

const TournamentMedalRewards* MedalReward(const TOMModel& model, TournamentMedalTypes medal) {
    const auto& medals = model.TypedConfig().MedalWinRewards();
    const auto found = std::ranges::find(medals, medal, &TournamentMedalRewards::_id);
    return found == medals.end() ? nullptr : &*found;
}

// A medal without a reward in the config is described as worth 0 points; one worth 30 puts "30" in
// place of {n}.
UILocalizedTextData MedalDescription(const TOMModel& model, TournamentMedalTypes medal) {
    const TournamentMedalRewards* reward = MedalReward(model, medal);
    return UILocalizedTextData(LocalizedTextData(TextId::GetTOMTooltipDescription(MedalNumber(medal))),
                               {ReplaceTextDataConst("{n}", std::to_string(reward ? reward->Score() : 0))});
}

}  // namespace

// --- Personal goals

void TOMLeaderboardPersonalGoals::Initialize(GameSession& gameSession, std::shared_ptr<TOMModel> tomModel) {
    _gameSession = &gameSession;
    _tomModel = std::move(tomModel);
    const TOMStateData& state = _tomModel->TypedState();
    const auto& steps = _tomModel->TypedConfig().ScoreRewards();
    // The bar needs three steps; with fewer, the last one stands for those missing.
    for (int i = 0; i < 3; ++i) {
        if (!steps.empty())
            _steps[i] = steps[static_cast<std::size_t>(std::min<int>(i, static_cast<int>(steps.size()) - 1))].Score();
    }
    _personalRewardMaxWidth = _personalRewardProgressFill->Size().x;
    // The third step is the full length of the bar. At least 1, because UpdateScore and the gift
    // positions divide by it.
    _maxScore = std::max(1, _steps[2]);
    const int from = state.SeenScore, to = state.Score;
    UpdateScore(from);
    // True when this run passes a step: from 80 to 120 passes 100, while from 100 to 120 does not,
    // since that step had been seen already.
    const bool waitsForGift = std::ranges::any_of(_steps, [&](int step) { return from < step && step <= to; });
    // Only stored here; AnimateScore starts it. The run begins at the score shown at that moment,
    // not at the seen score, so starting it again midway goes on from where the bar stands. Input
    // is blocked only for a run that passes a step.
    _animateScore = [this, to, waitsForGift] {
        if (waitsForGift) BlockerUIHelper::ShowInvisibleBlocker();
        _changeScoreTween.Kill();
        _changeScoreTween =
            Tweens::Value(this, static_cast<float>(_scoreVisual), static_cast<float>(to), TWEEN_DURATION,
                          [this](float score) { UpdateScore(static_cast<int>(std::lround(score))); })
                .OnComplete([waitsForGift] {
                    if (waitsForGift) BlockerUIHelper::Hide(false);
                });
    };

    const float width = _giftsContainer->Size().x;
    // Gifts stand at their share of the full score: with steps 100, 250 and 500 on a container 300
    // wide, the first is at 60 and the second at 150. The third step is the scale itself and needs
    // no computed place.
    _gift1->SetPosition(Vec2(width * static_cast<float>(_steps[0]) / static_cast<float>(_maxScore), 0));
    _gift2->SetPosition(Vec2(width * static_cast<float>(_steps[1]) / static_cast<float>(_maxScore), 0));
    _personalRewardGift1Text->InitializeConstant(std::to_string(_steps[0]));
    _personalRewardGift2Text->InitializeConstant(std::to_string(_steps[1]));
    _personalRewardGift3Text->InitializeConstant(std::to_string(_steps[2]));
    Animator* gifts[] = {&*_gift1Animator, &*_gift2Animator, &*_gift3Animator};
    bool allTaken = true;
    for (int i = 0; i < 3; ++i) {
        const bool taken =
            i < static_cast<int>(steps.size()) && state.IsScoreRewardTaken(steps[static_cast<std::size_t>(i)].Id());
        allTaken = allTaken && taken;
        gifts[i]->SetBool(GiftOpened, taken);
    }
    _goalsCompleted->SetActive(allTaken);
    _goalsNotCompleted->SetActive(!allTaken);
    _goalsCompletedText->SetTextId(TextId::GetTOMPersonalRewardTip());
    Ref<TooltipWithRewardsUI>* tooltips[] = {&_personalRewardTooltip1, &_personalRewardTooltip2,
                                             &_personalRewardTooltip3};
    for (int i = 0; i < 3; ++i) {
        const auto rewards = _tomModel->GetPersonalRewards(i);
        (**tooltips[i]).Initialize(gameSession.GameData, rewards);
    }
}

void TOMLeaderboardPersonalGoals::AnimateScore() {
    // Does nothing before Initialize has stored a run.
    if (_animateScore) _animateScore();
}

void TOMLeaderboardPersonalGoals::UpdateScore(int score) {
    _scoreVisual = score;
    // Clamped so that a score above the last step fills the bar without running past its end.
    const float t = std::clamp(static_cast<float>(score) / static_cast<float>(_maxScore), 0.0f, 1.0f);
    Node& fill = *_personalRewardProgressFill;
    fill.SetSize(Vec2(t * _personalRewardMaxWidth, fill.Size().y));
    _personalRewardEarnedTextContainer->SetPosition(Vec2(t * _personalRewardMaxWidth, 0));
    _personalRewardEarnedText->InitializeConstant(std::to_string(score));
    // The label slides left against its container as the bar fills, quickly at first because of
    // the root: 20 at an empty bar, -72.5 at a quarter, -165 at a full one.
    _personalRewardEarnedText->GetNode().SetPosition(Vec2(std::sqrt(t) * -185.0f + 20.0f, 0));
    const int real = _tomModel ? _tomModel->TypedState().Score : 0;
    Animator* gifts[] = {&*_gift1Animator, &*_gift2Animator, &*_gift3Animator};
    for (int i = 0; i < 3; ++i) {
        // A gift reacts up to 50 points before the moving number gets to its step, but only if the
        // saved score really reached it. For a step of 500, a shown 450 is enough with a saved
        // 510, while a saved 480 never sets it off.
        if (score >= _steps[i] - 50 && real >= _steps[i])
            gifts[i]->SetBool(i == 2 ? BigGiftReached : GiftReached, true);
    }
}

// --- Leaderboard

void TOMLeaderboardPopup::Initialize(std::shared_ptr<TOMModel> tomModel, std::shared_ptr<LeaderBoardData> data) {
    _tomModel = tomModel;
    _replayDelay = 0;
    _recordSeenAtEnd = false;
    _fillPlayersPlace = false;
    const int league = tomModel->TypedState().LeagueStartedWith;
    // One decoration per league, in child order; the one for the league the tournament was started
    // with stays on.
    for (int i = 0; i < _personalRewardDecorations->ChildCount(); ++i)
        _personalRewardDecorations->Child(i).SetActive(i == league);
    // The panel works out its score run here, so this has to come before AnimateLeaderboard, which
    // plays it.
    _personalGoals->Initialize(Session(), tomModel);
    _playContainer->SetActive(!tomModel->IsResultsPeriod());
    _playButton->SetLocalizedText(TextId::PopupBriefButton);
    _playButton->SetCallback(this, [this] {
        if (_tomModel) _tomModel->OpenBriefingPopup();
        TweenOutAndClose();
    });
    // Read before the call below: the order in which arguments are evaluated is not fixed, so
    // reading it there could use a pointer that was already moved from.
    const Sprite sprite = tomModel->GetIconSprite();
    Open(std::move(tomModel), sprite, std::move(data));
}

std::string TOMLeaderboardPopup::TitleKey() const {
    return TextId::GetTOMLeaderboardTitle();
}

std::vector<TextDataBase> TOMLeaderboardPopup::LeagueTitle(int league) const {
    return {LocalizedTextData(TextId::GetTOMLeagueTitle(league)), ConstTextData(" "),
            LocalizedTextData(TextId::GetTOLeagueKey())};
}

// A final index below 0 or equal to the start means there is no move to show, so scrolling is left
// alone and only the scores run. The replay is stored first and then either scheduled or left for
// a direct call of AnimateLeaderboard.
void TOMLeaderboardPopup::StartReplay(int startIndex, int finalIndex) {
    if (finalIndex >= 0 && finalIndex != startIndex) EnableScroll(false);
    _animateLeaderboard = [this, startIndex, finalIndex] {
        if (finalIndex >= 0 && finalIndex != startIndex) AnimateShift(startIndex, finalIndex);
        AnimateScore();
    };
    // After CancelAnimateLeaderboard the replay waits, stored, until AnimateLeaderboard is called
    // directly.
    if (_doNotAnimateLeaderboard) return;
    _scheduled.Renew();
    MonoGameHelper::ExecuteAfter(&_scheduled, SCORE_ANIMATION_DELAY, [this] { AnimateLeaderboard(); });
}

void TOMLeaderboardPopup::CancelAnimateLeaderboard() {
    _doNotAnimateLeaderboard = true;
    // Drops a replay that is already scheduled; the flag alone would only hold back later ones.
    _scheduled.Renew();
}

void TOMLeaderboardPopup::AnimateLeaderboard() {
    // Lifts an earlier cancel, so the next StartReplay schedules itself again.
    _doNotAnimateLeaderboard = false;
    if (_animateLeaderboard) _animateLeaderboard();
    _personalGoals->AnimateScore();
    // Comes after the runs were started; the goals captured their target in Initialize, so
    // recording the score as seen does not cut the run short.
    UpdateLastSeenScore();
}

void TOMLeaderboardPopup::UpdateLastSeenScore() {
    if (!_tomModel) return;
    const TOMStateData& state = _tomModel->TypedState();
    Session().CommandProcessor().TryExecute(TOSetSeenGlobalScoreAndPlaceCommand(state.Id, state.Score, state.Place));
}

void TOMLeaderboardPopup::OnInfoButtonClickHandler() {
    if (_tomModel) _tomModel->ShowMedalsHelpPopup();
}

// --- First page

void TOMInfoPopup::InitializeAsNotJoined(const std::string& tomId, std::function<void()> onPlay) {
    _tomModel = ModelOf(Session(), tomId);
    // Everything below reads the model, so a tournament that has gone stops the window here,
    // before it is recorded as opened.
    if (!_tomModel) throw std::logic_error("The medal tournament " + tomId + " is gone");
    Session().CommandProcessor().TryExecute(SetOfferWindowWasOpened(tomId));
    if (_title) _title->SetTextId(TextId::GetTOMNameTextId());
    _descriptionText->SetTextId(TextId::GetTOMDescriptionInit());
    _hintText->SetTextId(TextId::GetTOMTipInit());
    // Emptied first, or a second opening would list each label twice.
    _medalsTextData.clear();
    // The medal is taken from the child's position, so the children must stand in enum order with
    // gold first: child 0 is medal 1. A child without a "points" label is passed over.
    for (int i = 0; i < _medals->ChildCount(); ++i) {
        Node* label = _medals->Child(i).FindById("points");
        if (auto* points = label ? label->Get<LocalizedText>() : nullptr)
            _medalsTextData.push_back({static_cast<TournamentMedalTypes>(i + 1), points});
    }
    FillMedalsScoreData(_tomModel->TypedConfig());
    _playButton->SetLocalizedText(TextId::PopupBriefButton);
    _playButton->SetCallback(this, [this, onPlay = std::move(onPlay)] {
        if (onPlay) onPlay();
        TweenOutAndClose();
    });
    SetCloseAction([this] { TweenOutAndClose(); });
    // Ends the timer of an earlier opening, so that only one ticks.
    _timer.Renew();
    // Called once directly so the time is right before the first tick a second later.
    UpdateTimer();
    MonoGameHelper::AddTimer(&_timer, 1, [this] { UpdateTimer(); });
    TweenIn();
}

void TOMInfoPopup::FillMedalsScoreData(const TOMConfig& config) {
    for (const MedalTextData& entry : _medalsTextData) {
        const auto& rewards = config.MedalWinRewards();
        const auto reward = std::ranges::find(rewards, entry.MedalType, &TournamentMedalRewards::Id);
        // A medal the config does not reward keeps the text its label already had.
        if (reward != rewards.end()) entry.Text->InitializeConstant("+" + std::to_string(reward->Score()));
    }
}

void TOMInfoPopup::UpdateTimer() {
    // Counts down to the start of the results, not to the end of the whole tournament.
    if (_tomModel) _timerText->Initialize(TOWindowParts::TimeUntil(_tomModel->ResultStateStartTimestamp()));
}

// --- Chests

void TOMRewardUI::InitializeAsInitialReward(const std::string& toId, Action onClick, Action onComplete) {
    // Both kinds of chest share one Init; what sets them apart here is only the callbacks the
    // caller passes.
    Init(ModelOf(Session(), toId), std::move(onClick), std::move(onComplete));
}

void TOMRewardUI::InitializeAsResultReward(const std::string& toId, Action onClick, Action onComplete) {
    Init(ModelOf(Session(), toId), std::move(onClick), std::move(onComplete));
}

void TOMScoreRewardUI::Initialize(const GameData& gameData, const std::string& /*toId*/,
                                  const std::vector<Reward>& rewards, std::function<void()> onClick,
                                  std::function<void()> onComplete) {
    _rewardText->SetTextId(TextId::GetTOMPersonalRewardTitle());
    _continueText->SetTextId(TextId::TapToGetReward);
    _rewardsPanel->Initialize(gameData, rewards);
    _onClickAction = std::move(onClick);
    _onCompleteAction = std::move(onComplete);
    // The window starts locked: closing by tap or by the device's back button is ignored until the
    // last timer below unlocks it, 1.8 seconds in.
    _closable = false;
    SetCloseAction([this] {
        if (_closable) OnClose();
    });
    _rewardBoxAnimator->SetActive(true);
    if (auto* chest = _rewardBoxAnimator->Get<Animator>()) chest->Play("open");
    // The rewards come out 0.6 seconds after the chest starts to open. The click action runs then
    // by itself, without waiting for a tap, and is emptied before the call so it cannot run twice.
    RunAfter(this, 0.6f, [this] {
        _rewardsPanel->OnOpenClicked();
        if (_onClickAction) std::exchange(_onClickAction, {})();
    });
    RunAfter(this, 1.8f, [this] { _closable = true; });
}

void TOMScoreRewardUI::HandleDeviceExitButton() {
    if (_closable) OnClose();
}

void TOMScoreRewardUI::OnClose() {
    // Locked again at once, so a second tap during the fade does not start a second closing.
    _closable = false;
    // Not every chest animator has this parameter, so it is asked for before the trigger is set.
    if (auto* chest = _rewardBoxAnimator->Get<Animator>(); chest && chest->HasParameter("close"))
        chest->SetTrigger("close");
    _rewardsPanel->OnTweenOutRewards();
    // The next step's chest is this same window: it is handed on only once it has closed, or the next step would
    // open it again while it fades, and lose it when the fade ends.
    RunAfter(this, 0.15f, [this] {
        // With a black veil only the veil is faded here; without one, the whole window's node.
        Node* veil = _blackVeil ? &_blackVeil->GetNode() : &GetNode();
        Tweens::Fade(this, *veil, 0, TweenDuration()).SetEase(Ease::Linear).OnComplete([this] {
            // Taken out of the member before the window closes: the callback may fill this same
            // window again and store a new action, which must not be overwritten or called in its
            // place.
            const auto done = std::exchange(_onCompleteAction, {});
            CloseUI();
            if (done) done();
        });
    });
}

// --- Rules

void TOMHelpUI::Initialize(const std::string& /*tomId*/, std::function<void()> onCloseAction) {
    _onCloseAction = std::move(onCloseAction);
    if (_title) _title->SetTextId(TextId::GetTOMNameTextId());
    SetCloseAction([this] { TweenOutAndClose(); });
    Node* steps[] = {&*_lblsStep1, &*_lblsStep2, &*_lblsStep3};
    // A step can hold several labels, and all of them get the same text. The help texts are
    // counted from 1, the array from 0.
    for (int i = 0; i < 3; ++i) {
        for (LocalizedText* label : steps[i]->GetAllInChildren<LocalizedText>())
            label->SetTextId(TextId::GetTOMHelpStep(i + 1));
    }
    _lblWin->SetTextId(TextId::GetTOMInfoWin());
    _proceedText->SetTextId(TextId::GetTOMHelpContinue());
    TweenIn();
    // On opening the animation plays from its start; a later turn of the device jumps to its end
    // instead, so the rules are not played through again.
    SetOrientation(DeviceHelper::Orientation(), false);
}

void TOMHelpUI::SetOrientation(MobileOrientation orientation, bool instant) {
    const char* state = orientation == MobileOrientation::Landscape ? "to_medals_info_hor" : "to_medals_help_vert";
    _animator->Play(state, instant ? 1.0f : 0.0f);
}

void TOMHelpUI::OnOrientationChange(MobileOrientation orientation) {
    UIPopupBase::OnOrientationChange(orientation);
    SetOrientation(orientation, true);
}

void TOMHelpUI::OnHide() {
    UIPopupBase::OnHide();
    // Tied to hiding rather than to the close button, so it runs however the window goes away, and
    // only once for each Initialize.
    if (_onCloseAction) std::exchange(_onCloseAction, {})();
}

// --- The medal of a level

void TOMMatch3InfoPopup::Initialize(std::shared_ptr<TOMModel> tomModel) {
    _tomModel = std::move(tomModel);
    // Read once and kept, so the title, the description and the icon speak of the same medal.
    _medalType = _tomModel->CurrentTOMedalType();
    if (_title) _title->SetTextId(TextId::GetTOMTooltipTitle(MedalNumber(_medalType)));
    _description->Initialize(MedalDescription(*_tomModel, _medalType));
    _iconGold->SetActive(_medalType == TournamentMedalTypes::GoldMedal);
    _iconSilver->SetActive(_medalType == TournamentMedalTypes::SilverMedal);
    _iconBronze->SetActive(_medalType == TournamentMedalTypes::BronzeMedal);
    _iconWood->SetActive(_medalType == TournamentMedalTypes::WoodMedal);
    SetCloseAction([this] { Close(); });
    TweenIn();
    // Closes by itself if the player does not tap it first.
    MonoGameHelper::ExecuteAfter(this, AutoCloseDelay, [this] { Close(); });
}

void TOMMatch3InfoPopup::Close() {
    TweenOutAndClose();
}

// --- The points of a level

namespace {

constexpr TOLeagueChangePopup::LeagueStates MedalLadderStates{
    "Medal_idle", "Medal_Lock", "Medal_Lock", "Medal_Previous", "Medal_Previous", "Medal_Open", "Medal_Open"};

}  // namespace

void TOMLeagueChangePopup::Initialize(const std::string& toId, int fromLeague, int toLeague, bool promote) {
    // The title names the league the player arrives in, for a promotion and a demotion alike.
    Open(toId, "SB_TO_Medals", {LocalizedTextData(TextId::GetTOMLeagueTitle(toLeague)), ConstTextData(" ")},
         MedalLadderStates, fromLeague, toLeague, promote);
}

void TOMCountLevelPopup::Initialize(const TournamentMedalRewards& reward) {
    // The medal comes in once the count has: hidden until then, and never for a kind of medal that has none, which
    // is told then.
    const int medal = static_cast<int>(reward.Id());
    // Only 1 to 4 have an animation; any other value becomes 0, which OnCountShown reports instead
    // of playing.
    _medal = medal >= 1 && medal <= 4 ? medal : 0;
    _medalType = reward.Id();
    _medalsAnimator->SetActive(false);
    // Comes last, since OnCountShown relies on the medal and its type being set already.
    TOCountLevelPopup::Initialize(reward.Score());
}

void TOMCountLevelPopup::OnCountShown() {
    if (_medal == 0)
        return GameLogger::LogError(fmt::format("Unknown TO medals reward type: {}", EnumName(_medalType)),
                                    LogTag::Trash);
    // Switched on before Play, as the animator was kept inactive during the count. Gold plays
    // "medal_count_1".
    _medalsAnimator->SetActive(true);
    if (auto* animator = _medalsAnimator->Get<Animator>()) animator->Play(fmt::format("medal_count_{}", _medal));
}

// --- Town icon

void IconSlotTOM::Initialize(GameSession& gameSession, const TOMStateData& state) {
    _gameSession = &gameSession;
    _tomModel = ModelOf(gameSession, state.Id);
    // Without a model the icon is still set up, but does not open by itself, and OnUpdate leaves
    // it as it is.
    IconSlotOfferBase::Initialize(state, _tomModel && _tomModel->Config->AutoOpenOnActive, false);
    SetCurrentLeagueIcon(state.LeagueStartedWith);
    _scoreAddedPanel->SetActive(false);
    // Asks for the board early, because the place on the icon stays hidden until it is held.
    if (_tomModel) _tomModel->UpdateLeaderBoard();
}

void IconSlotTOM::SetCurrentLeagueIcon(int currentLeague) {
    for (int i = 0; i < _leagueIcons->ChildCount(); ++i) _leagueIcons->Child(i).SetActive(i == currentLeague);
}

void IconSlotTOM::OnEvent(const ShowTOMScoreCollectedEvent& e) {
    _scoreAddedText->InitializeConstant(fmt::format("+{}", e.Score));
    _scoreAddedPanel->SetActive(true);
}

void IconSlotTOM::OnUpdate() {
    if (!_tomModel) return;
    // The state is asked for on every update, so the icon follows a change of phase without an
    // event.
    switch (_tomModel->GetTOFlowState()) {
        case TOProgressState::INIT: return SetInitState();
        case TOProgressState::PROGRESS: return SetInProgressState();
        case TOProgressState::RESULTS: return SetResultState();
    }
}

void IconSlotTOM::SetInitState() {
    const TOMStateData& state = _tomModel->TypedState();
    const TOMConfig& config = _tomModel->TypedConfig();
    // Shows the way to the first reward, for example "30/100".
    Btn->SetLocalizedText(
        std::vector<TextDataBase>{ConstTextData(fmt::format("{}/{}", state.Score, config.InitRewardScore()))});
    _giftIcon->SetActive(config.IsInitScoreReached(state.Score));
    _playerLeaderboardPositionIcon->SetActive(false);
}

void IconSlotTOM::SetInProgressState() {
    Btn->SetLocalizedText(TOWindowParts::TimeUntil(_tomModel->ResultStateStartTimestamp()));
    const TOMStateData& state = _tomModel->TypedState();
    // The gift shows while a reached step is still unpaid: with steps at 100 and 200 and a score
    // of 150, it is lit until the first one is taken.
    const auto reached = _tomModel->TypedConfig().GetPersonalScoreRewards(state.Score);
    _giftIcon->SetActive(std::ranges::any_of(
        reached, [&](const TournamentScoreReward* step) { return !state.IsScoreRewardTaken(step->Id()); }));
    UpdateCurrentPlaceInLeaderboard();
}

void IconSlotTOM::SetResultState() {
    Btn->SetLocalizedText(TextId::GetTOMResultLabel());
    // Cleared explicitly, since the progress phase may have left it on.
    _giftIcon->SetActive(false);
    UpdateCurrentPlaceInLeaderboard();
}

void IconSlotTOM::UpdateCurrentPlaceInLeaderboard() {
    // Without the board the place is not known, so the badge is hidden rather than filled.
    const bool held = _tomModel->IsLeaderboardDownloaded();
    _playerLeaderboardPositionIcon->SetActive(held);
    if (held)
        _playerLeaderboardPositionText->InitializeConstant(std::to_string(_tomModel->GetPlayerLeaderboardPlace()));
}

void IconSlotTOM::OnBtnClicked() {
    // The icon does not open a window itself; TOMModel subscribes to this event, and the id says
    // which tournament was clicked.
    if (OfferState) GlobalEventManager::Publish(ShowTOMClickedEvent{OfferState->Id});
}

}  // namespace Kavro
