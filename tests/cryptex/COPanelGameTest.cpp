// The cryptex below the windows of a level, in the whole game.
#include "app/GameTest.h"
#include "offers/cryptex/COManager.h"
#include "offers/cryptex/COWindows.h"
#include "platform/draw/Camera.h"
#include "platform/input/Input.h"
#include "platform/motion/Animator.h"
#include "platform/window/Screen.h"
#include "playtest/LevelDriver.h"
#include "playtest/gallery/LiveOffers.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/offers/OfferCommands.h"
#include "ui/texts/LocalizedText.h"
#include "ui/windows/UIPopupBase.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

// Joined, its scenes seen, at the count of won levels given.
void JoinCryptex(GameDriver& game, int wins) {
    const auto model = GalleryOffers::WaitForOffer<COManager>(game, "a cryptex offer", false);
    CommandProcessor& commands = game.Session().CommandProcessor();
    commands.TryExecute(JoinCOCommand(model->OfferId()));
    commands.TryExecute(COWelcomeSceneSeenCommand(model->OfferId()));
    commands.TryExecute(COWelcomeRepeatSceneSeenCommand(model->OfferId()));
    commands.TryExecute(SetOfferWindowWasOpened(model->OfferId()));
    commands.TryExecute(COCheatSetLevelCommand(model->OfferId(), wins));
    GalleryOffers::LetOthersPass(game);
}

// On a fresh game of that screen, the briefing of a level with a cryptex at the count of won levels given; null
// without one.
UIPopupBase* OpenBriefingWithCryptex(GameDriver& game, Vec2 screen, int wins) {
    game.Resize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    game.Boot();
    JoinCryptex(game, wins);
    LevelDriver::QueueBriefing(game, LevelDriver::AssignLevel(game, 15));
    GalleryOffers::WaitForWindowClearing(game, "BriefingUI");
    game.Wait(1);
    return dynamic_cast<UIPopupBase*>(UiManager::ActiveUI());
}

// The window hides, as the briefing does behind the lives popup, and shows again.
void StepAsideAndBack(GameDriver& game, UIPopupBase& window) {
    window.TweenOutAndHide();
    game.Wait(1);
    ASSERT_FALSE(window.IsShown());
    window.TweenIn();
}

const COPanelUI* PanelOf(const UiBase* window) {
    return window ? window->GetNode().GetInChildren<COPanelUI>() : nullptr;
}

// On a fresh game of that screen, the win window of a level won with a cryptex at the count of won levels given.
const UiBase* WinWithCryptex(GameDriver& game, Vec2 screen, int wins) {
    game.Resize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    game.Boot();
    JoinCryptex(game, wins);
    GalleryOffers::WinLevelClearing(game, 15, "SagaWinUI");
    game.Wait(1);
    return UiManager::ActiveUI();
}

// On a tall narrow screen the win window grows by the cryptex's room, and the cryptex takes it below the window's
// button rather than over it.
TEST_F(GameTest, TheCryptexBelowTheWinWindowLeavesItsButtonFree) {
    const UiBase* window = WinWithCryptex(game, {640, 960}, 5);
    game.Wait(1);
    // The cryptex's own button over the whole screen takes the taps while it turns: the window's is looked up as it
    // is drawn.
    ASSERT_NE(window, nullptr);
    const Node* button = window->GetNode().FindById("okButton");
    const auto* panel = window->GetNode().GetInChildren<COPanelUI>();
    ASSERT_NE(button, nullptr);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(ScreenRect(*button).Overlaps(ScreenRect(panel->GetNode().ById("body"))));
}

// The ring that the next win turns is lit in its own place: its neighbours do not close up around it, and the row
// keeps all its rings.
TEST_F(GameTest, TheCryptexBelowTheBriefingLightsTheNextRingInItsPlace) {
    const COPanelUI* panel = PanelOf(OpenBriefingWithCryptex(game, {640, 960}, 3));
    ASSERT_NE(panel, nullptr);
    const std::vector<Node*> rings = panel->GetNode().ById("rings").Children();
    const std::vector<Node*> lit = panel->GetNode().ById("activeRings").Children();
    ASSERT_EQ(rings.size(), 12u);
    ASSERT_EQ(lit.size(), 12u);
    EXPECT_TRUE(lit[3]->IsActiveSelf());
    EXPECT_FALSE(rings[3]->IsActiveSelf());
    // Three turned rings stand to the left of the lit one, eight to its right.
    EXPECT_NEAR(ScreenRect(*rings[2]).max.x, ScreenRect(*lit[3]).min.x, 0.5f);
    EXPECT_NEAR(ScreenRect(*lit[3]).max.x, ScreenRect(*rings[4]).min.x, 0.5f);
    // The rings behind the level are turned, those after it not yet.
    game.Wait(0.5f);
    for (std::size_t i = 0; i < rings.size(); ++i)
        EXPECT_EQ(rings[i]->Require<Animator>().CurrentClip(), i < 3 ? "solved" : "locked") << "ring " << i + 1;
}

// The cryptex keeps up with the screen while it is shown: turned, the screen shows the countdown of the other
// arrangement.
TEST_F(GameTest, TheCryptexBelowTheBriefingFollowsTheScreenAsItTurns) {
    const COPanelUI* panel = PanelOf(OpenBriefingWithCryptex(game, {640, 960}, 3));
    ASSERT_NE(panel, nullptr);
    const Node& portrait = panel->GetNode().ById("timer");
    const Node& landscape = panel->GetNode().ById("timerLandscape");
    EXPECT_TRUE(portrait.IsActiveSelf());
    EXPECT_FALSE(landscape.IsActiveSelf());

    game.Resize(1920, 1080);
    game.Wait(0.5f);
    EXPECT_FALSE(portrait.IsActiveSelf());
    EXPECT_TRUE(landscape.IsActiveSelf());
}

