/*
 * Builds small screens from XML and checks widgets as a player meets them: taps go through real
 * pointer input, time passes as the stage runs, and results are read from the visible texts, the
 * nodes' rectangles and states, or the log. BuildOne returns the widget under test and Texts lists
 * what it shows. Layout and scrolling settle as frames pass, so a Stage::Step or Run stands
 * between such a change and its check. The localization lookup is shared by the whole program, so
 * the test that replaces it puts it back.
 */
#include "gamedata/ShippedGameData.h"
#include "platform/controls/ProgressBars.h"
#include "support/ExpectedErrors.h"
#include "ui/UiTest.h"
#include "ui/scrolling/RecycledScrollRect.h"
#include "ui/scrolling/ScrollHelpers.h"
#include "ui/texts/TextId.h"
#include "ui/widgets/Tooltips.h"
#include "ui/windows/UIUtils.h"

namespace Kavro {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class SampleRow : public RecycledView {
public:
    int Number = -1;
};
KAVRO_COMPONENT(SampleRow);

struct WidgetTest : UiTest {
    template <class T>
    static T& BuildOne(const std::string& xml) {
        return *Build(xml).GetInChildren<T>();
    }

    // The visible texts below a node.
    static std::vector<std::string> Texts(const Node& node) {
        std::vector<std::string> texts;
        for (const Label* label : node.GetAllInChildren<Label>()) {
            // A label can be active while it is scaled to nothing, so a text listed here may still
            // be invisible to a player.
            if (label->IsActiveAndEnabled()) texts.push_back(label->Text());
        }
        return texts;
    }

