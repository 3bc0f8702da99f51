// A unique pack bought for money, in the whole game: a game killed between the store's charge and the reward gets the
// pack once at its next start, and the pack is not for sale again.
#include "core/Constants.h"
#include "offers/uniquepack/UPManager.h"
#include "offers/uniquepack/UPOfferUI.h"
#include "platform/scene/Stage.h"
#include "platform/storage/Files.h"
#include "platform/store/LocalStore.h"
#include "playtest/TownDriver.h"
#include "shop/ShopTest.h"
#include "support/ExpectedErrors.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

using namespace testing;

class UniquePackPurchase : public ShopTest, public WithParamInterface<bool> {
protected:
    static std::filesystem::path SavePath() { return Files::DataFolder() / "PlayerProgress"; }
    static std::filesystem::path LedgerPath() { return Files::DataFolder() / LocalStore::LedgerFileName; }

    // The calendar's pack of the day, once the game has spawned it. The calendar offers packs to a player who has
    // played some levels: a restored building counts its levels.
    std::string WaitForPack() {
        PassTheFirstLevels(Progress());
        Progress().SavePlayerProgress();
        game.Quit();
        Start();
        game.WaitUntil([&] { return !Progress().OffersState.GetActiveOffers<UPStateData>().empty(); }, "a unique pack",
                       30);
        return Progress().OffersState.GetActiveOffers<UPStateData>().front()->Id;
    }

    // What the pack's buy button publishes.
    static void ClickBuy(const std::string& packId) {
        GlobalEventManager::Publish(
            BuyInAppClickedEvent{.InappId = "rubies_pouch",
                                 .Referrer = packId,
                                 .ReferrerType = "up",
                                 .RewardsToOverride = std::vector{Reward(RewardType::Item, "ruby", 900)}});
    }

    std::shared_ptr<OfferStateBase> Pack() { return Progress().OffersState.FindOffer(_packId); }

    std::string _packId;
};

TEST_P(UniquePackPurchase, TheRewardArrivesOnceAndThePackEnds) {
    const bool killed = GetParam();
    Start();
    _packId = WaitForPack();
    const int rubies = Rubies();

    // A paused game, as one behind a store's dialog is, makes none of its routine saves.
    Stage::SetPaused(true);
    ClickBuy(_packId);
    game.Tap("payButton");
    if (killed) {
        const std::string save = Files::Read(SavePath(), 64 << 20).value();
        const std::string ledger = Files::Read(LedgerPath(), 64 << 20).value_or("");
        ASSERT_NE(ledger, "");
        game.Quit();
        Files::WriteAtomic(SavePath(), save);
        Files::WriteAtomic(LedgerPath(), ledger);
        Start();
    } else {
        game.WaitForWindow("PurchaseCompleteUI");
    }

    for (int start = 0; start < 2; ++start) {
        EXPECT_EQ(Rubies(), rubies + 900);
        ASSERT_TRUE(Pack());
        EXPECT_EQ(Pack()->FinishReason, OfferFinishReason::Success);
        EXPECT_EQ(Files::Read(LedgerPath(), 64 << 20).value_or(""), "");
        game.Quit();
        Start();
    }
}

INSTANTIATE_TEST_SUITE_P(, UniquePackPurchase, Values(false, true),
                         [](const auto& info) { return info.param ? "Killed" : "Kept"; });

// The bank's purchase waits for the store's approval while the player opens the pack: once approved, it leaves the
// pack's window open and working, since the pack sold nothing.
TEST_F(UniquePackPurchase, AnotherWindowsLatePurchaseLeavesThePackWorking) {
    Start();
    _packId = WaitForPack();
    // The pack opens by itself at first.
    for (int i = 0; i < 8; ++i) {
        game.ClearTheWay();
        game.Wait(0.5f);
    }
    OpenBank();
    ClickBuy("rubies_pouch");
    LeaveTheBankWhileItsPurchaseIsPending();

    game.Session().Managers.Get<UPManager>().GetModel(_packId)->TryShowOfferByClick();
    game.WaitForWindow("UPOfferUI");
    const auto* window = UiManager::GetUI<UPOfferUI>();
    game.WaitForWindow("PurchaseCompleteUI");
    game.Tap("continueButton");
    WaitUntilClosed("PurchaseCompleteUI");

    ASSERT_TRUE(game.IsOpen("UPOfferUI"));
    EXPECT_TRUE(window->GetNode().IsActiveSelf());
    EXPECT_TRUE(window->IsInteractable());
    EXPECT_TRUE(Pack()->IsActive());
    game.Tap("UPOfferUI/closeButton");
    WaitUntilClosed("UPOfferUI");
}

