// The mate window's "play" button with an event that pays the mate: the event's icon on the button, and where the
// button leads, from the town and from the event's own map.
#include "core/json/JsonHelper.h"
#include "events/EventGameTest.h"
#include "events/Marathon.h"
#include "events/SECommands.h"
#include "events/SETownIcon.h"
#include "events/map/SEMapEvents.h"
#include "gamedata/TextCells.h"
#include "match3/engine/level/BaseM3Context.h"
#include "match3/engine/level/LevelResult.h"
#include "match3/engine/level/M3Core.h"
#include "match3/mechanics/pets/MateData.h"
#include "match3/screens/briefing/MateWindows.h"
#include "platform/base/TypeName.h"
#include "platform/draw/Camera.h"
#include "platform/input/Input.h"
#include "playtest/LevelDriver.h"
#include "progress/PlayerProgress.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/offers/OfferCommands.h"
#include "town/icons/IconSlots.h"
#include "town/levels/LevelResultSteps.h"
#include "town/screen/TownMainUI.h"
#include "town/screen/TownScreenEvents.h"
#include "town/screen/TownState.h"

namespace Kavro {
namespace {

// Where the game is asked to point: at an icon of the town, or at an object of an event's map.
struct Pointers : GlobalEventSubscriber, ISubscriber<ShowOfferIconArrowEvent>, ISubscriber<SEMapShowArrowEvent> {
    Pointers() { Subscribe(); }
    void OnEvent(const ShowOfferIconArrowEvent& e) override { Icons.push_back(e.OfferId); }
    void OnEvent(const SEMapShowArrowEvent& e) override { MapTargets.push_back(e.Target ? e.Target->Id() : ""); }

    std::vector<std::string> Icons, MapTargets;
};

bool HasBadge(const IconSlotBase& icon) {
    return std::ranges::any_of(icon.GetNode().Children(), [](const Node* child) {
        return child->Name().find("OfferIconBadge") != std::string::npos;
    });
}

class MateSourceGameTest : public EventGameTest {
protected:
    // The harvest fair, made to pay the dog with its second stage's chest (after level 7); the player has a dog for
    // an hour and has seen every mate, so the briefing shows the dog.
    std::shared_ptr<SEModel> BootWithFairThatPaysTheDog() {
        BootPastTheFirstLevels();
        std::shared_ptr<SEModel> fair;
        game.WaitUntil(
            [&] {
                fair = FindEvent<SEModel>([](const SEModel& staged) { return staged.BundleId() == "se_harvest"; });
                return fair != nullptr;
            },
            "the harvest fair", 600);
        auto config = std::make_shared<SEConfig>();
        JsonHelper::Populate(R"({"id":"se_harvest","eventType":0,"StagedSEType":0,"Stages":[
                                   {"_lastLevelIndex":3,"_rewards":["Item=ruby=15"]},
                                   {"_lastLevelIndex":7,"_rewards":["Item=ruby=25","InfiniteItem=dog=3600"]},
                                   {"_lastLevelIndex":10,"_rewards":["Item=ruby=60"]}]})",
                             *config);
        fair->Config = config;
        GiveTheDog();
        return fair;
    }

    // A marathon whose first part pays the dog, drawn into its chest.
    std::shared_ptr<SEMarathonModel> BootWithMarathonThatPaysTheDog() {
        BootPastTheFirstLevels();
        auto marathon = AwaitEvent<SEMarathonModel>(
            [](const SEMarathonModel& model) { return model.State->IsActive(); }, "a marathon");
        EXPECT_TRUE(marathon);
        if (!marathon) return nullptr;
        marathon->MarathonState()->StageCollections = std::vector<SECollectionState>{
            {.Rewards = GameDataDeserializeHelper::DeserializeToListReward("InfiniteItem=dog=3600")}};
        EXPECT_TRUE(marathon->CanShowReward("dog"));
        GiveTheDog();
        return marathon;
    }

    void GiveTheDog() {
        PlayerProgress& progress = game.Session().PlayerProgress();
        progress.Items.AddInfinite("dog", 3600);
        progress.MatesState.Seen = {MateId::Cat, MateId::Dog, MateId::Parrot};
        progress.MatesState.SelectedMate = MateId::Dog;
    }

    // From the open briefing to the mate window, and the event icon on its "play" button.
    IconSlotBase* OpenMateWindow() {
        game.Tap("mateInfoButton");
        game.WaitForWindow("MateInfoUI");
        return UiManager::GetUI<MateInfoUI>()->GetNode().ById("eventIcon").GetInChildren<IconSlotBase>();
    }

    // Wins the level on the board, as a player would, and tells the mate that the win brought the pass, if any.
    std::optional<MateId> WinAndHearThePassesMate() {
        struct Heard {
            bool won = false;
            std::optional<MateId> mate;
        };
        auto heard = std::make_shared<Heard>();
        LevelResultSteps::Add(LevelResultStage::BattlePass, "heard mate",
                              [heard](const CommandContext&, const Match3::LevelResult& result) {
                                  heard->won = true;
                                  if (result.Mate) heard->mate = result.Mate->Id;
                              });
        LevelDriver::WinAtOnce(game);
        game.WaitUntil([&] { return heard->won; }, "the level's win", 60);
        return heard->mate;
    }

    static bool PlayShown() { return UiManager::GetUI<MateInfoUI>()->GetNode().ById("playItem").IsActiveInHierarchy(); }
};

