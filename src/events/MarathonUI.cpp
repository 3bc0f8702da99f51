/*
 * Shows the marathon to the player in four windows: progress, rules, stage change and reward
 * chest. They read the config and state through the model and change the state only by commands.
 * The progress window is the hub: a periodic tick refreshes it and closes it when the stage
 * changes or the marathon ends, and its OnHide hands over to the outro, the rewards and the
 * completion. The other windows are given a close action that leads on, run once they are really
 * closing rather than merely hidden.
 */
#include "events/MarathonUI.h"

#include <fmt/format.h>

#include <cmath>

#include "core/sound/SoundManager.h"
#include "core/time/TimeHelper.h"
#include "events/Marathon.h"
#include "events/MarathonCommands.h"
#include "events/SELevel.h"
#include "events/SEManager.h"
#include "events/map/SELoader.h"
#include "platform/motion/Tweens.h"
#include "platform/templates/TemplateElement.h"
#include "progress/commands/CommandProcessor.h"
#include "session/GameSession.h"
#include "town/screen/TownLoaderStates.h"
#include "ui/texts/LocalizedText.h"
#include "ui/texts/TextId.h"

namespace Kavro {

KAVRO_COMPONENT(MarathonProgressRewardItemUI);
KAVRO_COMPONENT(MarathonProgressUI);
KAVRO_COMPONENT(MarathonStageUIView);
KAVRO_COMPONENT(MarathonInfoUI);
KAVRO_COMPONENT(MarathonStageChangeUI);
KAVRO_COMPONENT(MarathonRewardViewData);
KAVRO_COMPONENT(MarathonRewardUI);
KAVRO_COMPONENT(MarathonBriefReward);

namespace {

std::string Counted(int done, int of) {
    return fmt::format("{}/{}", done, of);
}

}  // namespace

// --- Reward boxes

void MarathonProgressRewardItemUI::Initialize(const MarathonReward& marathonReward,
                                              MarathonProgressRewardItemState itemState,
                                              std::function<void(MarathonProgressRewardItemUI&)> onClick) {
    // The box keeps the address and not a copy, so the reward must outlive it.
    Reward = &marathonReward;
    _onClick = std::move(onClick);
    _levelsText->InitializeConstant(std::to_string(marathonReward.LevelIndex()));
    _button->SetCallback(this, [this] {
        if (_onClick) _onClick(*this);
    });
    SetItemState(itemState);
}

// Lights the box that belongs to the state and hides the other two. An opened box no longer takes
// taps.
void MarathonProgressRewardItemUI::SetItemState(MarathonProgressRewardItemState state) {
    _itemState = state;
    _unavailableBox->SetActive(state == MarathonProgressRewardItemState::Unavailable);
    _availableBox->SetActive(state == MarathonProgressRewardItemState::Available);
    _openBox->SetActive(state == MarathonProgressRewardItemState::Open);
    _button->SetButtonEnabled(state != MarathonProgressRewardItemState::Open);
}

// --- Progress window

void MarathonProgressUI::Configure(const TemplateElement& element) {
    UIPopupBase::Configure(element);
    element.Read("progressBarFillDelay", _progressBarFillDelay);
}

const std::string& MarathonProgressUI::SEId() const {
    // The result is a reference, so before Initialize it needs an empty string that outlives the
    // call.
    static const std::string none;
    return _state ? _state->Id : none;
}

void MarathonProgressUI::Initialize(GameSession& gameSession, std::shared_ptr<SEMarathonModel> model) {
    // The bar's full height is taken from the frame around it. Without a parent it is 0, and the
    // bar then stays flat while the numbers still count.
    _progressBarFullHeight = _progressBarFull->Parent() ? _progressBarFull->Parent()->Size().y : 0;
    _gameSession = &gameSession;
    _model = std::move(model);
    // The config and state are held on their own because OnHide gives the model away while the
    // window still exists.
    _config = _model->MarathonConfig();
    _state = _model->MarathonState();

    if (_title) _title->SetTextId(TextId::GetSENameTextId(_model->BundleId()));
    _playButton->SetLocalizedText(TextId::PopupBriefButton);
    _playButton->SetCallback(this, [this] { OnPlayClicked(); });
    SetCloseAction([this] { OnClose(); });
    _infoButton->SetCallback(this, [this] { OnInfoClicked(); });
    _timerTooltipTrigger->SetCallback(this, [this] { _timerTooltip->ToggleTooltip(); });

    // Remembers the stage the window was opened for; TryShowStageChange compares the live stage
    // with it.
    _currentStageNum = _state->CurrentStage;
    InitTimer();

    _finishedStageText->SetTextId(TextId::GetMarathonStagesCompletedTextId(_model->BundleId()));
    // Needed before UpdateTotalProgress, which divides by it.
    _totalLevelsCount = _config->GetTotalLevelsCount();
    _timerTooltip->SetTooltipText(UILocalizedTextData(TextId::GetMarathonTimerTooltipTextId(_model->BundleId())));

    // Has to run before UpdateProgressRewards: it fills and checks the list of boxes that the
    // other then indexes without a check.
    CreateTooltips();
    UpdateStages();
    UpdateProgressRewards();
    UpdateTotalProgress();
    UpdateStageTimer();
    // From here on the current stage counts as seen, so the model will not open the change window
    // for it.
    _model->UpdateLastSeenStage();

    TweenIn([this] {
        // Input stays off while the bar fills. The end of the fill turns it on again or closes the
        // window.
        if (MustShowProgressAnimation()) SetInteractable(false);
    });
}

void MarathonProgressUI::InitTimer() {
    UpdateTimerHeader();
    // Ends the timer of an earlier Initialize, so that a reused window does not tick twice.
    StopTimer();
    _periodicUpdateTimer = MonoGameHelper::AddTimer(this, 1, [this] { TimedUpdate(); });
}

void MarathonProgressUI::StopTimer() {
    _periodicUpdateTimer.Dispose();
}

// Refreshes the texts first, then checks for the two events that close the window.
void MarathonProgressUI::TimedUpdate() {
    UpdateStageTimer();
    UpdateStages();
    UpdateTimerHeader();
    TryShowStageChange();
    TryShowMarathonCompletion();
}

// Pairs the boxes laid out in the prefab with the sorted rewards by position, and gives each used
// box its own tooltip.
void MarathonProgressUI::CreateTooltips() {
    _progressRewardItems.clear();
    const auto sorted = _config->SortedRewards();
    // A child without the component is stored as null and keeps its place, so it is noticed below
    // instead of shifting the later boxes.
    for (int i = 0; i < _progressRewardItemsRoot->ChildCount(); ++i)
        _progressRewardItems.push_back(_progressRewardItemsRoot->Child(i).Get<MarathonProgressRewardItemUI>());
    // With 4 rewards, the first 4 children must be boxes: 6 children are enough and the last 2 are
    // hidden, while 3 children throw. The size test has to come first, as the range after it would
    // otherwise run past the end.
    const bool missing =
        _progressRewardItems.size() < sorted.size() ||
        std::any_of(_progressRewardItems.begin(), _progressRewardItems.begin() + static_cast<long>(sorted.size()),
                    [](const auto* item) { return item == nullptr; });
    if (missing) throw std::runtime_error("Marathon " + _state->Id + " has no required MarathonProgressRewardItemUI");
    // Boxes beyond the configured rewards have nothing to show.
    for (std::size_t i = sorted.size(); i < _progressRewardItems.size(); ++i)
        if (_progressRewardItems[i]) _progressRewardItems[i]->GetNode().SetActive(false);

    Node& tooltipTemplate = _tooltip->GetNode();
    tooltipTemplate.SetActive(false);
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        MarathonProgressRewardItemUI& item = *_progressRewardItems[i];
        // The copy starts in the box's container, where the zero position means the box's own
        // spot, and only then moves beside the template. Setting the position after the move would
        // measure it from the wrong parent.
        Node& copy = tooltipTemplate.Clone(item.TooltipContainer.Get());
        copy.SetActive(true);
        copy.SetLocalPosition(Vec3(0));
        copy.SetScale(1);
        copy.SetParent(tooltipTemplate.Parent(), true);
        auto& tooltip = copy.Require<TooltipWithRewardsUI>();
        const std::vector<Reward> rewards =
            _model->GetProgressRewardByLevel(sorted[i]->LevelIndex()).value_or(std::vector<Reward>{});
        tooltip.Initialize(_gameSession->GameData, rewards,
                           TooltipText(UILocalizedTextData::CreateConstReplace1SimpleIdText(
                               TextId::GetMarathonStagesRewardTooltipTextId(_model->BundleId()), "{count}",
                               std::to_string(sorted[i]->LevelIndex()))));
        // The box only points at the tooltip, which belongs to the copied node.
        item.RewardTooltip = &tooltip;
    }
}