    static std::string Rows(int count) {
        std::string rows;
        // Each row is 100 long, so fifteen make 1500 and leave 1000 to scroll in a view of 500.
        for (int i = 0; i < count; ++i) rows += R"(<Checkbox size="100" group="rows"/>)";
        return "<Column>" + rows + "</Column>";
    }
};

TEST_F(WidgetTest, DoubleClickGuardIsSharedAndSparesListeners) {
    const auto buttons = Build("<Row><Button/><Button/></Row>").GetAllInChildren<UniversalButton>();
    buttons[0]->SetCallback(this, Note("first"));
    buttons[1]->SetCallback(this, Note("second"));
    buttons[1]->OnClickEvent.Add(this, [this](IUniversalButton&) { log.push_back("heard"); });

    Tap(buttons[0]->GetNode());
    // Falls within the guard that the first button's click began: the callback is swallowed, but
    // the listener still hears the click.
    Tap(buttons[1]->GetNode());
    EXPECT_THAT(TakeLog(), ElementsAre("first", "heard"));
    Stage::Run(0.1f);
    Tap(buttons[1]->GetNode());
    EXPECT_THAT(TakeLog(), ElementsAre("second", "heard"));
}

TEST_F(WidgetTest, ButtonIsDeadWhenDisabledOrBelowAnythingThatIsNotInteractable) {
    Node& screen = Build("<Column><Button/></Column>");
    auto& button = *screen.GetInChildren<UniversalButton>();
    button.SetCallback(this, Note("clicked"));

    screen.SetInteractable(false);
    Tap(button.GetNode());
    button.HandleClick();
    // The parent is freed first so that the button's own state alone stops the next tap.
    screen.SetInteractable(true);
    button.SetEnabled(false);
    Tap(button.GetNode());
    EXPECT_THAT(log, IsEmpty());
    EXPECT_TRUE(button.GetNode().IsGrey());
}

TEST_F(WidgetTest, RadioGroupNotifiesOnlyTheNewChoice) {
    const auto tabs = Build("<Row><Tab/><Tab/></Row>").GetAllInChildren<UniversalButton>();
    for (int i : {0, 1}) {
        tabs[i]->SetCallback(this, Note("callback"));
        tabs[i]->OnClickEvent.Add(this, [this, i](IUniversalButton&) { log.push_back(std::to_string(i)); });
    }

    for (int i : {0, 1, 1}) Tap(tabs[i]->GetNode());
    // The third tap falls on the tab already chosen and is not reported, and neither is the tab
    // that lost the choice. The action given to SetCallback never runs for these tabs: "callback"
    // is not in the log.
    EXPECT_THAT(log, ElementsAre("0", "1"));
    EXPECT_FALSE(tabs[0]->Selected());
    EXPECT_FALSE(tabs[0]->GetNode().ById("checkMark").IsActiveSelf());
    EXPECT_TRUE(tabs[1]->Selected());
}

TEST_F(WidgetTest, MissingIconIsHiddenAndMissingPartsFail) {
    // A missing sprite is reported as an error and hides the icon, whereas setting a label that
    // the button lacks throws a logic_error.
    ExpectedErrors errors{"Can't find sprite 'nothing'"};
    auto& button = BuildOne<UniversalButton>(R"(<RoundButton icon="ui/gear"/>)");
    button.SetIcon("nothing");
    EXPECT_FALSE(button.IconVisibility());
    EXPECT_THAT([&] { button.SetLabel("text"); }, testing::ThrowsMessage<std::logic_error>("UI Text not Exist!"));
}

TEST_F(WidgetTest, TextKeepsItsReplacementsAndFollowsTheLanguage) {
    auto& text = BuildOne<LocalizedText>("<Text/>");
    text.Initialize(UILocalizedTextData::CreateConstReplace1SimpleIdText("old", "{n}", "5"));
    // The plain text brings no replacements, so the pair of "{n}" and "5" from the call before
    // must survive it.
    text.Initialize("{n} of {n}");
    EXPECT_EQ(text.Text(), "5 of 5");

    // Answers the same for any key. No further Initialize follows: the event alone makes the text
    // look itself up again, and the replacement is applied to the new words.
    Localization::SetLookup([](std::string_view) { return std::string("{n} von {n}"); });
    GlobalEventManager::Publish(LocaleChangedEvent{});
    EXPECT_EQ(text.Text(), "5 von 5");
    Localization::SetLookup(nullptr);
}

TEST_F(WidgetTest, DurationsAndKeysAreFormatted) {
    // 3725 seconds are 1:02:05, and this format drops the hour.
    EXPECT_EQ(UIUtils::SecondsDurationToFormatMinSec(3725), "02:05");
    // 90061 seconds are 25 hours, 1 minute and 1 second; the hours go on past 24 instead of
    // turning into days.
    EXPECT_EQ(UIUtils::SecondsDurationToFormatTotalHourMinSec(90061), "25:01:01");
    EXPECT_EQ(TextId::GetDailyGiftNotificationTitle(-1), "notification.local.daily.title");
    EXPECT_EQ(TextId::GetDailyGiftNotificationTitle(2), "notification.local.daily.title.var.2");
    EXPECT_EQ(TextId::GetNMForceUpdateButtonTextId("news"), "news.forceUpdate.button");
}

TEST_F(WidgetTest, ProgressBarRoundsTiesToEvenAndGlides) {
    auto& bar = BuildOne<ProgressBarFilled>("<ProgressBar/>");
    // 12.5 goes down to the even 12, and 67.5 below goes up to the even 68; rounding halves up
    // would give 13 here.
    bar.SetProgress(0.125f);
    EXPECT_THAT(Texts(bar.GetNode()), ElementsAre("12%"));
    bar.SetProgress(0.675f);
    EXPECT_THAT(Texts(bar.GetNode()), ElementsAre("68%"));

    bar.Initialize(true);
    bar.SetProgress(12, 10);
    // The text shows the new value at once, above its maximum, while the bar is still gliding
    // there.
    EXPECT_THAT(Texts(bar.GetNode()), ElementsAre("12/10"));
    EXPECT_TRUE(bar.IsLerpingNow());
    Stage::Run(1);
    EXPECT_FALSE(bar.IsLerpingNow());
}

TEST_F(WidgetTest, TooltipOpensOnATapAndClosesOnTheNextOrInTime) {
    auto& tooltip = BuildOne<TooltipUI>(R"(<Slot><Tooltip trigger="true"/></Slot>)");
    tooltip.Initialize("text");

    Tap(tooltip.GetNode());
    Stage::Run(0.2f);
    EXPECT_THAT(Texts(tooltip.GetNode()), ElementsAre("text"));
    Tap(tooltip.GetNode());
    Stage::Run(0.2f);
    EXPECT_THAT(Texts(tooltip.GetNode()), IsEmpty());

    Tap(tooltip.GetNode());
    // The two checks enclose the moment of closing: still open after 2.4 seconds, closed by 2.6.
    Stage::Run(2.4f);
    EXPECT_TRUE(tooltip.IsShown());
    Stage::Run(0.2f);
    EXPECT_FALSE(tooltip.IsShown());
}

// A bubble too wide for the screen is scaled to its width; one that sticks out on one side is pushed back to the edge.
TEST_F(WidgetTest, TooltipStaysOnTheScreen) {
    auto& tooltip = BuildOne<TooltipWithRewardsUI>(R"(<Slot anchor="right"><RewardTooltip/></Slot>)");
    const Node& bubble = tooltip.GetNode().ById("bubble");
    const Reward ruby(RewardType::Item, "ruby", 5);

    tooltip.Initialize(ShippedGameData(), std::vector(9, ruby));
    tooltip.ShowTooltip();
    EXPECT_NEAR(ScreenRect(bubble).min.x, 0, 1);
    EXPECT_NEAR(ScreenRect(bubble).max.x, 640, 1);

    // The tooltip is still open, so this call alone has to lay it out anew, and the shrinking for
    // nine rewards must be undone.
    tooltip.Initialize(ShippedGameData(), std::vector(2, ruby), "gift");
    EXPECT_THAT(Texts(bubble), ElementsAre("gift", "x5", "x5"));
    EXPECT_EQ(bubble.Scale(), Vec2(1));
    EXPECT_NEAR(ScreenRect(bubble).max.x, 640, 1);
    EXPECT_GT(ScreenRect(bubble).min.x, 0);
}

TEST_F(WidgetTest, RewardShowsACountADurationOrNeither) {
    auto& row = BuildOne<SimpleRewardsPanel>("<RewardRow/>");
    const Reward rewards[] = {
        {RewardType::Item, "ruby", 1}, {RewardType::Item, "ruby", 7}, {RewardType::InfiniteLives, "0", 3600}};
    row.Initialize(ShippedGameData(), rewards);

    // A single ruby shows no text. 3600 seconds are an hour, so the text of the lives begins with
    // 1; the rest of its format is left open.
    EXPECT_THAT(Texts(row.GetNode()), ElementsAre("x7", testing::StartsWith("1")));
    EXPECT_TRUE(row.GetAllIcons().at(2)->GetNode().ById("unlimited").IsActiveSelf());
}

TEST_F(WidgetTest, ARewardStaysUprightWhenTheScreenTurns) {
    auto& row = BuildOne<SimpleRewardsPanel>("<RewardRow/>");
    const Reward rewards[] = {{RewardType::Item, "ruby", 7}};
    row.Initialize(ShippedGameData(), rewards);
    RewardSlot& slot = *row.GetAllIcons().at(0);
    row.GetNode().SetRotation(30);
    // The event makes the slot turn against its row: 30 and -30 leave it upright.
    GlobalEventManager::Publish(OrientationChangedEvent{});
    EXPECT_FLOAT_EQ(slot.GetNode().Rotation(), -30);
}

TEST_F(WidgetTest, RevealStaggersItsSlotsAndDropsThoseWithoutAPlace) {
    auto& panel = BuildOne<RewardsPanel>("<RewardReveal/>");
    panel.Initialize(ShippedGameData(), std::vector(20, Reward(RewardType::Item, "ruby", 2)));
    EXPECT_THAT(Texts(panel.GetNode()), IsEmpty());

    panel.OnOpenClicked();
    Stage::Run(0.55f);
    const RewardLocators& pack = panel.GetLocatorsPack(20);
    // There are as many texts as the pack has places, whatever the number of rewards. At this
    // moment the first slot has begun to grow and the second has not.
    EXPECT_EQ(std::ssize(Texts(panel.GetNode())), pack.RewardTypeCount());
    EXPECT_GT(pack.GetLocator(0)->Scale().x, 0);
    EXPECT_EQ(pack.GetLocator(1)->Scale().x, 0);
    EXPECT_EQ(panel.GetLocatorsPack(3).RewardTypeCount(), 3);
}

TEST_F(WidgetTest, StateViewsTakeTheFirstMatchAndIgnoreUnknownStates) {
    auto& container = BuildOne<StateViewContainer>(R"(
        <StateViewContainer states="locked open done">
          <Text class="StateViewActivity" includeStates="locked" text="lock"/>
          <Text class="StateViewLocalization" defaultKey="other"><When states="open" key="first"/><When states="open" key="second"/></Text>
        </StateViewContainer>)");
    // Two entries match "open" and the first wins; the unknown state then changes nothing.
    // "locked" matches no entry of the localized text, which falls back to "other".
    container.SetState("open");
    container.SetState("unknown");
    EXPECT_THAT(Texts(container.GetNode()), ElementsAre("first"));
    container.SetState("locked");
    EXPECT_THAT(Texts(container.GetNode()), ElementsAre("lock", "other"));
}

TEST_F(WidgetTest, LongListReusesAFewViews) {
    auto& list = BuildOne<RecycledScrollRect>(
        R"(<ScrollView class="RecycledScrollRect" size="400 450" spacing="10"><Node><SampleRow height="90"/></Node></ScrollView>)");
    list.Initialize();
    // The filler runs when a row gets a view, not when it is added, so it must hold its own copy
    // of i.
    for (int i = 0; i < 1000; ++i) list.AddItem<SampleRow>([i](SampleRow& row) { row.Number = i; });
    Stage::Step();
    list.ScrollToBottom();
    Stage::Step();

    // The list moves once that frame's views are chosen, so those at the bottom come a frame later.
    EXPECT_TRUE(list.IsApproximatelyAtBottomNow());
    EXPECT_TRUE(list.Items().front()->View());
    EXPECT_FALSE(list.Items().back()->View());
    Stage::Step();
    EXPECT_FALSE(list.Items().front()->View());
    const auto* last = dynamic_cast<SampleRow*>(list.Items().back()->View());
    ASSERT_TRUE(last);
    EXPECT_EQ(last->Number, 999);
    EXPECT_NEAR(ScreenRect(last->GetNode()).min.y, ScreenRect(list.GetNode()).min.y, 0.5f);
    // A row and its gap take 100, so a view of 450 at either end touches five rows, and five views
    // serve all thousand.
    EXPECT_EQ(list.GetNode().GetAllInChildren<SampleRow>().size(), 5u);

    EXPECT_TRUE(list.ReplaceItem<SampleRow>(list.Items().back(), {})->View());
    EXPECT_FALSE(list.ReplaceItem<SampleRow>(list.Items().front(), {})->View());

    // A row whose gap below still reaches into sight keeps its view; once the gap has gone by too, it gives it back.
    auto& scroll = list.GetNode().Require<ScrollView>();
    // Row 1 covers 100 to 190 and its gap reaches to 200: an offset of 195 is past the row but not
    // the gap, and 201 is past both.
    for (const auto& [offset, shown] : {std::pair{195.0f, true}, {201.0f, false}}) {
        scroll.SetOffset(offset);
        Stage::Step();
        EXPECT_EQ(list.Items()[1]->View() != nullptr, shown) << offset;
    }
}

TEST_F(WidgetTest, ArrowsStepTheListAndGoAwayWhenItFits) {
    auto& panel =
        BuildOne<ScrollPanel>(R"(<ScrollPanel><ScrollView id="scroll" size="500">)" + Rows(15) +
                              R"(</ScrollView><IconButton id="scrollUp"/><IconButton id="scrollDown"/></ScrollPanel>)");
    auto& scroll = *panel.GetNode().GetInChildren<ScrollView>();
    auto& down = panel.GetNode().ById("scrollDown").Require<UniversalButton>();
    Stage::Step();
    EXPECT_FALSE(down.Enabled());

    // 0.6 is 400 short of the end at 1, out of 1000 to scroll, and one step upward covers that
    // within 0.4 seconds.
    scroll.SetNormalizedPosition(0.6f);
    panel.OnScrollUp();
    Stage::Run(0.4f);
    EXPECT_FLOAT_EQ(panel.GetNormalizedPosition(), 1);
    EXPECT_TRUE(down.Enabled());

    scroll.Content().DestroyChildren();
    Stage::Step();
    EXPECT_FALSE(down.IsShown());
}

TEST_F(WidgetTest, ListOpensAtItsSelectedToggle) {
    auto& list = BuildOne<AutoScrollToSelectedButton>(
        R"(<ScrollView class="AutoScrollToSelectedButton" size="500" scrollSpeed="1000">)" + Rows(15) +
        "</ScrollView>");
    list.Initialize();
    list.ScrollContent().Child(9).Require<UniversalButton>().SelectToggle(true);
    Stage::Run(1);
    // Row 9 covers 900 to 1000, so 500 is the shortest scroll that brings it whole into a view of
    // 500.
    EXPECT_NEAR(list.GetNode().Require<ScrollView>().Offset(), 500, 0.5f);
}

// The list scrolls while its content is at least as long as the view, and holds still only when it is shorter.
TEST_F(WidgetTest, ListScrollsWhenItsContentExactlyFills) {
    // Four rows make 400, short of the view's 500; five make exactly 500 and already scroll.
    for (const auto& [rows, scrolls] : {std::pair{4, false}, {5, true}, {6, true}}) {
        auto& fits = BuildOne<DisableScrollWhenFits>(R"(<ScrollView class="DisableScrollWhenFits" size="500">)" +
                                                     Rows(rows) + "</ScrollView>");
        Stage::Step();
        EXPECT_EQ(fits.GetNode().Require<ScrollView>().IsEnabled(), scrolls) << rows;
    }
}

// It watches the axis it is told, the vertical one unless told otherwise, and leaves a list along the other alone.
TEST_F(WidgetTest, ListWatchesOnlyItsOwnAxis) {
    const auto build = [this](const std::string& watched) {
        std::string cells;
        for (int i = 0; i < 3; ++i) cells += R"(<Checkbox size="100" group="cells"/>)";
        // Three cells make 300 by 100 in a view of 500, shorter than it along both axes, so the
        // two lists differ only in the axis watched.
        return &BuildOne<DisableScrollWhenFits>(R"(<ScrollView class="DisableScrollWhenFits" horizontal="true" )" +
                                                watched + R"( size="500"><Row>)" + cells + "</Row></ScrollView>")
                    .GetNode()
                    .Require<ScrollView>();
    };
    ScrollView* watchingRows = build("");
    ScrollView* watchingColumns = build(R"(vertical="false")");
    Stage::Step();
    EXPECT_TRUE(watchingRows->IsEnabled());
    EXPECT_FALSE(watchingColumns->IsEnabled());
}

// A scroll that locks the list while it glides keeps it locked to the end, though the list's sizes say it scrolls.
TEST_F(WidgetTest, ListLockedForAGlideStaysLocked) {
    auto& list = BuildOne<AutoScrollToSelectedButton>(
        R"(<ScrollView class="AutoScrollToSelectedButton DisableScrollWhenFits" size="500" scrollSpeed="1000"
                       disableDragWhileTweening="true">)" +
        Rows(15) + "</ScrollView>");
    Stage::Step();
    auto& scroll = list.GetNode().Require<ScrollView>();
    // Without this, the locked state below could come from the size check instead of the glide.
    ASSERT_TRUE(scroll.IsEnabled());
    list.Scroll(0.0f, 0.5f);
    Stage::Run(0.2f);
    // The glide lasts 0.5 seconds: 0.2 falls in its midst, and 0.7 in all lies past its end.
    EXPECT_FALSE(scroll.IsEnabled());
    Stage::Run(0.5f);
    EXPECT_TRUE(scroll.IsEnabled());
}

