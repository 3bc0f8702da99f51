// An event's own map in the running game, with the shipped calendar and bundles served in-process: its opening, the
// looks of its levels before and after a win, the briefing that its next level opens, and the crossings that a lost
// level of the ferry would send back.
#include "battlepass/BPManager.h"
#include "core/sound/SoundManager.h"
#include "events/EventGameTest.h"
#include "events/SECommands.h"
#include "events/SEDecorators.h"
#include "events/SELevel.h"
#include "events/SEModel.h"
#include "events/map/LevelMap.h"
#include "events/map/SECore.h"
#include "events/map/SELoader.h"
#include "events/map/SEMapEvents.h"
#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "match3/screens/briefing/BriefingUI.h"
#include "match3/screens/defeat/PreDefeatUI.h"
#include "match3/screens/win/WinUI.h"
#include "platform/base/Clock.h"
#include "platform/draw/Image.h"
#include "platform/draw/Label.h"
#include "platform/scene/Stage.h"
#include "platform/window/Screen.h"
#include "playtest/LevelDriver.h"
#include "playtest/TownDriver.h"
#include "progress/SessionTest.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/items/RewardHelper.h"
#include "progress/offers/OfferCommands.h"
#include "town/screen/MainUIBase.h"
#include "town/screen/TownScreenEvents.h"
#include "ui/loading/CurtainUI.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

class EventMapGameTest : public EventGameTest {
protected:
    // A player past the first levels, to whom the calendar brings the harvest fair.
    std::shared_ptr<SEModel> BootWithHarvestFair() {
        BootPastTheFirstLevels();
        std::shared_ptr<SEModel> model;
        game.WaitUntil(
            [&] {
                model = FindEvent<SEModel>([](const SEModel& staged) { return staged.BundleId() == "se_harvest"; });
                return model != nullptr;
            },
            "the harvest fair", 600);
        return model;
    }

    bool IsShown(const std::string& level, const char* look) {
        const Node* node = Stage::Root().FindById(level);
        return node && node->ById(look).IsActiveInHierarchy();
    }
};

TEST_F(EventMapGameTest, TheMapShowsTheNextLevelAndAWinMovesItOn) {
    const auto model = BootWithHarvestFair();
    Enter(model->OfferId(), SENoLevel);
    EXPECT_TRUE(model->IsLevelMapWelcomeCutsceneSeen());
    EXPECT_TRUE(IsShown("level1", "active"));
    EXPECT_TRUE(IsShown("level2", "locked"));
    EXPECT_FALSE(IsShown("level2", "active"));

    // Only the next level takes a tap; it opens that level's briefing.
    game.Tap("level1");
    game.WaitUntil([] { return UiManager::GetUI<SEBriefingUI>() != nullptr; }, "the briefing of level 1", 10);
    game.Tap("SEBriefingUI/closeButton");
    game.Wait(1);

    // Back after a win: the level is passed, the next one waits, and its briefing opens by itself.
    game.Session().CommandProcessor().Execute(
        FinishSEMatch3Command(LevelInfo(1, model->OfferId(), 0), Match3GameResult::PlayerWin, nullptr, model));
    Enter(model->OfferId(), 1);
    EXPECT_TRUE(IsShown("level1", "passed"));
    EXPECT_TRUE(IsShown("level2", "active"));
    game.WaitUntil([] { return UiManager::GetUI<SEBriefingUI>() != nullptr; }, "the briefing of level 2", 10);

    // Home leads back to the town.
    game.Tap("SEBriefingUI/closeButton");
    game.Wait(1);
    game.Tap("SEMainUI/homeButton");
    game.WaitForState("TownState");
}

// The curtains open on the map as soon as it runs smoothly: after the second that they take to close, its scene and
// its building, and the time they take to open.
TEST_F(EventMapGameTest, TheCurtainsOpenOnTheMapOnceItRunsSmoothly) {
    const auto model = BootWithHarvestFair();
    const double start = Time.time;
    game.Session().FSM.SetState(std::make_shared<ToSELoaderState>(game.Session(), model->OfferId(), SENoLevel,
                                                                  SENoLevel, SECoreInitialAction::None));
    game.WaitForState("SEGameState");
    EXPECT_LT(Time.time - start, 1.45 + 0.25);
}

