/*
 * Fills the welcome window with a message and one slot for each reward, and gives the gift when
 * the player leaves it. The queue action opens the window; the button and the close action then
 * share one handler that runs the reward command and closes.
 */
#include "town/returnvisit/ReturnVisitRewardUI.h"

#include "core/Constants.h"
#include "core/files/ResourcesHelper.h"
#include "progress/items/RewardHelper.h"
#include "session/GameSession.h"
#include "town/returnvisit/ReturnVisitCommands.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(ReturnVisitRewardUI);
KAVRO_COMPONENT(PlayerReturnRewardSlot);

void PlayerReturnRewardSlot::Initialize(const GameData& gameData, const Reward& reward) {
    const RewardDescriptionStruct description =
        RewardHelper::GetRewardDescription(gameData, reward, RewardHelper::RewardDescriptionType::COMMON);
    _icon->SetSprite(ResourcesHelper::LoadSprite(description.IconBig, Constants::IconsAtlasPath));
    _icon->SetNativeSize();
    // A reward may have no count; its label is then emptied, or the text it already had would
    // stay.
    if (description.Count) {
        _value->Initialize(*description.Count);
    } else {
        _value->InitializeConstant("");
    }
}

void ReturnVisitRewardUI::Initialize(const ReturnVisitTemplate& visit) {
    const auto takeGift = [this] {
        Session().CommandProcessor().TryExecute(ApplyReturnVisitRewardCommand());
        TweenOutAndClose();
    };
    SetCloseAction(takeGift);
    _mainButton->SetCallback(this, takeGift);

    InitializeRewards(visit.Rewards);
    _mainText->SetTextId(visit.Message);
    TweenIn();
}

void ReturnVisitRewardUI::InitializeRewards(const std::vector<Reward>& rewards) {
    Node& slotTemplate = _slotTemplate->GetNode();
    Node& row = *slotTemplate.Parent();
    // GetOrCreateUi may hand back a window that was filled before, so old slots go, while the
    // template they are cloned from stays.
    for (Node* earlier : row.Children()) {
        if (earlier != &slotTemplate) earlier->Destroy();
    }
    slotTemplate.SetActive(false);

    for (const Reward& reward : rewards) {
        Node& slot = slotTemplate.Clone(&row);
        // The template is switched off above, so its clone has to be switched on.
        slot.SetActive(true);
        slot.SetScale(1);
        slot.SetPosition({0, 0});
        slot.Require<PlayerReturnRewardSlot>().Initialize(Session().GameData, reward);
    }
}

void ReturnVisitRewardPopupQueueAction::DoExecute() {
    UiManager::GetOrCreateUi<ReturnVisitRewardUI>(_gameSession).Initialize(_visit);
}

}  // namespace Kavro