// Compares with the levels the player has last seen, not with those completed. With 8 seen and 12
// done, a reward at level 10 still shows as unavailable while the bar is about to fill up to it. A
// taken reward shows as open whatever the count.
void MarathonProgressUI::UpdateProgressRewards() {
    const auto sorted = _config->SortedRewards();
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const int index = static_cast<int>(i);
        const MarathonProgressRewardItemState state =
            _state->IsProgressRewardTaken(index)                        ? MarathonProgressRewardItemState::Open
            : _state->LastSeenLevelsComplete >= sorted[i]->LevelIndex() ? MarathonProgressRewardItemState::Available
                                                                        : MarathonProgressRewardItemState::Unavailable;
        _progressRewardItems[i]->Initialize(
            *sorted[i], state, [this](MarathonProgressRewardItemUI& item) { OnMarathonRewardClicked(item); });
    }
}

// An available reward is handed out as the window closes, an open one is taken already.
void MarathonProgressUI::OnMarathonRewardClicked(MarathonProgressRewardItemUI& item) {
    if (item.ItemState() != MarathonProgressRewardItemState::Unavailable || !item.RewardTooltip) return;
    item.RewardTooltip->ToggleTooltip();
}

// Switches everything off and then turns on one of three views: finished, active or waiting. It
// runs at each tick, so it must give the same picture however often it is called.
void MarathonProgressUI::UpdateStages() {
    _playButton->SetButtonEnabled(true);
    _timerTooltipTrigger->GetNode().SetActive(false);
    _waitingStageContainer->SetActive(false);
    _activeStageContainer->SetActive(false);
    _finishedStagesContainer->SetActive(false);
    const int stageNumber = _state->CurrentStage + 1;
    if (_state->IsPreCompleted()) {
        _playButton->SetButtonEnabled(false);
        _finishedStagesContainer->SetActive(true);
        return;
    }
    const int stage = _state->CurrentStage;
    // Rules out a saved stage that the config does not have before it is used as an index below;
    // such a stage falls through to the waiting view.
    const bool hasStage = stage >= 0 && stage < static_cast<int>(_config->MarathonStages.size());
    if (hasStage && _state->GetStageCompletedLevels(stage) <
                        _config->MarathonStages[static_cast<std::size_t>(stage)].GetLevelsCount()) {
        _activeStageContainer->SetActive(true);
        _activeCurrentStageText->InitializeConstant(std::to_string(stageNumber));
        _activeStagesProgressText->Initialize(
            UILocalizedTextData(LocalizedTextData(TextId::GetMarathonStagesProgressTextId(_model->BundleId())))
                .AddReplaceData(ReplaceTextDataConst("{current}", std::to_string(stageNumber)))
                .AddReplaceData(ReplaceTextDataConst("{total}", std::to_string(_config->MarathonStages.size()))));
        return;
    }
    // The levels of the stage are done but the marathon goes on: there is nothing to play, and the
    // timer's tooltip becomes available. With CurrentStage 1 the texts show 2 as the stage done
    // and 3 as the next.
    _playButton->SetButtonEnabled(false);
    _timerTooltipTrigger->GetNode().SetActive(true);
    _waitingStageContainer->SetActive(true);
    _waitingCurrentStageText->InitializeConstant(std::to_string(stageNumber));
    _waitingNextStageText->InitializeConstant(std::to_string(stageNumber + 1));
}