// The town's music plays on the event's map. A map left for a map fades it out, and the map that comes starts it
// anew.
TEST_F(EventMapGameTest, AMapEnteredFromAMapHasItsMusic) {
    const auto model = BootWithHarvestFair();
    Enter(model->OfferId(), SENoLevel);
    Enter(model->OfferId(), SENoLevel);
    game.Wait(1);

    SoundManager& sounds = SoundManager::Instance();
    const SoundModel& theme = *sounds.GetModel(SoundIds::TownTheme);
    const auto source = std::ranges::find(sounds.Sources(), theme.Id, &SoundSource::Id);
    ASSERT_NE(source, sounds.Sources().end());
    EXPECT_TRUE(sounds.IsPlaying(theme));
    EXPECT_GT(source->Audio.Volume(), theme.Volume / 2);
}

// The event's map fades the town's music out as it is left for the battle pass's, whose loader starts it only when it
// comes from the town: the pass's map stays without it. Back on the event's map it starts anew.
TEST_F(EventMapGameTest, ThePassEnteredFromTheMapHasNoMusicAndTheMapEnteredFromThePassHasIt) {
    const auto model = BootWithHarvestFair();
    Enter(model->OfferId(), SENoLevel);
    SoundManager& sounds = SoundManager::Instance();
    const SoundModel& theme = *sounds.GetModel(SoundIds::TownTheme);
    const auto volume = [&] {
        const auto source = std::ranges::find(sounds.Sources(), theme.Id, &SoundSource::Id);
        return source != sounds.Sources().end() && sounds.IsPlaying(theme) ? source->Audio.Volume() : 0.0f;
    };
    ASSERT_GT(volume(), theme.Volume / 2);

    GameSession& session = game.Session();
    session.Managers.Get<BPManager>().AllModels().front()->OpenBP(false);
    game.WaitForState("BPGameState");
    game.Wait(3);
    EXPECT_LT(volume(), theme.Volume / 10);

    session.FSM.SetState(
        std::make_shared<ToSELoaderState>(session, model->OfferId(), SENoLevel, SENoLevel, SECoreInitialAction::None));
    game.WaitForState("SEGameState");
    game.Wait(3);
    EXPECT_GT(volume(), theme.Volume / 2);
}

// The event's icon opens its welcome, which the event's state remembers as seen.
TEST_F(EventMapGameTest, TheWelcomeIsRememberedAsSeen) {
    const auto model = BootWithHarvestFair();
    ASSERT_FALSE(model->State->WindowWasOpened);
    model->OnIconSlotClicked();
    game.WaitUntil([] { return UiManager::GetUI<SEWelcomePopup>() != nullptr; }, "the harvest's welcome", 10);
    EXPECT_TRUE(model->State->WindowWasOpened);
    // Its Play leads onto the event's map once the welcome has gone.
    game.Wait(1);
    game.Tap("SEWelcomePopup/playButton");
    game.WaitForState("SEGameState");
    EXPECT_EQ(UiManager::GetUI<SEWelcomePopup>(), nullptr);
}

// On the way onto the map the curtains show the event's own picture.
TEST_F(EventMapGameTest, TheCurtainsShowTheEventsPicture) {
    const auto model = BootWithHarvestFair();
    game.Session().FSM.SetState(std::make_shared<ToSELoaderState>(game.Session(), model->OfferId(), SENoLevel,
                                                                  SENoLevel, SECoreInitialAction::None));
    const auto shown = [] {
        const auto* curtain = UiManager::GetUI<CurtainUI>();
        if (!curtain) return false;
        const auto images = curtain->GetNode().GetAllInChildren<Image>();
        return std::ranges::any_of(
            images, [](const Image* image) { return image->GetSprite().Name() == "events/ground_harvest"; });
    };
    game.WaitUntil(shown, "the harvest's picture on the curtains", 10);
    game.WaitForState("SEGameState");
}

// The arrows that the map is asked to show, by the object they point at.
class Arrows : public ISubscriber<SEMapShowArrowEvent> {
public:
    Arrows() { Subscribe(); }
    void OnEvent(const SEMapShowArrowEvent& e) override { Targets.push_back(e.Target ? e.Target->Id() : ""); }
    std::vector<std::string> Targets;
};

