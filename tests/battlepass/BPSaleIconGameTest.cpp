// The gold pass's sale in the town's side panel, in the whole game: its icon stands under the pass's own id, so that
// the arrows, removals and ends of the pass reach it.
#include "app/GameTest.h"
#include "battlepass/BPCommands.h"
#include "battlepass/BPManager.h"
#include "battlepass/BPModel.h"
#include "battlepass/BPStateData.h"
#include "battlepass/ui/BPWindows.h"
#include "platform/scene/Stage.h"
#include "playtest/TownDriver.h"
#include "progress/PlayerProgress.h"
#include "progress/commands/CommandProcessor.h"
#include "session/GameSession.h"
#include "town/screen/TownMainUI.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

using BPSaleIcon = GameTest;

TEST_F(BPSaleIcon, TheSalesIconGoesUnderThePassesIdAndTakesItsArrow) {
    game.Boot({.Prepare = [](GameSession& session) { PassTheFirstLevels(session.PlayerProgress()); }});
    const auto& manager = game.Session().Managers.Get<BPManager>();
    game.WaitClearing([&] { return !manager.AllModels().empty(); }, "the pass's season", 1900);
    const std::shared_ptr<BPModel> model = manager.AllModels()[0];
    // On to the season's sale, its offer seen.
    for (int hour = 0; hour < 24 * 14 && !model->TypedConfig()->IsDiscountActive(model->TimeFromStart()); ++hour)
        game.Skip(std::chrono::hours(1));
    ASSERT_TRUE(model->TypedConfig()->IsDiscountActive(model->TimeFromStart()));
    model->TypedState()->GoldPassPurchased = false;
    model->TypedState()->GoldPassSaleOfferSeen = true;
    ASSERT_TRUE(model->SaleIsActive());

    const auto* town = UiManager::GetUI<TownMainUI>();
    ASSERT_TRUE(town);
    GlobalEventManager::Publish(OffersSlotChanged{});
    EXPECT_TRUE(town->OffersPanel().IsIconSlotExists(model->OfferId()));

    // Pointed at by the pass's id, the sale's icon gets the arrow.
    GlobalEventManager::Publish(ShowOfferIconArrowEvent{model->OfferId()});
    const auto* sale = Stage::Root().GetInChildren<IconSlotBPSale>();
    ASSERT_TRUE(sale);
    EXPECT_TRUE(sale->GetNode().GetInChildren<IconSlotArrow>());
}

}  // namespace
}  // namespace Kavro
