/*
 * Plays purchases through the game's own windows and checks what they leave behind in the rubies,
 * the pay log, the analytics and the ledger file of the local store. A purchase starts with a tap
 * on a bank slot or a published BuyInAppClickedEvent, is answered on the store's sheet and, if it
 * gives something to show, ends at PurchaseCompleteUI. An empty ledger means that the store has
 * nothing left to deliver. The later tests quit and start again, some after putting back files
 * they read earlier, to show that a charged purchase is granted once.
 */
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <regex>

#include <fmt/format.h>

#include "core/json/JsonTypes.h"
#include "core/json/JsonValue.h"
#include "platform/device/AnalyticsKits.h"
#include "platform/scene/Stage.h"
#include "platform/storage/Files.h"
#include "platform/store/LocalStore.h"
#include "playtest/LevelDriver.h"
#include "progress/offers/OfferStateBase.h"
#include "shop/ShopHooks.h"
#include "shop/ShopTest.h"
#include "shop/bank/BankSlots.h"
#include "shop/purchases/InAppPurchaseGameManager.h"
#include "shop/rubies/BuyShopOfferCommand.h"
#include "shop/store/InAppData.h"
#include "support/ExpectedErrors.h"

namespace Kavro {
namespace {

using namespace testing;
using enum PayLogStatus;

// The offer's time starts when the second constructor runs, so TimedOffer("welcome_pack", 60) has
// run out once the clock has moved on by 60 seconds.
struct TimedOffer : OfferStateBase {
    TimedOffer() = default;
    TimedOffer(std::string id, int seconds)
        : OfferStateBase(std::move(id), false, ManifestEntry("float", 0, 0, seconds)) {
        StartedSec = TimeHelper::NowTotalSeconds();
    }
};
const JsonSubclass<TimedOffer, OfferStateBase> timedOfferType("TimedOffer");

class Purchases : public ShopTest {
protected:
    // What an offer's buy button would publish.
    static void ClickOffer(int rubies, std::string offerId = "sale") {
        // The product stays rubies_pouch, but the reward list replaces what the pack holds:
        // ClickOffer(7) gives 7 rubies where the plain pack gives 275. The offer id ends up as the
        // referrer in the pay log.
        GlobalEventManager::Publish(BuyInAppClickedEvent{"rubies_pouch", std::move(offerId), "ro",
                                                         std::vector{Reward(RewardType::Item, "ruby", rubies)}});
    }

    // A missing file and an empty one both read as "", so a check for an empty ledger holds in
    // either case. The limit of 64 << 20 is 67,108,864 bytes.
    static std::string Ledger() {
        return Files::Read(Files::DataFolder() / LocalStore::LedgerFileName, 64 << 20).value_or("");
    }

