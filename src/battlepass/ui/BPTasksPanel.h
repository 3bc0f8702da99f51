// The pass's tasks tab: today's tasks, the weekly tasks handed out so far and the places of those still to come, and
// the progress that the player has not seen yet, shown slot by slot with the points of each completed task sent to
// the score bar.
#pragma once

#include <memory>
#include <vector>

#include "battlepass/BPModel.h"
#include "platform/controls/ProgressBars.h"
#include "platform/motion/Animator.h"
#include "platform/motion/Tween.h"
#include "ui/texts/LocalizedText.h"
#include "ui/widgets/Tooltips.h"
#include "ui/widgets/UniversalButton.h"

namespace Kavro {

/// One task, or the place of a weekly task still to come.
class BPTaskSlotView : public Component {
public:
    static constexpr float TWEEN_PROGRESS_DURATION = 0.75f;
    static constexpr float CollectedPause = 0.2f, CoinFlightSeconds = 1.5f;

    void Initialize(GameSession& gameSession, std::shared_ptr<BPModel> model, std::shared_ptr<BPBaseTaskModel> task,
                    Node* coinTarget, int unlockInWeek);
    void InitializeState();
    // A task that is completed and whose completion the player has not seen.
    bool IsWaitingForComplete() const;
    void AnimateProgress(Action callback);
    // What a tap on a task shows: its description, and how to get it done or until when it runs where it can tell.
    void ShowTooltip();
    // What a tap on a place of the weeks to come shows: when it opens.
    void ShowTimerTooltip();
    void UpdateTooltipTimerLabel();
    void OnTooltipButtonClicked();

    const std::shared_ptr<BPBaseTaskModel>& Task() const { return _task; }
    int UnlockInWeek() const { return _unlockInWeek; }
    // The schedule tooltip shown last, whose label keeps counting down for a few seconds.
    const TooltipUI* ShownLabelTooltip() const { return _tooltip.Get(); }

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void InitializeTooltips();
    void InitializeProgress();
    void InitializeIcon();
    void ShowProgress(float progress);
    void AnimateCollected();
    void SetLook(std::string_view flag, bool value);
    void SetTrigger(Animator* animator, std::string_view trigger);
    bool IsInUpperHalf() const;

    Ref<Animator> _animator{this, "", RefNeed::Optional};
    Ref<UniversalButton> _button{this, "button"};
    Ref<UniversalButton> _lockedButton{this, "lockedButton"};
    Ref<Node> _taskIcon{this, "taskIcon"};
    Ref<ProgressBarFilled> _progressBar{this, "progress"};
    Ref<LocalizedText> _pointsText{this, "points"};
    Ref<Node> _coin{this, "coin", RefNeed::Optional};
    Ref<Animator> _coinAnimator{this, "coin", RefNeed::Optional};
    Ref<Node> _check{this, "check", RefNeed::Optional};
    Ref<Animator> _checkAnimator{this, "check", RefNeed::Optional};
    Ref<TooltipWithRewardsUI> _topTooltip{this, "topTooltip"};
    Ref<TooltipWithRewardsUI> _bottomTooltip{this, "bottomTooltip"};
    Ref<TooltipWithRewardsUI> _topTooltipWithButton{this, "topTooltipWithButton"};
    Ref<TooltipWithRewardsUI> _bottomTooltipWithButton{this, "bottomTooltipWithButton"};
    Ref<TooltipWithRewardsUI> _topTooltipWithLabel{this, "topTooltipWithLabel"};
    Ref<TooltipWithRewardsUI> _bottomTooltipWithLabel{this, "bottomTooltipWithLabel"};
    Ref<TooltipUI> _topTimerTooltip{this, "topTimerTooltip"};
    Ref<TooltipUI> _bottomTimerTooltip{this, "bottomTimerTooltip"};

    GameSession* _gameSession = nullptr;
    std::shared_ptr<BPModel> _model;
    std::shared_ptr<BPBaseTaskModel> _task;
    Handle<Node> _coinTarget;
    int _unlockInWeek = 0;
    float _progress = 0;
    Handle<TooltipUI> _tooltip;
    Owner _labelRefreshes;
};

class BPTasksPanel : public Component, public ISubscriber<BPTasksUpdatedEvent>, public ISubscriber<LocaleChangedEvent> {
public:
    static constexpr int WeeklyPlaces = 24, WeeklyPerWeek = 6, LastWeek = 3;
    static constexpr float AnimationDelaySeconds = 1;
    static constexpr float AllWeeklySeenHeight = 500, TimerRectPadding = 280;

    void Initialize(GameSession& gameSession, std::shared_ptr<BPModel> model, Node* coinTarget);
    // Starts the animation of what the player has not seen, a second from now.
    void ShowCompletedTasks();
    bool IsWaitingForCompleteAnyTask() const;
    void ScrollToWeeklyTasks();

    const std::vector<Handle<BPTaskSlotView>>& TaskViews() const { return _taskViews; }

    // Told after the tasks were updated and the panel filled anew while it was shown.
    Signal<> Refilled;

    void OnEvent(const BPTasksUpdatedEvent&) override;
    void OnEvent(const LocaleChangedEvent&) override;

protected:
    void OnEnable() override;
    void OnDisable() override { Unsubscribe(); }

private:
    BPTaskSlotView& AddSlot(Node& list, const Node& slotTemplate, std::shared_ptr<BPBaseTaskModel> task,
                            Node* coinTarget, int unlockInWeek);
    void AnimateProgress(std::size_t index);
    void InitTimer();
    void UpdateTimer();
    // The weekly timer's background fits its caption in every language.
    void UpdateTimerSize();

    Ref<LocalizedText> _dailyTitle{this, "dailyTitle"};
    Ref<LocalizedText> _noDailyTasks{this, "noDailyTasks"};
    Ref<Node> _dailyTasks{this, "dailyTasks"};
    Ref<Node> _dailyTaskTemplate{this, "dailyTaskTemplate"};
    Ref<LocalizedText> _weeklyTitle{this, "weeklyTitle"};
    Ref<LocalizedText> _timerTitle{this, "timerTitle"};
    Ref<LocalizedText> _timerText{this, "timerText"};
    Ref<Node> _timerRect{this, "timerRect", RefNeed::Optional};
    Ref<Node> _timer{this, "weeklyTimer"};
    Ref<LocalizedText> _noWeeklyTasks{this, "noWeeklyTasks"};
    Ref<Node> _weeklyTasks{this, "weeklyTasks"};
    Ref<Node> _weeklyTaskTemplate{this, "weeklyTaskTemplate"};
    Ref<Node> _weeklyRect{this, "weeklyRect", RefNeed::Optional};

    GameSession* _gameSession = nullptr;
    std::shared_ptr<BPModel> _model;
    Handle<Node> _coinTarget;
    int _day = -1, _week = -1;
    std::vector<Handle<BPTaskSlotView>> _taskViews;
    Owner _timerOwner, _animationOwner;
};

}  // namespace Kavro