TEST_F(WidgetTest, BundleLabelGetsAShippedFontOrKeepsItsOwn) {
    ExpectedErrors errors{"Can't load builtin asset with guid unknown"};
    const auto fontFor = [](const std::string& guid) {
        return BuildOne<Label>(R"(<Label class="BuiltinFont" font="Own" fontGuid=")" + guid + R"("/>)").Style().font;
    };
    EXPECT_EQ(fontFor("7c1e54a0b9d34f6e8a21c3d5e6f70a11"), "Comfortaa");
    EXPECT_EQ(fontFor("unknown"), "Own");
    // The text field below gets a font from this same guid, so it is the locked="false" that keeps
    // the label's own.
    EXPECT_EQ(
        BuildOne<Label>(
            R"(<Label class="BuiltinFont" locked="false" font="Own" fontGuid="2f9b80d6c4a74e13b5680e7d91ac3b22"/>)")
            .Style()
            .font,
        "Own");

    // A text field takes the font for the text it shows; the marker is on the field, the label below it.
    Node& field = Build(R"(<TextField class="BuiltinFont" fontGuid="2f9b80d6c4a74e13b5680e7d91ac3b22" size="400 80">)"
                        R"(<Label id="text" font="Own"/></TextField>)");
    EXPECT_EQ(field.GetInChildren<Label>()->Style().font, "WenQuanYi Micro Hei");
}

}  // namespace
}  // namespace Kavro