// Asked where its rubies are won, the open map points at the chest of the next stage that pays them, never at one
// already paid; on another event's map it points at nothing.
TEST_F(EventMapGameTest, TheMapPointsAtTheNextChestThatPaysAnItem) {
    const auto model = BootWithHarvestFair();
    ASSERT_TRUE(game.Session().CommandProcessor().TryExecute(StartOfferCommand(model->OfferId())));
    for (int level = 1; level <= 3; ++level)
        game.Session().CommandProcessor().Execute(
            FinishSEMatch3Command(LevelInfo(level, model->OfferId(), 0), Match3GameResult::PlayerWin, nullptr, model));
    ASSERT_EQ(model->GetLevelsComplete(), 3);
    Enter(model->OfferId(), SENoLevel);
    ASSERT_TRUE(model->CanShowReward("ruby"));

    Arrows arrows;
    model->ShowReward("ruby");
    EXPECT_EQ(arrows.Targets, std::vector<std::string>{"chest7"});
    model->ShowReward("no_such_item");
    EXPECT_EQ(arrows.Targets.size(), 1u);

    game.Tap("SEMainUI/homeButton");
    game.WaitForState("TownState");
    model->ShowReward("ruby");
    EXPECT_EQ(arrows.Targets.size(), 1u);
}

// "Go" on a collection's element that a building drops takes the player from the map to the town, which points the
// building out once it has opened.
TEST_F(EventMapGameTest, AnElementsGoLeavesTheMapForItsBuildingInTheTown) {
    const auto model = BootWithHarvestFair();
    for (const char* item : {"item_hat_1", "item_mushroom_1"}) {
        const Reward reward(RewardType::Item, item, 1);
        RewardHelper::ApplyRewards(game.Session().PlayerProgress(), game.Session().GameData, {&reward, 1},
                                   ItemChangeReasonType::Admin);
    }
    Enter(model->OfferId(), SENoLevel);

    Heard<ShowBuildingHighlightEvent> highlights;
    game.Tap("collectionsTab/foldedState");
    game.Wait(1);
    game.Tap("item_mushroom_1");
    game.Tap("tooltipButton");
    game.WaitForState("TownState");
    game.Wait(1);
    ASSERT_THAT(highlights, testing::SizeIs(1));
    EXPECT_EQ(highlights.at(0).BuildingId, "2");
}

// A tap on a stage's chest shows what the stage pays over the map; a tap on the next level puts it away as its
// briefing opens.
TEST_F(EventMapGameTest, AChestsTapShowsItsRewardsUntilALevelIsTapped) {
    const auto model = BootWithHarvestFair();
    Enter(model->OfferId(), SENoLevel);
    auto* mainUI = UiManager::GetUI<SEMainUI>();
    ASSERT_TRUE(mainUI);
    const auto& tooltip = mainUI->GetNode().FindById("tooltip")->Require<SETooltip>();
    EXPECT_FALSE(tooltip.IsShown());

    game.Tap("chest3");
    game.Wait(0.3f);
    EXPECT_TRUE(tooltip.IsShown());
    EXPECT_EQ(tooltip.Rewards(), model->GetLevelRewards(3).value_or(std::vector<Reward>{}));

    game.Tap("level1");
    game.WaitUntil([] { return UiManager::GetUI<SEBriefingUI>() != nullptr; }, "the briefing of level 1", 10);
    EXPECT_FALSE(tooltip.IsShown());
}

// A chest's tooltip stands above the chest and points down at it; near the top of the screen it hangs below the chest
// and points up instead; near a side its bubble keeps inside the screen and its arrow as near the chest as the
// bubble's corners allow.
TEST_F(EventMapGameTest, AChestsTooltipHangsBelowItNearTheTopAndKeepsItsArrowOnTheBubble) {
    const auto model = BootWithHarvestFair();
    Enter(model->OfferId(), SENoLevel);
    auto* mainUI = UiManager::GetUI<SEMainUI>();
    ASSERT_TRUE(mainUI);
    Node& tooltip = *mainUI->GetNode().FindById("tooltip");
    const Node& bounds = *tooltip.Parent()->Parent();
    const Rect screen = bounds.WorldRect();
    const Node& bubble = *tooltip.FindById("bubble");
    const Node& down = *tooltip.FindById("arrowDown");
    const Node& up = *tooltip.FindById("arrowUp");
    const std::vector<Reward> rewards{Reward(RewardType::Item, "ruby", 15)};
    const Vec2 middle = screen.Center();
    struct Case {
        const char* where;
        Vec2 at;
        bool below;
    };
    for (const auto& [where, at, below] :
         {Case{"middle", middle, false}, Case{"top", Vec2(middle.x, screen.max.y - 40), true},
          Case{"left", Vec2(screen.min.x + 20, middle.y), false},
          Case{"top right", Vec2(screen.max.x - 20, screen.max.y - 40), true}}) {
        SCOPED_TRACE(where);
        mainUI->ShowTooltipAtUIPosition(3, rewards, Vec3(at, 0));
        game.Wait(0.3f);
        const Node& arrow = below ? up : down;
        EXPECT_EQ(up.IsActiveSelf(), below);
        EXPECT_EQ(down.IsActiveSelf(), !below);
        const Rect box = bubble.WorldRect();
        EXPECT_LE(box.max.y, screen.max.y);
        // A bubble is pushed back by whole pixels of overhang: less than one may remain.
        EXPECT_GT(box.min.x, screen.min.x - 1);
        EXPECT_LT(box.max.x, screen.max.x + 1);
        // The arrow stands on the side of the bubble that faces the chest.
        if (below) {
            EXPECT_LT(box.max.y, at.y);
        } else {
            EXPECT_GT(box.min.y, at.y);
        }
        const float x = arrow.WorldPosition().x;
        EXPECT_GE(x, tooltip.FindById("arrowMinX")->WorldPosition().x - 0.5f);
        EXPECT_LE(x, tooltip.FindById("arrowMaxX")->WorldPosition().x + 0.5f);
        if (at.x > box.min.x + 100 && at.x < box.max.x - 100) {
            EXPECT_NEAR(x, at.x, 0.5f);
        }
    }
}

