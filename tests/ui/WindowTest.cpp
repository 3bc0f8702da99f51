/*
 * Opens popups and message windows on a simulated stage and checks when they announce, take input,
 * animate and go. The fixture keeps a log, which bus events reach only in tests that call
 * Subscribe(), while callbacks made with Note and Noting write to it in the others too. Frames and
 * time advance through Stage::Step and Stage::Run, so a check made before either call is about
 * what happens within the call itself. A window expected to be destroyed is held by a Handle,
 * which turns false when its object has gone; plain references serve where it is still readable.
 */
#include "core/Constants.h"
#include "gamedata/ShippedGameData.h"
#include "platform/render/FadeGroup.h"
#include "platform/storage/Resources.h"
#include "session/GameSession.h"
#include "support/ExpectedErrors.h"
#include "ui/UiTest.h"
#include "ui/messages/BlockerUI.h"
#include "ui/messages/CommonStateHandlers.h"
#include "ui/messages/DebugPanels.h"
#include "ui/messages/MessageWindows.h"
#include "ui/windows/DeviceButtonsManager.h"
#include "ui/windows/ScreenFitting.h"
#include "ui/windows/UIDecorator.h"
#include "ui/windows/UIUtils.h"

namespace Kavro {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The window most tests open. Its dismissal is set up in Awake, so a test may dismiss it by a tap
// in the corner or on closeButton without wiring anything itself.
class SamplePopup : public UIPopupBase {
    void Awake() override { CloseOnDismiss(); }
};
KAVRO_COMPONENT(SamplePopup);

// Adds no behaviour, only a type of its own: a lookup for SamplePopup accepts it, while a
// decorator registered for SamplePopup passes it by.
class DerivedPopup : public SamplePopup {};
KAVRO_COMPONENT(DerivedPopup);

class WindowTest : public UiTest,
                   ISubscriber<UICreatedEvent>,
                   ISubscriber<UIShowEvent>,
                   ISubscriber<UIHideEvent>,
                   ISubscriber<UIClosingEvent>,
                   ISubscriber<UIClosedEvent>,
                   ISubscriber<UIOverlayHideEvent>,
                   public ISubscriber<UIOverlayShowEvent> {
protected:
    // The attributes go verbatim into the Popup tag, so they must be well-formed XML. The type
    // fills the class attribute and may list several components, as "SamplePopup Animator" does,
    // but one must be SamplePopup or derive from it, since that is what is returned. The
    // template's name, "sample", is the name that the log shows.
    static SamplePopup& Open(const std::string& attributes = "", const std::string& type = "SamplePopup") {
        const auto xml =
            fmt::format(R"(<Popup class="{}" {}><Text style="body" text="Hello"/></Popup>)", type, attributes);
        return UiManager::CreateUi<SamplePopup>(nullptr, Template::Parse(xml, "sample"));
    }

    // Only the created and closed entries carry the window's name, so these two handlers read the
    // window itself while the event is delivered. It has to be still readable then, even if it was
    // closed before.
    void OnEvent(const UICreatedEvent& e) override { log.push_back("created " + e.Ui->Name()); }
    void OnEvent(const UIShowEvent&) override { log.push_back("show"); }
    void OnEvent(const UIHideEvent&) override { log.push_back("hide"); }
    void OnEvent(const UIClosingEvent&) override { log.push_back("closing"); }
    void OnEvent(const UIClosedEvent& e) override { log.push_back("closed " + e.Ui->Name()); }
    // Logs the flag as a word: a window opened with hidePanels="top" gives "top true".
    void OnEvent(const UIOverlayHideEvent& e) override {
        log.push_back(fmt::format("top {}", e.UiOverlayConfig.HideTopPanelWhenOpen));
    }
    void OnEvent(const UIOverlayShowEvent&) override { log.push_back("panels back"); }
};

TEST_F(WindowTest, AnnouncesEachStepOfItsLife) {
    Subscribe();
    auto& popup = Open(R"(hidePanels="top")");
    // Creation announces nothing by itself; the created and show events come with the next step.
    EXPECT_THAT(log, IsEmpty());
    Stage::Step();
    EXPECT_THAT(TakeLog(), ElementsAre("created sample", "show", "top true"));

    popup.Hide();
    popup.Show();
    Stage::Step();
    EXPECT_THAT(TakeLog(), ElementsAre("hide", "show"));

    // CloseUI publishes a hide of its own before "closed", even for a window that is hidden
    // already, hence the second "hide". Only TweenOutAndClose publishes "closing", and asking
    // twice to close still gives a single "closed".
    popup.Hide();
    popup.TweenOutAndClose();
    popup.CloseUI();
    EXPECT_THAT(TakeLog(), ElementsAre("hide", "closing", "hide", "closed sample"));
    // The panels are not given back within the closing call but on the step after it, so this
    // entry must be checked apart.
    Stage::Step();
    EXPECT_THAT(TakeLog(), ElementsAre("panels back"));
}

TEST_F(WindowTest, ClosedInItsFirstFrameItIsStillReadableAndNeverShown) {
    Subscribe();
    Open().CloseUI();
    Stage::Run(0.1f);
    // The created event is still delivered after the close, and its handler reads the name, so the
    // object must outlive its closing until then. No "show" follows, and without TweenOutAndClose
    // there is no "closing".
    EXPECT_THAT(log, ElementsAre("hide", "closed sample", "created sample", "panels back"));
}

TEST_F(WindowTest, ActiveWindowIsTheLastShownThatMayBeActive) {
    auto &first = Open(), &second = Open("", "DerivedPopup");
    // Both cheat windows are created after the second popup, yet neither becomes the active one.
    UiManager::CreateUi<Match3CheatBotUI>(nullptr);
    UiManager::CreateUi<MigrationCheatsUI>(nullptr);
    EXPECT_EQ(UiManager::ActiveUI(), &second);

    // Showing again moves a window to the end of the order, so creation order alone does not
    // decide which is active.
    first.Hide();
    first.Show();
    EXPECT_EQ(UiManager::ActiveUI(), &first);

    // Destroys the node directly instead of closing the window: the manager must forget it at
    // once, with no step in between.
    first.GetNode().Destroy();
    EXPECT_EQ(UiManager::ActiveUI(), &second);
    // The remaining window is a DerivedPopup and still satisfies a request for its base class, so
    // no new one is created.
    EXPECT_EQ(&UiManager::GetOrCreateUi<SamplePopup>(nullptr), &second);

    // Dispose has to remove the cheat windows as well, although they never count as active. With
    // nothing left, a device button finds no taker and the call returns false.
    UiManager::CreateUi<TownCheatBotUI>(nullptr);
    UiManager::Dispose();
    EXPECT_THAT(UiManager::ExistingUIs(), IsEmpty());
    EXPECT_FALSE(DeviceButtonsManager::PassButtonToActiveUI());
}

// Creation fails here in three ways: no prefab of that name, a template that does not make a
// SamplePopup, and an attribute with a bad value. Each must throw and also undo what was built so
// far, down to the canvas. Only the missing prefab logs an error that has to be declared as
// expected.
TEST_F(WindowTest, FailedCreationLeavesNothingBehind) {
    ExpectedErrors errors{"Can't find asset: Prefabs/UI/PREF_UI_SamplePopup"};
    EXPECT_ANY_THROW(UiManager::CreateUi<SamplePopup>(nullptr));
    EXPECT_ANY_THROW(UiManager::CreateUi<SamplePopup>(nullptr, Template::Parse("<Window/>")));
    EXPECT_ANY_THROW(Open(R"(scaleTo="nothing")"));
    EXPECT_THAT(UiManager::ExistingUIs(), IsEmpty());
    EXPECT_FALSE(Stage::Find<Canvas>());
}

TEST_F(WindowTest, SlidingPopupIgnoresInputUntilItHasArrived) {
    const Handle<SamplePopup> popup = Open();
    popup->TweenIn(Note("arrived"));
    Stage::Run(0.1f);
    // At 0.1 s the popup is still sliding in. This tap would dismiss it if it were taken, and the
    // checks below would find it leaving.
    TapAt({5, 5});
    // The key counts as handled even though the popup can't act on it yet, so it is not left for
    // anything else.
    EXPECT_TRUE(DeviceButtonsManager::PassButtonToActiveUI());
    Stage::Run(0.1f);
    EXPECT_THAT(log, ElementsAre("arrived"));
    EXPECT_EQ(popup->GetNode().ById("veil").Require<Image>().GetColor(), Constants::BlackVeilColor);

    Tap(*popup, "closeButton");
    // Brackets the length of the slide out: the popup still exists 0.28 s after the tap and is
    // gone by 0.33 s. A change to that duration has to keep within these bounds or move them.
    Stage::Run(0.28f);
    EXPECT_TRUE(popup);
    Stage::Run(0.05f);
    EXPECT_FALSE(popup);
}

// A tap meant for what lay there before does nothing in the window that came over it: one that began on a button
// beneath clicks neither that button nor the window, and one that began on the window while it slid in, which could not
// take it then, clicks nothing when it ends once the window has arrived. A tap of its own then closes the window.
TEST_F(WindowTest, ATapBegunBeforeThePopupHadArrivedDoesNothingInIt) {
    const Vec2 corner(5, 5);
    // Expects the press to be held already and the popup to be sliding in. The first 0.3 s let it
    // arrive before the release; the 0.5 s after that are longer than a slide out, so a click
    // wrongly taken would show as a missing popup. The last tap proves that the popup was able to
    // close all along.
    const auto expectToStayUntilTapped = [&](const Handle<SamplePopup>& popup, const char* when) {
        Stage::Run(0.3f);
        Input::Release(corner);
        Stage::Run(0.5f);
        EXPECT_TRUE(popup && popup->IsShown()) << when;
        TapAt(corner);
        Stage::Run(0.5f);
        EXPECT_FALSE(popup) << when;
    };

    const Handle<SamplePopup> beneath = Open();
    beneath->TweenIn();
    Stage::Run(0.5f);
    Input::Press(corner);
    // Gives the press a frame in which it reaches the lower popup before the new one covers it.
    Stage::Step();
    Handle<SamplePopup> popup = Open();
    popup->TweenIn();
    expectToStayUntilTapped(popup, "began on the window beneath");
    EXPECT_TRUE(beneath && beneath->IsShown()) << "the press's own target is not clicked once it is covered";
    // Closes the lower popup, so that the second half starts with no other window under the
    // corner.
    TapAt(corner);
    Stage::Run(0.5f);

    popup = Open();
    popup->TweenIn();
    // Stops in the middle of the slide, so the press falls on the new popup while it can't take
    // input.
    Stage::Run(0.1f);
    Input::Press(corner);
    expectToStayUntilTapped(popup, "began as it slid in");
}

// A slide's next move stops all of it, its completions too; a fade's stops only its veil, and the panel's fade goes
// on to its end and its completion.
TEST_F(WindowTest, ReopeningCancelsTheCloseOfASlideButNotTheFadeOfAPanel) {
    // The pair holds a direction and whether the popup is expected to close in spite of the
    // TweenIn. For "Right" the close is called off; for "Fade" the completion of the way out still
    // comes and closes the popup.
    for (const auto& [direction, closes] : {std::pair("Right", false), std::pair("Fade", true)}) {
        const Handle<SamplePopup> popup = Open(fmt::format(R"(tweenFrom="{0}" tweenTo="{0}")", direction));
        popup->TweenOutAndClose();
        Stage::Run(0.05f);
        popup->TweenIn();
        Stage::Run(1);
        ASSERT_EQ(!popup, closes) << direction;
        // The faded popup no longer exists here, so the checks on its state apply to the slide
        // alone.
        if (closes) continue;
        // Being still there is not enough: the popup must also have left the half-gone state of
        // its interrupted way out, with input on and full opacity.
        EXPECT_TRUE(popup->IsInteractable());
        EXPECT_EQ(popup->Popup().Alpha(), 1);
    }
}

TEST_F(WindowTest, AFadeThatIsTakenOverStillArrives) {
    const Handle<SamplePopup> popup = Open(R"(tweenFrom="Fade" tweenTo="Fade")");
    popup->TweenIn(Note("arrived"));
    Stage::Run(0.05f);
    // Takes over 0.05 s into the fade in. Both completions come, in the order in which the fades
    // began.
    popup->TweenOut(Note("gone"));
    Stage::Run(1);
    EXPECT_THAT(log, ElementsAre("arrived", "gone"));
}

// The wait for a clip belongs to the popup: taking over forgets only an in-tween's completion.
TEST_F(WindowTest, AClipsOutTweenCompletesWhateverFollowsIt) {
    // Supplies the clips from memory, each 0.3 long, so the test depends on no animation asset.
    // The Animator that plays them is added through the class list below.
    Resources::Mount(Resources::MemorySource({{"Animations/SampleTweens.xml", R"(<Clips>
        <Clip name="popup_tween_in" length="0.3"/><Clip name="popup_tween_out" length="0.3"/></Clips>)"}}));
    const auto open = [] {
        return Handle<SamplePopup>(
            Open(R"(clips="Animations/SampleTweens" tweenFrom="CustomAnimation" tweenTo="CustomAnimation")",
                 "SamplePopup Animator"));
    };
    // The way out begins at 0 and the way in at 0.1 s. Both clips last equally long, so "out" is
    // logged before "in".
    const Handle<SamplePopup> leaving = open();
    leaving->TweenOut(Note("out"));
    Stage::Run(0.1f);
    leaving->TweenIn(Note("in"));
    Stage::Run(1);
    EXPECT_THAT(log, ElementsAre("out", "in"));

    // The same overlap the other way round: here the way in is taken over at 0.1 s, and its note
    // must never come, even after a full second.
    log.clear();
    const Handle<SamplePopup> coming = open();
    coming->TweenIn(Note("in"));
    Stage::Run(0.1f);
    coming->TweenOut(Note("out"));
    Stage::Run(1);
    EXPECT_THAT(log, ElementsAre("out"));
}

TEST_F(WindowTest, APanelFadesAsOnePictureOnlyWhileItFades) {
    for (const char* direction : {"Right", "Fade"}) {
        const Handle<SamplePopup> popup = Open(fmt::format(R"(tweenFrom="{0}" tweenTo="Fade")", direction));
        // A missing FadeGroup and a disabled one both count as not fading, so the group may be
        // added late or kept switched off between fades.
        const auto fadesAsOne = [&] {
            const FadeGroup* group = popup->Popup().Get<FadeGroup>();
            return group && group->IsEnabled();
        };
        EXPECT_FALSE(fadesAsOne()) << direction;
        popup->TweenIn();
        Stage::Run(0.05f);
        // Holds for "Right" too: a panel that slides in fades on its way.
        EXPECT_TRUE(fadesAsOne()) << direction << " coming in";
        Stage::Run(1);
        EXPECT_FALSE(fadesAsOne()) << direction << " shown";
        popup->TweenOutAndClose();
        Stage::Run(0.05f);
        EXPECT_TRUE(fadesAsOne()) << direction << " going out";
        Stage::Run(1);
        EXPECT_FALSE(popup);
    }
}

TEST_F(WindowTest, PopupWithoutItsClipCompletesAtOnce) {
    ExpectedErrors errors{"No animation tween_in"};
    // Covers a popup with no Animator at all and one whose Animator has no clips. In both the way
    // in must complete inside the call, as no frame passes before the checks.
    for (const char* type : {"SamplePopup", "SamplePopup Animator"}) {
        auto& popup = Open(R"(tweenFrom="CustomAnimation" tweenTo="None")", type);
        popup.TweenIn();
        EXPECT_TRUE(popup.IsInteractable());
        popup.TweenOutAndClose();
        // The reference is still valid here because no step has run since the close.
        EXPECT_TRUE(popup.IsClosed());
    }
}

// The window is scaled anew when the device tells it that the screen has turned.
TEST_F(WindowTest, TallPopupShrinksToFitWhenTheScreenTurns) {
    auto& popup = Open(R"(height="1700")");
    // The new size must be in place before the event goes out, since the window is scaled in
    // answer to it. The panel, 1700 tall in its layout, then has to fill exactly the 640 of the
    // turned screen.
    Screen::Resize(960, 640);
    GlobalEventManager::Publish(OrientationChangedEvent{MobileOrientation::Landscape});
    Stage::Step();
    EXPECT_NEAR(ScreenRect(popup.Popup()).Height(), 640, 0.1f);
}

TEST_F(WindowTest, ScaleFollowsSizeAndDensity) {
    // Each row is width, height, density, unbounded and the expected scale. At 1080 by 1920 a
    // density of 280 gives 0.75 and 420 gives 0.84375, which is 1.125 times as much; 720 by 1280
    // goes from 0.5 to 0.5625 in the same ratio. Bounded, the largest screen stops at 1;
    // unbounded, it reaches 1.125. The expected values are binary fractions, so they can be
    // compared exactly.
    const std::tuple<float, float, float, bool, float> cases[] = {
        {1080, 1920, 420, false, 0.84375f}, {1080, 1920, 280, false, 0.75f}, {720, 1280, 320, false, 0.5625f},
        {720, 1280, 240, false, 0.5f},      {1440, 2560, 96, false, 1},      {1440, 2560, 96, true, 1.125f},
        {1920, 1080, 300, false, 0.84375f}, {320, 480, 96, false, 0.25f}};
    for (const auto& [width, height, dpi, unbounded, scale] : cases) {
        Screen::SetDpi(dpi);
        EXPECT_EQ(UIScaler::UIScale(width, height, unbounded), scale) << width << " at " << dpi;
    }
}

TEST_F(WindowTest, SafeAreaKeepsClearOfTheSidesItUses) {
    // On a screen 960 high the top inset leaves 960 - 96 = 864. The bottom side is ignored, so the
    // rectangle starts at 0 and not at 48.
    Screen::SetSafeInsets({.top = 96, .bottom = 48});
    const Node& safe = Build(R"(<SafeAreaRect ignoreSides="bottom"/>)").Child(0);
    EXPECT_NEAR(ScreenRect(safe).max.y, 864, 0.1f);
    EXPECT_NEAR(ScreenRect(safe).min.y, 0, 0.1f);
}

TEST_F(WindowTest, DecoratorMeetsWindowsOfItsExactClass) {
    struct Decorator : BaseUIDecorator {
        // The decorator names its window class by typeid, which tells SamplePopup from
        // DerivedPopup.
        Decorator() : BaseUIDecorator({typeid(SamplePopup)}) {}
        void DoDecorate(UiBase&, GameSession&, bool firstTime) override { meetings.push_back(firstTime); }
        std::vector<bool> meetings;
    };
    struct Provider final : IDecoratorProvider {
        // Hands out the same instance on each call, so the meetings that the test reads are those
        // of the decorator the manager used.
        std::vector<std::shared_ptr<BaseUIDecorator>> Decorators() const override { return {decorator}; }
        std::shared_ptr<Decorator> decorator = std::make_shared<Decorator>();
    } provider;
    // The provider and the session are declared before the manager, so they are destroyed after
    // it.
    GameSession session;
    UIDecorator manager(session);
    manager.AddDecoratorProvider(provider);

    // The first popup gives true, and its second showing gives false. The derived popup adds
    // nothing. The next SamplePopup gives true again, because the flag is about the window and not
    // the decorator. The last one opens after the provider was removed and leaves no entry.
    auto& popup = Open();
    Open("", "DerivedPopup");
    Stage::Step();
    popup.Hide();
    popup.Show();
    Open();
    Stage::Step();
    manager.RemoveDecoratorProvider(provider);
    Open();
    Stage::Step();
    EXPECT_THAT(provider.decorator->meetings, ElementsAre(true, false, true));
}

// A kind of decorator that listens to the bus itself hears its window close, once, from the window's first showing.
TEST_F(WindowTest, ADecoratorsOwnHandlerHearsItsWindowClose) {
    struct Decorator : BaseUIDecorator, ISubscriber<UIClosingEvent> {
        Decorator() : BaseUIDecorator({typeid(SamplePopup)}) {}
        void DoDecorate(UiBase&, GameSession&, bool) override {}
        void OnEvent(const UIClosingEvent&) override { ++closings; }
        int closings = 0;
    };
    struct Provider final : IDecoratorProvider {
        std::vector<std::shared_ptr<BaseUIDecorator>> Decorators() const override { return {decorator}; }
        std::shared_ptr<Decorator> decorator = std::make_shared<Decorator>();
    } provider;
    GameSession session;
    UIDecorator manager(session);
    manager.AddDecoratorProvider(provider);

    auto& popup = Open();
    Stage::Step();
    // Shows the window a second time before closing it. If each showing subscribed the decorator
    // afresh, the close would be counted twice.
    popup.Hide();
    popup.Show();
    Stage::Step();
    popup.TweenOutAndClose();
    Stage::Run(1);
    EXPECT_EQ(provider.decorator->closings, 1);
    provider.decorator->Dispose();
}

TEST_F(WindowTest, MessageCallsBackAtOnceAndMayIgnoreItsVeil) {
    const Handle<CommonMessageUI> message = UiManager::GetOrCreateUi<CommonMessageUI>(nullptr);
    message->Initialize(
        UILocalizedTextData("text"),
        {.MainButtonCallback = Noting("main"), .CloseButtonCallback = Noting("close"), .BackgroundEnabled = false});
    // Lets the message arrive first; otherwise the corner tap would be ignored for coming too
    // early and would prove nothing about the disabled background.
    Stage::Run(0.3f);
    TapAt({5, 5});
    Tap(*message, "mainButton");
    EXPECT_THAT(log, ElementsAre("main"));

    // The message is still leaving 0.12 s after the first tap, so its button can be tapped again.
    // The second tap must not repeat "main", and leaving this way must not call the close callback
    // either.
    Stage::Run(0.12f);
    Tap(*message, "mainButton");
    Stage::Run(0.3f);
    EXPECT_THAT(log, ElementsAre("main"));
    EXPECT_FALSE(message);
}

TEST_F(WindowTest, PromptCallsBackBetweenLeavingAndClosing) {
    auto& prompt = UiManager::GetOrCreateUi<PromptUI>(nullptr);
    prompt.Initialize(UILocalizedTextData("text"), true, Noting("yes"), Noting("no"), PromptButtonType::Red);
    Stage::Run(0.3f);
    // Subscribes only now, so the log holds nothing of the prompt's creation and showing.
    Subscribe();
    Tap(prompt, "redButton");
    // Unlike the message above, the prompt keeps its answer until it has left: "yes" comes after
    // the way out, but before the hide and close events.
    EXPECT_THAT(log, IsEmpty());
    Stage::Run(0.4f);
    EXPECT_THAT(log, ElementsAre("yes", "hide", "closed PREF_UI_PromptUI", "panels back"));
}

TEST_F(WindowTest, BackKeyClosesTheNoConnectionNoticeUnlessItIsSwitchedOff) {
    GameSession session;
    session.GameData = ShippedGameData();
    DeviceButtonsManager buttons(session);
    CommonStateHandlers(session).OnEvent(NoInternetEvent{Note("dismissed")});
    Stage::Run(0.3f);

    // The switched-off pass has to come first, because the notice is gone after the other one. The
    // log then grows from 0 entries to 1.
    for (const bool isActive : {false, true}) {
        buttons.IsActive = isActive;
        Input::PressKey(Key::Back);
        Stage::Run(0.5f);
        EXPECT_EQ(log.size(), isActive ? 1u : 0u);
    }
    EXPECT_THAT(UiManager::ExistingUIs(), IsEmpty());
}

TEST_F(WindowTest, BlockerNestsAndOnlyItsFirstShowStartsTheClock) {
    const auto isUp = [] { return UiManager::GetUI<BlockerUI>() != nullptr; };
    // A Hide with nothing shown must not be counted. The calls below then give depths of 1, 2 and
    // 1, so the blocker is still up for the tap; had this Hide counted as -1, it would be down by
    // then.
    BlockerUIHelper::Hide();
    BlockerUIHelper::ShowInvisibleBlocker(Noting("tapped"));
    BlockerUIHelper::ShowSpinner();
    BlockerUIHelper::Hide();
    // The tap callback came with the first show and must survive the spinner shown over it.
    TapAt({100, 100});
    EXPECT_THAT(log, ElementsAre("tapped"));
    BlockerUIHelper::Hide();
    EXPECT_FALSE(isUp());

    // Were the clock of the blocker just hidden still running, it would take the next one down
    // early. The new clock starts at the next ShowSpinner: the blocker is up at 29 s and gone at
    // 31 s, although another show came at 29 s. Running out ends it whatever the depth.
    Stage::Run(20);
    BlockerUIHelper::ShowSpinner();
    Stage::Run(29);
    BlockerUIHelper::ShowSpinner();
    EXPECT_TRUE(isUp());
    Stage::Run(2);
    EXPECT_FALSE(isUp());

    BlockerUIHelper::ShowSpinner();
    // Dispose takes the window away while one show is still outstanding. The next show must create
    // a window again instead of trusting the earlier count.
    UiManager::Dispose();
    BlockerUIHelper::ShowSpinner();
    EXPECT_TRUE(isUp());
}

TEST_F(WindowTest, IconFlightReportsEvenWhenItsIconHasGone) {
    const Handle<Node> icon = Node::Create("icon"), lost = Node::Create("lost");
    UIAnimationHelper::AnimateItemIconFlightWithPathRounding(this, *icon, {100, 100, 0}, Note("icon"), true);
    UIAnimationHelper::AnimateItemIconFlightWithRandomShift(this, *lost, {100, 100, 0}, Note("lost"), false);
    // Destroys the node before its flight has run a frame. The completion must still come, as a
    // caller may be waiting for it.
    lost->Destroy();
    Stage::Run(1);
    // The two flights take different paths, so the order in which they end is left open.
    EXPECT_THAT(log, testing::UnorderedElementsAre("icon", "lost"));
    EXPECT_FALSE(icon);
}

}  // namespace
}  // namespace Kavro