// A pack for rubies that the player can't afford sends them to the bank, and comes back when the bank closes; a pack
// that ended meanwhile does not come back.
TEST_F(UniquePackPurchase, APackThatEndsWhileTheBankIsOpenDoesNotComeBack) {
    Start();
    _packId = WaitForPack();
    ASSERT_THAT(_packId, StartsWith("up_ruby"));
    game.WaitClearing([&] { return !game.IsOpen("UPOfferUI"); }, "the pack's window closed");
    Progress().Items.SetAmount(Constants::RubyItemId, 10, {});

    game.Session().Managers.Get<UPManager>().GetModel(_packId)->TryShowOfferByClick();
    game.WaitForWindow("UPOfferUI");
    game.Wait(1);
    game.Tap("UPOfferUI/buyButton");
    game.WaitForWindow("BankUI");
    game.Wait(0.5f);
    ASSERT_FALSE(UiManager::GetUI<UPOfferUI>()->GetNode().IsActiveSelf());

    Pack()->Finish(OfferFinishReason::Expired, Progress().SessionsState.InGameTime);
    game.PressKey(Key::Back);
    WaitUntilClosed("BankUI");
    game.Wait(1);
    EXPECT_FALSE(game.IsOpen("UPOfferUI"));
    EXPECT_FALSE(UiManager::GetUI<UPOfferUI>());
}

// The pack's window may wait in the town's queue, or its icon be tapped, after the pack has ended.
TEST_F(UniquePackPurchase, APackThatHasEndedOpensNoWindow) {
    Start();
    _packId = WaitForPack();
    game.WaitClearing([&] { return !game.IsOpen("UPOfferUI"); }, "the pack's window closed");
    Pack()->FinishedSec = TimeHelper::NowTotalSeconds();
    const auto model = game.Session().Managers.Get<UPManager>().GetModel(_packId);
    ASSERT_TRUE(model);
    EXPECT_FALSE(model->TryAutoOpenWindow());
    EXPECT_NO_THROW(model->TryShowOfferByClick());
    game.Wait(1);
    EXPECT_FALSE(game.IsOpen("UPOfferUI"));
}

// A pack whose bundle no longer has the variant it was spawned with shows nothing, and its step in the town's queue
// gives way at once instead of holding the queue until the pack ends.
TEST_F(UniquePackPurchase, APackWithoutItsVariantLetsTheTownsQueueGoOn) {
    const ExpectedErrors errors{"has no variant"};
    Start();
    _packId = WaitForPack();
    const auto model = game.Session().Managers.Get<UPManager>().GetModel(_packId);
    ASSERT_TRUE(model);
    TownActionQueueManager& queue = TownActionQueueManager::Instance();
    game.WaitClearing([&] { return queue.IsIdle() && model->CanOpenWindow(); }, "room for the pack's window");
    Progress().OffersState.GetActiveOffer<UPStateData>(_packId)->BaseInAppId = "a_product_no_variant_has";
    EXPECT_FALSE(model->TryAutoOpenWindow());

    model->EnqueueAutoOpenAction();
    game.Wait(0.5f);
    EXPECT_FALSE(dynamic_cast<UPAutoOpenPopupAction*>(queue.CurrentAction()));
    EXPECT_FALSE(queue.HasAction<UPAutoOpenPopupAction>());
    EXPECT_FALSE(game.IsOpen("UPOfferUI"));
    EXPECT_TRUE(Pack()->IsActive());
}

}  // namespace
}  // namespace Kavro