void MarathonProgressUI::UpdateStageTimer() {
    const int stage = std::clamp(_state->CurrentStage, 0, static_cast<int>(_config->MarathonStages.size()) - 1);
    const std::int64_t duration =
        _config->MarathonStages.empty() ? 0 : _config->MarathonStages[static_cast<std::size_t>(stage)].DurationSec;
    // Start plus duration minus now, never below zero: a stage of 86400 seconds that began 80000
    // seconds ago has 6400 left.
    const std::int64_t remaining =
        std::max<std::int64_t>(0, duration + _state->CurrentStageStartTime - TimeHelper::NowTotalSeconds());
    const UILocalizedTextData text = TimeHelper::SecondsToDurationTimer72Hour(remaining, false);
    _timerText->Initialize(text);
    _tooltipTimerText->Initialize(text);
}

// Chooses the words around the timer. A stage with another after it uses the common header, the
// last stage has its own, and a completed last stage shows the completion text without a
// countdown.
void MarathonProgressUI::UpdateTimerHeader() {
    std::string header = TextId::GetMarathonStageTimerHeaderTextId(_model->BundleId());
    std::string tooltip = TextId::GetMarathonTimerTooltipTextId(_model->BundleId());
    // Shown again at each call, as only the completed last stage hides it.
    _timerText->GetNode().SetActive(true);
    if (_model->IsCurrentStageLast()) {
        if (_model->IsCurrentStageComplete()) {
            header = tooltip = TextId::GetMarathonStagesCompletedTextId(_model->BundleId());
            _timerText->GetNode().SetActive(false);
        } else {
            header = TextId::GetMarathonLastStageTimerHeaderTextId(_model->BundleId());
        }
    }
    _timerHeaderText->SetTextId(header);
    _timerTooltip->SetTooltipText(UILocalizedTextData(tooltip));
}

