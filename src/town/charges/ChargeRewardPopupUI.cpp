/*
 * Shows the rewards of one charge and grants them as the window closes. The queue step looks the
 * charge up by its id when its turn comes and fills the window. The window keeps only the id, and
 * Close hands it to ApplyChargeRewardCommand.
 */
#include "town/charges/ChargeRewardPopupUI.h"

#include "platform/scene/Routine.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "town/charges/ChargeCommands.h"
#include "ui/texts/CommonTextIds.h"
#include "ui/texts/TownTextIds.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(ChargeRewardPopupUI);

namespace {

constexpr char Rubies[] = "ruby";
constexpr float ScrollToTopDelay = 0.05f;

}  // namespace

void ChargeRewardPopupUI::Initialize(GameSession& gameSession, const Charge& charge) {
    _charge = charge.Id;
    _gameSession = &gameSession;
    if (_title) _title->SetTextId(TextId::PopupChargeRewardTitleText);
    _descriptionText->SetTextId(TextId::PopupChargeRewardDescriptionText);

    bool rubiesShown = false;
    for (const Reward& reward : charge.Rewards) {
        // Rubies go to a panel of their own; other rewards each get a slot copied from the
        // template.
        if (reward.Id != Rubies) {
            RewardSlotTemplates::CreateSlot(gameSession.GameData, reward, *_rewardTemplate->GetNode().Parent(),
                                            _rewardTemplate->GetNode());
        } else if (!rubiesShown) {
            rubiesShown = true;
            _rubiesAmount->SetText(std::to_string(reward.Count));
        }
    }
    _rubiesPanel->SetActive(rubiesShown);
    // Hidden only after the loop, which copies it.
    _rewardTemplate->GetNode().SetActive(false);
    RunAfter(this, ScrollToTopDelay, [this] { _scroll->SetNormalizedPosition(1); });

    // The window's own close action and the button share Close, so neither way out skips the
    // grant.
    SetCloseAction([this] { Close(); });
    _continue->SetCallback(this, [this] { Close(); });
    TweenIn();
}

void ChargeRewardPopupUI::Close() {
    _gameSession->CommandProcessor().TryExecute(ApplyChargeRewardCommand(_charge));
    TweenOutAndClose();
}

void ChargeRewardPopupQueueAction::DoExecute() {
    const Charge* charge = _gameSession.PlayerProgress().ChargesState.GetCharge(_chargeId);
    // The step completes at once, so that the queue is not held up by a window that never opens.
    if (!charge) return Complete();
    UiManager::GetOrCreateUi<ChargeRewardPopupUI>(_gameSession).Initialize(_gameSession, *charge);
}

}  // namespace Kavro