    // Both panels exist at once, whichever way the screen is turned, so a caller can ask for the
    // one that is not shown.
    static std::vector<std::string> ListedProducts(const char* panel = "portrait") {
        std::vector<std::string> ids;
        for (auto* slot : Stage::Root().ById(panel).ById("slots").GetAllInChildren<BankSlotPurchaseBase>())
            ids.push_back(slot->ProductId());
        return ids;
    }
};

TEST_F(Purchases, ThreeAreLoggedAndTheirRubiesFlyToTheCounter) {
    Start();
    SentAnalytics analytics;
    Heard<InAppPurchaseFinishedEvent> finished;
    int rubies = Rubies();

    // The dearest pack stands in the middle, so that the largest sum paid (19.99) and the last one
    // (9.99) differ and cannot pass for each other in the checks below.
    for (const auto& [product, amount] : {std::pair{"rubies_pouch", 275}, {"rubies_sack", 1300}, {"rubies_jar", 600}}) {
        OpenBank();
        // The flying rubies are copies of a picture that the slot keeps hidden.
        const auto singles = Stage::Root().ById("portrait").ById("slots").GetAllInChildren<BankSingleSlot>();
        // Without a slot the loop below would pass having checked nothing.
        ASSERT_FALSE(singles.empty());
        for (const BankSingleSlot* slot : singles) EXPECT_FALSE(slot->GetNode().ById("flightIcon").IsActiveSelf());
        ClickBuy(product);
        game.Tap("StoreSheet/payButton");
        game.Tap("PurchaseCompleteUI/continueButton");
        // The number of flying pictures does not follow the amount: it is 4 for 275, 1300 and 600
        // rubies alike. It has to be counted right after the tap, before the bank closes.
        EXPECT_EQ(Stage::Root().ById("portrait").ById("flyingIcons").ChildCount(), 4);

        WaitUntilClosed("BankUI");
        // The sum is carried on inside the check, which evaluates its arguments once: 275, then
        // 1575, then 2175 above the start.
        EXPECT_EQ(Rubies(), rubies += amount);
    }

    EXPECT_THAT(PayLogs(), ElementsAre(Completed, Completed, Completed));
    EXPECT_FLOAT_EQ(Progress().PaymentsState.RealSpentMax, 19.99f);
    EXPECT_FLOAT_EQ(Progress().PaymentsState.RealSpentLast, 9.99f);
    EXPECT_THAT(analytics.Values("purchaseComplete", "price"), ElementsAre("4.99", "19.99", "9.99"));
    EXPECT_THAT(analytics.Values("purchaseComplete", "category"), Each("want_more"));
    // A bank that closes by itself after a purchase reports no bankClose; the close button does,
    // as a later test shows.
    EXPECT_THAT(analytics.Values("bankClose", "expanded"), IsEmpty());
    EXPECT_EQ(Ledger(), "");
    // Every answer carries the one record of the purchase service, which the last has filled in.
    ASSERT_THAT(finished, SizeIs(3));
    for (const InAppPurchaseFinishedEvent& e : finished) {
        EXPECT_EQ(&e.Result, &finished.back().Result);
        EXPECT_EQ(e.Result.Product->GetID(), "rubies_jar");
    }

    // Having paid that much, the player now sees the dearest first.
    OpenBank();
    EXPECT_THAT(ListedProducts(), ElementsAre("bundle_alchemist", "bundle_lamplighter", "rubies_cart", "rubies_chest",
                                              "rubies_sack", "rubies_jar", "rubies_pouch", "rubies_handful"));
}

// A sale is one record, which the attribution tracker, the social network and the app-analytics service each take in
// their own form, and our own service with the store's receipt.
TEST_F(Purchases, ASaleReachesEveryServiceInItsForm) {
    Start();
    ClickOffer(7);
    game.Tap("StoreSheet/payButton");
    game.Tap("PurchaseCompleteUI/continueButton");
    const PayLog& paid = Progress().PaymentsState.PayLogs.back();
    // The id is dereferenced below, so the test has to stop here if there is none.
    ASSERT_TRUE(paid.TransactionId);

    const std::vector<std::string> calls(AnalyticsKits::RecordedCalls().begin(), AnalyticsKits::RecordedCalls().end());
    EXPECT_THAT(calls, Contains(AllOf(StartsWith("attribution.SendEvent af_purchase af_revenue=4.99 af_currency="),
                                      HasSubstr("af_order_id=" + *paid.TransactionId))));
    // The price is still 4.99 although the offer gives 7 rubies: overriding the rewards does not
    // change what is charged.
    EXPECT_THAT(calls, Contains(AllOf(StartsWith("appEvents.LogPurchase 4.99 "), HasSubstr(" pay_time="))));
    EXPECT_THAT(calls, Contains(AllOf(StartsWith("appAnalytics.LogEvent purchaseComplete product_id="),
                                      HasSubstr(" reciept="), HasSubstr(" signature=signature"),
                                      HasSubstr(" category_name="), HasSubstr(" level_number="))));
}

// A store that reports one transaction twice pays it once, and still tells the windows and the referring offer.
TEST_F(Purchases, ATransactionReportedAgainIsPaidOnceAndStillTold) {
    Start();
    const int rubies = Rubies();
    ClickOffer(7);
    game.Tap("StoreSheet/payButton");
    game.Tap("PurchaseCompleteUI/continueButton");
    ASSERT_EQ(Rubies(), rubies + 7);
    const PayLog& paid = Progress().PaymentsState.PayLogs.back();
    ASSERT_TRUE(paid.TransactionId);

    // A product built by hand plays the store's second report. What makes it a repeat is the
    // transaction id, taken from the entry that the first sale left in the pay log.
    StoreProduct product;
    product.id = "rubies_pouch";
    InAppData again(product);
    again.LastTransaction.id = *paid.TransactionId;
    // Listening starts after the first sale has been told, so the one event counted below belongs
    // to the repeat.
    Heard<InAppPurchaseCompletedEvent> told;
    ExpectedErrors refused(ExpectedErrors::MayAppear{}, {"InAppPurchaseAlreadyExist"});
    GlobalEventManager::Publish(InAppPurchaseFinishedEvent{{.IsSuccess = true, .Product = &again}});
    EXPECT_EQ(Rubies(), rubies + 7);
    EXPECT_EQ(told.size(), 1u);
}

TEST_F(Purchases, ABundleCanBeBoughtWhileTheDeviceTurns) {
    Start();
    std::vector<bool> results;
    GlobalEventManager::Publish(OpenBankClickedEvent{{Owner::Process(), [&](bool r) { results.push_back(r); }}});

    game.Tap("bundle_apprentice/buyButton");
    // The screen turns to landscape between the click and the payment, and back to portrait once
    // the rewards are accepted, so the purchase has to outlive a change of panel both times.
    game.Resize(960, 640);
    game.Tap("payButton");
    game.Tap("continueButton");
    game.Resize(640, 960);
    WaitUntilClosed("BankUI");

    // This also demands a single answer: the closing that follows the purchase must not add a
    // "false" for the same opener.
    EXPECT_THAT(results, ElementsAre(true));
    EXPECT_TRUE(Progress().LivesState.IsInfiniteLives());
}

// The progress but for the older client's sync, whose answer comes when it comes.
std::string ProgressButTheSync(const PlayerProgress& progress) {
    // Comparing the whole serialised text catches a change in any saved field, without a list of
    // fields to keep up to date.
    JsonValue json = JsonValue::Parse(progress.Serialize());
    json.Remove("LegacySyncState");
    return json.ToJson(true);
}

TEST_F(Purchases, CancellingAndFailingLeaveNoTraceAndGiveInputBack) {
    Start();
    OpenBank();
    SentAnalytics analytics;
    // Taken with the bank already open, so that whatever opening it changes does not count as a
    // trace of the purchases.
    const std::string before = ProgressButTheSync(Progress());

    ClickBuy("rubies_pouch");
    game.Tap("StoreSheet/cancelButton");
    game.Wait(1);
    // Cancelling is the player's own choice and brings up no message, while every failure below
    // has to show one.
    EXPECT_FALSE(game.IsOpen("NoConnectionUI"));

    std::vector<std::string> reasons;
    // The sheet has a button for each reason, found by the name of the enum value, so a value
    // added to the enum needs a button of that name. Cancelling has its own button and was tried
    // above.
    for (const auto reason : EnumValues<PurchaseFailureReason>()) {
        if (reason == PurchaseFailureReason::UserCancelled) continue;
        reasons.push_back(EnumName(reason));

        // This tap also shows that the input came back after the cancel or the failure before it.
        game.Tap("rubies_pouch/buyButton");
        game.Tap("StoreSheet/" + reasons.back());
        game.Tap("NoConnectionUI/mainButton");
    }

    game.Tap("BankUI/closeButton");
    WaitUntilClosed("BankUI");
    // The pay log is part of this comparison: a purchase that was begun has an Inited entry there,
    // which cancelling and failing must take back.
    EXPECT_EQ(ProgressButTheSync(Progress()), before);
    EXPECT_EQ(analytics.Values("purchaseFailed", "reason"), reasons);
    EXPECT_THAT(analytics.Values("purchaseCancelled", "store_id"), SizeIs(1));
}

// Whoever opened the bank hears that the player left it before its closing is reported.
TEST_F(Purchases, TheOpenerHearsOfTheClosingBeforeItIsReported) {
    Start();
    SentAnalytics analytics;
    Owner opener;
    // Being optional, it tells an opener that was not answered from one that heard "false". The
    // count below needs this, since it starts at the very 0 that is expected of it.
    std::optional<bool> result;
    std::size_t reportedBefore = 0;
    GlobalEventManager::Publish(OpenBankClickedEvent{{&opener, [&](bool purchased) {
                                                          result = purchased;
                                                          reportedBefore =
                                                              analytics.Values("bankClose", "expanded").size();
                                                      }}});
    game.WaitForWindow("BankUI");
    game.Wait(0.5f);

    game.Tap("BankUI/closeButton");
    WaitUntilClosed("BankUI");
    EXPECT_EQ(result, false);
    EXPECT_EQ(reportedBefore, 0u);
    EXPECT_THAT(analytics.Values("bankClose", "expanded"), ElementsAre("0"));
}

// The bank that is still fading out has answered its own opener: one asked for meanwhile opens afresh and answers
// the new opener, instead of vanishing with the old one.
TEST_F(Purchases, ABankAskedForWhileTheLastOneLeavesOpensAgainForItsOpener) {
    Start();
    Owner opener;
    std::vector<std::string> heard;
    const auto ask = [&](std::string who) {
        // The name is captured by value because the callback runs long after this call has
        // returned; the list is captured by reference because it outlives every bank opened here.
        GlobalEventManager::Publish(OpenBankClickedEvent{
            {&opener, [&heard, who](bool purchased) { heard.push_back(who + (purchased ? " bought" : " left")); }}});
    };
    ask("first");
    game.WaitForWindow("BankUI");
    game.Wait(0.5f);

    game.Tap("BankUI/closeButton");
    // Asked for right after the tap, while the first bank is still on its way out. A wait in
    // between would test an ordinary opening instead.
    ask("second");
    game.Wait(1);
    ASSERT_TRUE(game.IsOpen("BankUI"));
    // The second opener must not have been answered yet, since its bank is still open.
    EXPECT_THAT(heard, ElementsAre("first left"));

    game.Tap("BankUI/closeButton");
    WaitUntilClosed("BankUI");
    EXPECT_THAT(heard, ElementsAre("first left", "second left"));
}

TEST_F(Purchases, AClickDuringAPendingPurchaseIsRefusedAndChangesNothing) {
    Start();
    const int rubies = Rubies();
    ClickOffer(7);
    game.Tap("pendingButton");
    game.Tap("PendingSheet/okButton");
    // This wait has to stay shorter than LocalStore::PendingSeconds, or the purchase would arrive
    // before the second click is made.
    game.Wait(31);

    OpenBank();
    ClickBuy("rubies_pouch");
    EXPECT_FALSE(game.FindControl("payButton"));
    EXPECT_TRUE(game.FindControl("BankUI/closeButton"));

    game.WaitForWindow("PurchaseCompleteUI");
    game.Tap("continueButton");
    // Both clicks name rubies_pouch, so a refused click that still touched the stored offer would
    // show here: the rubies would be 275 instead of 7, or the referrer would no longer be "sale".
    EXPECT_EQ(Rubies(), rubies + 7);
    EXPECT_THAT(PayLogs(), ElementsAre(Completed));
    EXPECT_EQ(Progress().PaymentsState.PayLogs.back().Referrer, "sale");
}

// The store says that a purchase left pending waits for its approval, and the purchase arrives once it is approved.
TEST_F(Purchases, APendingPurchaseIsToldOfAndArrivesOnItsApproval) {
    Start();
    OpenBank();
    ClickBuy("rubies_pouch");
    game.Tap("pendingButton");
    // Its button takes a press once the note has been on the screen for a moment.
    game.WaitUntil([&] { return game.FindControl("PendingSheet/okButton"); }, "the note of the pending purchase", 1);
    game.Tap("PendingSheet/okButton");
    EXPECT_FALSE(game.FindControl("PendingSheet/okButton"));
    // One second before the approval is due nothing may have arrived; the wait for the window then
    // covers the rest.
    game.Wait(LocalStore::PendingSeconds - 1);
    EXPECT_FALSE(game.IsOpen("PurchaseCompleteUI"));
    game.WaitForWindow("PurchaseCompleteUI");
    EXPECT_THAT(PayLogs(), ElementsAre(Completed));
}

TEST_F(Purchases, TheBankCanBeLeftWhileItsPurchaseIsPending) {
    Start();
    OpenBank();
    ClickBuy("rubies_pouch");
    // The delivery must not depend on the bank: its window comes although the one that started the
    // purchase is gone.
    LeaveTheBankWhileItsPurchaseIsPending();
    game.WaitForWindow("PurchaseCompleteUI");
    EXPECT_THAT(PayLogs(), ElementsAre(Completed));
}

TEST_F(Purchases, ARewardThatArrivesUnderTheCurtainTakesTheBackKeyInTheLevel) {
    Start();
    const std::string building = LevelDriver::AssignLevel(game, 1);
    OpenBank();
    ClickBuy("rubies_pouch");
    game.Tap("pendingButton");
    // The moment of approval is worked out when the purchase becomes pending, because the steps
    // until the level starts take a varying part of the wait.
    const double approval = Time.time + LocalStore::PendingSeconds;
    game.Tap("PendingSheet/okButton");
    game.Wait(31);
    game.PressKey(Key::Back);
    WaitUntilClosed("BankUI");
    LevelDriver::OpenBriefing(game, building);

    // The tap on play falls 0.2 seconds before the approval, so that the reward comes while the
    // curtain is down. The briefing has to be open before that moment, or there is nothing left to
    // wait for.
    game.Wait(static_cast<float>(approval - Time.time) - 0.2f);
    game.Tap("playButton");
    game.WaitForWindow("PurchaseCompleteUI");
    // If the curtain is already gone the timing has slipped, and the rest would prove nothing
    // about a reward that arrives under it.
    ASSERT_TRUE(game.IsOpen("CurtainUI"));
    game.WaitForState("Match3State");
    // The start task is a window too. Once it has gone, the reward is what the back key should
    // reach first, ahead of the level's own answer, DontGiveUpUI.
    game.WaitUntil([&] { return !game.IsOpen("Match3StartTask"); }, "the goals to be shown");

    game.PressKey(Key::Back);
    WaitUntilClosed("PurchaseCompleteUI");
    EXPECT_FALSE(game.IsOpen("DontGiveUpUI"));
    EXPECT_EQ(game.StateName(), "Match3State");
}

TEST_F(Purchases, AProductIsFoundByItsWholeIdOnly) {
    Start();
    Heard<InAppPurchaseRefusedEvent> refusals;
    // An unknown product is refused without an error line.

    GlobalEventManager::Publish(BuyInAppClickedEvent{"rubies"});

    // "rubies" is the beginning of several product ids, such as rubies_pouch, and must match none
    // of them.
    EXPECT_FALSE(game.Session().Managers.Get<InAppPurchaseGameManager>().GetProductById("rubies"));
    EXPECT_EQ(refusals.size(), 1u);
    EXPECT_FALSE(game.FindControl("payButton"));
    EXPECT_THAT(PayLogs(), IsEmpty());
}

TEST_F(Purchases, ASaleIsReportedToTheFirstHandlerOfItsOffersKind) {
    Start();
    // The id is the one that ClickOffer sends by default, which is how the sale finds its offer.
    Progress().OffersState.AddOffer(std::make_shared<TimedOffer>("sale", 600), false);
    std::vector<std::string> calls;
    // The first handler is of another kind and has to be passed over; the other two both fit, and
    // a single call is expected.
    for (const std::string kind : {"PlainOfferState", "TimedOffer", "TimedOffer"}) {
        ShopHooks::Instance().SaleHandlers.push_back({kind, [&calls, kind](auto&, auto& offer, auto& productId) {
                                                          calls.push_back(kind + " " + offer.Id + " " + productId);
                                                      }});
    }

    ClickOffer(7);
    game.Tap("payButton");
    game.Tap("continueButton");

    EXPECT_THAT(calls, ElementsAre("TimedOffer sale rubies_pouch"));
    // What the click stored for the product must be gone after the sale, or the next plain
    // purchase of rubies_pouch would give the offer's 7 rubies and name its referrer.
    EXPECT_FALSE(Progress().InAppReferrers.GetReferrer("rubies_pouch"));
    EXPECT_FALSE(Progress().OverridenInAppRewards.GetRewardOverride("rubies_pouch"));
}

TEST_F(Purchases, TheBankClosesWhenNoRubiesFly) {
    Start();

    // No rewards, and so no popup; then a product whose slot is not listed.
    for (const std::string product : {"bp_goldpass_5", "rubies_cart"}) {
        OpenBank();
        // Published directly, as neither product has a slot to tap in the short list.
        GlobalEventManager::Publish(BuyInAppClickedEvent{product});
        game.Tap("payButton");
        if (product == "rubies_cart") game.Tap("continueButton");
        WaitUntilClosed("BankUI");
    }
    EXPECT_THAT(PayLogs(), ElementsAre(Completed, Completed));
}

TEST_F(Purchases, AnOfferPackLeadsTheShortViewUntilItExpires) {
    Start();
    Progress().OffersState.AddOffer(std::make_shared<TimedOffer>("welcome_pack", 60), false);
    // The hook goes on naming the pack for the whole test, so its leaving the list below is due to
    // the offer's time running out.
    ShopHooks::Instance().RunningOfferPacks = [](auto&) { return std::vector<std::string>{"welcome_pack"}; };

    OpenBank();
    // The short view keeps to four slots: the pack takes the place of bundle_lamplighter, which
    // returns when the offer is over.
    EXPECT_THAT(ListedProducts(), ElementsAre("pack_welcome", "bundle_apprentice", "rubies_handful", "rubies_pouch"));

    game.Skip(std::chrono::seconds(60));
    game.Wait(2);
    // The panel that is not shown has to drop the pack as well, or turning the device would bring
    // it back.
    for (const char* panel : {"portrait", "landscape"}) {
        EXPECT_THAT(ListedProducts(panel),
                    ElementsAre("bundle_apprentice", "bundle_lamplighter", "rubies_handful", "rubies_pouch"));
    }
}

TEST_F(Purchases, TheStoreKeepsATransactionThatCouldNotBeSaved) {
    Start();
    const int rubies = Rubies();
    ClickOffer(7);
    // The lock comes after the click, which has already saved the offer's rewards. What stays
    // unsaved is the payment, so the next start has to get it from the store and still give 7
    // rubies, not 275.
    Progress().LockSavingProgress = true;
    game.Tap("payButton");
    game.Tap("continueButton");
    game.Quit();

    Start();
    EXPECT_EQ(Rubies(), rubies + 7);
    EXPECT_EQ(Ledger(), "");
}

TEST_F(Purchases, BrokenAnalyticsCannotStopTheRewardsHalfway) {
    // Plugs itself in when built and throws at every event it is given, so any step of the grant
    // that reports something meets an exception.
    struct BrokenAnalytics : IAnalyticsManager {
        BrokenAnalytics() { PlugIn(); }
        void Dispatch(AnalyticEventData&, AnalyticsApiTypes) override { throw std::runtime_error("no channel"); }
    };

    Start();
    const int rubies = Rubies();
    const int pieces = Progress().Items.GetItemCount(Constants::PuzzlePieceItemId);
    // Three kinds of reward in one purchase: if the exception of one got out, those after it would
    // be missing.
    GlobalEventManager::Publish(BuyInAppClickedEvent{
        .InappId = "rubies_pouch",
        .RewardsToOverride = std::vector{Reward(RewardType::Item, "ruby", 7), Reward(RewardType::PuzzlePiece, "", 1),
                                         Reward(RewardType::InfiniteLives, "", 3600)}});
    {
        // Declared before the analytics, and so destroyed after them: errors are expected for as
        // long as the broken channel exists.
        ExpectedErrors errors{"no channel"};
        BrokenAnalytics analytics;
        game.Tap("payButton");
        game.Wait(1);
    }
    game.Quit();
    Start();

    EXPECT_EQ(Rubies(), rubies + 7);
    EXPECT_EQ(Progress().Items.GetItemCount(Constants::PuzzlePieceItemId), pieces + 1);
    EXPECT_TRUE(Progress().LivesState.IsInfiniteLives());
    // The purchase is also closed properly in spite of the exceptions: one entry, and nothing in
    // the ledger for the restart to deliver again.
    EXPECT_THAT(PayLogs(), ElementsAre(Completed));
    EXPECT_EQ(Ledger(), "");
}

// Where a ledger that was not a file (a folder, a pipe, a link to a device) turned buying off at every start.
TEST_F(Purchases, ALedgerThatCantBeReadIsSetAsideAndBuyingWorks) {
    const std::filesystem::path ledger = Files::DataFolder() / LocalStore::LedgerFileName;
    // None of these can simply be read to its end: a folder has no text, opening a pipe waits for
    // a writer, and /dev/zero goes on for ever.
    const std::pair<const char*, std::function<void()>> kinds[] = {
        {"folder", [&] { std::filesystem::create_directories(ledger / "inside"); }},
        {"pipe", [&] { mkfifo(ledger.c_str(), 0600); }},
        {"link to a device", [&] { std::filesystem::create_symlink("/dev/zero", ledger); }}};
    for (const auto& [kind, make] : kinds) {
        SCOPED_TRACE(kind);
        const std::filesystem::path aside = ledger.string() + ".refused-1";
        // Clearing the last round's leftovers keeps the name at ".refused-1". remove_all deletes a
        // link itself and does not follow it to the device.
        std::filesystem::remove_all(aside);
        std::filesystem::remove_all(ledger);
        make();
        // symlink_status looks at the link and not at its target. Finding the same type under the
        // new name shows that the thing itself was moved there.
        const auto type = std::filesystem::symlink_status(ledger).type();
        Start();
        EXPECT_EQ(std::filesystem::symlink_status(aside).type(), type);

        const int rubies = Rubies();
        OpenBank();
        ClickBuy("rubies_pouch");
        game.Tap("StoreSheet/payButton");
        game.Tap("PurchaseCompleteUI/continueButton");
        WaitUntilClosed("BankUI");
        EXPECT_EQ(Rubies(), rubies + 275);
        EXPECT_EQ(Ledger(), "");
        game.Quit();
    }
}

TEST_F(Purchases, AStoreThatFailedToStartIsTriedAgainWhenTheBankIsAskedFor) {
    const std::filesystem::path ledger = Files::DataFolder() / LocalStore::LedgerFileName;
    std::filesystem::create_directories(ledger);
    {
        // A ledger that can neither be read nor set aside.
        const Files::WriteFault full(
            [&](const std::filesystem::path& path) { return path == ledger.string() + ".refused-1"; });
        ExpectedErrors errors{"Billing disabled!", "nor set aside: the disk is full"};
        Start();
    }
    // remove deletes a folder only if it is empty, as this one is.
    std::filesystem::remove(ledger);

    std::vector<bool> results;
    GlobalEventManager::Publish(OpenBankClickedEvent{{Owner::Process(), [&](bool r) { results.push_back(r); }}});
    game.Tap("NoConnectionUI/mainButton");
    WaitUntilClosed("NoConnectionUI");
    // The first request is still answered, with "false" and a message, so that its opener does not
    // wait for ever. The bank opens at the next request.
    EXPECT_THAT(results, ElementsAre(false));
    EXPECT_FALSE(game.IsOpen("BankUI"));

    OpenBank();
}

// A killed game leaves the files as they were at that instant, without the save that quitting writes.
class Kill : public Purchases, public WithParamInterface<std::string> {
protected:
    template <class Event>
    struct Listener : ISubscriber<Event> {
        // The action is in place before the subscription, so an event cannot meet an empty one.
        // "this->" is needed because the base class depends on the template parameter.
        explicit Listener(Action action) : action(std::move(action)) { this->Subscribe(); }
        void OnEvent(const Event&) override { action(); }
        Action action;
    };