bool MarathonProgressUI::MustShowProgressAnimation() const {
    return _state->LastSeenLevelsComplete < _state->GetLevelsComplete();
}

// Either sets the bar at once and records the count as seen, or starts the animation, which
// records it only when the fill has ended.
void MarathonProgressUI::UpdateTotalProgress() {
    if (MustShowProgressAnimation()) return AnimateProgressBar();
    SetCompleteLevelsCount(static_cast<float>(_state->GetLevelsComplete()));
    _gameSession->CommandProcessor().TryExecute(
        MarathonLevelsCompleteSeenCommand(_state->Id, _state->GetLevelsComplete()));
}

// Takes a fraction because the tween passes through the values between levels: the bar follows it
// exactly, while the text shows the nearest whole level.
void MarathonProgressUI::SetCompleteLevelsCount(float value) {
    _completedLevelsCount = static_cast<int>(std::lround(value));
    _totalProgressText->InitializeConstant(Counted(_completedLevelsCount, _totalLevelsCount));
    // With 10 of 40 levels and a height of 400 the offset is 100: the empty part gets a bottom
    // margin of 100 and the full part a top margin of 300, so they meet at one edge. A total of 0
    // gives 0 instead of a division by zero.
    const float offset =
        _totalLevelsCount > 0 ? value / static_cast<float>(_totalLevelsCount) * _progressBarFullHeight : 0;
    Insets empty = _progressBarEmpty->Margin();
    empty.bottom = offset;
    _progressBarEmpty->SetMargin(empty);
    Insets full = _progressBarFull->Margin();
    full.top = _progressBarFullHeight - offset;
    _progressBarFull->SetMargin(full);
}

