#include <csignal>

#include "app/GameTest.h"
#include "platform/storage/Files.h"
#include "services/Database.h"
#include "services/Services.h"
#include "support/ExpectedErrors.h"
#include "town/charges/ChargeRewardPopupUI.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = Files::DataFolder() / "player";
    return folder;
}

std::string FirstStart() {
    GameDriver game(Folder());
    game.Boot();
    return game.Session().PlayerProgress().UserID;
}

std::vector<Services::DbRow> ServiceCharges() {
    Services::Database db(Folder() / "services" / "services.sqlite");
    return db.Query("SELECT charge_id, discharged_at FROM charges ORDER BY row_id");
}

const Charge& Stored(GameDriver& game, const std::string& id) {
    const Charge* charge = game.Session().PlayerProgress().ChargesState.GetCharge(id);
    if (!charge) throw std::runtime_error("no charge " + id);
    return *charge;
}

TEST(ChargesDeathTest, AChargeIsGrantedOnceThoughTheGameIsKilledBeforeItIsReported) {
    const std::string user = FirstStart();
    const std::string id = Services::AddCharge(Folder() / "services", user, "Item=ruby=50,Item=blast=3");
    int rubies = 0;
    {
        GameDriver game(Folder());
        game.Boot();
        rubies = game.Session().PlayerProgress().Items.GetItemCount("ruby");
        game.Quit();
    }

    const auto grantAndDie = [&] {
        GameDriver game(Folder());
        game.Boot();
        game.WaitForWindow("ChargeRewardPopupUI");
        game.Tap("continueButton");
        game.WaitUntil([&] { return Stored(game, id).Status == ChargeStatus::DischargedLocally; }, "the grant");
        game.Wait(1);
        game.KeepClock();
        std::raise(SIGKILL);
    };
    ASSERT_EXIT(grantAndDie(), testing::KilledBySignal(SIGKILL), "");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(ServiceCharges().at(0)[1])) << "reported before the kill";

    GameDriver game(Folder());
    game.Boot();
    game.WaitUntil([&] { return Stored(game, id).Status == ChargeStatus::DischargedOnServer; }, "the report");
    game.Wait(2);
    EXPECT_FALSE(game.IsOpen("ChargeRewardPopupUI"));
    EXPECT_EQ(game.Session().PlayerProgress().Items.GetItemCount("ruby"), rubies + 50);
    EXPECT_FALSE(std::holds_alternative<std::monostate>(ServiceCharges().at(0)[1]));
}

TEST(Charges, ArriveAsTheServiceSaysAndAreGrantedOnlyWhileReceived) {
    const std::string user = FirstStart();
    const std::string popup = Services::AddCharge(Folder() / "services", user, "Item=ruby=20,Life=0=2");
    const std::string discharged = Services::AddCharge(Folder() / "services", user, "Item=ruby=500");
    // The services refuse a charge of an item, or of a collection to open, that the design data lacks; one kept by an
    // earlier build reaches the game.
    const std::string unknownOnly = "charge-unknown";
    const std::string unknownCollection = "charge-unknown-collection";
    {
        Services::Database db(Folder() / "services" / "services.sqlite");
        db.Run("UPDATE charges SET discharged_at = 1 WHERE charge_id = ?", {discharged});
        db.Run("INSERT INTO charges (charge_id, user_id, consumables, charged_at) VALUES (?, ?, ?, 0)",
               {unknownOnly, user, std::string(R"([{"id": "no_such_item", "value": 3, "rewardType": "Item"}])")});
        db.Run("INSERT INTO charges (charge_id, user_id, consumables, charged_at) VALUES (?, ?, ?, 0)",
               {unknownCollection, user,
                std::string(R"([{"id": "collection_99", "value": 1, "rewardType": "UnlockCollection"}])")});
    }
    const ExpectedErrors refused{"charge charge-unknown"};

    GameDriver game(Folder());
    game.Boot();
    game.WaitForWindow("ChargeRewardPopupUI");
    const int rubies = game.Session().PlayerProgress().Items.GetItemCount("ruby");

    // The unknown item is dropped from its charge, which is left with nothing to grant and so is done with at once.
    // The charge of a collection that the design data lacks is refused whole: never stored nor granted, and the
    // service is told that it is done with.
    EXPECT_TRUE(Stored(game, unknownOnly).Rewards.empty());
    EXPECT_EQ(Stored(game, unknownOnly).Status, ChargeStatus::DischargedLocally);
    EXPECT_FALSE(game.Session().PlayerProgress().ChargesState.GetCharge(unknownCollection));
    EXPECT_FALSE(game.Session().PlayerProgress().CollectionsState.GetCollectionState("collection_99").Unlocked);
    game.WaitUntil([&] { return !std::holds_alternative<std::monostate>(ServiceCharges().at(3)[1]); },
                   "the refusal to reach the service");
    EXPECT_EQ(Stored(game, discharged).Status, ChargeStatus::DischargedOnServer);
    EXPECT_EQ(Stored(game, popup).Rewards,
              (std::vector<Reward>{{RewardType::Item, "ruby", 20}, {RewardType::Life, "0", 2}}));
    EXPECT_EQ(Stored(game, popup).Status, ChargeStatus::Recieved);

    game.Wait(1);
    game.PressKey(Key::Back);
    game.WaitUntil([&] { return !game.IsOpen("ChargeRewardPopupUI"); }, "the popup to close");
    EXPECT_EQ(Stored(game, popup).Status, ChargeStatus::DischargedLocally);
    EXPECT_EQ(game.Session().PlayerProgress().Items.GetItemCount("ruby"), rubies + 20);
    game.Quit();

    // The next start reports the grants, and shows nothing again. The refused charge comes back done with: it is kept
    // so, with nothing to grant, and refused no more.
    game.Boot();
    game.WaitUntil([&] { return Stored(game, popup).Status == ChargeStatus::DischargedOnServer; }, "the report");
    for (const std::string& id : {unknownOnly, unknownCollection}) {
        EXPECT_EQ(Stored(game, id).Status, ChargeStatus::DischargedOnServer) << id;
        EXPECT_TRUE(Stored(game, id).Rewards.empty()) << id;
    }
    EXPECT_EQ(refused.Lines().size(), 1u);
    game.Wait(2);
    EXPECT_FALSE(game.IsOpen("ChargeRewardPopupUI"));
    EXPECT_EQ(game.Session().PlayerProgress().Items.GetItemCount("ruby"), rubies + 20);
}

