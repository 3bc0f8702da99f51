/*
 * Builds the daily and weekly task lists and plays the progress that the player has not yet seen.
 * The panel clones a slot for each task to show and for each weekly place not yet handed out; a
 * slot without a task is a locked place. Slots open on the seen progress, then animate one after
 * another, each calling back to start the next. A slot marks its progress as seen through a
 * command, and a finished one publishes BPScoreCollectedEvent for its points. A rebuild renews
 * _animationOwner, which cuts off the old chain.
 */
#include "battlepass/ui/BPTasksPanel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "battlepass/BPCommands.h"
#include "battlepass/BPTextId.h"
#include "battlepass/ui/BPTaskViews.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/time/TimeHelper.h"
#include "platform/controls/ScrollView.h"
#include "platform/draw/Camera.h"
#include "platform/motion/Tweens.h"
#include "platform/scene/Routine.h"
#include "platform/window/Screen.h"
#include "progress/commands/CommandProcessor.h"
#include "session/GameSession.h"
#include "ui/texts/BuiltinFonts.h"
#include "ui/windows/UIUtils.h"
#include "ui/windows/UiBase.h"

namespace Kavro {

KAVRO_COMPONENT(BPTaskSlotView);
KAVRO_COMPONENT(BPTasksPanel);

namespace {

// Being 64-bit, it also makes the products with week numbers below 64-bit, as the timestamps they
// are added to are.
constexpr std::int64_t WeekSeconds = 604800;

std::int64_t SecondsUntil(std::int64_t moment) {
    return std::max<std::int64_t>(moment - TimeHelper::NowTotalSeconds(), 0);
}

// Whether the pass still keeps the progress of the task, in the list of tasks that it uses.
bool HoldsTask(const BPStateData& state, std::string_view uid) {
    return state.UseNewTasksState ? state.FindTaskRecord(uid) != nullptr : state.FindOldTaskRecord(uid) != nullptr;
}

}  // namespace

// A null task makes a locked place: it gets its state but no icon, progress or points.
// unlockInWeek counts weeks from the present one and matters to such places alone, for their
// opening time.
void BPTaskSlotView::Initialize(GameSession& gameSession, std::shared_ptr<BPModel> model,
                                std::shared_ptr<BPBaseTaskModel> task, Node* coinTarget, int unlockInWeek) {
    _gameSession = &gameSession;
    _model = std::move(model);
    _task = std::move(task);
    _coinTarget = coinTarget;
    _unlockInWeek = unlockInWeek;
    if (_task) InitializeTooltips();
    InitializeState();
    if (!_task) return;
    InitializeIcon();
    InitializeProgress();
    _pointsText->InitializeConstant(fmt::format("{}", _task->Score));
}

// SetLook drops flags while the animator is inactive, so a slot filled while hidden gets its look
// here, once it is enabled.
void BPTaskSlotView::OnEnable() {
    if (_model) InitializeState();
}

// Finished, but with the finish not yet marked as seen: the stage between the last point gained
// and the end of AnimateProgress.
bool BPTaskSlotView::IsWaitingForComplete() const {
    if (!_task) return false;
    const BPStateData& state = *_model->TypedState();
    return state.IsTaskCompleted(*_task) && !state.IsTaskSeenCompleted(*_task);
}

void BPTaskSlotView::SetLook(std::string_view flag, bool value) {
    if (_animator && _animator->IsActiveAndEnabled()) _animator->SetBool(flag, value);
}

void BPTaskSlotView::SetTrigger(Animator* animator, std::string_view trigger) {
    if (animator && animator->IsActiveAndEnabled()) animator->SetTrigger(trigger);
}

// Clears everything a former fill may have left, then settles on one of four states: locked
// without a task, collected once the finish is seen, bare while a finish waits to be played, or
// open with a button and tooltips. It can run again at any time, as OnEnable does.
void BPTaskSlotView::InitializeState() {
    for (TooltipUI* tooltip : std::initializer_list<TooltipUI*>{
             &*_topTooltip, &*_bottomTooltip, &*_topTooltipWithButton, &*_bottomTooltipWithButton,
             &*_topTooltipWithLabel, &*_bottomTooltipWithLabel, &*_topTimerTooltip, &*_bottomTimerTooltip}) {
        tooltip->HideImmediately();
        tooltip->GetNode().SetActive(false);
    }
    if (_check) _check->SetActive(false);
    if (!_model) return;
    const BPStateData& state = *_model->TypedState();
    _button->GetNode().SetActive(false);
    _lockedButton->GetNode().SetActive(false);
    // A slot that is filled anew may be one that showed another state before.
    for (const std::string_view flag : {"locked", "collected", "not_available"}) SetLook(flag, false);
    SetLook("gold", state.GoldPassPurchased);
    _progressBar->GetNode().SetActive(_task != nullptr);
    if (!_task) {
        SetLook("locked", true);
        _lockedButton->GetNode().SetActive(true);
        _lockedButton->SetCallback(this, [this] { ShowTimerTooltip(); });
        // The bubble that tells when the place opens stands in the middle of the list that shows the place (in a
        // portrait layout, the middle of the screen), whatever the slot's own column.
        RunNextFrame(this, [this] {
            // A slot outside a scroll view falls back to the middle of the screen. Just the
            // horizontal position changes; each bubble keeps its own height.
            const ScrollView* list = GetNode().GetInParents<ScrollView>();
            const float middle = list ? ScreenRect(list->GetNode()).Center().x : Screen::Size().x / 2;
            for (TooltipUI* tooltip : {&*_topTimerTooltip, &*_bottomTimerTooltip}) {
                SetScreenPosition(tooltip->GetNode(), Vec2(middle, ScreenPosition(tooltip->GetNode()).y));
            }
        });
        return;
    }
    if (state.IsTaskSeenCompleted(*_task)) {
        SetLook("collected", true);
        if (_check) _check->SetActive(true);
        return;
    }
    // Finished but unseen: the button stays hidden and the check off until AnimateProgress has
    // played the finish.
    if (state.IsTaskCompleted(*_task)) return;
    // A failed condition changes the look alone; the slot still opens its tooltip when tapped.
    if (!_task->CheckCondition(state)) SetLook("not_available", true);
    for (TooltipUI* tooltip : std::initializer_list<TooltipUI*>{&*_topTooltip, &*_bottomTooltip,
                                                                &*_topTooltipWithButton, &*_bottomTooltipWithButton,
                                                                &*_topTooltipWithLabel, &*_bottomTooltipWithLabel}) {
        tooltip->GetNode().SetActive(true);
    }
    _button->GetNode().SetActive(true);
    _button->SetCallback(this, [this] { ShowTooltip(); });
}

// Fills all six task bubbles in advance. ShowTooltip fills the one it picks again, so that its
// texts are those of the moment of the tap.
void BPTaskSlotView::InitializeTooltips() {
    const GameData& gameData = _gameSession->GameData;
    const UILocalizedTextData description = _task->GetDescriptionText();
    const std::optional<UILocalizedTextData> label = _task->GetScheduleLabel();
    const std::string navigate = BPTextId::GetTasksTooltipNavigateTextId(_model->OfferId());
    _topTooltip->Initialize(gameData, {}, description);
    _bottomTooltip->Initialize(gameData, {}, description);
    for (TooltipWithRewardsUI* tooltip : {&*_topTooltipWithButton, &*_bottomTooltipWithButton}) {
        tooltip->Initialize(description, std::nullopt, navigate, {this, [this] { OnTooltipButtonClicked(); }});
        tooltip->InitializeRewards(gameData, {});
    }
    for (TooltipWithRewardsUI* tooltip : {&*_topTooltipWithLabel, &*_bottomTooltipWithLabel}) {
        tooltip->Initialize(gameData, {}, label.value_or(UILocalizedTextData()), description);
    }
}

bool BPTaskSlotView::IsInUpperHalf() const {
    // Screen heights count upwards here: 1500 of 2000 gives 0.75 and is in the upper half, while
    // exactly half counts as lower.
    return ScreenPosition(GetNode()).y / Screen::Size().y > 0.5f;
}

void BPTaskSlotView::ShowTooltip() {
    if (!_task) return;
    // Drops label refreshes still pending from an earlier tap. With _tooltip cleared as well, a
    // bubble without a countdown is not given a label by a late refresh.
    _labelRefreshes.Renew();
    _tooltip = nullptr;
    const GameData& gameData = _gameSession->GameData;
    const UILocalizedTextData description = _task->GetDescriptionText();
    // It opens towards the middle of the screen, where the list has room for it.
    const bool upper = IsInUpperHalf();
    TooltipWithRewardsUI* tooltip = nullptr;
    // The way to the task comes first: a task that can show how it is completed gets the button
    // bubble even if it also has a schedule label.
    if (_task->CanShowHowToCompleteTask()) {
        tooltip = upper ? &*_bottomTooltipWithButton : &*_topTooltipWithButton;
        tooltip->Initialize(description, std::nullopt, BPTextId::GetTasksTooltipNavigateTextId(_model->OfferId()),
                            {this, [this] { OnTooltipButtonClicked(); }});
        tooltip->InitializeRewards(gameData, {});
    } else if (const auto label = _task->GetScheduleLabel()) {
        tooltip = upper ? &*_bottomTooltipWithLabel : &*_topTooltipWithLabel;
        tooltip->Initialize(gameData, {}, *label, description);
        _tooltip = tooltip;
        // The label counts down while the bubble is up.
        for (int second = 1; second <= 4; ++second) {
            // Four separate calls, at 1, 2, 3 and 4 seconds, each ask the task for its label anew.
            // They hang on _labelRefreshes so that the next tap can drop them together.
            MonoGameHelper::ExecuteAfter(&_labelRefreshes, static_cast<float>(second),
                                         [this] { UpdateTooltipTimerLabel(); });
        }
    } else {
        tooltip = upper ? &*_bottomTooltip : &*_topTooltip;
        tooltip->Initialize(gameData, {}, description);
    }
    // Shown in the next frame, so that the tap that opened it does not close it.
    RunNextFrame(tooltip, [tooltip] { tooltip->ShowTooltip(); });
}

void BPTaskSlotView::UpdateTooltipTimerLabel() {
    if (!_tooltip || !_task) return;
    // When the task no longer gives a label, the last text stays up.
    if (const auto label = _task->GetScheduleLabel()) _tooltip->SetTooltipText(*label);
}

void BPTaskSlotView::InitializeIcon() {
    // A slot can be filled more than once, so the former icon goes first. If the model has no view
    // for the task's type, the place stays empty.
    _taskIcon->DestroyChildren();
    const Template view = _model->GetBPTaskViewUI(EnumName(_task->Type));
    if (!view) return;
    auto& icon = view.Instantiate<BPBaseTaskView>(&*_taskIcon);
    icon.GetNode().SetPosition(Vec2(0));
    icon.GetNode().SetScale(1);
    icon.Initialize(*_gameSession, *_model, *_task);
}

void BPTaskSlotView::InitializeProgress() {
    const BPStateData& state = *_model->TypedState();
    const int count = std::max(_task->Count, 1);
    // Starts from the seen score, not the real one, so that AnimateProgress has the difference
    // left to play. Seen 3 of 10 shows 0.3 even if the score is already 8. The lower limit of 1 on
    // the count prevents a division by zero.
    _progress = static_cast<float>(state.GetTaskSeenScore(*_task)) / static_cast<float>(count);
    ShowProgress(_progress);
}

void BPTaskSlotView::ShowProgress(float progress) {
    // Remembers what is on screen, which is where the next tween begins.
    _progress = progress;
    // The fill follows the tween smoothly; only the count in its text is whole, rounded halves to even.
    const float count = static_cast<float>(std::max(_task->Count, 1));
    _progressBar->SetProgress(progress * count, count);
}

// Plays the step from seen to real progress, marks it as seen and then calls back. The panel's
// chain depends on that callback, so a slot with nothing to play calls it at once.
void BPTaskSlotView::AnimateProgress(Action callback) {
    if (!_task || !_model) return callback();
    const BPStateData& state = *_model->TypedState();
    const int score = state.GetTaskScore(*_task), seen = state.GetTaskSeenScore(*_task);
    if (score == seen) return callback();

    const float max = static_cast<float>(std::max(_task->Count, 1));
    const float to = static_cast<float>(score) / max;
    // The time grows with the distance: from 3 to 8 of 10 takes half of TWEEN_PROGRESS_DURATION.
    const float duration = std::abs(to - static_cast<float>(seen) / max) * TWEEN_PROGRESS_DURATION;
    Tweens::Value(this, _progress, to, duration, [this](float value) {
        ShowProgress(value);
    }).OnComplete([this, callback = std::move(callback), score] {
        // The saved progress moves on even when the slot has gone; the slot plays on all the same. A task that the
        // day's or the week's update took away meanwhile has no progress left to mark as seen.
        if (HoldsTask(*_model->TypedState(), _task->Uid))
            _gameSession->CommandProcessor().TryExecute(
                BPApplyTaskProgressCommand(_model->OfferId(), _task->Uid, _task->Count, _task->Score, _task->IsWeekly));
        // Uses the score taken when the tween began, so the choice fits what was shown. An
        // unfinished task lets the next slot start at once; a finished one holds it back for
        // CollectedPause.
        if (score < _task->Count) return callback();
        AnimateCollected();
        MonoGameHelper::ExecuteAfter(this, CollectedPause, callback);
    });
}

// Plays the finish and announces the points once, either when the coin lands or, with no coin to
// fly or no target, right away. The score bar moves on that event, so neither path may leave it
// out.
void BPTaskSlotView::AnimateCollected() {
    SetTrigger(_animator.Get(), "collect");
    SetTrigger(_coinAnimator.Get(), "collect");
    if (_check) {
        _check->SetActive(true);
        SetTrigger(_checkAnimator.Get(), "Play");
    }
    const int points = _task->Score;
    if (!_coin || !_coin->IsActiveInHierarchy() || !_coinTarget) {
        GlobalEventManager::Publish(BPScoreCollectedEvent{points});
        return;
    }
    // The coin flies to the score bar, which counts the task's points when it lands. The cards are drawn after the
    // bar, so it flies on top of the window, following the bar should the screen turn meanwhile; its room stays in
    // the row, so that the points beside it hold still.
    Node& coin = *_coin;
    // The row and the coin's place in it must be read before the lift, which gives the coin
    // another parent. An empty node of the same size then takes that place.
    Node& row = *coin.Parent();
    const int place = coin.SiblingIndex();
    const UiBase* window = GetNode().GetInParents<UiBase>();
    UIAnimationHelper::LiftIconInto(window ? window->GetNode() : *_coinTarget, coin);
    coin.SetAsLastSibling();
    Node& room = Node::Create("coinRoom", &row);
    room.SetSize(coin.Size());
    room.SetSiblingIndex(place);
    const Vec3 from = coin.WorldPosition();
    // Window and bar may go away during the flight, so the tween holds handles and tests them at
    // each step. The target's position is read anew each time, while the start stays fixed.
    const Handle<Node> flying = coin, target = _coinTarget;
    Tweens::Value(this, 0.0f, 1.0f, CoinFlightSeconds,
                  [flying, target, from](float t) {
                      if (flying && target) flying->SetWorldPosition(glm::mix(from, target->WorldPosition(), t));
                  })
        .SetEase(Ease::InCubic)
        .OnComplete([flying, points] {
            if (flying) flying->Destroy();
            // Published even if the coin has gone by now, since the points count without it.
            GlobalEventManager::Publish(BPScoreCollectedEvent{points});
        });
}

void BPTaskSlotView::OnDestroy() {
    // A coin on its way goes with its slot, whose flight it was.
    if (_coin && _coin->IsAlive() && !_coin->IsDescendantOf(GetNode())) _coin->Destroy();
}

void BPTaskSlotView::ShowTimerTooltip() {
    if (!_model) return;
    const BPStateData& state = *_model->TypedState();
    // With the season in Week 1 and unlockInWeek 2, the place opens 3 weeks after From, 1814400
    // seconds. Week counts from 0, so unlockInWeek 1 is the start of the next week.
    const std::int64_t unlock = state.Manifest.From() + (_unlockInWeek + state.Week) * WeekSeconds;
    const std::string left = TimeHelper::SecondsToDurationTimer72Hour(SecondsUntil(unlock), false).GetText();
    TooltipUI& tooltip = IsInUpperHalf() ? *_bottomTimerTooltip : *_topTimerTooltip;
    // InitializeState switches the timer bubbles off and does not bring them back, so the one
    // needed is activated here.
    tooltip.GetNode().SetActive(true);
    tooltip.Initialize(UILocalizedTextData(LocalizedTextData(BPTextId::GetQuestLockedTextId(_model->OfferId())),
                                           {ReplaceTextDataConst("{time}", left)}));
    RunNextFrame(&tooltip, [&tooltip] { tooltip.ShowTooltip(); });
}

void BPTaskSlotView::OnTooltipButtonClicked() {
    if (_task) _task->ShowHowToCompleteTask();
}

// Rebuilds both lists from scratch and may be called again at any time. The model comes by value,
// so a caller that passes _model itself, as OnEnable does, hands over a copy and the move empties
// nothing still needed.
void BPTasksPanel::Initialize(GameSession& gameSession, std::shared_ptr<BPModel> model, Node* coinTarget) {
    _gameSession = &gameSession;
    _model = std::move(model);
    _coinTarget = coinTarget;
    const BPStateData& state = *_model->TypedState();
    // The day and week of this fill; OnEnable compares them with the state to learn whether the
    // lists are out of date.
    _day = state.Day;
    _week = state.Week;
    const std::string& id = _model->OfferId();
    _dailyTitle->SetTextId(BPTextId::GetDailyTasksTextId(id));
    _noDailyTasks->SetTextId(BPTextId::GetDailyTasksCompletedTextId(id));
    _weeklyTitle->SetTextId(BPTextId::GetWeeklyTasksTextId(id));
    _noWeeklyTasks->SetTextId(BPTextId::GetWeeklyTasksCompletedTextId(id));
    _timerTitle->SetTextId(BPTextId::GetMainTimerWeeklyTextId(id));
    UpdateTimerSize();

    // The closing words start out shown, and the first slot added to a list hides that list's
    // words.
    _noDailyTasks->GetNode().SetActive(true);
    _noWeeklyTasks->GetNode().SetActive(true);
    _dailyTaskTemplate->SetActive(false);
    _weeklyTaskTemplate->SetActive(false);
    _dailyTasks->DestroyChildren();
    _weeklyTasks->DestroyChildren();
    // The handles go together with the nodes they point to. The chain steps through this list by
    // index, so it has to be cut off as well before new slots come in.
    _taskViews.clear();
    _animationOwner.Renew();

    for (const auto& task : _model->DailyTasks()) {
        // Tasks finished but not yet seen stay in the list, or their finish could never be played.
        if (state.IsTaskSeenCompleted(*task)) continue;
        AddSlot(*_dailyTasks, *_dailyTaskTemplate, task, coinTarget, 0);
        _noDailyTasks->GetNode().SetActive(false);
    }
    std::vector<std::shared_ptr<BPBaseTaskModel>> weekly = _model->WeeklyTasks();
    // Finished tasks come first, and equal ones keep their order: open A, done B, open C, done D
    // becomes B, D, A, C. As seen ones are skipped below, those waiting for their animation end up
    // on top.
    std::ranges::stable_sort(weekly, std::greater<>(), [&](const auto& task) { return state.IsTaskCompleted(*task); });
    for (const auto& task : weekly) {
        if (state.IsTaskSeenCompleted(*task) || task->IsTaskScheduleExpired()) continue;
        AddSlot(*_weeklyTasks, *_weeklyTaskTemplate, task, coinTarget, 0);
        _noWeeklyTasks->GetNode().SetActive(false);
    }
    _timer->SetActive(state.Week < LastWeek);
    const int handedOut = static_cast<int>(_model->WeeklyTasks().size());
    // True for an empty list too, so the test below also asks that all weekly places have been
    // handed out.
    const bool allSeen =
        std::ranges::all_of(_model->WeeklyTasks(), [&](const auto& task) { return state.IsTaskSeenCompleted(*task); });
    if (handedOut == WeeklyPlaces && allSeen) {
        // Every weekly task of the season is done: the section keeps only its title and the closing words.
        if (_weeklyRect) _weeklyRect->SetHeight(AllWeeklySeenHeight);
        InitTimer();
        return;
    }
    // The season always offers its 24 weekly places: 6 a week over its 4 weeks.
    for (int i = 0; i < WeeklyPlaces - handedOut; ++i) {
        // With 12 of the 24 places handed out, i runs from 0 to 11: the first six slots open in 1
        // week, the other six in 2. Seen and expired tasks count as handed out, so they leave no
        // locked place behind.
        AddSlot(*_weeklyTasks, *_weeklyTaskTemplate, nullptr, nullptr, i / WeeklyPerWeek + 1);
        _noWeeklyTasks->GetNode().SetActive(false);
    }
    InitTimer();
}

BPTaskSlotView& BPTasksPanel::AddSlot(Node& list, const Node& slotTemplate, std::shared_ptr<BPBaseTaskModel> task,
                                      Node* coinTarget, int unlockInWeek) {
    Node& node = slotTemplate.Clone(&list);
    // The template is kept inactive, so its clone must be switched on. This comes before
    // Initialize because SetLook ignores an animator that is not enabled.
    node.SetActive(true);
    auto& slot = node.Require<BPTaskSlotView>();
    slot.Initialize(*_gameSession, _model, std::move(task), coinTarget, unlockInWeek);
    _taskViews.emplace_back(slot);
    return slot;
}

void BPTasksPanel::OnEnable() {
    Subscribe();
    if (!_model) return;
    const BPStateData& state = *_model->TypedState();
    // The day or week may have moved on while the panel was disabled; the lists are then filled
    // anew. Otherwise the slots stay as they are.
    if (state.Day != _day || state.Week != _week) Initialize(*_gameSession, _model, _coinTarget.Get());
    UpdateTimerSize();
}

void BPTasksPanel::OnEvent(const BPTasksUpdatedEvent&) {
    if (!_model) return;
    Initialize(*_gameSession, _model, _coinTarget.Get());
    // The fill cut short the animation of the slots that it replaced; the new ones play out what is left of it.
    if (GetNode().IsActiveInHierarchy()) ShowCompletedTasks();
    Refilled();
}

void BPTasksPanel::OnEvent(const LocaleChangedEvent&) {
    if (_model) UpdateTimerSize();
}

// The width is measured last, because both the text and the font set before it decide how wide the
// title is.
void BPTasksPanel::UpdateTimerSize() {
    _timerTitle->SetTextId(BPTextId::GetMainTimerWeeklyTextId(_model->OfferId()));
    if (auto* font = _timerTitle->GetNode().Get<BuiltinFont>()) font->Initialize();
    if (_timerRect) _timerRect->SetWidth(_timerTitle->PreferredSize().x + TimerRectPadding);
}

void BPTasksPanel::ShowCompletedTasks() {
    // A second call starts the chain over instead of letting two run side by side.
    _animationOwner.Renew();
    MonoGameHelper::ExecuteAfter(&_animationOwner, AnimationDelaySeconds, [this] { AnimateProgress(0); });
}

// One link of the chain. An index past the end finishes it, and a slot that has gone is passed
// over.
void BPTasksPanel::AnimateProgress(std::size_t index) {
    if (index >= _taskViews.size()) return;
    if (!_taskViews[index]) return AnimateProgress(index + 1);
    // The step to the next slot belongs to _animationOwner. After a rebuild it no longer runs,
    // even if the old slot still reports its end.
    _taskViews[index]->AnimateProgress(
        [next = Callback<>(&_animationOwner, [this, index] { AnimateProgress(index + 1); })] { next(); });
}

bool BPTasksPanel::IsWaitingForCompleteAnyTask() const {
    return std::ranges::any_of(_taskViews, [](const auto& view) { return view && view->IsWaitingForComplete(); });
}

void BPTasksPanel::ScrollToWeeklyTasks() {
    // The view moves 580 units down in a second.
    ScrollView* scroll = _weeklyTasks->GetInParents<ScrollView>();
    if (!scroll) return;
    // Stops at the end of the list: from offset 200 with a maximum of 600 it goes to 600, not 780.
    const float from = scroll->Offset(), to = std::min(scroll->MaxOffset(), from + 580);
    Handle<ScrollView> view(scroll);
    Tweens::Value(this, from, to, 1, [view](float offset) {
        if (view) view->SetOffset(offset);
    }).SetEase(Ease::InOutQuad);
}

void BPTasksPanel::InitTimer() {
    // Initialize comes here on each rebuild, so the former timer is let go before a new one is
    // added.
    _timerOwner.Renew();
    UpdateTimer();
    MonoGameHelper::AddTimer(&_timerOwner, 1, [this] { UpdateTimer(); });
}

void BPTasksPanel::UpdateTimer() {
    const BPStateData& state = *_model->TypedState();
    // From LastWeek on there is no further weekly hand-out to count down to, so title, time and
    // frame are hidden.
    if (state.Week >= LastWeek) {
        _timerTitle->GetNode().SetActive(false);
        _timerText->GetNode().SetActive(false);
        if (_timerRect) _timerRect->SetActive(false);
        return;
    }
    // Week counts from 0: in week 0 the next tasks come one week after From, in week 2 three weeks
    // after it. A moment already past shows as 0.
    const std::int64_t next = state.Manifest.From() + (state.Week + 1) * WeekSeconds;
    _timerText->Initialize(TimeHelper::SecondsToDurationTimer72Hour(SecondsUntil(next), false));
}

}  // namespace Kavro
