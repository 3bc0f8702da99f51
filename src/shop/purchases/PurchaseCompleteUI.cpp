#include "shop/purchases/PurchaseCompleteUI.h"

#include "platform/templates/Template.h"
#include "session/GameSession.h"
#include "shop/ShopEvents.h"

namespace Kavro {

KAVRO_COMPONENT(PurchaseCompleteUI);
KAVRO_COMPONENT(InappCompleteUI);

void PurchaseCompleteUI::Initialize(std::string productId, std::span<const Reward> rewards, Callback<> completed) {
    _productId = std::move(productId);
    _completed = std::move(completed);
    _rewardsPanel->Initialize(Session().GameData, rewards);

    _continueButton->SetCallback(this, [this] { OnCloseClicked(); });
    SetCloseAction([this] { OnCloseClicked(); });
    TweenIn();
}

void PurchaseCompleteUI::OnCloseClicked() {
    _completed();
    GlobalEventManager::Publish(PurchaseCompletePopupClosedEvent{_productId});
    TweenOutAndClose();
}

void InappCompleteUI::Initialize(std::span<const Reward> rewards) {
    _slots->Initialize(Session().GameData, rewards);

    _mainButton->SetCallback(this, [this] { TweenOutAndClose(); });
    CloseOnDismiss();
    TweenIn();
}

}  // namespace Kavro