// Puts the bar back to the count last seen and fills it after a delay, so the player watches the
// new levels being added.
void MarathonProgressUI::AnimateProgressBar() {
    SetCompleteLevelsCount(static_cast<float>(_state->LastSeenLevelsComplete));
    _progressCounterAnimation->SetTrigger("Progress");
    _progressBarEdgeAnimation->SetTrigger("Progress");
    // Bound to _flow, which OnHide renews, and not to the window as a whole.
    MonoGameHelper::ExecuteAfter(&_flow, _progressBarFillDelay, [this] { StartProgressBarAnimation(); });
    SoundManager::Instance().PlayForBundle(_model->BundleId(), OfferSoundId::SEMarathonProgressBar);
}

void MarathonProgressUI::StartProgressBarAnimation() {
    _progressBarFillAnimation->SetTrigger("Progress");
    const float from = CompleteLevelsCount();
    const auto to = static_cast<float>(_state->GetLevelsComplete());
    // The duration grows with the distance, 0.25 for each level: from 8 to 12 it is 1.
    _progressBarTween =
        Tweens::Value(this, from, to, (to - from) * 0.25f, [this](float v) { SetCompleteLevelsCount(v); })
            .SetEase(Ease::OutSine)
            .OnComplete([this] {
                _gameSession->CommandProcessor().TryExecute(
                    MarathonLevelsCompleteSeenCommand(_state->Id, _state->GetLevelsComplete()));
                // With a reward due the window closes instead of accepting input again, and OnHide
                // then queues the reward's popup.
                if (_model->CanGiveAnyReward()) return TweenOutAndClose();
                SetInteractable(true);
            });
}

// Leaves when the stage has moved on under the open window. The queued view then reads the new
// stage and decides whether to show the change.
void MarathonProgressUI::TryShowStageChange() {
    if (_state->CurrentStage == _currentStageNum) return;
    // The remembered stage is not updated, so a further tick would start the same exit again.
    StopTimer();
    // The callback needs a pointer of its own, as OnHide empties _model.
    const auto model = _model;
    TweenOut([this, model] {
        model->MarathonShowViewAction();
        CloseUI();
    });
}

// Closes the window so that OnHide can play the outro. Once that has been seen the condition no
// longer holds, and the finished marathon can be viewed in an open window.
void MarathonProgressUI::TryShowMarathonCompletion() {
    if (_state->IsPreCompleted() && !_state->IsOutroCutsceneSeen) TweenOutAndClose();
}

void MarathonProgressUI::OnPlayClicked() {
    // Taken before the tween, so that the callback does not depend on the window's fields.
    GameSession& session = *_gameSession;
    const std::string id = _state->Id;
    TweenOut([this, &session, id] {
        session.FSM.SetState(
            std::make_shared<ToSELoaderState>(session, id, SENoLevel, SENoLevel, SECoreInitialAction::None));
        CloseUI();
    });
}

// Swaps this window for the rules, whose close brings the progress back through the model.
void MarathonProgressUI::OnInfoClicked() {
    // Copied before the close starts, since closing ends in OnHide, which clears the field used
    // below.
    const auto model = _model;
    TweenOutAndClose();
    const std::weak_ptr<SEMarathonModel> weak = model;
    model->ShowMarathonInfoUi([weak] {
        if (const auto marathon = weak.lock()) marathon->ShowMarathonProgressView();
    });
}

void MarathonProgressUI::OnClose() {
    TweenOutAndClose();
}

// Stops whatever could still call back, then hands over to the model if the window is closing for
// good. The timer and the tween have to go first, as their callbacks use _model, which is emptied
// here.
void MarathonProgressUI::OnHide() {
    StopTimer();
    _progressBarTween.Kill();
    _flow.Renew();
    // Every way out asks for the story of the end, the rewards due and the end of the marathon.
    if (const auto model = IsClosing() ? std::exchange(_model, nullptr) : nullptr) {
        model->TryShowOutroCutscene(false, {});
        model->TryShowMarathonRewards();
        model->TryCompleteMarathon();
    }
    UIPopupBase::OnHide();
}