// Support takes back what was given by mistake with a count below 0: the popup shows it, and closing it takes it.
TEST(Charges, AChargeTakesBackItemsAsItsPopupCloses) {
    const std::string user = FirstStart();
    const std::string id = Services::AddCharge(Folder() / "services", user, "Item=ruby=-3,Item=blast=2");

    GameDriver game(Folder());
    game.Boot();
    game.WaitForWindow("ChargeRewardPopupUI");
    const ItemsState& items = game.Session().PlayerProgress().Items;
    const int rubies = items.GetItemCount("ruby");
    const int blasts = items.GetItemCount("blast");
    ASSERT_GE(rubies, 3);
    EXPECT_EQ(Stored(game, id).Rewards,
              (std::vector<Reward>{{RewardType::Item, "ruby", -3}, {RewardType::Item, "blast", 2}}));
    game.Wait(1);
    game.Tap("continueButton");
    game.WaitUntil([&] { return Stored(game, id).Status == ChargeStatus::DischargedLocally; }, "the charge");
    EXPECT_EQ(items.GetItemCount("ruby"), rubies - 3);
    EXPECT_EQ(items.GetItemCount("blast"), blasts + 2);
}

// Where a charge granted here that the service never issued (a forged reply gave it) was reported again at every start.
TEST(Charges, AGrantTheServiceNeverIssuedIsReportedOnce) {
    const std::string user = FirstStart();
    const std::string id = Services::AddCharge(Folder() / "services", user, "Item=ruby=20");
    {
        GameDriver game(Folder());
        game.Boot();
        game.WaitForWindow("ChargeRewardPopupUI");
        game.Tap("continueButton");
        game.WaitUntil([&] { return Stored(game, id).Status == ChargeStatus::DischargedLocally; }, "the grant");
        game.Quit();
    }
    Services::Database(Folder() / "services" / "services.sqlite").Run("DELETE FROM charges", {});

    GameDriver game(Folder());
    game.Boot();
    game.WaitUntil([&] { return Stored(game, id).Status == ChargeStatus::DischargedOnServer; }, "the report");
}

// A town entry before the popup has closed queues another for the same charge: each popup grants as it closes, by its
// button or by the back key, and the charge is granted by the first only.
TEST(Charges, AChargeIsGrantedOnceHoweverManyOfItsPopupsClose) {
    const std::string user = FirstStart();
    const std::string id = Services::AddCharge(Folder() / "services", user, "Item=ruby=20,Item=blast=1");

    GameDriver game(Folder());
    game.Boot();
    game.WaitForWindow("ChargeRewardPopupUI");
    const int rubies = game.Session().PlayerProgress().Items.GetItemCount("ruby");
    QueueInTown<ChargeRewardPopupQueueAction>(game.Session(), id);

    struct Closing {
        const char* how;
        std::function<void()> close;
    };
    const Closing closings[] = {{"its button", [&] { game.Tap("continueButton"); }},
                                {"the back key", [&] { game.PressKey(Key::Back); }}};
    for (const Closing& closing : closings) {
        SCOPED_TRACE(closing.how);
        game.WaitClearing([&] { return game.IsOpen("ChargeRewardPopupUI"); }, "the popup", 30, {"ChargeRewardPopupUI"});
        game.Wait(1);
        const Handle<ChargeRewardPopupUI> popup = UiManager::GetUI<ChargeRewardPopupUI>();
        closing.close();
        game.WaitUntil([&] { return !popup || popup->IsClosed(); }, "the popup to close");
        EXPECT_EQ(Stored(game, id).Status, ChargeStatus::DischargedLocally);
        EXPECT_EQ(game.Session().PlayerProgress().Items.GetItemCount("ruby"), rubies + 20);
    }
    game.Wait(1);
    EXPECT_FALSE(game.IsOpen("ChargeRewardPopupUI"));
}

}  // namespace
}  // namespace Kavro