// A level's win shows the prize of its stage, the richer the later the stage, and its bar fills up to the level
// just won a moment after the window opens.
TEST_F(EventMapGameTest, ALevelsWinShowsItsStagesPrizeAndFillsItsBar) {
    const auto model = BootWithHarvestFair();
    static const Match3::Match3GameStatistics statistics;
    // The harvest's stages end at levels 3, 7 and 10.
    for (const auto& [level, prize, before, after] :
         {std::tuple(1, "se_prize_1", 0.0f, 1 / 3.0f), std::tuple(5, "se_prize_2", 1 / 4.0f, 2 / 4.0f),
          std::tuple(9, "se_prize_3", 1 / 3.0f, 2 / 3.0f)}) {
        SCOPED_TRACE(level);
        WinUIBase& window = model->CreateWinUI(level);
        window.Initialize(LevelInfo(level, model->OfferId(), 0), statistics, nullptr, {});
        const auto& icon = window.GetNode().FindById("progressRewardIcon")->Require<Image>();
        const auto& bar = window.GetNode().FindById("progressBar")->Require<Image>();
        EXPECT_EQ(icon.GetSprite().Name(), std::string("items/") + prize);
        EXPECT_NEAR(bar.Fill(), before, 1e-4);
        game.Wait(1.5);
        EXPECT_NEAR(bar.Fill(), after, 1e-4);
        window.CloseUI();
        game.Wait(0.2);
    }
}

// The last level of a stage: its rewards are the stage's chest's to hand out, and its win window lists none of them.
TEST_F(EventMapGameTest, AStagesWinLeavesItsRewardsToTheChest) {
    const auto model = BootWithHarvestFair();
    static const Match3::Match3GameStatistics statistics;
    auto* window = dynamic_cast<SEWinStageUI*>(&model->CreateWinUI(3));
    ASSERT_NE(window, nullptr);
    const auto rewards = model->GetLevelRewards(3).value_or(std::vector<Reward>{});
    ASSERT_FALSE(rewards.empty());
    window->Initialize(LevelInfo(3, model->OfferId(), 0), statistics, nullptr, rewards);
    game.Wait(0.5f);
    EXPECT_FALSE(window->RewardPanel().GetNode().IsActiveInHierarchy());
    window->TweenOutAndClose(true);
    game.WaitUntil([] { return UiManager::GetUI<SEStageRewardUI>() != nullptr; }, "the stage's chest", 10);
    // Paid already, the chest's rubies are not counted in the top bar while it is still closed.
    game.Wait(1);
    const auto* hud = UiManager::GetUI<MainUIBase>();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->GetNode().ById("topPanel").Alpha(), 0);
}

