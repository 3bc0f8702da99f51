/*
 * Holds shared steps for the timers, league names, child lists and closing of tournament windows.
 * A reward window can close in two stages: CloseRewardWindow sends the rewards and the box away,
 * and the callback it is given can then use ClearVeilAndClose to fade the veil and close the
 * window.
 */
#include "tournaments/TOWindowParts.h"

#include "tournaments/TOWindows.h"
#include "ui/texts/TextId.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/time/TimeHelper.h"
#include "platform/motion/Ease.h"
#include "platform/motion/Tweens.h"
#include "platform/scene/Node.h"
#include "platform/scene/Routine.h"
#include "ui/rewards/RewardPanels.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro::TOWindowParts {

UILocalizedTextData TimeUntil(std::int64_t timestamp, bool clamp) {
    // For a moment 100 seconds in the past the difference is -100; clamped it becomes 0, unclamped
    // the negative number goes to the formatter.
    const std::int64_t left = timestamp - TimeHelper::NowTotalSeconds();
    return TimeHelper::SecondsToDurationTimer72Hour(clamp ? std::max<std::int64_t>(0, left) : left, false);
}

void ShowOnly(Node& list, int index) {
    for (int i = 0; i < list.ChildCount(); ++i) list.Child(i).SetActive(i == index);
}

std::vector<TextDataBase> LeagueName(int league) {
    return {LocalizedTextData(TextId::GetTOLeagueTitle(league)), ConstTextData(" "),
            LocalizedTextData(TextId::GetTOLeagueKey())};
}

void CloseRewardWindow(UIPopupBase& window, RewardsPanel& rewards, const std::function<void()>& closeBox,
                       std::function<void()> closeCompleted) {
    // Read once, so that the rewards' exit and the wait before closeCompleted last equally long.
    const float duration = window.TweenDuration();
    rewards.OnTweenOutRewards();
    rewards.OnCloseClicked(duration);
    closeBox();
    RunAfter(&window, duration, std::move(closeCompleted));
}

void ClearVeilAndClose(UIPopupBase& window, Node& veil, std::function<void()> completed, VeilCleared order) {
    Tweens::Fade(&window, veil, 0, window.TweenDuration())
        .SetEase(Ease::Linear)
        .OnComplete([&window, completed, order] {
            if (order == VeilCleared::CloseThenComplete) window.CloseUI();
            if (completed) completed();
            window.CloseUI();
        });
}

}  // namespace Kavro::TOWindowParts

namespace Kavro {}  // namespace Kavro
