/*
 * Presents the cup that a player gets from an airship race, together with its rewards. The window
 * takes the cup type from the race's model, and uses it both to pick the cup picture and to fill
 * the rewards panel, so the two agree. Opening runs on two separate delays: one reveals the
 * rewards, the other, at the end of the cup's appearance, allows closing. Closing fades the cup
 * and rewards, then the veil, and passes on the completion action.
 */
#include "tournaments/airships/TOAWindows.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/device/DeviceHelper.h"
#include "core/log/GameLogger.h"
#include "core/random/RandomUtils.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/time/TimeHelper.h"
#include "match3/engine/level/M3Core.h"
#include "match3/screens/defeat/DontGiveUpUI.h"
#include "match3/screens/defeat/PreDefeatUI.h"
#include "platform/motion/Animator.h"
#include "platform/motion/Ease.h"
#include "platform/motion/Tweens.h"
#include "platform/scene/Routine.h"
#include "platform/templates/Template.h"
#include "progress/PlayerProgress.h"
#include "progress/analytics/AnalyticsHelper.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/offers/OfferCommands.h"
#include "session/GameSession.h"
#include "social/profile/AvatarLoader.h"
#include "social/profile/AvatarsManager.h"
#include "tournaments/TOLevelDecorations.h"
#include "tournaments/TOWindowParts.h"
#include "tournaments/airships/TOACommands.h"
#include "tournaments/airships/TOAManager.h"
#include "town/screen/TownScreenEvents.h"
#include "ui/rewards/RewardPanels.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(TOARewardCupsPanel);
KAVRO_COMPONENT(TOARewardUI);
KAVRO_COMPONENT(TOALeagueChangePopup);

using namespace TOWindowParts;

// --- The cup

std::vector<TOARewardCupsPanel::TORewardCupInstance> TOARewardCupsPanel::Cups() const {
    std::vector<TORewardCupInstance> cups;
    for (int i = 0; i < _cups->ChildCount(); ++i) {
        Node& cup = _cups->Child(i);
        // The prefix is four characters long, and the rest of the id is read as the enum name.
        // Nodes with another id or an unknown name stay in the list as NONE, so they can still
        // serve as the last cup.
        const auto type =
            cup.Id().starts_with("cup_") ? ParseEnum<TournamentRewardTypes>(cup.Id().substr(4)) : std::nullopt;
        cups.push_back({type.value_or(TournamentRewardTypes::NONE), Handle<Node>(cup), cup.Get<Animator>()});
    }
    return cups;
}

void TOARewardCupsPanel::Initialize(TournamentRewardTypes chestType) {
    const auto cups = Cups();
    for (const auto& cup : cups) cup.Cup->SetActive(false);
    // A kind without a cup of its own shows the last one.
    const auto found = std::ranges::find(cups, chestType, &TORewardCupInstance::RewardType);
    // With no cups at all the handle stays empty, which AnimateOpen allows for.
    _currentCup = found != cups.end() ? found->Cup : cups.empty() ? Handle<Node>() : cups.back().Cup;
    if (_currentCup) _currentCup->SetActive(true);
    _shine->SetActive(false);
}

void TOARewardCupsPanel::AnimateOpen(Action onOpenCompleteAction) {
    // The timer is renewed before the new delays are put on it, and the shine follows partway
    // through the appearance.
    _opening.Renew();
    _onOpenCompleteAction = std::move(onOpenCompleteAction);
    if (Animator* animator = _currentCup ? _currentCup->Get<Animator>() : nullptr) animator->Play("cup_appear");
    RunAfter(&_opening, 0.8f, [this] { _shine->SetActive(true); });
    RunAfter(&_opening, APPEAR_ANIM_DURATION, [this] {
        // Runs even when there is no cup or animator. The window depends on it, since it becomes
        // closable only in this callback.
        if (_onOpenCompleteAction) std::exchange(_onOpenCompleteAction, {})();
    });
}

void TOARewardCupsPanel::AnimateClose(float duration) {
    Tweens::Fade(this, GetNode(), 0, duration);
    Tweens::Scale(this, GetNode(), 0.0f, duration);
}

// --- The cup window

void TOARewardUI::InitializeAsResultReward(const std::string& toId, Action onClick, Action onComplete) {
    _toModel = TOAModelOf(Session(), toId);
    Init(std::move(onClick), std::move(onComplete));
}

void TOARewardUI::InitializeAsInitialReward(const std::string& toId, Action onClick, Action onComplete) {
    _toModel = TOAModelOf(Session(), toId);
    Init(std::move(onClick), std::move(onComplete));
}

void TOARewardUI::Init(Action onClick, Action onComplete) {
    // A race can disappear before its window opens, and the rest of Init needs the model.
    if (!_toModel) throw std::logic_error("The airship race of this cup is gone");
    _onClickAction = std::move(onClick);
    _onCompleteAction = std::move(onComplete);
    const TournamentRewardTypes type = _toModel->GetRewardType();
    _cupsPanel->Initialize(type);
    _rewardsPanel->Initialize(Session().GameData, _toModel->GetRewardByType(type));
    if (_title) _title->SetTextId("daily.bonus.reward.title");
    _continueText->SetTextId("popup.tap_to_get_reward");
    _continueText->GetNode().SetAlpha(0);
    // The close action is set at once but does nothing until OnCupAppearCompleted sets the flag.
    _closable = false;
    SetCloseAction([this] {
        if (_closable) OnClose();
    });
    TweenIn();
    _cupsPanel->AnimateOpen([this] { OnCupAppearCompleted(); });
    // The rewards open on their own delay and do not wait for the cup's callback.
    RunAfter(this, 0.6f, [this] { ShowReward(); });
}

void TOARewardUI::ShowReward() {
    _rewardsPanel->OnOpenClicked();
    // Emptied before the call, so the action runs at most once.
    if (_onClickAction) std::exchange(_onClickAction, {})();
}

void TOARewardUI::OnCupAppearCompleted() {
    Tweens::Fade(this, _continueText->GetNode(), 1, TweenDuration());
    _closable = true;
}

void TOARewardUI::HandleDeviceExitButton() {
    if (_closable) OnClose();
}

void TOARewardUI::OnClose() {
    // Cleared first, so that a tap or the device's back button cannot start the closing twice.
    _closable = false;
    CloseRewardWindow(
        *this, *_rewardsPanel, [this] { _cupsPanel->AnimateClose(TweenDuration()); },
        [this] {
            ClearVeilAndClose(*this, _blackVeil ? _blackVeil->GetNode() : GetNode(),
                              std::exchange(_onCompleteAction, {}));
        });
}

}  // namespace Kavro
