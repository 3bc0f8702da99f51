#include <fmt/format.h>
#include <gmock/gmock.h>

#include "app/GameTest.h"
#include "clans/manager/ClansManager.h"
#include "clans/ui/ClanChatPanel.h"
#include "clans/ui/ClanChatRows.h"
#include "clans/ui/ClanDetails.h"
#include "clans/ui/ClanEditForms.h"
#include "clans/ui/ClanMainWindows.h"
#include "core/events/GlobalEventManager.h"
#include "platform/draw/Camera.h"
#include "platform/draw/Label.h"
#include "platform/render/DrawList.h"
#include "platform/scene/Stage.h"
#include "platform/text/RichText.h"
#include "platform/window/Screen.h"
#include "playtest/Gallery.h"
#include "social/account/IFacebookManager.h"
#include "ui/scrolling/RecycledScrollRect.h"
#include "ui/widgets/Tooltips.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

// The first row on the screen with that id.
const Node* FindRow(std::string_view id) {
    std::vector<const Node*> queue;
    for (UiBase* window : UiManager::OpenedUIs()) queue.push_back(&window->GetNode());
    for (std::size_t i = 0; i < queue.size(); ++i) {
        if (queue[i]->Id() == id && queue[i]->IsActiveInHierarchy()) return queue[i];
        for (const Node* child : queue[i]->Children()) queue.push_back(child);
    }
    return nullptr;
}

// A player who has finished enough levels for clans and stands in the town with the clan window open.
class ClanWindowsGameTest : public GameTest {
protected:
    ClanWindowsGameTest() {
        game.Boot();
        Progress().TutorialsState.ClansTutorialCompleted = true;
        auto& events = Progress().OffersState.SEsProgressData;
        if (events.empty()) events.push_back({"test", 0});
        events[0].Progress = 60;
        GlobalEventManager::Publish(PlayerProgressChangedEvent{});
        game.WaitUntil([&] { return Clans().IsClansUnlocked() && Clans().IsProfileReceived(); }, "the clan profile");
        game.Tap("clanIcon/button");
        game.WaitForWindow("ClanNotJoinedMainUI");
        game.WaitUntil([&] { return !Clans().ClansList.empty(); }, "the clans to join");
    }

    ClansManager& Clans() { return game.Session().Managers.Get<ClansManager>(); }
    ClanCreateView& Form() {
        game.Tap("tab0");
        return UiManager::GetUI<ClanNotJoinedMainUI>()->GetNode().GetInChildren<ClanCreatePanel>()->Shown();
    }
    // Joins a clan of several, makes the player its leader and opens its members: the other members' rows shown.
    std::vector<ClanMyClanUserView*> OthersRowsAsLeader() {
        Clans().JoinClan(Clans().Clans.Get("clan-lanterns"));
        game.WaitForWindow("ClanJoinedMainUI");
        ClansState& state = Progress().ClansState;
        state.ClanModel()->Owner = state.UserId.value_or("");
        game.Tap("tab1");
        game.Wait(0.5f);
        return OthersRows();
    }
    static std::vector<ClanMyClanUserView*> OthersRows() {
        std::vector<ClanMyClanUserView*> rows;
        for (ClanMyClanUserView* row :
             UiManager::GetUI<ClanJoinedMainUI>()->GetNode().GetAllInChildren<ClanMyClanUserView>())
            if (row->GetNode().IsActiveInHierarchy() && !dynamic_cast<ClanMyClanOwnUserView*>(row)) rows.push_back(row);
        return rows;
    }
    // Joins a clan on the widest screen and lets six messages of its members come into its chat, each with an id that
    // starts with `prefix`.
    void OpenAChatOfSixMessages(std::string_view prefix) {
        game.Resize(3440, 1440);
        Clans().JoinClan(Clans().Clans.Get("clan-lanterns"));
        game.WaitForWindow("ClanJoinedMainUI");
        const std::int64_t now = Clans().CurrentServerTimestamp();
        for (int i = 0; i < 6; ++i) {
            Clans().AddRemoteHistoryEntry(std::make_shared<ClanChatMessageModel>(
                fmt::format("{}{}", prefix, i), now - 60'000 * (6 - i), now + 3600'000, i % 2 ? "bot-wren" : "bot-moss",
                "A word from the clan", false));
        }
        game.Wait(1.5f);
    }
};