TEST_F(MateSourceGameTest, InTheTownTheButtonShowsTheEventsIconAndPointsAtItsIconInThePanel) {
    const auto fair = BootWithFairThatPaysTheDog();
    LevelDriver::OpenBriefing(game, LevelDriver::AssignLevel(game, 15));

    const IconSlotBase* icon = OpenMateWindow();
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(dynamic_cast<const IconSlotSE*>(icon), nullptr);
    EXPECT_TRUE(PlayShown());
    EXPECT_EQ(icon->GetNode().LocalPosition(), Vec3(0));
    // A preview: no badge, though the event's window was never opened.
    ASSERT_FALSE(fair->State->WindowWasOpened);
    EXPECT_FALSE(HasBadge(*icon));
    EXPECT_FALSE(UiManager::GetUI<MateInfoUI>()->GetNode().ById("description").IsActiveInHierarchy());

    // A finger on the icon presses the button that carries it, once the window has come in.
    game.WaitUntil([&] { return game.FindControl("MateInfoUI/playItem") != nullptr; }, "the play button", 10);
    const Rect onIcon = ScreenRect(icon->GetNode());
    const Vec2 middle = (onIcon.min + onIcon.max) / 2.0f;
    EXPECT_EQ(Input::PressTargetAt(middle), &UiManager::GetUI<MateInfoUI>()->GetNode().ById("playItem"));

    Pointers pointers;
    game.Tap(middle);
    game.Wait(1);
    EXPECT_EQ(pointers.Icons, std::vector<std::string>{fair->OfferId()});
    EXPECT_TRUE(dynamic_cast<TownState*>(game.Session().FSM.CheatGetCurrentState()));
    EXPECT_FALSE(UiManager::GetUI<BriefingUI>());
    // The arrow stands at the fair's icon in the side panel.
    const auto* town = UiManager::GetUI<TownMainUI>();
    ASSERT_NE(town, nullptr);
    const auto icons = town->GetNode().GetAllInChildren<IconSlotSE>();
    const auto withArrow = std::ranges::find_if(
        icons, [](const IconSlotSE* slot) { return slot->GetNode().GetInChildren<IconSlotArrow>() != nullptr; });
    ASSERT_NE(withArrow, icons.end());
    // The panel's own icon of the unopened fair has the badge that the preview lacks.
    EXPECT_TRUE(HasBadge(**withArrow));
}

