// The town's screen, played by pointer: quests, the side panel, the icons and the ways in and out.
#include <fmt/format.h>

#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "app/GameTest.h"
#include "battlepass/BPStateData.h"
#include "core/Constants.h"
#include "core/sound/SoundManager.h"
#include "core/time/TimeHelper.h"
#include "match3/screens/help/MechanicTutorialUI.h"
#include "platform/base/Clock.h"
#include "platform/controls/Button.h"
#include "platform/controls/ScrollView.h"
#include "platform/draw/Camera.h"
#include "platform/draw/SpriteData.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList.h"
#include "platform/scene/Stage.h"
#include "platform/templates/Template.h"
#include "platform/window/Screen.h"
#include "playtest/LevelDriver.h"
#include "playtest/TownDriver.h"
#include "progress/town/BuildingsHelper.h"
#include "shop/bank/BankUI.h"
#include "support/ExpectedErrors.h"
#include "town/dailybonus/DailyBonusUI.h"
#include "town/map/TownCameraController.h"
#include "town/map/TownController.h"
#include "town/map/TownEffects.h"
#include "town/quests/BuildingSteps.h"
#include "town/quests/DisenchantUI.h"
#include "town/screen/TownCore.h"
#include "town/screen/TownLoaderStates.h"
#include "town/screen/TownMainUI.h"
#include "town/screen/TownSeams.h"
#include "town/settings/SettingsUI.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

using enum BuildingsEnchantState;
using Story = std::vector<std::string>;

// What the player is shown, in order.
class StoryLog : public ISubscriber<UICreatedEvent>,
                 public ISubscriber<CutsceneFinishedEvent>,
                 public ISubscriber<DisenchantBuildingEvent>,
                 public ISubscriber<ShowBuildingArrowEvent> {
public:
    StoryLog() { Subscribe(); }

    void OnEvent(const UICreatedEvent& e) override {
        if (e.Ui->Name() == "PREF_UI_DisenchantRewardPopupUI") Seen.push_back("chest");
    }
    void OnEvent(const CutsceneFinishedEvent& e) override { Seen.push_back(e.CutsceneName); }
    void OnEvent(const DisenchantBuildingEvent& e) override { Seen.push_back("fireworks " + e.BuildingId); }
    void OnEvent(const ShowBuildingArrowEvent& e) override {
        if (!e.BuildingId.empty()) Seen.push_back("arrow " + e.BuildingId);
    }

    Story Seen;
};

// The active nodes of a branch whose place, turn or size changed in a frame where no ambient beat fell.
std::vector<std::string> MovedBetweenBeats(const Node& branch, GameDriver& game, int frames) {
    using Pose = std::tuple<Vec2, float, Vec2>;
    const auto poses = [&branch] {
        std::map<const Node*, Pose> all;
        const std::function<void(const Node&)> visit = [&](const Node& node) {
            if (!node.IsActiveInHierarchy()) return;
            all[&node] = {node.Position(), node.Rotation(), node.Scale()};
            for (const Node* child : node.Children()) visit(*child);
        };
        visit(branch);
        return all;
    };
    std::set<std::string> moved;
    for (auto before = poses(); frames-- > 0;) {
        game.Wait(1.0f / 60);
        auto after = poses();
        const bool isBeat = std::floor(Time.time * AmbientBeatsPerSecond) !=
                            std::floor((Time.time - Time.deltaTime) * AmbientBeatsPerSecond);
        for (const auto& [node, pose] : after) {
            const auto found = before.find(node);
            if (!isBeat && found != before.end() && found->second != pose) moved.insert(node->Path());
        }
        before = std::move(after);
    }
    return {moved.begin(), moved.end()};
}

class TownScreenTest : public GameTest {
protected:
    static bool IsQueueIdle() { return TownActionQueueManager::Instance().IsIdle(); }
    static TownMainUI& Hud() { return *UiManager::GetUI<TownMainUI>(); }
    static SettingsUI& SidePanel() { return *UiManager::GetUI<SettingsUI>(); }

    static std::string BuildingUnderArrow() {
        const auto* arrow = Stage::Find<BuildingArrowUI>();
        return arrow ? arrow->GetNode().GetInParents<BaseTownBuildingView>()->Id() : "";
    }

    // Taps through stories, chests and announcements.
    void PlayOnUntil(const std::function<bool()>& done) {
        for (int tries = 0; tries < 200 && !done(); ++tries) {
            for (const char* id :
                 {"CutsceneUI/skipButton", "DisenchantRewardPopupUI/veil", "CollectionUnlockUI/veil"}) {
                if (game.FindControl(id)) game.Tap(id);
            }
            game.Wait(0.25f);
        }
        ASSERT_TRUE(done()) << game.DescribeScreen();
    }

    void OpenQuest() {
        game.Tap("questButton");
        PlayOnUntil([this] { return game.FindControl("DisenchantUI/closeButton"); });
    }

    // The level of the first building, won, pays the second building's quest.
    void WinTheFirstLevel() {
        TapBuilding(game, "1");
        game.Tap("BriefingUI/playButton");
        LevelDriver::WaitForBoard(game);
        LevelDriver::WinAtOnce(game);
        game.Tap("SagaWinUI/closeButton");
        PlayOnUntil([this] { return game.StateName() == "TownState" && IsQueueIdle(); });
    }

    // Taps its window's button, granting each next quest what it needs, until the building is restored.
    void RestoreThroughItsQuests(const std::string& buildingId) {
        for (int taps = 0; Progress().Buildings.GetEnchantState(buildingId) == Enchanted; ++taps) {
            ASSERT_LT(taps, 100) << "the building was never restored";
            PlayOnUntil([this] { return game.FindControl("disenchantButton"); });
            game.Tap("disenchantButton");
            if (Progress().Buildings.GetEnchantState(buildingId) == Enchanted) GrantQuestMaterials(game.Session());
        }
    }

    void Restart() {
        game.Quit();
        game.Boot();
    }

    // The pictures of the counters, the side columns and, with `withButtons`, the buttons below that lie over the rect.
    static std::vector<const Node*> BarsOver(const Rect& rect, bool withButtons) {
        const Node& hud = Hud().GetNode();
        std::vector<const Node*> bars{&hud.ById("topPanel")};
        for (const Node* column : {hud.FindById("icons"), SidePanel().GetNode().FindById("tabs")}) {
            if (!column) continue;
            for (const Node* icon : column->Children()) bars.push_back(icon);
        }
        if (withButtons) {
            for (const char* below : {"questButton", "passSpot", "clanSpot"}) bars.push_back(&hud.ById(below));
        }
        std::vector<const Node*> over;
        for (const Node* bar : bars) {
            for (const Image* part : bar->GetAllInChildren<Image>()) {
                if (part->GetNode().IsActiveInHierarchy() && ScreenRect(part->GetNode()).Overlaps(rect))
                    over.push_back(&part->GetNode());
            }
        }
        return over;
    }

