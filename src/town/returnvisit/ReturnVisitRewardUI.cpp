#include "town/returnvisit/ReturnVisitRewardUI.h"

#include "session/GameSession.h"
#include "town/returnvisit/ReturnVisitCommands.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(ReturnVisitRewardUI);

void ReturnVisitRewardUI::Initialize(const ReturnVisitTemplate& visit) {
    const auto takeGift = [this] {
        Session().CommandProcessor().TryExecute(ApplyReturnVisitRewardCommand());
        TweenOutAndClose();
    };
    SetCloseAction(takeGift);
    _mainButton->SetCallback(this, takeGift);

    _rewards->Initialize(Session().GameData, visit.Rewards);
    _mainText->SetTextId(visit.Message);
    TweenIn();
}

void ReturnVisitRewardPopupQueueAction::DoExecute() {
    UiManager::GetOrCreateUi<ReturnVisitRewardUI>(_gameSession).Initialize(_visit);
}

}  // namespace Kavro