// --- Rules

void MarathonStageUIView::Initialize(int stage) {
    SetStage(stage);
    SetCompleted(false);
    SetIsCurrent(false);
    SetIsActive(false);
}

// The number is written to all three variants, so switching between them later needs no text
// update. Stage 0 reads as 1.
void MarathonStageUIView::SetStage(int stage) {
    const std::string number = std::to_string(stage + 1);
    _stageNumNotAvailable->InitializeConstant(number);
    _stageNumPassed->InitializeConstant(number);
    _stageNumActive->InitializeConstant(number);
}

// The checkmark is independent of the three variants, as a stage can be over without all its
// levels done.
void MarathonStageUIView::SetCompleted(bool completed) {
    _checkmark->SetActive(completed);
}

void MarathonStageUIView::SetIsActive(bool active) {
    _stagePassed->SetActive(active);
    _stageNotAvailable->SetActive(!active);
}

// Overrides SetIsActive by hiding both of its variants, so it must be called after it. Passing
// false only hides the active variant and leaves the others alone.
void MarathonStageUIView::SetIsCurrent(bool current) {
    _stageActive->SetActive(current);
    if (!current) return;
    _stageNotAvailable->SetActive(false);
    _stagePassed->SetActive(false);
}

void MarathonInfoUI::Initialize(std::shared_ptr<SEMarathonModel> model, Action onCloseAction) {
    _model = std::move(model);
    _onCloseAction = std::move(onCloseAction);
    CloseOnDismiss();
    const std::string bundle = _model->BundleId();
    if (_title) _title->SetTextId(TextId::GetSENameTextId(bundle));
    _step1Text->SetTextId(TextId::GetMarathonInfoSep1TextId(bundle));
    _step2Text->SetTextId(TextId::GetMarathonInfoSep2TextId(bundle));
    _step3Text->SetTextId(TextId::GetMarathonInfoSep3TextId(bundle));
    _proceedText->SetTextId(TextId::GetMarathonInfoOkTextId(bundle));
    _descriptionText->SetTextId(TextId::GetMarathonInfoDescriptionTextId(bundle));
    _stagesText->SetTextId(TextId::GetMarathonInfoStagesTextId(bundle));

    // The template stays hidden and serves only for copies, one for each configured stage.
    Node& stageTemplate = _marathonStageSlot->GetNode();
    stageTemplate.SetActive(false);
    const SEStateMarathon& state = *_model->MarathonState();
    const auto& stages = _model->MarathonConfig()->MarathonStages;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const int stage = static_cast<int>(i);
        // The row places the copy.
        Node& copy = stageTemplate.Clone(_marathonStagesContainer.Get());
        copy.SetActive(true);
        copy.SetScale(1);
        auto& view = copy.Require<MarathonStageUIView>();
        view.Initialize(stage);
        // With CurrentStage 2, stages 0 and 1 look passed, 2 is the active one and 3 is not
        // available. The checkmark depends on the completed levels alone.
        if (state.GetStageCompletedLevels(stage) >= stages[i].GetLevelsCount()) view.SetCompleted(true);
        if (stage <= state.CurrentStage) view.SetIsActive(true);
        if (stage == state.CurrentStage) view.SetIsCurrent(true);
    }
    TweenIn();
}

void MarathonInfoUI::OnHide() {
    UIPopupBase::OnHide();
    if (!IsClosing()) return;
    // The action is moved out before it runs, so it cannot run again if it leads back to this
    // window.
    if (const Action done = std::exchange(_onCloseAction, {})) done();
}

// --- Stage change