    // The house's picture and, when it has the arrow, the arrow.
    static Rect SeenOf(const std::string& buildingId, const GameDriver& game) {
        Rect seen = ScreenRect(TownOf(game).FindBuildingById(buildingId)->GetNode());
        if (BuildingUnderArrow() == buildingId) {
            const Rect arrow = ScreenRect(Stage::Find<BuildingArrowUI>()->GetNode().ById("arrow"));
            seen = seen.Including(arrow.min).Including(arrow.max);
        }
        return seen;
    }

    int Rubies() { return Progress().Items.GetItemCount("ruby"); }
};

TEST_F(TownScreenTest, WonMaterialsPayTheQuestAndTheBuildingIsRestoredStepByStep) {
    game.Boot();
    TapBuilding(game, "2");
    PlayOnUntil([this] { return game.FindControl("lockedButton"); });
    game.Tap("findButton");
    game.WaitUntil(IsQueueIdle, "the quest window to close");
    EXPECT_EQ(BuildingUnderArrow(), "1");

    WinTheFirstLevel();

    Restart();
    EXPECT_EQ(BuildingUnderArrow(), "2");
    EXPECT_TRUE(Hud().GetNode().ById("questGift").IsActiveSelf());
    OpenQuest();

    const int rubies = Rubies();
    StoryLog log;
    game.Tap("disenchantButton");
    PlayOnUntil(IsQueueIdle);
    EXPECT_EQ(log.Seen, (Story{"chest", "house_quest_outro_2_1", "fireworks 2", "arrow 3"}));
    EXPECT_EQ(BuildingUnderArrow(), "3");
    EXPECT_GT(Rubies(), rubies);
    EXPECT_EQ(Hud().GetNode().ById("rubyCount").Require<Label>().Text(), std::to_string(Rubies()));
}

// The rubies of a restored building are paid when the quest is completed, and shown in its chest: the top bar keeps
// out of sight from the tap that pays them until the chest is collected, so that it never counts them before the
// player has seen them.
TEST_F(TownScreenTest, TheTopBarShowsAChestsRubiesOnlyOnceTheChestIsCollected) {
    game.Boot();
    TapBuilding(game, "2");
    PlayOnUntil([this] { return game.FindControl("lockedButton"); });
    game.Tap("closeButton");
    game.WaitUntil(IsQueueIdle, "the quest window to close");
    WinTheFirstLevel();
    OpenQuest();

    const Node& top = Hud().GetNode().ById("topPanel");
    const Label& count = Hud().GetNode().ById("rubyCount").Require<Label>();
    const int rubies = Rubies();
    const std::string before = std::to_string(rubies);
    game.Tap("disenchantButton");
    float chestOpenFor = 0;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        game.Wait(1.0f / 60);
        if (count.Text() != before) {
            EXPECT_LT(top.Alpha(), 0.05f) << "frame " << frame << ": " << count.Text();
        }
        chestOpenFor = game.IsOpen("DisenchantRewardPopupUI") ? chestOpenFor + 1.0f / 60 : 0;
        if (chestOpenFor > 2.5f) break;
    }
    ASSERT_GT(chestOpenFor, 2.5f) << game.DescribeScreen();
    ASSERT_GT(Rubies(), rubies);
    game.Tap("DisenchantRewardPopupUI/veil");
    PlayOnUntil(IsQueueIdle);
    game.Wait(1);
    EXPECT_EQ(count.Text(), std::to_string(Rubies()));
    EXPECT_EQ(top.Alpha(), 1);
}

TEST_F(TownScreenTest, ARestartAtAnyMomentOfARestorationKeepsItAndPaysOnce) {
    game.Boot();
    for (const float seconds : {0.0f, 0.5f, 3.0f}) {
        const std::string id = BuildingsHelper::GetCurrentBuildingToDisenchant(game.Session().GameData, Progress())->Id;
        int rubies = 0;
        for (int quests = 0; Progress().Buildings.GetEnchantState(id) == Enchanted; ++quests) {
            ASSERT_LT(quests, 100) << "the building was never restored";
            GrantQuestMaterials(game.Session());
            OpenQuest();
            game.Tap("disenchantButton");
            rubies = Rubies();
            game.Wait(seconds);
            Restart();
            EXPECT_EQ(Rubies(), rubies);
        }

        const auto& view = dynamic_cast<TownBuildingView&>(*TownOf(game).FindBuildingById(id));
        EXPECT_TRUE(view.IsRestored());
        EXPECT_FALSE(view.IsGlowEffectShowing());
    }
    EXPECT_EQ(Progress().Buildings.GetEnchantState("5"), Enchanted);
}

// The quest button's gift marker is set anew when a quest, a building or a level changes: a material that the town
// pays by itself, such as the daily gift, leaves it as it was until then.
TEST_F(TownScreenTest, TheQuestGiftMarkerIsSetByQuestsBuildingsAndLevelsNotByEachItem) {
    game.Boot(RestoredUpTo("10"));
    GrantQuestMaterials(game.Session());
    const Node& gift = Hud().GetNode().ById("questGift");
    ASSERT_FALSE(gift.IsActiveSelf());

    struct ItemChanges : ISubscriber<ItemCountChangedEvent> {
        ItemChanges() { Subscribe(); }
        void OnEvent(const ItemCountChangedEvent&) override { ++Count; }
        int Count = 0;
    } changes;
    Progress().DailyBonusState = {3, 0, DailyBonusState::Today(), true};
    UiManager::CreateUi<DailyBonusUI>(game.Session()).Initialize();
    game.WaitUntil([&] { return game.FindControl("DailyBonusUI/spinButton") != nullptr; }, "the spin", 10);
    game.Tap("DailyBonusUI/spinButton");
    game.Wait(5);
    game.Tap("DailyBonusUI/veil");
    const Node& message = UiManager::GetUI<DailyBonusUI>()->GetNode().ById("comeTomorrow");
    game.WaitUntil([&] { return message.IsActiveSelf(); }, "the last word", 10);
    game.Wait(0.5f);
    game.Tap("DailyBonusUI/veil");
    game.WaitUntil([&] { return !game.IsOpen("DailyBonusUI"); }, "the window to close", 5);
    ASSERT_GT(changes.Count, 0) << "the daily gift paid nothing";
    EXPECT_FALSE(gift.IsActiveSelf());

    // The briefing gives the restored building its first level.
    OpenFromBuilding(game, "9", "BriefingUI");
    EXPECT_TRUE(gift.IsActiveSelf());
}