TEST_F(ClanWindowsGameTest, APlayerFindsAClanJoinsItAndWritesInItsChat) {
    game.Tap("search");
    game.WaitForWindow("ClanSearchUI");
    game.Tap("searchField");
    game.Type("Lan");
    game.Tap("searchButton");
    game.WaitUntil([&] { return game.FindControl("ClanSearchUI/join") != nullptr; }, "the results");
    game.Tap("ClanSearchUI/join");

    game.WaitForWindow("ClanJoinedMainUI");
    EXPECT_FALSE(game.IsOpen("ClanNotJoinedMainUI"));
    EXPECT_EQ(Progress().ClansState.ClanId, "clan-lanterns");

    game.Tap("write");
    game.Type("  hello <b>clan</b>  ");
    game.Tap("write");
    game.WaitUntil(
        [&] {
            return std::ranges::any_of(Clans().ChatHistoryEntries, [](const auto& held) {
                const auto* message = dynamic_cast<const ClanChatMessageModel*>(held.second.get());
                return message && message->Message == "  hello <b>clan</b>  ";
            });
        },
        "the message, spaces and all");
    game.Wait(1.5f);
    const Node* row = FindRow("outgoingMessage");
    ASSERT_NE(row, nullptr);
    std::string shown = RichText::Parse(row->ById("text").Require<Label>().Text()).plain;
    for (auto at = shown.find("\u2060"); at != std::string::npos; at = shown.find("\u2060")) shown.erase(at, 3);
    EXPECT_THAT(shown, testing::HasSubstr("  hello <b>clan</b>  ")) << "as typed, tags and spaces included";
}

// The search field takes the desktop's keys: a word typed over the whole of what Ctrl+A selects finds its clan.
TEST_F(ClanWindowsGameTest, TheSearchFieldTypesOverWhatCtrlASelects) {
    game.Tap("search");
    game.WaitForWindow("ClanSearchUI");
    game.Tap("searchField");
    game.Type("zzz");
    game.PressKey(Key::SelectAll);
    game.Type("Lan");
    game.PressKey(Key::Home);
    game.PressKey(Key::End);
    game.Tap("searchButton");
    game.WaitUntil([&] { return game.FindControl("ClanSearchUI/join") != nullptr; }, "the results");
}

TEST_F(ClanWindowsGameTest, TheMyClanTabSaysWhatItsAboutButtonOpens) {
    Clans().JoinClan(Clans().Clans.Get("clan-lanterns"));
    game.WaitForWindow("ClanJoinedMainUI");
    game.Tap("tab1");
    const Node* info = FindRow("info");
    ASSERT_NE(info, nullptr);
    const Label* label = info->GetInChildren<Label>();
    ASSERT_NE(label, nullptr) << "a button with words, not a bare sign";
    EXPECT_EQ(RichText::Parse(label->Text()).plain, "About the clan");

    game.Tap("ClanJoinedMainUI/info");
    game.WaitForWindow("ClanJoinedDetailsUI");
}

// The tab row of a member's window stands where it stands on every tab, on a tall screen too, clear of who is online
// above it; the ratings' filter goes below it.
TEST_F(ClanWindowsGameTest, TheTabsKeepTheirPlaceOnEveryTabClearOfTheHeader) {
    Clans().JoinClan(Clans().Clans.Get("clan-lanterns"));
    game.WaitForWindow("ClanJoinedMainUI");
    for (const auto& [width, height] : {std::pair{800, 1280}, std::pair{640, 960}}) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        game.Resize(width, height);
        game.Wait(0.5f);
        std::optional<Rect> first;
        for (const char* tab : {"tab0", "tab1", "tab2"}) {
            SCOPED_TRACE(tab);
            game.Tap(tab);
            game.Wait(0.5f);
            const Node* row = game.FindControl("tab0");
            const Node* online = FindRow("onlineMembers");
            ASSERT_NE(row, nullptr);
            ASSERT_NE(online, nullptr);
            const Rect rect = ScreenRect(*row);
            if (!first) first = rect;
            EXPECT_NEAR(rect.min.y, first->min.y, 1) << "the tab row moves";
            EXPECT_FALSE(rect.Overlaps(ScreenRect(*online))) << "the tab row touches who is online";
            for (const char* part : {"worldRatings", "countryRatings"}) {
                if (const Node* filter = FindRow(part)) {
                    EXPECT_FALSE(ScreenRect(*filter).Overlaps(rect)) << part;
                }
            }
        }
    }
}

