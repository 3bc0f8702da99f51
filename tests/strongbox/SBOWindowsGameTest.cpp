// The strongbox's main window and the store, in the whole game.
#include "app/GameTest.h"
#include "core/time/TimeHelper.h"
#include "offers/strongbox/SBOManager.h"
#include "offers/strongbox/SBOWindows.h"
#include "platform/draw/Camera.h"
#include "platform/draw/Label.h"
#include "platform/motion/Animator.h"
#include "platform/scene/Stage.h"
#include "platform/storage/Resources.h"
#include "platform/store/LocalStore.h"
#include "playtest/ServicesHost.h"
#include "playtest/gallery/Strongbox.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/offers/OfferCommands.h"
#include "shop/purchases/InAppPurchaseGameManager.h"
#include "town/screen/TownScreenEvents.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

// Only the strongbox in the calendar, so that its bundle comes in soon and no other offer opens over its window.
class StrongboxCalendar {
protected:
    StrongboxCalendar() {
        ServicesHost::UseCalendarFile(Resources::ShippedFolder().parent_path() /
                                      "services/calendar/strongbox_offer.json");
    }
    ~StrongboxCalendar() { ServicesHost::UseCalendarFile({}); }
};

class StrongboxGameTest : private StrongboxCalendar, public GameTest {
protected:
    std::shared_ptr<SBOModel> WaitForBox(int rubies, bool welcomeSeen) {
        return GalleryStrongbox::WaitForBox(game, rubies, welcomeSeen);
    }

    void Open(const std::shared_ptr<SBOModel>& model, const std::string& window) {
        GalleryStrongbox::Open(game, model, window);
        game.Wait(1);
    }
};

// While another purchase waits in the store, a click on the box's price never reaches the store: the window takes
// input again, and may still be closed.
TEST_F(StrongboxGameTest, AStrongboxWhosePurchaseIsRefusedTakesInputAgain) {
    game.Boot();
    const auto model = WaitForBox(400, true);
    game.Session().Managers.Get<InAppPurchaseGameManager>().Purchase("rubies_pouch");
    game.Tap("StoreSheet/pendingButton");
    game.Tap("PendingSheet/okButton");
    ASSERT_TRUE(game.Session().Managers.Get<InAppPurchaseGameManager>().IsPurchaseInProgress());

    Open(model, "SBOMainUI");
    // The store's blocker stands over the window until the waiting purchase is approved.
    game.WaitUntil([&] { return game.FindControl("SBOMainUI/buyButton"); }, "SBOMainUI/buyButton",
                   LocalStore::PendingSeconds + 5);
    game.Tap("SBOMainUI/buyButton");
    game.Wait(0.5f);
    EXPECT_FALSE(game.FindControl("payButton"));
    const SBOMainUI* window = UiManager::GetUI<SBOMainUI>();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->IsInteractable());
    game.Tap("SBOMainUI/closeButton");
    game.WaitUntil([&] { return !game.IsOpen("SBOMainUI"); }, "the window's closing", 5);
}

// A welcome whose box has ended while it was open has no info to step aside for: a tap on "?" leaves it standing and
// taking input, and its close ends the town's step.
TEST_F(StrongboxGameTest, AWelcomeWhoseBoxEndedStaysForATapOnItsInfo) {
    game.Boot();
    const auto model = WaitForBox(0, false);
    Open(model, "SBOWelcomeUI");
    model->State->Finish(OfferFinishReason::Expired, 0);

    game.Tap("SBOWelcomeUI/infoButton");
    game.Wait(1);
    const SBOWelcomeUI* window = UiManager::GetUI<SBOWelcomeUI>();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->GetNode().IsActiveSelf());
    EXPECT_TRUE(window->IsInteractable());
    game.Tap("SBOWelcomeUI/okButton");
    game.WaitUntil([&] { return !game.IsOpen("SBOWelcomeUI"); }, "the welcome's closing", 5);
}