TEST_F(TownScreenTest, TheLastQuestsFollowOneAnotherAndOpenTheGate) {
    game.Boot(RestoredUpTo("26"));
    GrantQuestMaterials(game.Session());
    OpenQuest();

    // A second step for the same window outlives the last quest.
    QueueInTown<DisenchantPopupAction>(game.Session(), "26");
    StoryLog log;
    RestoreThroughItsQuests("26");
    PlayOnUntil([this] {
        for (const char* id : {"PremiumAvatarRewardPopupUI/veil", "PremiumAvatarApplyPromptUI/closeButton"}) {
            if (game.FindControl(id)) game.Tap(id);
        }
        return IsQueueIdle();
    });

    EXPECT_TRUE(dynamic_cast<TownBuildingView&>(*TownOf(game).FindBuildingById("town_gate_out")).IsRestored());
    // The town's last quest, the last of its last building, ends with the town's outro in place of the building's.
    const auto outro = std::ranges::find(log.Seen, "town_1_outro");
    ASSERT_NE(outro, log.Seen.end()) << testing::PrintToString(log.Seen);
    EXPECT_EQ(std::find(outro, log.Seen.end(), "chest"), log.Seen.end()) << "a quest after the town's outro";
    game.Tap("questButton");
    game.WaitForWindow("NewTownLoadingUI");
    EXPECT_EQ(BuildingUnderArrow(), "town_gate_out");
}

TEST_F(TownScreenTest, ABuildingInTheFogAndTheLockedGatePointAtTheOneBeingRestored) {
    game.Boot();
    for (const auto& [building, button] : {std::pair{"7", "mainButton"}, {"town_gate_out", "NewTownUI/okButton"}}) {
        TownOf(game).ClearArrows();
        TapBuilding(game, building);
        game.Tap(button);
        game.Wait(3);
        EXPECT_EQ(BuildingUnderArrow(), "2");
        EXPECT_NE(game.FindControl("building_2"), nullptr);
    }
}

TEST_F(TownScreenTest, TheQuestWindowAnimatesOnlyWhatIsNew) {
    game.Boot();
    GrantQuestMaterials(game.Session());
    for (const char* expected : {"0/1", "1/1"}) {
        auto& window = UiManager::CreateUi<DisenchantUI>(game.Session());
        window.Initialize("2");
        const Label& label = window.GetNode().ById("progressLabel").Require<Label>();
        EXPECT_EQ(label.Text(), expected);
        game.Wait(2);
        EXPECT_EQ(label.Text(), "1/1");
        window.CloseUI();
    }
}

TEST_F(TownScreenTest, TheSettingsAreKeptAndTheBackKeyFoldsBeforeItQuits) {
    game.Boot();
    game.Tap("settingsTab/foldedState");
    game.Tap("musicOn");
    game.PressKey(Key::Back);
    game.Wait(1);
    EXPECT_TRUE(SidePanel().IsFolded());
    EXPECT_TRUE(IsQueueIdle());

    game.PressKey(Key::Back);
    game.Tap("blueButton");
    game.WaitUntil(Stage::IsQuitRequested, "the game to quit");

    Restart();
    EXPECT_TRUE(SoundManager::Instance().MuteMusic());
    EXPECT_FALSE(SoundManager::Instance().MuteSfx());
    game.Tap("settingsTab/foldedState");
    game.Tap("musicOff");
    EXPECT_FALSE(SoundManager::Instance().MuteMusic());
}

TEST_F(TownScreenTest, ATabPressedWhileThePanelSlidesOutBringsItBack) {
    game.Boot();
    game.Tap("settingsTab/foldedState");
    game.Wait(1);

    SidePanel().Fold();
    game.Wait(0.1f);
    SidePanel().OpenTab(SettingsTabType::Settings);
    game.Wait(1);
    EXPECT_NE(game.FindControl("soundOn"), nullptr);

    game.Tap("SettingsUI/closeButton");
    game.WaitUntil(IsQueueIdle, "the side panel's step to end");
}

// Its list stays where it is when a mechanic that shows whole is tapped, so that the next stays under the finger.
TEST_F(TownScreenTest, TheSidePanelsHelpButtonOpensTheMechanicsHelp) {
    game.Resize(640, 960);
    game.Boot();
    game.Tap("settingsTab/foldedState");
    game.Tap("helpButton");
    game.WaitUntil([&] { return game.IsOpen("MechanicTutorialUI"); }, "the help on the mechanics");
    game.Wait(1);

    const Node& book = UiManager::GetUI<MechanicTutorialUI>()->GetNode();
    const auto& list = book.ById("list").Require<ScrollView>();
    const auto slots = book.GetAllInChildren<MechanicTutorialSlot>();
    ASSERT_GT(slots.size(), 5u);
    const float offset = list.Offset();
    game.Tap(ScreenRect(slots[5]->GetNode()).Center());
    game.Wait(1);
    EXPECT_TRUE(slots[5]->GetNode().FindById("selected")->IsActiveSelf());
    EXPECT_EQ(list.Offset(), offset);
}

TEST_F(TownScreenTest, APanelStaysHiddenUntilTheLastOverlayCloses) {
    game.Boot();
    const UIOverlayConfig overlay{.HideTopPanelWhenOpen = true};
    const Node& top = Hud().GetNode().ById("topPanel");

    GlobalEventManager::Publish(UIOverlayHideEvent{overlay, "first"});
    GlobalEventManager::Publish(UIOverlayHideEvent{overlay, "second"});
    for (const float alpha : {0, 1}) {
        GlobalEventManager::Publish(UIOverlayShowEvent{overlay, "either"});
        game.Wait(1);
        EXPECT_EQ(top.Alpha(), alpha);
    }
}

// The pass's spot stays locked until the building that the design data names is restored: a tap says so and shows that
// building. Once it is restored the running season's icon takes the spot.
TEST_F(TownScreenTest, ThePassOpensWithTheBuildingThatTheDesignDataNames) {
    class MapLog : public ISubscriber<FindBuildingOnMapEvent>, public ISubscriber<ShowBuildingHighlightEvent> {
    public:
        MapLog() { Subscribe(); }
        void OnEvent(const FindBuildingOnMapEvent& e) override { Seen.push_back("find " + e.BuildingId); }
        void OnEvent(const ShowBuildingHighlightEvent& e) override { Seen.push_back("highlight " + e.BuildingId); }
        Story Seen;
    };
    const auto tooltip = [] { return Hud().GetNode().ById("bpLocked").ById("tooltipText").Require<Label>().Text(); };

    // A player to whom the calendar brings seasons, with every building before that one restored.
    const auto SeasonsPlayer = [](const std::string& buildingId) {
        BootOptions options = RestoredUpTo(buildingId);
        options.Prepare = [restore = options.Prepare](GameSession& session) {
            restore(session);
            PassTheFirstLevels(session.PlayerProgress());
        };
        return options;
    };

    game.Boot(SeasonsPlayer("9"));
    game.WaitClearing([&] { return !Progress().OffersState.GetActiveOffers<BPStateData>().empty(); }, "a season");
    SettleInTown(game);
    EXPECT_EQ(game.FindControl("bpIcon/button"), nullptr);
    MapLog log;
    TapInTown(game, "bpLocked/button");
    game.Wait(0.5f);
    EXPECT_EQ(log.Seen, (Story{"find 9", "highlight 9"}));
    EXPECT_EQ(tooltip(), "The season road opens once The Soggy Boot is restored.");
    EXPECT_FALSE(game.IsOpen("BPMainUI"));

    game.Quit();
    game.Boot(SeasonsPlayer("10"));
    game.WaitClearing([&] { return game.FindControl("bpIcon/button") != nullptr; }, "the season's icon");
    EXPECT_FALSE(Hud().GetNode().ById("bpLocked").IsActiveSelf());

    // A task that leads to the pass points at its icon.
    const auto seasons = Progress().OffersState.GetActiveOffers<BPStateData>();
    ASSERT_FALSE(seasons.empty());
    GlobalEventManager::Publish(ShowOfferIconArrowEvent{seasons.front()->Id});
    EXPECT_NE(Hud().BPLocator().GetInChildren<IconSlotArrow>(), nullptr);

    // The season's icon and the arrow move by themselves, on the ambient beat with the rest of the town at rest, over
    // a whole turn of their loops: a frame between beats shows what the last one showed, and the window leaves it
    // undrawn.
    game.Wait(1);
    const std::vector<std::string> movedBetweenBeats = MovedBetweenBeats(Hud().GetNode(), game, 200);
    EXPECT_THAT(movedBetweenBeats, testing::IsEmpty());
}