// The information popup's close button and its veil put it away rather than close it: the next opening shows the same
// popup again, and its texts are not set anew.
TEST_F(GameTest, TheCryptexsInformationIsPutAwayAndShownAgain) {
    game.Boot();
    JoinCryptex(game, 3);
    const auto model = game.Session().Managers.Get<COManager>().FirstModel();
    ASSERT_NE(model, nullptr);
    for (const char* dismiss : {"COInfoPopup/closeButton", "COInfoPopup/veil"}) {
        model->ShowInfoPopup({});
        GalleryOffers::WaitForWindowClearing(game, "COInfoPopup");
        const COInfoPopup* popup = UiManager::GetUI<COInfoPopup>();
        ASSERT_NE(popup, nullptr);
        const Handle<const COInfoPopup> held(*popup);
        game.Wait(0.5f);
        if (std::string_view(dismiss).ends_with("veil")) {
            game.Tap(Vec2(4, 4));
        } else {
            game.Tap(dismiss);
        }
        game.WaitUntil([&] { return !held || !held->IsShown(); }, "the popup to go", 5);
        game.Wait(0.5f);
        ASSERT_TRUE(held) << dismiss;
        EXPECT_FALSE(held->IsShown());
        EXPECT_FALSE(game.IsOpen("COInfoPopup"));
        model->ShowInfoPopup({});
        game.Wait(0.5f);
        EXPECT_EQ(UiManager::GetUI<COInfoPopup>(), held.Get());
        EXPECT_TRUE(held->IsShown());
        game.Tap("COInfoPopup/closeButton");
        game.Wait(0.5f);
    }
}

// The briefing steps aside for the lives popup and comes back: the cryptex comes back with it, its countdown running.
TEST_F(GameTest, TheCryptexComesBackWithTheBriefingAndCountsOn) {
    UIPopupBase* briefing = OpenBriefingWithCryptex(game, {640, 960}, 3);
    const COPanelUI* panel = PanelOf(briefing);
    ASSERT_NE(panel, nullptr);
    const Handle<const COPanelUI> held(*panel);

    ASSERT_NO_FATAL_FAILURE(StepAsideAndBack(game, *briefing));
    game.Wait(1);
    ASSERT_TRUE(held);
    EXPECT_TRUE(held->GetNode().IsActiveInHierarchy());

    const auto& timer = held->GetNode().ById("timeText").Require<LocalizedText>();
    const std::string shown = timer.Text();
    game.Skip(std::chrono::hours(30));
    game.Wait(2);
    EXPECT_NE(timer.Text(), shown);
}

// A wide screen shows the cryptex's countdown too, in the panel's landscape arrangement.
TEST_F(GameTest, TheCryptexTellsItsTimeOnAWideScreen) {
    const COPanelUI* panel = PanelOf(OpenBriefingWithCryptex(game, {1920, 1080}, 3));
    ASSERT_NE(panel, nullptr);
    const Node* timer = panel->GetNode().FindById("timerLandscape");
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->IsActiveInHierarchy());
    EXPECT_FALSE(panel->GetNode().ById("timer").IsActiveSelf());
    EXPECT_EQ(timer->ById("timeTextLandscape").Require<LocalizedText>().Text(), "4 days");
}

// On a wide screen the cryptex comes in from the right, level with its place, rather than up from below.
TEST_F(GameTest, OnAWideScreenTheCryptexComesInFromTheRight) {
    UIPopupBase* briefing = OpenBriefingWithCryptex(game, {1920, 1080}, 3);
    const COPanelUI* panel = PanelOf(briefing);
    ASSERT_NE(panel, nullptr);
    const Node& body = panel->GetNode().ById("body");

    ASSERT_NO_FATAL_FAILURE(StepAsideAndBack(game, *briefing));
    game.WaitUntil([&] { return panel->GetNode().IsActiveSelf(); }, "the cryptex back", 2);
    EXPECT_GT(body.Position().x, 100);
    EXPECT_EQ(body.Position().y, 0);
    game.Wait(0.5f);
    EXPECT_EQ(body.Position(), Vec2(0));
}

// A win that reaches a stage opens its section at a tap once the cryptex is ready; at the next tap the rewards close,
// the panel leaves (to the right on a wide screen), and only then does the win window go.
TEST_F(GameTest, TheOpenedCryptexsRewardsCloseBeforeTheWinWindowGoes) {
    const auto* panel = PanelOf(WinWithCryptex(game, {1920, 1080}, 5));
    ASSERT_NE(panel, nullptr);
    const Handle<const Node> body(panel->GetNode().ById("body"));
    const Handle<const Node> rewards(panel->GetNode().ById("rewardsPanel"));

    game.Wait(2.5f);
    game.Tap("fullscreenButton");
    game.Wait(2);
    ASSERT_TRUE(panel->IsReadyForTakeReward());
    // Pressed and let go by hand, to look in while the panel leaves.
    const std::optional<Vec2> place = game.WhereToTap("fullscreenButton");
    ASSERT_TRUE(place);
    const Vec2 point(place->x, Screen::Size().y - place->y);
    Input::Press(point);
    game.Wait(0.02f);
    Input::Release(point);
    game.Wait(0.05f);
    ASSERT_TRUE(body && rewards);
    EXPECT_TRUE(game.IsOpen("SagaWinUI"));
    EXPECT_GT(body->Position().x, 0);
    EXPECT_EQ(body->Position().y, 0);
    game.Wait(2);
    EXPECT_FALSE(body);
    EXPECT_FALSE(game.IsOpen("SagaWinUI"));
}

}  // namespace
}  // namespace Kavro
