// What a task slot holds, for the tests' small pass windows: its icon, bar, points, buttons and bubbles.
#pragma once

#include <string>

namespace Kavro {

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

}  // namespace Kavro