    // Copies both files at the step that the test's parameter names and does nothing at the
    // others. The game plays on; Restart later puts it back to this instant.
    void At(std::string_view step) {
        if (step != GetParam()) return;
        _save = Files::Read(SavePath(), 64 << 20).value();
        _ledger = Ledger();
    }

    void Restart() {
        // Quitting writes a save of its own, so the copies have to be written after it and before
        // the next start reads them.
        game.Quit();
        Files::WriteAtomic(SavePath(), _save);
        Files::WriteAtomic(Files::DataFolder() / LocalStore::LedgerFileName, _ledger);
        Start();
    }

    static std::filesystem::path SavePath() { return Files::DataFolder() / "PlayerProgress"; }

    std::string _save, _ledger;
};

TEST_P(Kill, GrantsOnceIfTheStoreCharged) {
    Start();
    const int rubies = Rubies();
    {
        Listener<InAppPurchaseRewardAddedEvent> rewarded([this] { At("Rewarded"); });
        Listener<InAppPurchaseCompletedEvent> completed([this] { At("Completed"); });

        // A paused game, as one behind a store's dialog is, makes none of its routine saves.
        Stage::SetPaused(true);
        ClickOffer(7);
        At("Clicked");
        game.Tap("payButton");
        At("Charged");
        // Kept for the "Saved" case. It must hold the charged transaction, or that case would be
        // the same as "Finished".
        const std::string unfinished = Ledger();
        ASSERT_NE(unfinished, "");

        game.WaitForWindow("PurchaseCompleteUI");
        At("Finished");
        At("Saved");
        // Stands for a game killed between two writes: the progress already has the rubies, but
        // the ledger still lists the transaction. The next start must clear it without paying
        // twice.
        if (GetParam() == "Saved") _ledger = unfinished;
    }
    Restart();

    const bool wasCharged = GetParam() != "Clicked";
    // The window comes back when the copied save lacks the grant, which is so for "Charged",
    // "Rewarded" and "Completed". "Clicked" has nothing to deliver, and the last two have the
    // rubies in the save.
    EXPECT_EQ(game.IsOpen("PurchaseCompleteUI"), wasCharged && GetParam() != "Saved" && GetParam() != "Finished");
    // The second round starts the game once more, to show that the purchase is not delivered
    // again.
    for (int start = 0; start < 2; ++start) {
        EXPECT_EQ(Rubies(), rubies + (wasCharged ? 7 : 0));
        EXPECT_THAT(PayLogs(), ElementsAre(wasCharged ? Completed : Inited));
        EXPECT_EQ(Progress().PaymentsState.RealSpentCount, wasCharged ? 1 : 0);
        EXPECT_EQ(Ledger(), "");
        game.Quit();
        Start();
    }
}

// Each value is both the step that At compares with and the end of the test's name, so it may hold
// letters, digits and underscores only. A value that no step uses would leave the copies empty.
INSTANTIATE_TEST_SUITE_P(, Kill, Values("Clicked", "Charged", "Rewarded", "Completed", "Saved", "Finished"),
                         [](const auto& info) { return info.param; });

// A game stopped while a purchase waits for its approval, without the save that quitting writes, gets the purchase at
// its next start when it is approved, and only once: the rest of its wait if it was closed for less, at once if for
// longer, and no later than an approval takes where the clock was set back since (its approval then lies a day ahead).
TEST_F(Purchases, APurchaseLeftPendingIsDeliveredAfterARestart) {
    const std::filesystem::path savePath = Files::DataFolder() / "PlayerProgress";
    const float delay = LocalStore::PendingSeconds;
    struct Case {
        const char* what;
        // Both are in seconds. The bounds below count seconds from the second start: closed for
        // 10, the purchase is due between delay - 12 and delay - 8.
        int closedFor, clockSetBackBy;
        float earliest, latest;
    };
    for (const auto& [what, closedFor, clockSetBackBy, earliest, latest] : {
             Case{"closed for a while", 10, 0, delay - 10 - 2, delay - 10 + 2},
             Case{"closed for longer than the wait", static_cast<int>(delay) + 5, 0, 0, 2},
             Case{"the clock set back", 0, 24 * 3600, delay - 2, delay + 2},
         }) {
        SCOPED_TRACE(what);
        Start();
        const int rubies = Rubies(), spent = Progress().PaymentsState.RealSpentCount;
        // A paused game makes no routine saves, so the files copied below are what the purchase
        // itself has written.
        Stage::SetPaused(true);
        ClickOffer(7);
        game.Tap("pendingButton");
        game.Tap("PendingSheet/okButton");
        const std::string save = Files::Read(savePath, 64 << 20).value();
        std::string ledger = Ledger();
        std::smatch line;
        // The whole ledger must be this one line. The first group is carried over as it stands;
        // the second is the time of approval in milliseconds.
        ASSERT_TRUE(std::regex_match(ledger, line, std::regex(R"(pending (local-\S+ \S+) (\d+)\n)"))) << ledger;
        // Rather than turning the clock back, the approval is moved ahead, which looks the same to
        // the store: 24 * 3600 seconds add 86,400,000 milliseconds.
        ledger = fmt::format("pending {} {}\n", line[1].str(), std::stoll(line[2]) + clockSetBackBy * 1000LL);

        game.Quit();
        Files::WriteAtomic(savePath, save);
        Files::WriteAtomic(Files::DataFolder() / LocalStore::LedgerFileName, ledger);
        // The clock moves while the game is closed, after the files are in place and before the
        // start that reads them.
        game.Skip(std::chrono::seconds(closedFor));
        Start();
        // Measured from the end of the start, so that loading does not count as waiting.
        const double started = Time.time;
        // Approved once its time in the store is up, which may outlast a wait for a window.
        game.WaitUntil([&] { return game.IsOpen("PurchaseCompleteUI"); }, "PurchaseCompleteUI", latest);
        EXPECT_GE(Time.time - started, earliest) << "delivered before its approval";
        EXPECT_EQ(Rubies(), rubies + 7);
        EXPECT_EQ(Ledger(), "");
        game.Quit();
        // One more start, to show that the delivered purchase does not come again.
        Start();
        EXPECT_EQ(Rubies(), rubies + 7);
        EXPECT_EQ(Progress().PaymentsState.RealSpentCount, spent + 1);
        game.Quit();
    }
}

TEST_F(Purchases, ADiscountIsWhatThePlayerHasAndIsChargedAsSuch) {
    Start();
    Progress().Items.SetAmount("ruby", 7, {});
    const auto discountFor = [&](int price, const std::string& probability, int shift = 0) {
        // A copy of the data takes the changed templates, so the session's own stay as shipped.
        // The text to be replaced has to match the shipped one to the letter. Probabilities of 100
        // and 0 leave nothing to chance.
        GameData data = game.Session().GameData;
        data.SetTemplatesData(BuildTemplates(ShippedGameDataTextWith(
            R"("BuyLives","Requirements":"CompletedLevelsCountRequirement:value=20\nNoRubiesAddedDuringDaysRequirement:days=3","Probability":25,"DiscountShift":0)",
            R"("BuyLives","Requirements":"","Probability":)" + probability + R"(,"DiscountShift":)" +
                std::to_string(shift))));
        return DiscountHelper::DefineDiscountPrice(PurchaseUILocation::BuyLives, {"ruby", price}, data, Progress());
    };
    // With 7 rubies in hand, a price of 10 comes down to 7, while a price of 7 can be paid in full
    // and gets no discount.
    EXPECT_EQ(discountFor(10, "100"), 7);
    EXPECT_EQ(discountFor(7, "100"), DiscountHelper::NO_DISCOUNT);
    EXPECT_EQ(discountFor(10, "0"), DiscountHelper::NO_DISCOUNT);
    EXPECT_EQ(discountFor(10, "100", -2), 5);
    // A shift may neither make the player be paid for a purchase nor ask more than the full price.
    EXPECT_EQ(discountFor(10, "100", -8), DiscountHelper::NO_DISCOUNT);
    // 7 + 5 is 12, more than the full price of 10; the shift of -8 before it gives -1.
    EXPECT_EQ(discountFor(10, "100", 5), DiscountHelper::NO_DISCOUNT);

    // With a life missing there is something to refill, so the last check can tell that the
    // purchase worked.
    Progress().LivesState.RemoveOneLife();
    CommandProcessor& commands = game.Session().CommandProcessor();
    // A price of 0 is refused and must take nothing: the purchase after it still finds the 7
    // rubies and brings them to 0.
    EXPECT_FALSE(commands.TryExecute(BuyShopOfferCommand("buy_life", 0, "live", "need_more_live")));
    EXPECT_TRUE(commands.TryExecute(BuyShopOfferCommand("buy_life", 7, "live", "need_more_live")));
    EXPECT_EQ(Rubies(), 0);
    EXPECT_EQ(Progress().LivesState.GetCurrentLives(), Constants::MaxLives);
}

}  // namespace
}  // namespace Kavro