// A leader's promote and kick open towards the middle of the screen: below a row in the upper half, above one in the
// lower half.
TEST_F(ClanWindowsGameTest, ALeadersMemberActionsOpenTowardsTheMiddleOfTheScreen) {
    std::vector<ClanMyClanUserView*> rows = OthersRowsAsLeader();
    std::ranges::sort(rows, std::greater{},
                      [](const ClanMyClanUserView* row) { return ScreenPosition(row->GetNode()).y; });
    ASSERT_GE(rows.size(), 2u);
    ASSERT_GT(ScreenPosition(rows.front()->GetNode()).y, Screen::Size().y / 2);
    ASSERT_LT(ScreenPosition(rows.back()->GetNode()).y, Screen::Size().y / 2);

    const auto opened = [this](ClanMyClanUserView& row) {
        game.Tap(ScreenRect(row.GetNode().ById("name")).Center());
        game.Wait(0.3f);
        const auto shown = [&row](const char* id) { return row.GetNode().ById(id).Require<TooltipUI>().IsShown(); };
        return std::pair(shown("topTooltip"), shown("bottomTooltip"));
    };
    EXPECT_EQ(opened(*rows.front()), std::pair(false, true)) << "below the upper row";
    EXPECT_EQ(opened(*rows.back()), std::pair(true, false)) << "above the lower row";
}

// A leader's promote and kick lie inside their bubble, and the whole bubble is seen and takes taps where it reaches
// past the list, as that of the second row does over the list's header on a wide screen.
TEST_F(ClanWindowsGameTest, ALeadersMemberActionsLieWhollyInTheirBubble) {
    game.Resize(1920, 1080);
    OthersRowsAsLeader();
    for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{600, 1000}}) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        game.Resize(width, height);
        game.Wait(0.5f);
        std::vector<ClanMyClanUserView*> rows = OthersRows();
        std::ranges::sort(rows, std::greater{},
                          [](const ClanMyClanUserView* row) { return ScreenRect(row->GetNode()).min.y; });
        ASSERT_GE(rows.size(), 2u);
        const Node& row = rows[1]->GetNode();
        game.Tap(ScreenRect(row.ById("name")).Center());
        game.Wait(0.3f);
        const bool above = row.ById("topTooltip").Require<TooltipUI>().IsShown();
        const Node& tooltip = row.ById(above ? "topTooltip" : "bottomTooltip");
        const Rect bubble = ScreenRect(tooltip.ById("bubble"));
        for (const char* button : {"promote", "kick"}) {
            const Rect rect = ScreenRect(tooltip.ById(fmt::format("{}{}", button, above ? "Top" : "Bottom")));
            EXPECT_TRUE(bubble.Contains(rect.min) && bubble.Contains(rect.max))
                << button << " sticks out of its bubble";
        }
        // Drawn whole, though it reaches past the list that cuts its row.
        const DrawList list(Stage::Root(), DrawList::Purpose::Drawing);
        const auto drawn = std::ranges::find(list.Items(), &tooltip.ById("bubble"),
                                             [](const DrawList::Item& item) { return &item.graphic->GetNode(); });
        ASSERT_NE(drawn, list.Items().end());
        for (const Vec2 corner :
             {bubble.min, bubble.max, Vec2(bubble.min.x, bubble.max.y), Vec2(bubble.max.x, bubble.min.y)})
            EXPECT_TRUE(!drawn->clip || drawn->clip->Contains(corner))
                << "the bubble cut at " << corner.x << "," << corner.y;
        game.Tap(above ? "kickTop" : "kickBottom");
        game.WaitForWindow("ClanPromptUI");
        game.Tap("ClanPromptUI/noButton");
        game.WaitUntil([&] { return !game.IsOpen("ClanPromptUI"); }, "the prompt closed");
        game.WaitUntil([&] { return !tooltip.Require<TooltipUI>().IsShown(); }, "the tooltip gone");
    }
}