// The pass's spot is set up again when a season starts, not when another offer does; the clans' spot with the screen
// (a building or the next level changed), not with every change of the offers.
TEST_F(TownScreenTest, OnlyASeasonsStartSetsUpThePassAndOnlyTheScreenSetsUpTheClansSpot) {
    game.Boot();
    SettleInTown(game);
    int clanSpotSetUps = 0;
    const Owner owner;
    TownMainUI::RefreshingSpots().Add(&owner, [&](TownMainUI&) { ++clanSpotSetUps; });
    const Handle<Node> marker = Node::Create("marker", &Hud().BPLocator());

    struct OtherOffer : OfferStateBase {
    } other;
    GlobalEventManager::Publish(OfferStartedEvent{&other});
    GlobalEventManager::Publish(OffersSlotChanged{});
    EXPECT_EQ(clanSpotSetUps, 0);
    EXPECT_FALSE(marker) << "the offers' change sets the pass's spot up";

    const Handle<Node> again = Node::Create("marker", &Hud().BPLocator());
    GlobalEventManager::Publish(OfferStartedEvent{&other});
    EXPECT_TRUE(again);
    BPStateData season;
    GlobalEventManager::Publish(OfferStartedEvent{&season});
    EXPECT_FALSE(again);
    EXPECT_EQ(clanSpotSetUps, 0);

    GlobalEventManager::Publish(NextLevelIdChanged{});
    EXPECT_EQ(clanSpotSetUps, 1);
}

// The side panel slides in over the main screen and hides none of it: the counters stay where they are, under the
// veil and, where the window is narrow, partly under the panel.
TEST_F(TownScreenTest, TheOpenSidePanelLeavesTheCountersShown) {
    game.Boot(RestoredUpTo("10"));
    for (const auto& [width, height] : {std::pair{1024, 768}, {2560, 1080}, {720, 1440}}) {
        game.Resize(width, height);
        game.Tap("newsTab/foldedState");
        game.Wait(1);
        for (const Node* part : Hud().GetNode().ById("topPanel").Children()) {
            EXPECT_EQ(part->Alpha(), 1) << part->Id() << " at " << width << "x" << height;
        }
        EXPECT_EQ(Hud().OffersPanel().GetNode().Alpha(), 1) << width << "x" << height;

        game.Tap("SettingsUI/closeButton");
        game.Wait(1);
    }
}

// Open, the side panel's tabs stand clear of the left column's icons, on the narrowest upright screens too, where they
// lay over them and the icons' words showed between them.
TEST_F(TownScreenTest, TheOpenSidePanelsTabsLeaveTheLeftColumnClear) {
    game.Boot(RestoredUpTo("10"));
    for (const auto& [width, height] :
         {std::pair{600, 1000}, {640, 960}, {720, 1440}, {1024, 600}, {1366, 768}, {1920, 1080}, {3440, 1440}}) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        game.Resize(width, height);
        game.Tap("settingsTab/foldedState");
        game.Wait(1);
        const auto& panel = *UiManager::GetUI<SettingsUI>();
        ASSERT_FALSE(panel.IsFolded());
        const Rect column = ScreenRect(Hud().OffersPanel().GetNode().ById("scroll"));
        int icons = 0;
        for (const Button* icon : Hud().OffersPanel().GetNode().GetAllInChildren<Button>()) {
            const Rect rect = ScreenRect(icon->GetNode()).Intersection(column);
            if (!icon->GetNode().IsActiveInHierarchy() || rect.IsEmpty()) continue;
            ++icons;
            for (const Node* tab : panel.GetNode().ById("tabs").Children()) {
                if (!tab->IsActiveInHierarchy()) continue;
                EXPECT_FALSE(ScreenRect(*tab).Overlaps(rect)) << tab->Id() << " over " << icon->GetNode().Path();
            }
        }
        EXPECT_GE(icons, 1);
        game.Tap("SettingsUI/closeButton");
        game.Wait(1);
    }
}

class TestOffer : public OfferStateBase {
public:
    std::int64_t GetExpireTime() const override { return StartedSec + 90; }
};

class TestOfferIcon : public IconSlotOfferWithTimerBase {
public:
    int Order() const override { return 30; }

private:
    void OnBtnClicked() override {}
};
KAVRO_COMPONENT(TestOfferIcon);

TEST_F(TownScreenTest, IconsComeAndGoWithTheirOffersAndTheDailyBonus) {
    game.Boot(RestoredUpTo("10"));
    TestOffer offer;
    offer.Id = "sale";
    offer.Start();

    Owner feature;
    Handle<TestOfferIcon> icon;
    const auto addIcon = [&](TownOffersPanel& panel) {
        if (offer.IsFinished() || panel.IsIconSlotExists(offer.Id)) return;
        icon = Template::Parse(R"(<IconSlot class="TestOfferIcon" icon="ui/gift"/>)").Instantiate<TestOfferIcon>();
        icon->Initialize(offer, false, false);
        panel.AddIconSlot(offer.Id, *icon);
    };
    TownOffersPanel::AddSource(OfferType::SBO, {&feature, addIcon});
    EXPECT_THROW(TownOffersPanel::AddSource(OfferType::NM, {&feature, addIcon}), std::invalid_argument);
    GlobalEventManager::Publish(OfferModelCreatedEvent{offer.Id});
    EXPECT_NE(icon->GetNode().FindById("badgeText"), nullptr);

    offer.WindowWasOpened = true;
    game.Wait(1.1f);
    EXPECT_EQ(icon->GetNode().FindById("badgeText"), nullptr);
    EXPECT_EQ(icon->Btn->GetLabel()->Text(), "00:01:29");

    // The bonus returns with the new day, and takes its place ahead of the offer.
    Progress().DailyBonusState.NextDailyBonusDay = DailyBonusState::Today() + 1;
    game.Wait(1.1f);
    EXPECT_EQ(game.FindControl("dailyBonusIcon/button"), nullptr);
    game.Skip(std::chrono::hours(24));
    game.Wait(1.1f);
    EXPECT_LT(Hud().GetNode().ById("dailyBonusIcon").SiblingIndex(), icon->GetNode().SiblingIndex());

    offer.Finish(OfferFinishReason::Expired, 0);
    GlobalEventManager::Publish(OfferFinishedEvent{&offer});
    EXPECT_FALSE(icon);

    game.Tap("dailyBonusIcon/button");
    game.WaitForWindow("DailyBonusUI");
}