void MarathonStageChangeUI::Initialize(GameSession& gameSession, std::shared_ptr<SEMarathonModel> model,
                                       Action onCloseAction) {
    _gameSession = &gameSession;
    _model = std::move(model);
    _onCloseAction = std::move(onCloseAction);
    // Counted from one for the texts: CurrentStage 1 gives 2 as the new stage, 1 as the one just
    // passed and 3 as the next.
    _currentStage = _model->MarathonState()->CurrentStage + 1;
    const std::string bundle = _model->BundleId();
    if (_title) _title->SetTextId(TextId::GetMarathonNextStageTextId(bundle));
    _clickToContinueText->SetTextId(TextId::GetMarathonTapToContinueTextId(bundle));
    // Recorded on opening, so a window that is cut short does not come up again for the same
    // stage.
    _model->UpdateLastSeenStage();

    // At stage 2 the one before the stage just passed would be number 0, which does not exist, so
    // the animation leaves it out.
    _stageChangeAnimator->SetBool("NoPrevStage", _currentStage == 2);
    _stageChangeAnimator->SetBool("NoNextStage", _model->IsCurrentStageLast());
    _stageActivatedNumText->InitializeConstant(std::to_string(_currentStage));
    _stageJustPassedNumText->InitializeConstant(std::to_string(_currentStage - 1));
    _stagePassedBeforeNumText->InitializeConstant(std::to_string(_currentStage - 2));
    _stageNextAfterActivatedNumText->InitializeConstant(std::to_string(_currentStage + 1));

    // A tap goes on only once the new stage has been seen for a moment.
    _closable = false;
    SetCloseAction([this] {
        if (_closable) TweenOutAndClose();
    });
    TweenIn();
    MonoGameHelper::ExecuteAfter(this, 1.0f, [this] { _closable = true; });
}

void MarathonStageChangeUI::HandleDeviceExitButton() {
    if (_closable) TweenOutAndClose();
}

// The close goes on as the window closes, not a frame later when it is freed: in between the town's queue would
// start its next step, and the progress window would then open over that step's window.
void MarathonStageChangeUI::OnHide() {
    UIPopupBase::OnHide();
    if (!IsClosing()) return;
    if (const Action done = std::exchange(_onCloseAction, {})) done();
}

void MarathonStageChangeUI::OnDoDestroy() {
    // Only a window that the player closed goes on; one swept away with its scene leaves the rest to the game.
    if (IsClosed()) {
        // OnHide will often have run the action already; the field is then empty and nothing
        // happens a second time.
        if (const Action done = std::exchange(_onCloseAction, {})) done();
    }
    UIPopupBase::OnDoDestroy();
}

// --- Reward chest

void MarathonRewardViewData::Configure(const TemplateElement& element) {
    element.Read("levelId", LevelId);
}

// Fills in the chest for one progress reward. The common setup has to come last, as the choice of
// the chest reads the level and the kind of reward set here.
void MarathonRewardUI::InitializeLevelReward(GameSession& gameSession, const std::string& marathonId,
                                             int marathonRewardIndex, int levelId,
                                             std::shared_ptr<SEMarathonConfig> config, Action onCloseAction) {
    _isSpecialReward = false;
    _marathonRewardIndex = marathonRewardIndex;
    _onCloseAction = std::move(onCloseAction);
    _gameSession = &gameSession;
    _config = std::move(config);
    _marathonId = marathonId;
    _levelId = levelId;
    auto* manager = gameSession.Managers.TryGet<SEManager>();
    // The model is looked up for its reward list, which joins the configured rewards with the
    // drawn ones. Without a manager or a model the chest opens with an empty panel.
    const auto model = manager ? manager->GetMarathonModel(marathonId) : nullptr;
    const std::vector<Reward> rewards =
        model ? model->GetProgressRewardByLevel(levelId).value_or(std::vector<Reward>{}) : std::vector<Reward>{};
    _marathonRewardsPanel->Initialize(gameSession.GameData, rewards);
    InitializeCommon();
}

void MarathonRewardUI::InitializeSpecialReward(GameSession& gameSession, const std::string& marathonId,
                                               std::shared_ptr<SEMarathonConfig> config, Action onCloseAction) {
    _isSpecialReward = true;
    _onCloseAction = std::move(onCloseAction);
    _gameSession = &gameSession;
    _config = std::move(config);
    _marathonId = marathonId;
    // The special reward comes straight from the config, so no lookup of the model is needed.
    _marathonRewardsPanel->Initialize(gameSession.GameData, _config->GetSpecialReward());
    InitializeCommon();
}