// The leader's own row offers no kick: the clan's server refuses to let a leader kick himself, and the game would
// have struck the player from the members it shows.
TEST_F(ClanWindowsGameTest, TheLeadersOwnRowOffersNoKick) {
    ClanCreateView& form = Form();
    form.OnNameValueChanged("Fern Hollow");
    form.OnActionClick();
    game.WaitForWindow("ClanJoinedMainUI");
    ClansState& state = Progress().ClansState;
    const std::string own = state.UserId.value_or("");
    game.WaitUntil([&] { return !state.AwaitCreateClan && state.ClanModel() && state.ClanModel()->Owner == own; },
                   "the new clan");
    game.Tap("tab1");
    game.Wait(0.5f);

    // A new clan has the leader alone: the only row, and the only kick that could be on the screen, are his own.
    auto* ownRow = UiManager::GetUI<ClanJoinedMainUI>()->GetNode().GetInChildren<ClanMyClanOwnUserView>();
    ASSERT_NE(ownRow, nullptr);
    game.Tap(ScreenRect(ownRow->GetNode().ById("name")).Center());
    game.Wait(0.3f);
    for (const char* kick : {"kickTop", "kickBottom"}) {
        if (!game.FindControl(kick)) continue;
        ADD_FAILURE() << "the own row offers " << kick;
        game.Tap(kick);
        game.WaitForWindow("ClanPromptUI");
        game.Tap("ClanPromptUI/yesButton");
        game.Wait(1);
    }
    EXPECT_THAT(state.ClanModel()->Members, testing::Contains(own)) << "the player among his own clan's members";
}

// A leader's tap on another member's row, on its name, its avatar or its figures, opens that member's promote and
// kick, and the kick asks before it acts.
TEST_F(ClanWindowsGameTest, ALeadersTapOnAMembersRowOffersItsKick) {
    const std::vector<ClanMyClanUserView*> rows = OthersRowsAsLeader();
    ASSERT_FALSE(rows.empty());
    ClanMyClanUserView* row = rows.back();
    const auto shown = [row] {
        return row->GetNode().ById("topTooltip").Require<TooltipUI>().IsShown() ||
               row->GetNode().ById("bottomTooltip").Require<TooltipUI>().IsShown();
    };
    for (const char* part : {"avatar", "levelValue", "name"}) {
        game.WaitUntil([&] { return !shown(); }, "the tooltip gone");
        const Vec2 point = ScreenRect(row->GetNode().ById(part)).Center();
        game.Tap(point);
        game.Wait(0.3f);
        EXPECT_TRUE(shown()) << "a tap on the row's " << part;
    }
    ASSERT_TRUE(game.FindControl("kickTop") || game.FindControl("kickBottom")) << game.DescribeScreen();
    game.Tap(game.FindControl("kickTop") ? "kickTop" : "kickBottom");
    game.WaitForWindow("ClanPromptUI");
}
// The leader's edit form goes away by its close button or the back key; a tap beside it leaves it open.
TEST_F(ClanWindowsGameTest, TheEditFormClosesByItsCloseButtonOrTheBackKeyOnly) {
    Clans().JoinClan(Clans().Clans.Get("clan-lanterns"));
    game.WaitForWindow("ClanJoinedMainUI");
    ClansState& state = Progress().ClansState;
    state.ClanModel()->Owner = state.UserId.value_or("");
    const auto openForm = [&] {
        game.Tap("clanLogo");
        game.WaitForWindow("ClanJoinedDetailsUI");
        game.Tap("ownerChangeButton");
        game.WaitForWindow("ClanEditUI");
        game.Wait(0.5f);
    };

    openForm();
    game.Tap(Vec2(4, 4));
    game.Wait(0.5f);
    EXPECT_TRUE(game.IsOpen("ClanEditUI")) << "a tap beside the form";
    game.PressKey(Key::Back);
    game.Wait(0.5f);
    EXPECT_FALSE(game.IsOpen("ClanEditUI")) << "the back key";

    openForm();
    game.Tap("ClanEditUI/closeButton");
    game.Wait(0.5f);
    EXPECT_FALSE(game.IsOpen("ClanEditUI")) << "the close button";
}