TEST_F(MateSourceGameTest, OnTheEventsMapTheButtonPointsAtTheChestThatPaysTheMate) {
    const auto fair = BootWithFairThatPaysTheDog();
    ASSERT_TRUE(game.Session().CommandProcessor().TryExecute(StartOfferCommand(fair->OfferId())));
    Enter(fair->OfferId(), SENoLevel);
    game.Tap("level1");
    game.WaitUntil([] { return UiManager::GetUI<SEBriefingUI>() != nullptr; }, "the briefing of level 1", 10);

    ASSERT_NE(OpenMateWindow(), nullptr);
    Pointers pointers;
    game.Tap("MateInfoUI/playItem");
    game.Wait(1);
    EXPECT_EQ(pointers.MapTargets, std::vector<std::string>{"chest7"});
    EXPECT_TRUE(pointers.Icons.empty());
    EXPECT_TRUE(dynamic_cast<SEGameState*>(game.Session().FSM.CheatGetCurrentState()));
    EXPECT_FALSE(UiManager::GetUI<SEBriefingUI>());
}

// The mate picked in an event level's briefing comes into the level.
TEST_F(MateSourceGameTest, TheMatePickedInAnEventsBriefingPlaysTheLevel) {
    const auto fair = BootWithFairThatPaysTheDog();
    ASSERT_TRUE(game.Session().CommandProcessor().TryExecute(StartOfferCommand(fair->OfferId())));
    Enter(fair->OfferId(), SENoLevel);
    game.Tap("level1");
    game.WaitUntil([] { return UiManager::GetUI<SEBriefingUI>() != nullptr; }, "the briefing of level 1", 10);
    game.Tap("SEBriefingUI/playButton");
    LevelDriver::WaitForBoard(game);
    const auto& mate = Match3::M3Core::Instance().Context->Mate;
    ASSERT_NE(mate, nullptr);
    EXPECT_EQ(mate->Id, MateId::Dog);

    // Won, the level goes to the pass with its mate, for a task of winning with one.
    EXPECT_EQ(WinAndHearThePassesMate(), std::optional(MateId::Dog));
}

// The same for a marathon's level: the mate picked in its briefing comes with the win to the pass.
TEST_F(MateSourceGameTest, AMarathonsLevelWonWithTheMateGoesToThePassWithIt) {
    const auto marathon = BootWithMarathonThatPaysTheDog();
    ASSERT_TRUE(marathon);
    marathon->MarathonState()->WelcomeSceneSeen = true;
    marathon->SetWelcomeCutsceneCompleted();
    Enter(marathon->OfferId(), SENoLevel);
    game.Tap("level1");
    game.WaitUntil([] { return UiManager::GetUI<SEBriefingUI>() != nullptr; }, "the briefing of level 1", 10);
    game.Tap("SEBriefingUI/playButton");
    LevelDriver::WaitForBoard(game);
    ASSERT_EQ(Match3::M3Core::Instance().Context->LevelInfo.LevelGroup, marathon->OfferId());

    EXPECT_EQ(WinAndHearThePassesMate(), std::optional(MateId::Dog));
}

// The states entered and the icons pointed at, in their order.
struct Itinerary : GlobalEventSubscriber, ISubscriber<OnGameStateEnterEvent>, ISubscriber<ShowOfferIconArrowEvent> {
    Itinerary() { Subscribe(); }

    void OnEvent(const OnGameStateEnterEvent& e) override { Stops.push_back(TypeName(typeid(*e.GameState))); }
    void OnEvent(const ShowOfferIconArrowEvent& e) override { Stops.push_back(e.OfferId); }

    std::vector<std::string> Stops;
};

