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
#include "platform/motion/Tweens.h"
#include "progress/commands/CommandProcessor.h"
#include "session/GameSession.h"

namespace Kavro {

KAVRO_COMPONENT(BPTaskSlotView);
KAVRO_COMPONENT(BPTasksPanel);

namespace {

constexpr std::int64_t WeekSeconds = 604800;

std::int64_t SecondsUntil(std::int64_t moment) {
    return std::max<std::int64_t>(moment - TimeHelper::NowTotalSeconds(), 0);
}

}  // namespace

void BPTaskSlotView::Initialize(GameSession& gameSession, std::shared_ptr<BPModel> model,
                                std::shared_ptr<BPBaseTaskModel> task, Node* coinTarget, int unlockInWeek) {
    _gameSession = &gameSession;
    _model = std::move(model);
    _task = std::move(task);
    _coinTarget = coinTarget;
    _unlockInWeek = unlockInWeek;
    InitializeState();
    if (!_task) return;
    _description->Initialize(_task->GetDescriptionText());
    _pointsText->InitializeConstant(fmt::format("+{}", _task->Score));
    InitializeIcon();
    InitializeProgress();
    _button->SetLocalizedText(BPTextId::GetTasksTooltipNavigateTextId(_model->OfferId()));
    _button->SetCallback(this, [this] { OnTooltipButtonClicked(); });
}

void BPTaskSlotView::OnEnable() {
    if (_model) InitializeState();
}

bool BPTaskSlotView::IsWaitingForComplete() const {
    if (!_task) return false;
    const BPStateData& state = *_model->TypedState();
    return state.IsTaskCompleted(*_task) && !state.IsTaskSeenCompleted(*_task);
}

void BPTaskSlotView::InitializeState() {
    if (!_model) return;
    const BPStateData& state = *_model->TypedState();
    if (_check) _check->SetActive(false);
    if (_lock) _lock->SetActive(!_task);
    if (_coin) _coin->SetActive(_task && !state.IsTaskSeenCompleted(*_task));
    _progressBar->GetNode().SetActive(_task != nullptr);
    if (_pointsPill) _pointsPill->SetActive(_task != nullptr);
    _timerOwner.Renew();
    if (!_task) {
        // A place of the weeks to come tells when it opens.
        _button->GetNode().SetActive(false);
        _status->GetNode().SetActive(false);
        ShowTimerTooltip();
        MonoGameHelper::AddTimer(&_timerOwner, 1, [this] { ShowTimerTooltip(); });
        return;
    }
    const bool seenCompleted = state.IsTaskSeenCompleted(*_task), completed = state.IsTaskCompleted(*_task);
    const auto label = completed ? std::nullopt : _task->GetScheduleLabel();
    _status->GetNode().SetActive(seenCompleted || label.has_value());
    if (seenCompleted) {
        _status->SetTextId(_task->IsWeekly ? BPTextId::GetWeeklyTasksCompletedTextId(_model->OfferId())
                                           : BPTextId::GetDailyTasksCompletedTextId(_model->OfferId()));
        if (_check) _check->SetActive(true);
    } else if (label) {
        _status->Initialize(*label);
    }
    _button->GetNode().SetActive(!completed && !label && _task->CanShowHowToCompleteTask());
    // A task whose condition does not hold now is shown dimmed.
    GetNode().SetAlpha(!completed && !_task->CheckCondition(state) ? 0.6f : 1.0f);
}

void BPTaskSlotView::InitializeIcon() {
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
    _progress = static_cast<float>(state.GetTaskSeenScore(*_task)) / static_cast<float>(count);
    ShowProgress(_progress);
}

void BPTaskSlotView::ShowProgress(float progress) {
    _progress = progress;
    const float count = static_cast<float>(std::max(_task->Count, 1));
    _progressBar->SetProgress(std::nearbyint(progress * count), count);
}

void BPTaskSlotView::AnimateProgress(Action callback) {
    if (!_task || !_model) return callback();
    const BPStateData& state = *_model->TypedState();
    const int score = state.GetTaskScore(*_task), seen = state.GetTaskSeenScore(*_task);
    if (score == seen) return callback();

    const float max = static_cast<float>(std::max(_task->Count, 1));
    const float to = static_cast<float>(score) / max;
    const float duration = std::abs(to - static_cast<float>(seen) / max) * TWEEN_PROGRESS_DURATION;
    Tweens::Value(this, _progress, to, duration, [this](float value) {
        ShowProgress(value);
    }).OnComplete([this, callback = std::move(callback), score] {
        // The saved progress moves on even when the slot has gone; the slot plays on all the same.
        _gameSession->CommandProcessor().TryExecute(
            BPApplyTaskProgressCommand(_model->OfferId(), _task->Uid, _task->Count, _task->Score, _task->IsWeekly));
        if (score < _task->Count) return callback();
        AnimateCollected();
        MonoGameHelper::ExecuteAfter(this, CollectedPause, callback);
    });
}

void BPTaskSlotView::AnimateCollected() {
    if (_check) _check->SetActive(true);
    const int points = _task->Score;
    if (!_coin || !_coin->IsActiveInHierarchy() || !_coinTarget) {
        GlobalEventManager::Publish(BPScoreCollectedEvent{points});
        return;
    }
    // The coin flies to the score bar, which counts the task's points when it lands.
    Node& coin = *_coin;
    coin.SetParent(&*_coinTarget, true);
    Tweens::Move(this, coin, Vec2(0), CoinFlightSeconds).SetEase(Ease::InCubic).OnComplete([&coin, points] {
        coin.Destroy();
        GlobalEventManager::Publish(BPScoreCollectedEvent{points});
    });
}

void BPTaskSlotView::ShowTimerTooltip() {
    const BPStateData& state = *_model->TypedState();
    const std::int64_t unlock = state.Manifest.From() + (_unlockInWeek + state.Week) * WeekSeconds;
    const std::string left = TimeHelper::SecondsToDurationTimer72Hour(SecondsUntil(unlock), false).GetText();
    _description->Initialize(UILocalizedTextData(LocalizedTextData(BPTextId::GetQuestLockedTextId(_model->OfferId())),
                                                 {ReplaceTextDataConst("{time}", left)}));
}

void BPTaskSlotView::OnTooltipButtonClicked() {
    if (_task) _task->ShowHowToCompleteTask();
}

void BPTasksPanel::Initialize(GameSession& gameSession, std::shared_ptr<BPModel> model, Node* coinTarget) {
    _gameSession = &gameSession;
    _model = std::move(model);
    _coinTarget = coinTarget;
    Subscribe();
    const BPStateData& state = *_model->TypedState();
    _day = state.Day;
    _week = state.Week;
    const std::string& id = _model->OfferId();
    _dailyTitle->SetTextId(BPTextId::GetDailyTasksTextId(id));
    _noDailyTasks->SetTextId(BPTextId::GetDailyTasksCompletedTextId(id));
    _weeklyTitle->SetTextId(BPTextId::GetWeeklyTasksTextId(id));
    _noWeeklyTasks->SetTextId(BPTextId::GetWeeklyTasksCompletedTextId(id));
    _timerTitle->SetTextId(BPTextId::GetMainTimerWeeklyTextId(id));

    _noDailyTasks->GetNode().SetActive(true);
    _noWeeklyTasks->GetNode().SetActive(true);
    _dailyTaskTemplate->SetActive(false);
    _weeklyTaskTemplate->SetActive(false);
    _dailyTasks->DestroyChildren();
    _weeklyTasks->DestroyChildren();
    _taskViews.clear();
    _animationOwner.Renew();

    for (const auto& task : _model->DailyTasks()) {
        if (state.IsTaskSeenCompleted(*task)) continue;
        AddSlot(*_dailyTasks, *_dailyTaskTemplate, task, coinTarget, 0);
        _noDailyTasks->GetNode().SetActive(false);
    }
    std::vector<std::shared_ptr<BPBaseTaskModel>> weekly = _model->WeeklyTasks();
    std::ranges::stable_sort(weekly, std::greater<>(), [&](const auto& task) { return state.IsTaskCompleted(*task); });
    for (const auto& task : weekly) {
        if (state.IsTaskSeenCompleted(*task) || task->IsTaskScheduleExpired()) continue;
        AddSlot(*_weeklyTasks, *_weeklyTaskTemplate, task, coinTarget, 0);
        _noWeeklyTasks->GetNode().SetActive(false);
    }
    _timer->SetActive(state.Week < LastWeek);
    const int handedOut = static_cast<int>(_model->WeeklyTasks().size());
    const bool allSeen =
        std::ranges::all_of(_model->WeeklyTasks(), [&](const auto& task) { return state.IsTaskSeenCompleted(*task); });
    if (!(handedOut == WeeklyPlaces && allSeen)) {
        // The season always offers its 24 weekly places: 6 a week over its 4 weeks.
        for (int i = 0; i < WeeklyPlaces - handedOut; ++i) {
            AddSlot(*_weeklyTasks, *_weeklyTaskTemplate, nullptr, nullptr, i / WeeklyPerWeek + 1);
            _noWeeklyTasks->GetNode().SetActive(false);
        }
    }
    InitTimer();
}

BPTaskSlotView& BPTasksPanel::AddSlot(Node& list, const Node& slotTemplate, std::shared_ptr<BPBaseTaskModel> task,
                                      Node* coinTarget, int unlockInWeek) {
    Node& node = slotTemplate.Clone(&list);
    node.SetActive(true);
    auto& slot = node.Require<BPTaskSlotView>();
    slot.Initialize(*_gameSession, _model, std::move(task), coinTarget, unlockInWeek);
    _taskViews.emplace_back(slot);
    return slot;
}

void BPTasksPanel::OnEnable() {
    if (!_model) return;
    Subscribe();
    const BPStateData& state = *_model->TypedState();
    if (state.Day != _day || state.Week != _week) Initialize(*_gameSession, _model, _coinTarget.Get());
}

void BPTasksPanel::OnEvent(const BPTasksUpdatedEvent&) {
    if (_model) Initialize(*_gameSession, _model, _coinTarget.Get());
}

void BPTasksPanel::ShowCompletedTasks() {
    _animationOwner.Renew();
    MonoGameHelper::ExecuteAfter(&_animationOwner, AnimationDelaySeconds, [this] { AnimateProgress(0); });
}

void BPTasksPanel::AnimateProgress(std::size_t index) {
    if (index >= _taskViews.size()) return;
    if (!_taskViews[index]) return AnimateProgress(index + 1);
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
    const float from = scroll->Offset(), to = std::min(scroll->MaxOffset(), from + 580);
    Handle<ScrollView> view(scroll);
    Tweens::Value(this, from, to, 1, [view](float offset) {
        if (view) view->SetOffset(offset);
    }).SetEase(Ease::InOutQuad);
}

void BPTasksPanel::InitTimer() {
    _timerOwner.Renew();
    UpdateTimer();
    MonoGameHelper::AddTimer(&_timerOwner, 1, [this] { UpdateTimer(); });
}

void BPTasksPanel::UpdateTimer() {
    const BPStateData& state = *_model->TypedState();
    if (state.Week >= LastWeek) {
        _timer->SetActive(false);
        return;
    }
    const std::int64_t next = state.Manifest.From() + (state.Week + 1) * WeekSeconds;
    _timerText->Initialize(TimeHelper::SecondsToDurationTimer72Hour(SecondsUntil(next), false));
}

}  // namespace Kavro