TEST_F(TownScreenTest, ComingBackShowsTheSameTownWithOrWithoutTheCache) {
    game.Boot(RestoredUpTo("10"));
    for (const bool caches : {false, true, true, false}) {
        Constants::IsTownCachingEnabled = Constants::IsTownMainUICachingEnabled =
            Constants::IsTownSettingsUICachingEnabled = caches;
        const Handle<TownController> before = TownOf(game).GetTownController();
        game.Tap("settingsTab/foldedState");

        game.Session().FSM.SetState(
            std::make_shared<ToTownLoaderState>(game.Session(), TownCoreInitialAction::HighlightBuilding, "4"));
        game.WaitForState("TownState");
        game.WaitUntil(IsQueueIdle, "the side panel's step to end");

        EXPECT_EQ(static_cast<bool>(before), caches);
        EXPECT_EQ(Stage::Root().GetAllInChildren<TownController>().size(), 1u);
        EXPECT_EQ(Stage::Root().GetAllInChildren<BuildingArrowUI>().size(), 1u);
        EXPECT_EQ(BuildingUnderArrow(), "4");
        EXPECT_NE(game.FindControl("building_4"), nullptr);
    }
    OpenQuest();
}

// Behind the curtain back to the town the camera looks at the town from where it will, before the town sets it up: from
// the rig's own place it saw the buildings magnified thousands of times, and the frames drawn then made their pictures
// at full detail for nothing.
TEST_F(TownScreenTest, BehindTheCurtainTheCameraLooksAtTheTownFromWhereItWill) {
    game.Boot(RestoredUpTo("10"));
    const bool caches = Constants::IsTownCachingEnabled;
    // A town loaded afresh, with a camera of its own.
    Constants::IsTownCachingEnabled = false;
    const auto magnification = [] {
        const Camera* camera = Camera::Main();
        const auto* rig = Stage::Find<TownCameraController>();
        return camera && rig ? camera->Lens().PixelsPerUnit(rig->Position()) : 0.0f;
    };
    const float shown = magnification();
    ASSERT_GT(shown, 0);

    game.Session().FSM.SetState(std::make_shared<ToTownLoaderState>(game.Session()));
    float most = 0;
    int framesSeen = 0;
    game.WaitUntil(
        [&] {
            if (game.StateName() == "TownState") return true;
            if (const float now = magnification(); now > 0) most = std::max(most, now), ++framesSeen;
            return false;
        },
        "the town");
    Constants::IsTownCachingEnabled = caches;
    ASSERT_GT(framesSeen, 0) << "no frame behind the curtain had the new town's camera";
    EXPECT_LT(most, shown * 2) << "the town seen behind the curtain magnified " << most / shown << " times";
}

// The arrow over a house is drawn with the town, over its other pictures: the bar of counters lies over it, and a
// window opened over the town covers it while it goes on standing there.
TEST_F(TownScreenTest, TheArrowOverAHouseIsDrawnWithTheTownUnderItsBarsAndWindows) {
    game.Boot(RestoredUpTo("10"));
    game.Session().FSM.SetState(
        std::make_shared<ToTownLoaderState>(game.Session(), TownCoreInitialAction::HighlightBuilding, "4"));
    game.WaitForState("TownState");
    game.WaitUntil([] { return Stage::Find<BuildingArrowUI>() != nullptr; }, "the arrow");

    // Where in the drawing the first picture of a window and the arrow's last fall.
    const auto drawn = [](const Node& over) {
        const BuildingArrowUI* arrow = Stage::Find<BuildingArrowUI>();
        const DrawList list(Stage::Root(), DrawList::Purpose::Drawing);
        std::optional<size_t> firstOver, lastOfArrow;
        for (size_t i = 0; i < list.Items().size(); ++i) {
            const Node& node = list.Items()[i].graphic->GetNode();
            if (!firstOver && node.IsDescendantOf(over)) firstOver = i;
            if (arrow && (&node == &arrow->GetNode() || node.IsDescendantOf(arrow->GetNode()))) lastOfArrow = i;
        }
        return std::pair(firstOver, lastOfArrow);
    };
    const auto [firstOfHud, lastOfArrow] = drawn(UiManager::GetUI<TownMainUI>()->GetNode());
    ASSERT_TRUE(firstOfHud && lastOfArrow);
    EXPECT_LT(*lastOfArrow, *firstOfHud);

    game.Tap("bankButton");
    game.WaitForWindow("BankUI");
    game.Wait(0.1f);
    const auto [firstOfBank, underBank] = drawn(UiManager::GetUI<BankUI>()->GetNode());
    ASSERT_TRUE(firstOfBank && underBank) << "the arrow stays while the bank is open";
    EXPECT_LT(*underBank, *firstOfBank);
}

// Whichever house it points at, the arrow stands on the house's slot, near an edge of the screen too.
TEST_F(TownScreenTest, TheArrowOverAHouseStandsOnItsSlot) {
    game.Boot(RestoredUpTo("13"));
    for (const auto& [width, height] : {std::pair{1280, 720}, {640, 960}}) {
        game.Resize(width, height);
        game.Wait(1);
        // Each house, pointed at from where the town's camera stands, and so those at the screen's edges too.
        for (int id = 1; id <= 12; ++id) {
            const std::string building = std::to_string(id);
            GlobalEventManager::Publish(ShowBuildingArrowEvent{building});
            game.Wait(3);
            const BuildingArrowUI* arrow = Stage::Find<BuildingArrowUI>();
            ASSERT_NE(arrow, nullptr);
            EXPECT_EQ(arrow->GetNode().Parent(), &TownOf(game).FindBuildingById(building)->ArrowSlot())
                << "house " << building;
            EXPECT_EQ(arrow->GetNode().LocalPosition(), Vec3(0)) << "house " << building << " at " << width;
        }
    }
}

// The fisherman's house restored, the arrow that shows the windmill next stands on the screen, over the windmill and
// clear of the counters and the side columns, on a phone held upright and on small and large desktop windows; a tap on
// the windmill opens its quest, and a tap elsewhere takes the arrow away and opens nothing.
class WindmillArrowTest : public TownScreenTest, public testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(WindmillArrowTest, TheArrowToTheWindmillStandsClearOfTheCountersAndATapOnTheWindmillOpensItsQuest) {
    {
        Screen::Resize(GetParam().first, GetParam().second);
        game.Boot(RestoredUpTo("3"));
        GrantQuestMaterials(game.Session());
        OpenQuest();
        RestoreThroughItsQuests("3");
        PlayOnUntil([this] {
            if (game.FindControl("ProfileSettingsUI/closeButton")) game.Tap("ProfileSettingsUI/closeButton");
            return IsQueueIdle() && BuildingUnderArrow() == "4";
        });
        game.Wait(1);