// From the briefing that a lost level offers, the button goes back to the town once and points at the fair's icon
// there.
TEST_F(MateSourceGameTest, FromALostLevelTheButtonTravelsOnceAndPointsAtTheEventsIcon) {
    const auto fair = BootWithFairThatPaysTheDog();
    LevelDriver::StartLevel(game, 15);
    LevelDriver::RunOutOfMoves(game);
    game.Tap("PreDefeatUI/closeButton");
    ASSERT_NE(OpenMateWindow(), nullptr);

    Itinerary itinerary;
    game.Tap("MateInfoUI/playItem");
    game.WaitForState("TownState");
    // The arrow waits its turn in the town's queue behind what the town opens on the way in.
    game.WaitClearing([&] { return itinerary.Stops.size() >= 3; }, "the arrow at the fair's icon", 60);
    EXPECT_EQ(itinerary.Stops, (std::vector<std::string>{"ToTownLoaderState", "TownState", fair->OfferId()}));
}

// A marathon whose first part pays the dog, drawn into its chest: the button carries the marathon's own icon, bound as
// the side panel binds it, and points at the marathon's icon in the town.
TEST_F(MateSourceGameTest, AMarathonThatPaysTheMateShowsItsOwnIconOnTheButton) {
    const auto marathon = BootWithMarathonThatPaysTheDog();
    LevelDriver::OpenBriefing(game, LevelDriver::AssignLevel(game, 15));

    const IconSlotBase* icon = OpenMateWindow();
    ASSERT_NE(dynamic_cast<const IconSlotMarathon*>(icon), nullptr);
    Pointers pointers;
    game.Tap("MateInfoUI/playItem");
    game.Wait(1);
    EXPECT_EQ(pointers.Icons, std::vector<std::string>{marathon->OfferId()});
}

// On the map of an event that does not pay the mate, the button leaves for the town and points at the icon of the
// one that does, once there.
TEST_F(MateSourceGameTest, OnAnotherEventsMapTheButtonLeavesForTheTownAndPointsThere) {
    const auto marathon = BootWithMarathonThatPaysTheDog();
    ASSERT_TRUE(marathon);
    const auto fair = FindEvent<SEModel>([](const SEModel& staged) { return staged.State->IsActive(); });
    ASSERT_TRUE(fair);
    ASSERT_FALSE(fair->CanGiveReward("dog", game.Session().GameData, game.Session().PlayerProgress()));
    game.Session().CommandProcessor().TryExecute(StartOfferCommand(fair->OfferId()));
    Enter(fair->OfferId(), SENoLevel);
    game.Tap("level1");
    game.WaitUntil([] { return UiManager::GetUI<SEBriefingUI>() != nullptr; }, "the briefing of level 1", 10);
    ASSERT_NE(dynamic_cast<const IconSlotMarathon*>(OpenMateWindow()), nullptr);

    Itinerary itinerary;
    game.Tap("MateInfoUI/playItem");
    game.WaitForState("TownState");
    game.WaitClearing([&] { return itinerary.Stops.size() >= 3; }, "the arrow at the marathon's icon", 60);
    EXPECT_EQ(itinerary.Stops, (std::vector<std::string>{"ToTownLoaderState", "TownState", marathon->OfferId()}));
}

// Once the chest is paid the fair no longer pays the dog, and the button is not offered.
TEST_F(MateSourceGameTest, AnEventWhoseChestIsPaidIsNoSource) {
    const auto fair = BootWithFairThatPaysTheDog();
    ASSERT_TRUE(game.Session().CommandProcessor().TryExecute(StartOfferCommand(fair->OfferId())));
    for (int level = 1; level <= 7; ++level)
        ASSERT_TRUE(game.Session().CommandProcessor().TryExecute(
            FinishSEMatch3Command(LevelInfo(level, fair->OfferId(), 0), Match3GameResult::PlayerWin, nullptr, fair)));
    LevelDriver::OpenBriefing(game, LevelDriver::AssignLevel(game, 15));
    EXPECT_EQ(OpenMateWindow(), nullptr);
    EXPECT_FALSE(PlayShown());
}

}  // namespace
}  // namespace Kavro