// Each form's button stands inside its card, clear of the card's frame, on the smallest upright screen too: held
// upright, a form's two columns stand one above the other and the button came last, below the card's foot.
TEST_F(ClanWindowsGameTest, EachClanFormKeepsItsButtonInsideItsCard) {
    const auto expectInside = [](const Node& button, const Node& card) {
        const float frame = 48 * card.GetInParents<Canvas>()->ScaleFactor();
        const Rect bounds = ScreenRect(card);
        const Rect inner{bounds.min + frame, bounds.max - frame};
        EXPECT_EQ(inner.Intersection(ScreenRect(button)), ScreenRect(button))
            << "the button reaches past the card's frame";
    };
    const std::pair<int, int> sizes[] = {{640, 960}, {800, 1280}, {1366, 768}};

    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(fmt::format("the new clan's form at {}x{}", width, height));
        game.Resize(width, height);
        game.Wait(0.5f);
        const ClanCreateView& form = Form();
        game.Wait(0.5f);
        const auto& panel = *UiManager::GetUI<ClanNotJoinedMainUI>()->GetNode().GetInChildren<ClanCreatePanel>();
        expectInside(form.GetNode().ById("action"), panel.GetNode().ById("card"));
    }

    Clans().JoinClan(Clans().Clans.Get("clan-lanterns"));
    game.WaitForWindow("ClanJoinedMainUI");
    ClansState& state = Progress().ClansState;
    state.ClanModel()->Owner = state.UserId.value_or("");
    game.Tap("clanLogo");
    game.WaitForWindow("ClanJoinedDetailsUI");
    game.Tap("ownerChangeButton");
    game.WaitForWindow("ClanEditUI");
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(fmt::format("the leader's form at {}x{}", width, height));
        game.Resize(width, height);
        game.Wait(0.5f);
        const auto& window = *UiManager::GetUI<ClanEditUI>();
        const ClanEditView& form = window.GetNode().GetInChildren<ClanEditPanel>()->Shown();
        expectInside(form.GetNode().ById("action"), window.Popup().ById("frame"));
    }
}

// A clan whose logo number has no picture shows none in the member's header, not the picture of its last logo.
TEST_F(ClanWindowsGameTest, ALogoWithoutAPictureLeavesTheHeaderWithoutOne) {
    Clans().JoinClan(Clans().Clans.Get("clan-lanterns"));
    game.WaitForWindow("ClanJoinedMainUI");
    game.Wait(0.5f);
    const auto logoShown = [] {
        const Node* logo = FindRow("clanLogoImage");
        return logo != nullptr;
    };
    ASSERT_TRUE(logoShown());

    const std::int64_t now = Clans().CurrentServerTimestamp();
    auto clan = std::make_shared<ClanModel>(*Progress().ClansState.ClanModel());
    clan->LogoId = 0;
    Clans().AddRemoteHistoryEntry(std::make_shared<ClanUpdateModel>("u-logo", now, clan));
    game.Wait(0.5f);
    ASSERT_EQ(Progress().ClansState.LogoId, 0);
    EXPECT_FALSE(logoShown());
}

TEST_F(ClanWindowsGameTest, AClanNameWithAForbiddenWordIsCleanedAndNeedsASecondPress) {
    ClanCreateView& form = Form();
    form.OnNameValueChanged("bitch Hollow");
    form.OnActionClick();
    EXPECT_TRUE(form.IsErrorShown());
    EXPECT_EQ(form.Model().Name, " Hollow");
    game.Wait(1);
    EXPECT_FALSE(Progress().ClansState.IsInClan()) << "nothing was created";

    form.OnActionClick();
    game.WaitForWindow("ClanJoinedMainUI");
    EXPECT_EQ(Progress().ClansState.ClanModel()->Name, " Hollow");
}

TEST_F(ClanWindowsGameTest, ANameTypedWithAForbiddenWordIsCleanedWhenTheFieldIsLeft) {
    ClanCreateView& form = Form();
    const std::string field = form.GetNode().Id() + "/nameField";
    game.Tap(field);
    game.Type("Arse Hollow");
    game.Tap(field);
    game.Tap("tab0");
    EXPECT_TRUE(form.IsErrorShown());
    EXPECT_EQ(form.Model().Name, " Hollow") << "matched whatever the letter case";
}

