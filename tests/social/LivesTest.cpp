#include "core/events/CoreEvents.h"
#include "core/events/GlobalEventManager.h"
#include "platform/scene/Stage.h"
#include "shop/ShopTest.h"
#include "social/lives/LivesUI.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

using namespace testing;

class Lives : public ShopTest, public ISubscriber<ShowBlockUIEvent> {
protected:
    void StartWith(int lives, int rubies) {
        Start();
        Subscribe();
        for (int extra = Count() - lives; extra > 0; --extra) Progress().LivesState.RemoveOneLife();
        Progress().Items.SetAmount("ruby", rubies, {});
    }

    int Count() { return Progress().LivesState.GetCurrentLives(); }
    static std::string Shown(const char* id) { return Stage::Root().ById(id).Require<Label>().Text(); }

    // Each message of lives sent holds the input blocker while it goes, after the window has closed; a player's tap
    // meanwhile is lost, so the test waits for them as a player waits for the spinner.
    void OnEvent(const ShowBlockUIEvent& e) override {
        _blocks += e.Show ? 1 : 0;
        _held += e.Show ? 1 : -1;
    }
    void WaitForBlocks(int count) {
        game.WaitUntil([&] { return _blocks >= count && _held == 0; }, "the messages sent");
    }

    int _blocks = 0;
    int _held = 0;
};

TEST_F(Lives, RefillByTheClockAndCanBeBought) {
    StartWith(0, 100);
    game.Skip(std::chrono::minutes(40));
    game.Wait(1.1f);
    EXPECT_EQ(Shown("livesAmount"), "1");
    EXPECT_THAT(Shown("livesTimer"), StartsWith("19:5"));

    game.Tap("addLivesButton");
    game.Tap("LivesUI/buyButton");
    WaitUntilClosed("LivesUI");
    EXPECT_EQ(Shown("livesAmount"), "2");
    EXPECT_EQ(Rubies(), 90);

    game.Tap("livesPanel");
    game.Skip(std::chrono::hours(2));
    game.Wait(1.1f);
    EXPECT_EQ(Shown("livesStatus"), "Full");
    EXPECT_TRUE(game.FindControl("LivesUI/closeButton"));
    EXPECT_FALSE(game.FindControl("LivesUI/buyButton"));
}

TEST_F(Lives, TooFewRubiesLeadToTheBankAndBack) {
    StartWith(0, 0);
    std::vector<bool> results;
    UiManager::CreateUi<LivesUI>(game.Session()).Initialize({Owner::Process(), [&](bool r) { results.push_back(r); }});

    game.Tap("LivesUI/buyButton");
    game.Tap("BankUI/closeButton");
    game.Tap("LivesUI/buyButton");
    EXPECT_THAT(results, IsEmpty());

    game.Tap("rubies_handful/buyButton");
    game.Tap("payButton");
    game.Tap("continueButton");
    WaitUntilClosed("BankUI");
    EXPECT_THAT(results, ElementsAre(true));
    EXPECT_EQ(Count(), 5);
    EXPECT_EQ(Rubies(), 50 - 35);
    EXPECT_FALSE(UiManager::GetUI<LivesUI>());
}

// The pack the player asked for is bought once the bank has brought the rubies, also when the bundle brought
// unlimited lives too: the pack's lives wait under them.
TEST_F(Lives, AreBoughtAfterTheBankAlsoUnderABundlesUnlimitedOnes) {
    StartWith(0, 0);
    game.Tap("livesPanel");
    game.Tap("LivesUI/buyButton");
    game.Tap("bundle_apprentice/buyButton");
    game.Tap("payButton");
    game.Tap("continueButton");
    WaitUntilClosed("BankUI");

    EXPECT_TRUE(Progress().LivesState.IsInfiniteLives());
    EXPECT_EQ(Rubies(), 120 - 35);
    // The bundle's unlimited lives fill the lives up, and the pack's five wait on top of them.
    EXPECT_EQ(Progress().LivesState.GetFiniteLivesCount(), 10);
    EXPECT_FALSE(UiManager::GetUI<LivesUI>());
}

TEST_F(Lives, AskingFriendsLogsInFirstAndComesBack) {
    StartWith(2, 0);
    game.Tap("livesPanel");

    game.Tap("askButton");
    game.Tap("LoginSheet/cancelButton");
    game.Tap("sendButton");
    game.Tap("logInButton");
    // Every friend is chosen, and sent a life.
    game.WaitForWindow("FriendsGiftPopup");
    const int blocksBefore = _blocks;
    game.Tap("FriendsGiftPopup/actionButton");
    WaitUntilClosed("FriendsGiftPopup");
    WaitForBlocks(blocksBefore + 3);

    // None is left to send one to today; all may still be asked.
    game.Tap("sendDisabled/tooltipTrigger");
    game.Wait(0.5f);
    game.Tap("askButton");
    game.WaitForWindow("FriendsGiftPopup");
    EXPECT_FALSE(game.FindControl("LivesUI/closeButton"));
    game.Tap("FriendsGiftPopup/closeButton");
    game.Tap("LivesUI/closeButton");
}

}  // namespace
}  // namespace Kavro