// The box's icon stands first in the side panel, ahead of the daily bonus, and shows what the box held when the
// town's screen was built: the rubies and their count, or only that it is full.
TEST_F(StrongboxGameTest, TheIconShowsTheBoxAndStandsFirst) {
    game.Boot();
    const auto model = WaitForBox(0, true);
    const auto icon = [&] { return Stage::Root().GetInChildren<IconSlotSBO>(); };
    const auto rebuild = [&](int rubies) {
        model->TypedState()->CollectedCount = rubies;
        GlobalEventManager::Publish(OfferModelRemovedEvent{model->OfferId()});
        GlobalEventManager::Publish(OfferModelCreatedEvent{model->OfferId()});
        EXPECT_TRUE(icon()) << rubies;
    };
    const auto shown = [&](std::string_view id) { return icon()->GetNode().ById(id).IsActiveInHierarchy(); };

    // The small box: it may be bought from 100 rubies on, and holds 200.
    for (const auto& [rubies, state] : {std::pair{60, 0}, {100, 1}, {199, 1}}) {
        rebuild(rubies);
        EXPECT_TRUE(shown("count") && shown("ruby")) << rubies;
        EXPECT_FALSE(shown("full")) << rubies;
        EXPECT_EQ(icon()->GetNode().ById("count").Require<Label>().Text(), std::to_string(rubies));
        EXPECT_EQ(icon()->GetNode().ById("box").Require<Animator>().GetInteger("State"), state) << rubies;
    }

    rebuild(200);
    EXPECT_FALSE(shown("count") || shown("ruby"));
    EXPECT_TRUE(shown("full"));
    EXPECT_EQ(icon()->GetNode().ById("box").Require<Animator>().GetInteger("State"), 2);

    // Filling the box in a level changes the icon only with the next screen.
    model->TypedState()->CollectedCount = 60;
    game.Wait(1.1f);
    EXPECT_TRUE(shown("full"));

    const Node& panel = *icon()->GetNode().Parent();
    ASSERT_GT(panel.ChildCount(), 1u);
    EXPECT_EQ(panel.Children().front(), &icon()->GetNode());
}

// The bought rubies fly off as large as they show in the box, and the window holds still behind them: lifted into its
// panel, which is a column, they no longer join it and push the title and the box up.
TEST_F(StrongboxGameTest, TheBoughtRubiesFlyOffWithoutMovingTheWindow) {
    game.Boot();
    const auto model = WaitForBox(180, true);
    QueueInTown<SBOShowRewardQueueAction>(game.Session(), model->OfferId(), model->BundleId(), model->ResourcesConfig,
                                          180);
    game.WaitClearing([&] { return game.IsOpen("SBOBuyUI"); }, "the bought box", 30, {"SBOBuyUI"});
    const SBOBuyUI* window = UiManager::GetUI<SBOBuyUI>();
    ASSERT_TRUE(window);
    // The box opens and shows its rubies before a tap sends them off.
    game.Wait(4);
    Node& rubies = window->GetNode().ById("rubies");
    // Hidden until they fly, they stand where they will show.
    std::vector<std::pair<Handle<const Node>, Rect>> flying;
    for (const Node* ruby : rubies.Children()) flying.emplace_back(ruby, ScreenRect(*ruby));
    ASSERT_FALSE(flying.empty());
    const Rect standing = ScreenRect(window->Popup());
    const Rect ribbon = ScreenRect(window->Popup().Child(0));

    game.Tap("SBOBuyUI/veil");
    const Rect moved = ScreenRect(window->Popup());
    EXPECT_NEAR(moved.Center().y, standing.Center().y, 1) << "the window stays where it stood";
    EXPECT_NEAR(moved.Size().y, standing.Size().y, 1) << "the window keeps its height";
    EXPECT_NEAR(ScreenRect(window->Popup().Child(0)).Center().y, ribbon.Center().y, 1) << "the title stays";
    for (const auto& [ruby, before] : flying) {
        ASSERT_TRUE(ruby) << "the ruby is still on its way";
        ASSERT_EQ(ruby->Parent(), &window->Popup());
        const Rect now = ScreenRect(*ruby);
        EXPECT_NEAR(now.Size().x, before.Size().x, 1) << "the ruby keeps its size";
        EXPECT_NEAR(now.Size().y, before.Size().y, 1) << "the ruby keeps its size";
    }
}

}  // namespace
}  // namespace Kavro
