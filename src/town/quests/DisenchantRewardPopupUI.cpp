/*
 * Opens the chest by itself shortly after the window appears, and accepts a close only once the
 * rewards have had time to show.
 */
#include "town/quests/DisenchantRewardPopupUI.h"

#include "platform/motion/Tweens.h"
#include "platform/scene/Routine.h"
#include "platform/templates/Template.h"

namespace Kavro {
namespace {

constexpr float OpenDelay = 0.6f, CloseAllowedDelay = 1.8f, VeilFadeDelay = 0.15f;

}  // namespace

KAVRO_COMPONENT(DisenchantRewardPopupUI);

void DisenchantRewardPopupUI::Initialize(const GameData& gameData, std::span<const Reward> rewards) {
    _rewardsPanel->Initialize(gameData, rewards);
    RunAfter(this, OpenDelay, [this] { _rewardsPanel->OnOpenClicked(); });
    // Until this runs the window has no close action from here; it comes 1.8 - 0.6 = 1.2 seconds
    // after the chest opens.
    RunAfter(this, CloseAllowedDelay, [this] { SetCloseAction([this] { OnCloseClicked(); }); });
    TweenIn();
}

void DisenchantRewardPopupUI::OnCloseClicked() {
    // Cleared first, so that a second tap during the fade cannot start the closing again.
    SetCloseAction({});
    _rewardBoxAnimator->SetTrigger("close");
    _rewardsPanel->OnTweenOutRewards();
    Tweens::Fade(this, *_blackVeil->GetImage(), 0, TweenDuration())
        .SetEase(Ease::Linear)
        .SetDelay(VeilFadeDelay)
        .OnComplete([this] { CloseUI(); });
}

}  // namespace Kavro