        const Node& arrow = Stage::Find<BuildingArrowUI>()->GetNode().ById("arrow");
        const Node& windmill = TownOf(game).FindBuildingById("4")->GetNode();
        const Rect pointer = ScreenRect(arrow), screen{Vec2(0), Screen::Size()};
        EXPECT_EQ(screen.Intersection(pointer), pointer) << "the arrow lies off the screen";
        for (const Node* part : BarsOver(pointer, false)) ADD_FAILURE() << part->Path() << " by the arrow";
        // The arrow's tip is over the windmill.
        const Rect building = ScreenRect(windmill);
        EXPECT_TRUE(building.Contains(Vec2(pointer.Center().x, pointer.min.y - 20)) ||
                    pointer.min.y - building.max.y < 60)
            << "the arrow ends at " << pointer.min.y << ", the windmill's top at " << building.max.y;

        // A tap beside the windmill, on open ground, takes the arrow away and opens nothing.
        game.Tap(Vec2(building.min.x - 40, building.Center().y));
        game.Wait(0.5f);
        EXPECT_EQ(Stage::Find<BuildingArrowUI>(), nullptr);
        EXPECT_FALSE(game.IsOpen("DisenchantUI"));
        game.Tap(building.Center());
        PlayOnUntil([this] { return game.FindControl("DisenchantUI/closeButton"); });
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, WindmillArrowTest,
                         testing::Values(std::pair{1280, 720}, std::pair{640, 960}, std::pair{1920, 1080}),
                         [](const testing::TestParamInfo<std::pair<int, int>>& info) {
                             return fmt::format("{}x{}", info.param.first, info.param.second);
                         });

// Back from the level that earned the fisherman's house its last material, the town looks at the level's house, and
// the house to restore has the arrow; the bars cover neither house, and the arrow's house comes out from under them, or
// lies past the screen's edge when they cannot both be shown. The quest button then takes the camera there, and the
// house and its arrow stand clear of the counters, the columns and the buttons below, after a turn of the screen too.
class HouseInViewTest : public TownScreenTest, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    void ExpectClear(const std::string& buildingId, std::string_view when) {
        const Rect seen = SeenOf(buildingId, game), screen{Vec2(0), Screen::Size()};
        EXPECT_EQ(screen.Intersection(seen), seen) << "house " << buildingId << " leaves the screen " << when;
        for (const Node* part : BarsOver(seen, true))
            ADD_FAILURE() << part->Path() << " covers house " << buildingId << " " << when;
    }

    // The part of the screen that the counters, the side columns and the buttons below leave free.
    static Rect LeftByTheBars() {
        const Node& hud = Hud().GetNode();
        Rect free{Vec2(0), Screen::Size()};
        const auto eachShown = [](const Node* column, const auto& cut) {
            if (!column || !column->IsActiveInHierarchy()) return;
            for (const Node* item : column->Children())
                if (item->IsActiveInHierarchy()) cut(ScreenRect(*item));
        };
        eachShown(hud.FindById("topPanel"), [&](Rect bar) { free.max.y = std::min(free.max.y, bar.min.y); });
        eachShown(hud.FindById("icons"), [&](Rect icon) { free.min.x = std::max(free.min.x, icon.max.x); });
        for (const char* spot : {"passSpot", "clanSpot"})
            eachShown(hud.FindById(spot), [&](Rect button) { free.min.y = std::max(free.min.y, button.max.y); });
        if (const Node* quest = hud.FindById("questButton"); quest && quest->IsActiveInHierarchy())
            free.min.y = std::max(free.min.y, ScreenRect(*quest).max.y);
        if (const Node& panel = SidePanel().GetNode(); panel.IsActiveInHierarchy())
            eachShown(panel.FindById("tabs"), [&](Rect tab) { free.max.x = std::min(free.max.x, tab.min.x); });
        return free;
    }
};

TEST_P(HouseInViewTest, TheHouseThatTheCameraBringsAndTheArrowsHouseStandClearOfTheBars) {
    Screen::Resize(GetParam().first, GetParam().second);
    game.Boot(RestoredUpTo("3"));
    GrantQuestMaterials(game.Session());
    game.Session().FSM.SetState(
        std::make_shared<ToTownLoaderState>(game.Session(), TownCoreInitialAction::JumpToBuilding, "1"));
    game.WaitForState("TownState");
    game.Wait(2);
    ASSERT_EQ(BuildingUnderArrow(), "3");
    ExpectClear("1", "back from the level");
    // Where the two do not fit side by side, the arrow's house may lie past an edge.
    const Rect screen{Vec2(0), Screen::Size()};
    if (screen.Contains(SeenOf("3", game).Center())) ExpectClear("3", "back from the level");

    OpenQuest();
    game.Tap("DisenchantUI/closeButton");
    game.WaitUntil(IsQueueIdle, "the quest window to close");
    ExpectClear("3", "once the quest button has shown it");

    game.Resize(GetParam().second, GetParam().first);
    game.Wait(2);
    ExpectClear("3", "on the screen turned");

    // A new start shows the house whose quest can be done, with its arrow, before the bars are built.
    game.Resize(GetParam().first, GetParam().second);
    game.Quit();
    game.Boot();
    game.Wait(2);
    ASSERT_EQ(BuildingUnderArrow(), "3");
    ExpectClear("3", "on a new start");
}

// The camera sent to a house stands it in the middle of what the bars leave free, across and up, unless the town's edge
// holds the camera back that way: aimed at the middle of the screen, a house would stand nearer the side column and
// the buttons below than the other edges.
TEST_P(HouseInViewTest, TheCameraSentToAHouseStandsItInTheMiddleOfWhatTheBarsLeaveFree) {
    Screen::Resize(GetParam().first, GetParam().second);
    game.Boot(RestoredUpTo("12"));
    game.WaitUntil(IsQueueIdle, "the town at rest");
    TownCore& town = TownOf(game);
    const TownCameraController& rig = *Stage::Find<TownCameraController>();
    int centredAcross = 0, centredUp = 0;
    for (int id = 1; id <= 11; ++id) {
        const std::string building = std::to_string(id);
        town.ClearArrows();
        // As a new start and a turn of the screen send it; a pan ends once it is near.
        town.JumpToBulding(building, {}, true);
        game.Wait(1);

        const Vec3 at = rig.GetNode().WorldPosition();
        const Rect limits = rig.Bounds().Limits();
        // At an edge, or still on its way back from the margin past it that a jump may go into.
        const auto isHeld = [](float place, float low, float high) {
            return place <= low + 1e-3f || place >= high - 1e-3f;
        };
        const Rect free = LeftByTheBars();
        const Vec2 off = SeenOf(building, game).Center() - free.Center();
        const std::string where = fmt::format("house {} at {}x{}", building, Screen::Size().x, Screen::Size().y);
        if (!isHeld(at.x, limits.min.x, limits.max.x)) {
            ++centredAcross;
            EXPECT_LT(std::abs(off.x), 4.0f) << where << " stands " << off.x << " px across from the middle";
        }
        if (!isHeld(at.z, limits.min.y, limits.max.y)) {
            ++centredUp;
            EXPECT_LT(std::abs(off.y), 4.0f) << where << " stands " << off.y << " px up from the middle";
        }
    }
    // The edges of the town hold the camera back from the first houses alone.
    EXPECT_GE(centredAcross, 3);
    EXPECT_GE(centredUp, 3);
}

