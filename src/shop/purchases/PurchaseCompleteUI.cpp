/*
 * Fills two popups about a finished purchase and closes them. The first hands its rewards to a
 * panel and sends both ways of closing through one handler, which tells the caller and then the
 * event's subscribers. The second builds a slot for each reward from a hidden template, and
 * reports nothing when it closes.
 */
#include "shop/purchases/PurchaseCompleteUI.h"

#include "core/Constants.h"
#include "core/files/ResourcesHelper.h"
#include "platform/templates/Template.h"
#include "progress/items/RewardHelper.h"
#include "session/GameSession.h"
#include "shop/ShopEvents.h"
#include "ui/texts/CommonTextIds.h"

namespace Kavro {

KAVRO_COMPONENT(PurchaseCompleteUI);
KAVRO_COMPONENT(InappCompleteRewardSlot);
KAVRO_COMPONENT(InappCompleteUI);

void PurchaseCompleteUI::Initialize(std::string productId, std::span<const Reward> rewards, Callback<> completed) {
    _productId = std::move(productId);
    _completed = std::move(completed);
    _rewardsPanel->Initialize(Session().GameData, rewards);

    _continueButton->SetCallback(this, [this] { OnCloseClicked(); });
    // The button and the popup's own close action share a handler, so `_completed` is reached by
    // either.
    SetCloseAction([this] { OnCloseClicked(); });
    TweenIn();
}

void PurchaseCompleteUI::OnCloseClicked() {
    _completed();
    GlobalEventManager::Publish(PurchaseCompletePopupClosedEvent{_productId});
    TweenOutAndClose();
}

void InappCompleteRewardSlot::Initialize(const GameData& gameData, const Reward& reward) {
    const RewardDescriptionStruct description = RewardHelper::GetRewardDescription(gameData, reward);
    _icon->SetSprite(ResourcesHelper::LoadSprite(description.Icon, Constants::IconsAtlasPath));
    // A description without a count leaves the value text untouched.
    if (description.Count) _value->Initialize(*description.Count);
}

void InappCompleteUI::Initialize(std::span<const Reward> rewards) {
    CloseOnDismiss();
    _mainButton->SetCallback(this, [this] { TweenOutAndClose(); });

    Node& holder = *_slotTemplate->Parent();
    // Copies from an earlier call go first, or their rewards would stand beside the new ones.
    for (Node* child : holder.Children()) {
        if (child != &*_slotTemplate) child->Destroy();
    }
    _slotTemplate->SetActive(false);
    for (const Reward& reward : rewards) {
        Node& slot = _slotTemplate->Clone(&holder);
        // The template was hidden above, so its copy is switched on here.
        slot.SetActive(true);
        slot.Require<InappCompleteRewardSlot>().Initialize(Session().GameData, reward);
    }

    if (_title) _title->SetTextId(TextId::InappCompleteSucceedTitle);
    _mainText->SetTextId(TextId::InappCompleteSucceedDescription);
    TweenIn();
}

}  // namespace Kavro
