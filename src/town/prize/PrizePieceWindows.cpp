/*
 * Places the prize piece's start and target on the level's screen, then shows its contents in a
 * popup run by timers. The panel only parents the reward box it is handed. In the popup,
 * Initialize opens the box at 0.6 s and accepts a closing tap from 1.8 s, and OnClose ends in
 * CloseUI once the veil has faded.
 */
#include "town/prize/PrizePieceWindows.h"

#include "core/sound/SoundManager.h"
#include "match3/engine/view/BoardSpace.h"
#include "platform/motion/Tweens.h"
#include "platform/templates/Template.h"
#include "ui/texts/TextId.h"

namespace Kavro {

KAVRO_COMPONENT(PrizePiecePanel);
KAVRO_COMPONENT(PrizePieceRewardPopupUI);

namespace {

// Seconds, in step with the clips of the popup's template.
constexpr float ShowRewardTime = 0.6f;
constexpr float BoxOpenTime = 1.8f;
constexpr float CloseDuration = 0.15f;

}  // namespace

void PrizePiecePanel::Configure(const TemplateElement& element) {
    element.Read("multitaskShift", _multitaskShift);
}

void PrizePiecePanel::Initialize(bool isMultitask) {
    // Forgets the box of an earlier use without destroying its node.
    _rewardBox = nullptr;
    _prizePieceTarget->SetPosition(isMultitask ? _multitaskShift : Vec2(0));

    _tooltip->Initialize(TextId::PrizePieceRewardTooltip);
    _tooltip->SetTriggerButtonEnabled(false);
    UpdatePositionAndScale();
}

void PrizePiecePanel::UpdatePositionAndScale() {
    // The orientation is read at the time of the call, so the method must be called again after
    // the screen turns.
    const bool isLandscape = DeviceHelper::Orientation() == MobileOrientation::Landscape;
    _prizePieceStart->SetWorldPosition(
        Match3::Match3Utils::GridToHud(isLandscape ? Match3::IPoint(10, 4) : Match3::IPoint(4, -2)));
}

void PrizePiecePanel::AttachRewardBox(Node& rewardBox) {
    _rewardBox = rewardBox;
    // The parent goes first, since scale and position are then relative to the target, multitask
    // shift included.
    rewardBox.SetParent(_prizePieceTarget.Get());
    rewardBox.SetScale(1);
    rewardBox.SetLocalPosition(Vec3(0));
}

void PrizePieceRewardPopupUI::Initialize(const GameData& gameData, std::span<const Reward> rewards) {
    _rewardsPanel->Initialize(gameData, rewards);
    RunAfter(this, ShowRewardTime, [this] { _rewardsPanel->OnOpenClicked(); });
    RunAfter(this, BoxOpenTime, [this] { _blackVeil->SetCallback(this, [this] { OnClose(); }); });
    SoundManager::Instance().Play(SoundIds::M3PrizePieceReward);
}

void PrizePieceRewardPopupUI::OnClose() {
    // Dropping the callback first keeps a second tap from starting another close.
    _blackVeil->SetCallback(this, {});
    _rewardBoxAnimator->SetTrigger("close");
    _rewardsPanel->OnTweenOutRewards();

    Tweens::Fade(this, _blackVeil->GetNode(), 0, TweenDuration())
        .SetDelay(CloseDuration)
        .SetEase(Ease::Linear)
        .OnComplete([this] { CloseUI(); });
}

}  // namespace Kavro