INSTANTIATE_TEST_SUITE_P(Screens, HouseInViewTest,
                         testing::Values(std::pair{640, 960}, std::pair{1366, 768}, std::pair{1600, 900},
                                         std::pair{1920, 1080}, std::pair{2560, 1080}, std::pair{720, 1600}),
                         [](const testing::TestParamInfo<std::pair<int, int>>& info) {
                             return fmt::format("{}x{}", info.param.first, info.param.second);
                         });

// The quest button's gift and its word stand past its round: a tap on either, where it lies outside the button's own
// rectangle, opens the quest as a tap on the button does, rather than going to the town under it; the clan button's
// word is its button's too.
TEST_F(TownScreenTest, TheQuestButtonsGiftAndWordTakeItsTaps) {
    Screen::Resize(720, 1600);
    game.Boot(RestoredUpTo("3"));
    const Node& button = Hud().GetNode().ById("questButton");
    Node& gift = button.ById("questGift");
    // As when the quest can be done.
    gift.SetActive(true);
    game.Wait(0.5f);
    const Rect round = ScreenRect(button);
    const Rect present = ScreenRect(*gift.Children().back());
    const Rect word = ScreenRect(*button.GetInChildren<LocalizedText>()->GetNode().Parent());
    for (const Vec2 point : {present.At({0.3f, 0.85f}), word.At({0.5f, 0.15f})}) {
        ASSERT_FALSE(round.Contains(point)) << point.x << " " << point.y;
        game.Tap(point);
        PlayOnUntil([this] { return game.FindControl("DisenchantUI/closeButton"); });
        game.Tap("DisenchantUI/closeButton");
        game.WaitUntil(IsQueueIdle, "the quest window to close");
    }

    // So does the clan button's word.
    const Node& clans = Hud().GetNode().ById("clanSpot").ById("button");
    const Rect clanWord = ScreenRect(*clans.GetInChildren<LocalizedText>()->GetNode().Parent());
    const Vec2 foot = clanWord.At({0.5f, 0.15f});
    ASSERT_FALSE(ScreenRect(clans).Contains(foot));
    EXPECT_EQ(Input::PressTargetAt(foot), &clans);
}

// The town holds the icons' atlas, so that its windows' icons keep their textures while it is shown; a level lets
// them go, and the town, shown again, holds them again.
TEST_F(TownScreenTest, TheIconsStayLoadedWhileTheTownIsShown) {
    const auto holds = [] { return Sprite::Load("items/ruby").Data()->holds; };
    game.Boot(RestoredUpTo("4"));
    EXPECT_EQ(holds(), 1);
    game.Wait(10);
    EXPECT_EQ(holds(), 1);

    LevelDriver::StartLevel(game, 5);
    game.WaitForState("Match3State");
    EXPECT_EQ(holds(), 0);

    game.Session().FSM.SetState(std::make_shared<ToTownLoaderState>(game.Session(), TownCoreInitialAction::None, ""));
    game.WaitForState("TownState");
    EXPECT_EQ(holds(), 1);
}

TEST_F(TownScreenTest, ASaveInATownThatCannotBeLoadedStartsInTheMainTown) {
    game.Boot(
        {.Prepare = [](GameSession& session) { session.PlayerProgress().TownsState.ActiveTown = "NTVoredezedav"; }});
    EXPECT_FALSE(Progress().TownsState.ActiveTown);
    OpenQuest();
}

}  // namespace
}  // namespace Kavro

namespace Kavro {
namespace {

// A column of many icons opens at its top, moves on its arrows, a drag and the wheel, and its arrows cover none of
// the icons that show.
// Fifteen sales, each with its icon in the side column, for as long as it lives.
struct SideColumnOfSales {
    SideColumnOfSales() {
        TownOffersPanel::AddSource(
            OfferType::SBO, {&feature, [this](TownOffersPanel& panel) {
                                 for (std::size_t i = icons.size(); i < offers.size(); ++i) {
                                     auto& icon = Template::Parse(R"(<IconSlot class="TestOfferIcon" icon="ui/gift"/>)")
                                                      .Instantiate<TestOfferIcon>();
                                     icon.Initialize(*offers[i], false, false);
                                     panel.AddIconSlot(offers[i]->Id, icon);
                                     icons.emplace_back(icon);
                                 }
                             }});
        for (int i = 0; i < 15; ++i) {
            offers.push_back(std::make_unique<TestOffer>());
            offers.back()->Id = "sale" + std::to_string(i);
            offers.back()->Start();
        }
        GlobalEventManager::Publish(OfferModelCreatedEvent{"sale0"});
    }

