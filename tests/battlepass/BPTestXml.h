// The parts of the pass's windows for the tests' small templates: a task slot with its icon, bar, points, buttons and
// bubbles; the tasks panel that lists the slots; the score bar.
#pragma once

#include <string>

namespace Kavro {

/// ` id="..."` where there is an id, so that a part can stand alone or be found in a larger window.
inline std::string BPIdAttribute(const std::string& id) {
    return id.empty() ? std::string() : R"( id=")" + id + R"(")";
}

inline std::string BPTaskSlotXml(const std::string& id) {
    return R"(<Node id=")" + id + R"(" class="Animator BPTaskSlotView">
  <Node id="taskIcon"/><Node id="check"/><ProgressBar id="progress"/><Text id="points"/>
  <HitArea id="button" class="UniversalButton" size="100 40"/><HitArea id="lockedButton" class="UniversalButton" size="100 40"/>
  <RewardTooltip id="topTooltip"/><RewardTooltip id="bottomTooltip" side="below"/>
  <RewardTooltip id="topTooltipWithButton"/><RewardTooltip id="bottomTooltipWithButton" side="below"/>
  <RewardTooltip id="topTooltipWithLabel"/><RewardTooltip id="bottomTooltipWithLabel" side="below"/>
  <Tooltip id="topTimerTooltip"/><Tooltip id="bottomTimerTooltip" side="below"/>
  <Clip name="open"/>
</Node>)";
}

/// The daily and weekly lists with their titles and timer, and a hidden template of a slot for each.
inline std::string BPTasksPanelXml(const std::string& id = "") {
    return "<Node" + BPIdAttribute(id) + R"( class="BPTasksPanel">
  <Text id="dailyTitle"/><Text id="noDailyTasks"/><Node id="dailyTasks"/>
  <Text id="weeklyTitle"/><Node id="weeklyTimer"><Text id="timerTitle"/><Text id="timerText"/></Node>
  <Text id="noWeeklyTasks"/><Node id="weeklyTasks"/>
  <Node active="false">)" +
           BPTaskSlotXml("dailyTaskTemplate") + BPTaskSlotXml("weeklyTaskTemplate") + R"(</Node>
</Node>)";
}

/// The coin, the bar with its fill, text and cart, and the next level's score and reward.
inline std::string BPProgressBarXml(const std::string& id = "") {
    return "<Node" + BPIdAttribute(id) + R"( class="BPProgressBar">
  <Node id="coin"/>
  <Node id="bar" size="1000 10"><Image id="fill" anchor="fill"/><Text id="progressText"/></Node>
  <Node id="carIcon" size="80"/>
  <Text id="rewardScore"/>
  <Node id="commonReward" class="BPRewardSlot"/>
  <Node id="silverChest" class="BPRewardSlot"/>
</Node>)";
}

}  // namespace Kavro