TEST_F(ClanWindowsGameTest, TheLowestLevelStepsStopAtThePlayersOwnLevel) {
    ClanCreateView& form = Form();
    EXPECT_EQ(form.Model().MinLevel, 35);
    form.PrevLevelAmount();
    EXPECT_EQ(form.Model().MinLevel, 35) << "nothing below the first step";
    EXPECT_FALSE(form.IsErrorShown());

    form.NextLevelAmount();
    EXPECT_EQ(form.Model().MinLevel, 50);
    form.NextLevelAmount();
    EXPECT_EQ(form.Model().MinLevel, 60) << "the player's clan level caps the next step";
    form.NextLevelAmount();
    EXPECT_TRUE(form.IsErrorShown());
    EXPECT_EQ(form.Model().MinLevel, 60);

    const std::pair<std::string, int> typed[] = {{"20", 35}, {"999", 60}, {"abc", 60}, {"55", 55}};
    for (const auto& [text, level] : typed) {
        form.OnLevelEditEnd(text);
        EXPECT_EQ(form.Model().MinLevel, level) << text;
    }
}

TEST_F(ClanWindowsGameTest, HostileNamesAndMessagesChangeNoLayout) {
    const std::string hostile =
        "<size=400>\u0645\u0631\u062d\u0628\u0627</size>/c0xff0000{name}" + std::string(300, 'M');
    ClanDataResponse clan;
    clan.Id = "hostile";
    clan.Name = hostile;
    clan.Description = hostile;
    clan.Logo = 99;
    clan.MemberCount = 3;
    Clans().Clans.Add(clan);
    Clans().ClansList.push_back("hostile");
    GlobalEventManager::Publish(ClansListChangedEvent{});
    game.Wait(1);
    EXPECT_THAT(FindLayoutFaults(), testing::IsEmpty());

    Clans().JoinClan(Clans().Clans.Get("clan-lanterns"));
    game.WaitForWindow("ClanJoinedMainUI");
    const std::int64_t now = Clans().CurrentServerTimestamp();
    Clans().AddRemoteHistoryEntry(
        std::make_shared<ClanChatMessageModel>("m-hostile", now - 1000, now + 3600'000, "bot-wren", hostile, false));
    game.Wait(1.5f);
    EXPECT_THAT(FindLayoutFaults(), testing::IsEmpty());
    const Node* row = FindRow("incomingMessage");
    ASSERT_NE(row, nullptr);
    EXPECT_GT(row->Size().y, ClanChatMessageView::MinHeight) << "a long message takes more lines";
}

// The message rows on the screen take the list's width after every turn of the screen, a change of the window's shape
// among them: none runs past the list's edge on the smaller window, and none stays narrow on the larger one again.
TEST_F(ClanWindowsGameTest, MessageRowsOnTheScreenTakeTheListsWidthAfterAResize) {
    OpenAChatOfSixMessages("m-wide-");

    const auto expectRowsFill = [](const char* when) {
        SCOPED_TRACE(when);
        const auto* list = Stage::Root().GetInChildren<ClanChatPanel>();
        ASSERT_NE(list, nullptr);
        const Node& chat = list->GetNode().ById("chat");
        const Rect view = ScreenRect(chat);
        const float padding = 8 * chat.GetInParents<Canvas>()->ScaleFactor();
        int rows = 0;
        for (const auto* row : chat.GetAllInChildren<ClanChatMessageView>()) {
            if (!row->GetNode().IsActiveInHierarchy()) continue;
            ++rows;
            const Rect bubble = ScreenRect(row->GetNode().ById("bubble"));
            EXPECT_LE(bubble.max.x, view.max.x + 1) << "a row runs past the list's right edge";
            EXPECT_NEAR(bubble.max.x, view.max.x - padding, 2) << "a row stands narrower than the list";
            EXPECT_NEAR(bubble.min.x, view.min.x + padding, 2);
        }
        EXPECT_GE(rows, 2) << "rows on the screen";
    };
    expectRowsFill("as opened");
    game.Resize(1024, 600);
    game.Wait(0.5f);
    expectRowsFill("on the smaller window");
    game.Resize(3440, 1440);
    game.Wait(0.5f);
    expectRowsFill("on the larger window again");
}

// A chat that stood at its newest message stands at it after the window shrinks and after it grows back: that row is
// on the screen, whole, at the bottom of the list.
TEST_F(ClanWindowsGameTest, AChatAtItsNewestMessageStaysThereThroughResizes) {
    OpenAChatOfSixMessages("m-last-");

    const auto expectNewestAtTheBottom = [](const std::string& when) {
        SCOPED_TRACE(when);
        const auto* panel = Stage::Root().GetInChildren<ClanChatPanel>();
        ASSERT_NE(panel, nullptr);
        const Node& chat = panel->GetNode().ById("chat");
        const auto* list = chat.Get<RecycledScrollRect>();
        ASSERT_TRUE(list && !list->Items().empty());
        const RecycledView* newest = list->Items().back()->View();
        ASSERT_NE(newest, nullptr) << "the newest row is out of sight";
        const Rect view = ScreenRect(chat), row = ScreenRect(newest->GetNode());
        const float padding = 8 * chat.GetInParents<Canvas>()->ScaleFactor();
        EXPECT_LE(row.max.y, view.max.y + 1) << "the newest row is cut by the list's top";
        EXPECT_NEAR(row.min.y, view.min.y + padding, 2) << "the newest row is not at the list's bottom";
    };
    expectNewestAtTheBottom("as opened");
    const std::pair<int, int> sizes[] = {{1024, 600}, {3440, 1440}, {600, 1000}, {600, 400}, {600, 1000}};
    for (const auto& [width, height] : sizes) {
        game.Resize(width, height);
        game.Wait(0.5f);
        expectNewestAtTheBottom(fmt::format("at {}x{}", width, height));
    }

    // One that the player has scrolled away from its newest rows is left where the player is reading.
    const Node& chat = Stage::Root().GetInChildren<ClanChatPanel>()->GetNode().ById("chat");
    const Rect view = ScreenRect(chat);
    game.Drag(view.Center(), view.Center() - Vec2(0, view.Size().y * 0.8f));
    game.Wait(1);
    const auto* list = chat.Get<RecycledScrollRect>();
    ASSERT_GT(list->GetCurrentScrollValue(), 0.2f) << "the player scrolled up";
    for (const auto& [width, height] : {std::pair{600, 400}, std::pair{600, 1000}}) {
        game.Resize(width, height);
        game.Wait(0.5f);
        EXPECT_GT(list->GetCurrentScrollValue(), 0.2f) << "at " << width << "x" << height;
    }
}

// The name and level that the clan's windows give the player, whoever tells them: the own card, the own row of the
// members, and the row that the clan server keeps.
TEST_F(ClanWindowsGameTest, ThePlayerGoesByOneNameAndOneLevelInEveryClanWindow) {
    Clans().JoinClan(Clans().Clans.Get("clan-lanterns"));
    game.WaitForWindow("ClanJoinedMainUI");
    bool loggedIn = false;
    game.Session().Managers.Get<IFacebookManager>().LoginAndLoadUserData(
        false, {Owner::Process(), [&](bool) { loggedIn = true; }});
    game.Tap("logInButton");
    game.WaitUntil([&] { return loggedIn; }, "the social profile");
    Progress().OffersState.SEsProgressData[0].Progress = 75;
    GlobalEventManager::Publish(PlayerProgressChangedEvent{});

    const std::string own = Progress().ClansState.UserId.value_or("");
    const auto ownRow = [&] { return Clans().Members.Get(own); };
    game.WaitUntil([&] { return ownRow() && ownRow()->Level == 75 && ownRow()->Name == "Robin"; },
                   "the clan server's row of the player", 30);
    EXPECT_EQ(Clans().PlayerName(), "Robin");

    game.Tap("tab1");
    game.Wait(1);
    const auto texts = [](const Node& row) {
        std::vector<std::string> shown;
        for (const Label* label : row.GetAllInChildren<Label>()) shown.push_back(RichText::Parse(label->Text()).plain);
        return shown;
    };
    int ownRows = 0;
    for (const auto* row : Stage::Root().GetAllInChildren<ClanMyClanUserView>()) {
        if (!row->GetNode().IsActiveInHierarchy()) continue;
        const auto shown = texts(row->GetNode());
        EXPECT_THAT(shown, testing::Not(testing::Contains(testing::HasSubstr("Player (#"))));
        if (std::ranges::none_of(shown,
                                 [](const std::string& text) { return text.find("Robin") != std::string::npos; }))
            continue;
        ++ownRows;
        EXPECT_THAT(shown, testing::Contains("75"));
    }
    EXPECT_EQ(ownRows, 1) << "the player's own row among the members";

    game.Tap("tab2");
    game.Wait(1);
    const Node* card = FindRow("userCard");
    ASSERT_NE(card, nullptr);
    EXPECT_THAT(texts(*card),
                testing::AllOf(testing::Contains(testing::HasSubstr("Robin")), testing::Contains("Level: 75")));
}

}  // namespace
}  // namespace Kavro