// Sets the timing shared by both kinds of reward: the chest opens at 0.6, and only from 1.8 on can
// a tap take the reward.
void MarathonRewardUI::InitializeCommon() {
    _rewardText->SetTextId(TextId::PopupWinReward);
    _continueText->SetTextId(TextId::TapToGetReward);
    ChooseChest();
    _closing = false;
    // The veil takes the reward only once the rewards are out.
    SetCloseAction([] {});
    // Starts a fresh set of steps before any is scheduled, as the window may be set up more than
    // once.
    _steps.Renew();
    MonoGameHelper::ExecuteAfter(&_steps, 0.6f, [this] { _marathonRewardsPanel->OnOpenClicked(); });
    MonoGameHelper::ExecuteAfter(&_steps, 1.8f, [this] { SetCloseAction([this] { OnClose(); }); });
}

// Hides all the chests and shows one. A level reward looks for the view with its level, the
// special reward for its own chest, and whatever is missing falls back to the common chest.
void MarathonRewardUI::ChooseChest() {
    std::vector<MarathonRewardViewData*> views;
    if (_rewardViewsRoot) views = _rewardViewsRoot->GetAllInChildren<MarathonRewardViewData>();
    for (auto* view : views) view->GetNode().SetActive(false);
    if (_specialRewardBoxAnimator) _specialRewardBoxAnimator->GetNode().SetActive(false);
    _rewardBoxAnimatorRef->GetNode().SetActive(false);

    Animator* chosen = _rewardBoxAnimatorRef.Get();
    if (_isSpecialReward) {
        if (_specialRewardBoxAnimator) chosen = _specialRewardBoxAnimator.Get();
    } else {
        const auto view = std::ranges::find_if(views, [this](const auto* v) { return v->LevelId == _levelId; });
        // A view that matches the level but has no animator also leaves the common chest in place,
        // so there is one to animate.
        if (view != views.end() && (*view)->RewardAnimator) chosen = (*view)->RewardAnimator;
    }
    _rewardBoxAnimator = chosen;
    _rewardBoxAnimator->GetNode().SetActive(true);
}

void MarathonRewardUI::HandleDeviceExitButton() {
    // The button goes through the veil's click, so it is held back by the same delay as a tap.
    if (_blackVeil) _blackVeil->HandleClick();
}

void MarathonRewardUI::OnClose() {
    // The window stays up while it fades, so further taps can arrive; only the first may take the
    // reward.
    if (std::exchange(_closing, true)) return;
    CommandProcessor& commands = _gameSession->CommandProcessor();
    // The reward is taken before the closing animation, so it does not depend on the animation
    // reaching its end.
    if (_isSpecialReward) {
        commands.TryExecute(TakeMarathonSpecialRewardCommand(_marathonId));
    } else {
        commands.TryExecute(TakeMarathonProgressRewardCommand(_marathonId, _marathonRewardIndex, _levelId));
    }
    _rewardBoxAnimator->SetTrigger("close");
    _marathonRewardsPanel->OnTweenOutRewards();
    MonoGameHelper::ExecuteAfter(&_steps, 0.15f, [this] {
        // Without a veil the whole window is faded instead, as the close hangs on the end of this
        // tween.
        Node& veil = _blackVeil ? _blackVeil->GetNode() : GetNode();
        Tweens::Fade(this, veil, 0, TweenDuration()).SetEase(Ease::Linear).OnComplete([this] { CloseUI(); });
    });
}

void MarathonRewardUI::OnHide() {
    UIPopupBase::OnHide();
    // By now OnClose has sent the command that takes the reward, so the step's action can try to
    // complete the marathon with it counted.
    if (IsClosing() && _onCloseAction) _onCloseAction();
}

}  // namespace Kavro