    std::vector<std::unique_ptr<TestOffer>> offers;
    std::vector<Handle<TestOfferIcon>> icons;
    Owner feature;
};

// At rest, opened or a step of its arrows on, the column shows whole icons: none stands half under its up arrow.
TEST_F(TownScreenTest, TheSideColumnRestsOnWholeIcons) {
    game.Boot(RestoredUpTo("10"));
    SideColumnOfSales column;
    for (const auto& [width, height] : {std::pair(640, 960), std::pair(1280, 720), std::pair(1920, 1080)}) {
        game.Resize(width, height);
        game.Wait(1.5f);
        const auto& view = Hud().GetNode().ById("offersPanel").ById("scroll").Require<ScrollView>();
        const auto wholeOrHidden = [&] {
            const Rect shown = ScreenRect(view.GetNode());
            int whole = 0;
            for (const auto& icon : column.icons) {
                const Rect rect = ScreenRect(icon->GetNode());
                if (rect.max.y <= shown.min.y + 1 || rect.min.y >= shown.max.y - 1) continue;
                EXPECT_TRUE(rect.min.y >= shown.min.y - 1 && rect.max.y <= shown.max.y + 1)
                    << "cut at " << width << "x" << height << ", " << view.Offset();
                ++whole;
            }
            EXPECT_GE(whole, 2) << width << "x" << height;
        };
        ASSERT_GT(view.MaxOffset(), 0);
        wholeOrHidden();
        game.Tap("TownMainUI/scrollUp");
        game.Wait(0.5f);
        wholeOrHidden();
    }
}

// Held sideways, the column shows as many whole icons as fit between the top bar and the foot of its rectangle, which
// ends 320 above the screen's foot, clear of the buttons below, with its arrows beside them, clear of both and of the
// icons; held upright it shows the four it always has, also when turned back.
TEST_F(TownScreenTest, TheSideColumnShowsAsManyIconsAsFitBetweenTheTopBarAndTheButtonsBelow) {
    game.Boot(RestoredUpTo("10"));
    SideColumnOfSales column;
    for (const auto& [width, height] :
         {std::pair(640, 960), std::pair(960, 640), std::pair(1280, 720), std::pair(1920, 1080), std::pair(640, 960)}) {
        game.Resize(width, height);
        game.Wait(1.5f);
        const Node& hud = Hud().GetNode();
        const auto& view = hud.ById("offersPanel").ById("scroll").Require<ScrollView>();
        ASSERT_GT(view.MaxOffset(), 0);
        const Rect shown = ScreenRect(view.GetNode()), up = ScreenRect(hud.ById("scrollUp")),
                   down = ScreenRect(hud.ById("scrollDown"));
        // The screen's y grows upwards.
        float barBottom = Screen::Size().y, buttonsTop = 0;
        for (const char* id : {"livesPanel", "bankButton", "rubyIcon"})
            barBottom = std::min(barBottom, ScreenRect(hud.ById(id)).min.y);
        for (const char* id : {"passSpot", "clanSpot"})
            buttonsTop = std::max(buttonsTop, ScreenRect(hud.ById(id)).max.y);
        const Node& columnRect = hud.ById("offersRect");
        const float scale = ScreenRect(columnRect).Size().y / columnRect.Size().y,
                    columnBottom = ScreenRect(columnRect).min.y;
        EXPECT_NEAR((columnBottom - ScreenRect(*columnRect.Parent()).min.y) / scale, 320, 0.5f)
            << width << "x" << height;

        int whole = 0;
        for (const auto& icon : column.icons) {
            const Rect rect = ScreenRect(icon->GetNode());
            if (rect.min.y < shown.min.y - 1 || rect.max.y > shown.max.y + 1) continue;
            ++whole;
            EXPECT_FALSE(rect.Overlaps(up) || rect.Overlaps(down))
                << "an arrow over an icon at " << width << "x" << height;
        }
        for (const Rect& rect : {shown, up, down}) {
            EXPECT_LE(rect.max.y, barBottom + 1) << "under the top bar at " << width << "x" << height;
            EXPECT_GE(rect.min.y, buttonsTop - 1) << "over the buttons below at " << width << "x" << height;
        }

        if (height > width) {
            EXPECT_EQ(whole, 4);
            continue;
        }
        const float length = ScreenRect(column.icons[0]->GetNode()).Size().y,
                    pitch = ScreenRect(column.icons[0]->GetNode()).max.y - ScreenRect(column.icons[1]->GetNode()).max.y;
        const int fit = static_cast<int>(std::floor((barBottom - columnBottom - length) / std::abs(pitch))) + 1;
        EXPECT_EQ(whole, fit) << width << "x" << height;
        EXPECT_GE(whole, 3) << width << "x" << height;
    }
}

TEST_F(TownScreenTest, TheSidePanelScrollsEveryWayAndItsArrowsCoverNoIcon) {
    game.Resize(640, 960);
    game.Boot(RestoredUpTo("10"));
    SideColumnOfSales column;
    const auto& icons = column.icons;
    game.Wait(1.5f);

    auto& view = Hud().GetNode().ById("offersPanel").ById("scroll").Require<ScrollView>();
    ASSERT_GT(view.MaxOffset(), 0);
    // It opens at the start of its scrolling, its lower end.
    EXPECT_EQ(view.Offset(), view.MaxOffset());
    const auto arrowsCoverNoIcon = [&] {
        const Rect up = ScreenRect(Hud().GetNode().ById("scrollUp")),
                   down = ScreenRect(Hud().GetNode().ById("scrollDown"));
        const Rect shown = ScreenRect(view.GetNode());
        for (const auto& icon : icons) {
            // What shows of the icon: the column hides the rest.
            Rect rect = ScreenRect(icon->GetNode());
            rect.min = glm::max(rect.min, shown.min);
            rect.max = glm::min(rect.max, shown.max);
            if (rect.min.x >= rect.max.x || rect.min.y >= rect.max.y) continue;
            EXPECT_FALSE(rect.Overlaps(up)) << "under the up arrow at " << view.Offset();
            EXPECT_FALSE(rect.Overlaps(down)) << "under the down arrow at " << view.Offset();
        }
    };
    arrowsCoverNoIcon();

    game.Tap("TownMainUI/scrollUp");
    game.Wait(0.5f);
    const float stepped = view.Offset();
    EXPECT_LT(stepped, view.MaxOffset());
    arrowsCoverNoIcon();

    // A finger that pulls the column down goes further up it.
    const Vec2 from(ScreenRect(view.GetNode()).Center().x, Screen::Size().y / 2);
    game.Drag(from, from - Vec2(0, 300), 0.3f);
    game.Wait(1);
    const float dragged = view.Offset();
    EXPECT_LT(dragged, stepped);

    Input::Scroll(from, Vec2(0, -1));
    game.Wait(0.5f);
    EXPECT_GT(view.Offset(), dragged);

    game.Tap("TownMainUI/scrollDown");
    game.Wait(0.5f);
    EXPECT_GT(view.Offset(), dragged);
    arrowsCoverNoIcon();
}

}  // namespace
}  // namespace Kavro

namespace Kavro {
namespace {

// Once the day's gift is taken and the window says to come back tomorrow, only its veil closes it: its close button
// stays in place and takes no taps, and neither does the message.
TEST_F(TownScreenTest, TheDailyGiftsLastWordIsClosedByItsVeil) {
    game.Boot(RestoredUpTo("10"));
    Progress().DailyBonusState = {3, 0, DailyBonusState::Today(), true};
    UiManager::CreateUi<DailyBonusUI>(game.Session()).Initialize();
    game.WaitUntil([&] { return game.FindControl("DailyBonusUI/spinButton") != nullptr; }, "the spin", 10);
    game.Tap("DailyBonusUI/spinButton");
    EXPECT_EQ(game.FindControl("DailyBonusUI/closeButton"), nullptr);
    game.Wait(5);
    game.Tap("DailyBonusUI/veil");
    const Node& message = UiManager::GetUI<DailyBonusUI>()->GetNode().ById("comeTomorrow");
    game.WaitUntil([&] { return message.IsActiveSelf(); }, "the last word", 10);
    game.Wait(0.5f);
    EXPECT_EQ(game.FindControl("DailyBonusUI/closeButton"), nullptr);
    EXPECT_EQ(game.FindControl("DailyBonusUI/popupButton"), nullptr);
    game.Tap("DailyBonusUI/veil");
    game.WaitUntil([&] { return !game.IsOpen("DailyBonusUI"); }, "the window to close", 5);
}

}  // namespace
}  // namespace Kavro