// A level of the ferry lost after a crossing: the offer of more moves tells the crossings made, which the loss would
// send back to the start.
TEST_F(EventMapGameTest, ALostLevelOfTheFerryShowsTheCrossingsMadeOnTheOfferOfMoreMoves) {
    BootPastTheFirstLevels();
    const auto ferry = AwaitEvent<SEModel>(
        [](const SEModel& event) { return event.BundleId() == "se_ferry" && event.State->IsActive(); },
        "the ferry crossing");
    ASSERT_TRUE(ferry);
    ASSERT_EQ(ferry->StagedConfig()->StagedSEType, StagedSEType::Rollback);
    // Begun as its welcome begins it, and the first crossing made from the map.
    ASSERT_TRUE(game.Session().CommandProcessor().TryExecute(StartOfferCommand(ferry->OfferId())));
    Enter(ferry->OfferId(), SENoLevel);
    ASSERT_TRUE(game.Session().CommandProcessor().TryExecute(
        FinishSEMatch3Command(LevelInfo(1, ferry->OfferId(), 0), Match3GameResult::PlayerWin, nullptr, ferry)));

    // Back on the map the next level's briefing opens by itself.
    Enter(ferry->OfferId(), 1);
    game.WaitUntil([] { return UiManager::GetUI<SEBriefingUI>() != nullptr; }, "the briefing of level 2", 10);
    game.Tap("SEBriefingUI/playButton");
    LevelDriver::WaitForBoard(game);
    LevelDriver::RunOutOfMoves(game);

    const auto* slot = UiManager::GetUI<PreDefeatUI>()->GetNode().GetInChildren<SEPreDefeatSlot>();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->GetNode().ById("completed").Require<Label>().Text(), "1");
    EXPECT_EQ(slot->GetNode().ById("total").Require<Label>().Text(),
              "/" + std::to_string(ferry->GetTotalLevelsCount()));

    // The ferryman counts them too, beside him in portrait and elsewhere on a turned screen.
    const auto* counter = UiManager::GetUI<PreDefeatUI>()->GetNode().GetInChildren<SEPreDefeatCounter>();
    ASSERT_NE(counter, nullptr);
    const Node& badge = *counter->GetNode().FindById("counter");
    EXPECT_TRUE(badge.IsActiveInHierarchy());
    EXPECT_EQ(badge.ById("counterText").Require<Label>().Text(), "1/" + std::to_string(ferry->GetTotalLevelsCount()));
    EXPECT_EQ(badge.Parent()->Id(), "verticalContainer");
    const Vec2 upright = Screen::Size();
    game.Resize(static_cast<int>(upright.y), static_cast<int>(upright.x));
    game.Wait(0.5f);
    EXPECT_EQ(badge.Parent()->Id(), "horizontalContainer");
    game.Resize(static_cast<int>(upright.x), static_cast<int>(upright.y));
    game.Wait(0.5f);
    EXPECT_EQ(badge.Parent()->Id(), "verticalContainer");
}

// The last crossing of the ferry has no win window: the crossing's end is the final chest, on the map.
TEST_F(EventMapGameTest, TheLastCrossingOfTheFerryIsWonWithoutAWinWindow) {
    BootPastTheFirstLevels();
    const auto ferry = AwaitEvent<SEModel>(
        [](const SEModel& event) { return event.BundleId() == "se_ferry" && event.State->IsActive(); },
        "the ferry crossing");
    ASSERT_TRUE(ferry);
    ASSERT_TRUE(game.Session().CommandProcessor().TryExecute(StartOfferCommand(ferry->OfferId())));
    const int last = ferry->GetTotalLevelsCount();
    for (int level = 1; level < last; ++level)
        ASSERT_TRUE(game.Session().CommandProcessor().TryExecute(
            FinishSEMatch3Command(LevelInfo(level, ferry->OfferId(), 0), Match3GameResult::PlayerWin, nullptr, ferry)));

    Enter(ferry->OfferId(), last - 1);
    if (!UiManager::GetUI<SEBriefingUI>()) game.Tap("level" + std::to_string(last));
    game.WaitUntil([] { return UiManager::GetUI<SEBriefingUI>() != nullptr; }, "the last crossing's briefing", 10);
    game.Tap("SEBriefingUI/playButton");
    LevelDriver::WaitForBoard(game);
    // Won as the driver wins a level, without waiting on the level's screen: no window holds it there.
    bool winWindow = false;
    LevelDriver::MakeMove(game);
    Match3::Core().LevelTasksProgress->SetAllTasksCount(0);
    game.WaitUntil(
        [&] {
            const WinUIBase* win = UiManager::GetUI<WinUIBase>();
            winWindow = winWindow || (win && win->GetNode().IsActiveInHierarchy());
            return game.Session().FSM.CheatGetCurrentState()->Name() == "SEGameState";
        },
        "the map after the last crossing", 60);
    EXPECT_FALSE(winWindow);
    EXPECT_EQ(ferry->GetLevelsComplete(), last);
}

}  // namespace
}  // namespace Kavro
