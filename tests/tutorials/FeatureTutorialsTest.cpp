/*
 * Plays the lessons on tricks, boosters, mates, prize pieces, collections and level mechanics in a
 * running game, and checks both what is on the screen and the flags that record a lesson as done.
 * A test brings about its situation with a Meet call or by setting flags, taps controls by name,
 * and then reads the player's progress and the running level through Core(). Core() speaks of the
 * current level, so it is read once a board or a lesson is up. Tests that need a second level
 * leave the first one before they open the next briefing. Many end with a real move, which shows
 * that the lesson has let go of the board.
 */
#include "core/TownLevels.h"
#include "match3/engine/chips/Chip.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/level/BaseM3Context.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/TurnsManager.h"
#include "match3/mechanics/tricks/TrickManager.h"
#include "match3/screens/briefing/BriefingUI.h"
#include "match3/screens/hud/TrickPanel.h"
#include "match3/screens/level/LevelFlowEvents.h"
#include "platform/base/TypeName.h"
#include "platform/draw/Camera.h"
#include "platform/scene/Stage.h"
#include "platform/window/Screen.h"
#include "progress/items/BoosterHelper.h"
#include "progress/items/Consumables.h"
#include "tutorials/TutorialManager.h"
#include "tutorials/TutorialTest.h"
#include "tutorials/framework/BaseTutorial.h"
#include "tutorials/level/Match3MechanicTutorialManager.h"
#include "tutorials/overlay/TutorialWindows.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/widgets/TutorialWidgets.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

using Match3::Core;
using namespace TutorialDriver;
using testing::Contains;
using testing::ElementsAre;

// Steps shared by the tests here and by the trick suite derived from it. They act on the game as
// the last step left it and do not boot it themselves.
class FeatureTutorialsTest : public TutorialTest {
protected:
    // An idle queue alone would not show that taps reach the board, so a move is made as well and
    // has to cost a turn.
    void ExpectPlayableBoard() {
        LevelDriver::WaitForBoard(game);
        EXPECT_TRUE(Match3ActionQueueManager::Instance().IsIdle());

        // Copied before the move, because the counter itself goes down: from 20 the wait ends at
        // 19.
        const int turns = Core().TurnsManager->Turns;
        LevelDriver::MakeMove(game);
        game.WaitUntil([&] { return Core().TurnsManager->Turns < turns; }, "a move");
    }

    // Publishes the exit event directly, so no window has to be tapped through, and returns only
    // in the town, where the next briefing can be opened.
    void LeaveLevel() {
        GlobalEventManager::Publish(Match3FinishEvent{Match3FinishEvent::FinishReason::Exit});
        game.WaitForState("TownState");
    }

    // Returns right after the tap on Play. The level may still be loading, so callers wait for its
    // state or its lesson themselves.
    void StartLevelWithMate(MateId mate) {
        MeetMate(game, mate);
        game.Tap("TutorialUnlockMatesUI/screenButton");
        game.Tap("playButton");
    }

    // Closes each, and returns how many there were.
    int ReadHelpPagesOf(int levelId) {
        LevelDriver::OpenBriefing(game, LevelDriver::AssignLevel(game, levelId));
        game.Tap("playButton");
        game.WaitForState("Match3State");

        int pages = 0;
        // The idle queue is the end mark, not a missing button: between two pages there may be no
        // button for a moment while the queue is still busy. Such a round only waits a second and
        // counts no page.
        for (; !Match3ActionQueueManager::Instance().IsIdle(); game.Wait(1)) {
            if (!game.FindControl("MechanicTutorialUI/okButton")) continue;
            game.Tap("MechanicTutorialUI/okButton");
            ++pages;
        }
        return pages;
    }
};

// The parameter is the trick under test; each test of this suite runs once for every TrickId.
class TrickTutorialTest : public FeatureTutorialsTest, public testing::WithParamInterface<TrickId> {};

TEST_P(TrickTutorialTest, TheTrickIsUsedOnceAndTheLevelGoesOn) {
    const TrickId trick = GetParam();
    MeetTrick(game, trick);
    game.WaitUntil([&] { return game.FindControl("maskButton"); }, "the trick's window");
    // Read once the lesson is up and before the trick is used, so anything granted on the way is
    // already counted and the difference at the end is the use alone.
    const int stock = Progress().Items.GetItemCount(TrickHelper::GetTrickItemId(trick));

    game.Tap("maskButton");
    // The flag is set by the tap on the button, before the trick is used on the board.
    EXPECT_TRUE(TrickHelper::IsTrickTutorialCompleted(Progress(), trick));
    ASSERT_TRUE(Core().TrickManager->IsTrickSelected());

    // Takes a pointer so that it can also be asked about a neighbour that is not there, where
    // GetChip gives null.
    const auto isPlain = [](const Match3::Chip* chip) {
        return chip && chip->Properties.IsSimpleColorChip && chip->CanSwapNow();
    };
    // Collects chips whose right neighbour is plain too. The glove needs such a pair; the other
    // tricks use just the first cell of it.
    const auto pairs = Core().Grid->GetChipsByFunc([&](Match3::Chip& chip) {
        return isPlain(&chip) && isPlain(Core().Grid->GetChip(chip.Pos + Match3::IPoint(1, 0)));
    });
    // Takes a pair from the middle of the list: of 9 pairs, index 4. With no pair, at(0) throws
    // and the test fails instead of reading past the end.
    const Match3::IPoint cell = pairs.at(pairs.size() / 2)->Pos;
    game.Wait(0.5f);
    LevelDriver::TapCell(game, cell);
    // The glove works on two cells, so it gets a second tap on the right neighbour, which the
    // search above found plain.
    if (trick == TrickId::trickGlove) LevelDriver::TapCell(game, cell + Match3::IPoint(1, 0));

    // Gives the trick's effect time to run out before the stock and the board are looked at.
    game.Wait(5);
    EXPECT_EQ(Progress().Items.GetItemCount(TrickHelper::GetTrickItemId(trick)), stock - 1);
    ExpectPlayableBoard();
}

// A trick opens on the level that its template names, through its own lesson there; one level before, it is shut and
// its lesson waits.
TEST_P(TrickTutorialTest, TheTrickOpensThroughItsLessonOnTheLevelOfItsTemplate) {
    const TrickId trick = GetParam();
    game.Boot({.Prepare = [](GameSession& session) {
        // All four lessons are set back to untaught, whichever trick is the parameter, so the
        // flags do not depend on what a new session starts with.
        TutorialsState& flags = session.PlayerProgress().TutorialsState;
        flags.TrickHummerTutorialCompleted = flags.TrickBombTutorialCompleted = false;
        flags.TrickColorTutorialCompleted = flags.TrickGloveTutorialCompleted = false;
    }});
    const GameData& data = game.Session().GameData;
    // Read from the template, so the test follows when a trick is moved to another level.
    const int lessonLevel = data.Templates().GetTrickTemplate(trick).RequiresLevel;
    const auto play = [&](int levelId) {
        LevelDriver::OpenBriefing(game, LevelDriver::AssignLevel(game, levelId));
        game.Tap("playButton");
        game.WaitForState("Match3State");
    };

    play(lessonLevel - 1);
    // The level's own help pages come first.
    for (int i = 0; i < 400 && !LevelDriver::IsBoardReady(game); ++i) {
        if (game.FindControl("MechanicTutorialUI/okButton")) game.Tap("MechanicTutorialUI/okButton");
        // 400 rounds of a quarter second wait up to 100 seconds in all. If the board is still not
        // ready, the check below fails with a description of the screen.
        game.Wait(0.25f);
    }
    ASSERT_TRUE(LevelDriver::IsBoardReady(game)) << game.DescribeScreen();
    // A lesson could still open shortly after the board is ready, so its absence is checked only
    // after two more seconds.
    game.Wait(2);
    EXPECT_FALSE(Core().Context->IsTrickUnlocked(Progress(), data, trick)) << "open a level early";
    EXPECT_FALSE(UiManager::GetUI<TutorialMatch3TrickBaseUI>()) << "its lesson a level early";
    EXPECT_FALSE(TrickHelper::IsTrickTutorialCompleted(Progress(), trick));
    {
        // The lock stands beside the count: a locked trick still shows what the player owns, or the buy mark.
        const auto slots = Stage::Root().GetAllInChildren<TrickSlot>();
        // The slots are searched by the trick they hold, so their order in the panel does not
        // matter.
        const auto slot = std::ranges::find(slots, trick, &TrickSlot::TrickId);
        ASSERT_NE(slot, slots.end());
        const Node& node = (*slot)->GetNode();
        const int owned = Progress().Items.GetItemCount(data.Templates().GetTrickItemId(trick));
        EXPECT_TRUE(node.ById("locked").IsActiveInHierarchy());
        EXPECT_TRUE(node.ById("count").IsActiveInHierarchy());
        // The buy mark is expected exactly when nothing is owned: with 0 it shows, with 3 it does
        // not.
        EXPECT_EQ(node.ById("buyIcon").IsActiveInHierarchy(), owned == 0) << owned;
    }
    LeaveLevel();

    play(lessonLevel);
    // Waits for the lesson's window as well as the button, as the button is tapped next and must
    // belong to a lesson that has opened.
    game.WaitUntil([&] { return UiManager::GetUI<TutorialMatch3TrickBaseUI>() && game.FindControl("maskButton"); },
                   "the trick's lesson");
    EXPECT_TRUE(Core().Context->IsTrickUnlocked(Progress(), data, trick)) << "shut on its lesson's level";
    const auto slots = Stage::Root().GetAllInChildren<TrickSlot>();
    // Opening the trick must leave a single slot for it, not add a second beside the locked one.
    EXPECT_EQ(std::ranges::count(slots, trick, &TrickSlot::TrickId), 1);
    game.Tap("maskButton");
    EXPECT_TRUE(TrickHelper::IsTrickTutorialCompleted(Progress(), trick));
    EXPECT_TRUE(Core().TrickManager->IsTrickSelected());
}

// On a landscape screen the tricks stand low at the side, just where the bubble would otherwise come down.
TEST_P(TrickTutorialTest, OnALandscapeScreenTheBubbleLeavesTheArrowInSight) {
    // Resized before the lesson opens, so the bubble and the arrow are laid out for landscape from
    // the start.
    Screen::Resize(960, 640);
    MeetTrick(game, GetParam());
    game.WaitUntil([&] { return game.FindControl("maskButton"); }, "the trick's window");

    const auto* arrow = Stage::Root().GetInChildren<TutorialArrowUI>();
    const auto* message = Stage::Root().GetInChildren<TutorialMessageUI>();
    ASSERT_TRUE(arrow && message);
    // Ten looks a tenth of a second apart, from 0 to 0.9 seconds, since the arrow and the bubble
    // may move. Both places are read anew at each look, and the first overlap ends the test.
    for (int look = 0; look < 10; ++look, game.Wait(0.1f)) {
        const Rect bubble = ScreenRect(message->GetNode());
        ASSERT_FALSE(bubble.Overlaps(ScreenRect(arrow->GetNode().ById("picture")))) << "after " << look * 0.1f << " s";
    }
}

// The other tricks' buttons stand close around each one in landscape; the arrow comes from a side where none stands.
TEST_P(TrickTutorialTest, OnALandscapeScreenTheArrowLiesOverNoOtherTrick) {
    if (GetParam() == TrickId::trickGlove)
        GTEST_SKIP() << "the glove has a neighbour or the screen's edge on every side";
    Screen::Resize(960, 640);
    MeetTrick(game, GetParam());
    game.WaitUntil([&] { return game.FindControl("maskButton"); }, "the trick's window");

    const auto* arrow = Stage::Root().GetInChildren<TutorialArrowUI>();
    ASSERT_TRUE(arrow);
    const auto slots = Stage::Root().GetAllInChildren<TrickSlot>();
    // With fewer slots found, the loop below would have less to compare and could pass without
    // having seen every neighbour.
    ASSERT_EQ(slots.size(), 4u);
    for (int look = 0; look < 10; ++look, game.Wait(0.1f)) {
        const Rect picture = ScreenRect(arrow->GetNode().ById("picture"));
        for (const TrickSlot* slot : slots) {
            if (slot->TrickId() == GetParam()) continue;
            EXPECT_FALSE(picture.Overlaps(ScreenRect(slot->GetNode()))) << EnumName(slot->TrickId());
        }
    }
}

// The values come from the enum itself, so a trick added there is tested too. EnumName gives each
// run its name, which GoogleTest needs to be unique.
INSTANTIATE_TEST_SUITE_P(Each, TrickTutorialTest, testing::ValuesIn(EnumValues<TrickId>()),
                         [](const auto& trick) { return EnumName(trick.param); });

// The live features' tutorials are theirs alone, and each hears the events in its place of the fixed order.
TEST_F(FeatureTutorialsTest, AFeaturesTutorialTakesItsPlaceInTheFixedOrder) {
    game.Boot();
    // Makes no tutorial, as none is needed: each of the three names must be refused. The first two
    // are also found among the made tutorials below.
    const auto make = [](GameSession&) { return std::unique_ptr<BaseTutorial>(); };
    EXPECT_THROW(TutorialManager::AddTutorial("SEBlockersBriefingTutorial", make), std::invalid_argument);
    EXPECT_THROW(TutorialManager::AddTutorial("CollectionsTutorial", make), std::invalid_argument);
    EXPECT_THROW(TutorialManager::AddTutorial("NoSuchTutorial", make), std::invalid_argument);

    std::vector<std::string> order;
    for (const auto& tutorial : TutorialManager::Instance().Made()) order.push_back(TypeName(typeid(*tutorial)));
    // A name that is missing gets the place after the last, which equals the list's size. That is
    // why a place below the size proves that the tutorial is there.
    const auto place = [&order](std::string_view name) { return std::ranges::find(order, name) - order.begin(); };
    for (const char* name : {"SEBlockersBriefingTutorial", "TROMapTutorial", "ClansTutorial", "SERollBackMapTutorial"})
        EXPECT_LT(place(name), std::ssize(order)) << name;
    // Each place is compared with the next one only, so other tutorials may stand in between.
    // CollectionsTutorial needs no check of its own above: if it were missing, its place would not
    // be below that of TROMapTutorial.
    EXPECT_LT(place("SEBlockersBriefingTutorial"), place("CollectionsTutorial"));
    EXPECT_LT(place("CollectionsTutorial"), place("TROMapTutorial"));
    EXPECT_LT(place("TROMapTutorial"), place("ClansTutorial"));
    EXPECT_LT(place("ClansTutorial"), place("SERollBackMapTutorial"));
}

// Leaving the level closes the lesson without recording it, so the next start of the level shows
// it again.
TEST_F(FeatureTutorialsTest, ATrickLevelThatIsLeftTeachesAgainAndATapElsewhereEndsIt) {
    MeetTrick(game, TrickId::trickHummer);
    PlayUntilOpen("TutorialMatch3TrickHummerUI");
    LeaveLevel();
    EXPECT_FALSE(game.IsOpen("TutorialMatch3TrickHummerUI"));
    EXPECT_FALSE(Flags().TrickHummerTutorialCompleted);

    LevelDriver::OpenBriefing(game, "1");
    game.Tap("playButton");
    game.WaitForWindow("TutorialMatch3TrickHummerUI");
    // The tap goes to the screen and not to the trick's maskButton: the lesson counts as done, yet
    // no trick is selected.
    game.Tap("screenButton");

    EXPECT_TRUE(Flags().TrickHummerTutorialCompleted);
    EXPECT_FALSE(Core().TrickManager->IsTrickSelected());
    ExpectPlayableBoard();
}

TEST_F(FeatureTutorialsTest, EachBriefingIntroducesAndSelectsOneBooster) {
    MeetBoosters(game);
    // Plugged in after the setup, so the exact list checked below holds only what is recorded from
    // here on.
    funnel.PlugIn();

    // Two briefings are closed unplayed and a third is played. With one booster introduced in
    // each, that makes the three events below.
    for (int briefing = 0; briefing < 2; ++briefing) {
        game.Tap("TutorialUnlockBoosterUI/screenButton");
        game.Tap("BriefingUI/closeButton");
        game.Wait(1);
        LevelDriver::QueueBriefing(game, "1");
    }
    game.Tap("TutorialUnlockBoosterUI/screenButton");
    game.Tap("playButton");
    game.WaitForState("Match3State");

    EXPECT_THAT(funnel.Events, ElementsAre("14_booster_bomb_introduced", "15_booster_cross_introduced",
                                           "16_booster_lightning_introduced"));
    // Lightning is the booster of the third briefing, the one that is played, so its selection
    // must have been carried into the level.
    EXPECT_THAT(Core().Context->SelectedBoosters, Contains(BoosterId::LIGHTNING));
    EXPECT_TRUE(Flags().UnlockLightningTutorialCompleted);
}

// The note about a new booster leaves in sight the boosters' panel, whose heading and line below the slots it speaks
// of, upright and on each shape of screen held sideways.
// The boosters' panel that the note speaks of, and the goals and the Play button that the player goes on to.
TEST_F(FeatureTutorialsTest, TheBoosterNoteLeavesTheBoostersPanelTheGoalsAndPlayInSight) {
    MeetBoosters(game);
    for (const auto& [width, height] :
         {std::pair(640, 960), std::pair(960, 640), std::pair(1280, 720), std::pair(1920, 1080), std::pair(1024, 768),
          std::pair(2560, 1080), std::pair(720, 1440)}) {
        // The note stays open through all the sizes, so this also checks that it is laid out again
        // when the screen changes.
        game.Resize(width, height);
        game.Wait(1);
        // Looked up again at each size, so no pointer is kept across a change of layout.
        const auto* message = Stage::Root().GetInChildren<TutorialMessageUI>();
        const auto* briefing = UiManager::GetUI<BriefingUI>();
        ASSERT_TRUE(message && briefing);
        for (const Node* kept : {&briefing->GetNode().ById("boosters"), &briefing->GetNode().ById("goals"),
                                 &briefing->PlayButton().GetNode()}) {
            // The character is a node of its own inside the message and is measured separately, as
            // it may stand outside the message's rectangle.
            for (const Node* part : {&message->GetNode(), &message->GetNode().ById("character")}) {
                EXPECT_FALSE(ScreenRect(*part).Overlaps(ScreenRect(*kept)))
                    << part->Name() << " over " << kept->Name() << " at " << width << "x" << height;
            }
        }
    }
}

TEST_F(FeatureTutorialsTest, AMateIsIntroducedOnTheBriefingAndInItsFirstLevel) {
    StartLevelWithMate(MateId::Dog);
    EXPECT_TRUE(Flags().UnlockMateTutorialCompleted);

    game.WaitForWindow("TutorialMatch3MateUI");
    // The lesson in the level has two steps: this tap ends the mate's window, and the message that
    // follows needs a tap of its own.
    game.Tap("screenButton");
    game.Tap("TutorialMatch3MessageUI/screenButton");

    EXPECT_THAT(Flags().Match3MateTutorialCompleted, ElementsAre(MateId::Dog));
    ExpectPlayableBoard();
}

TEST_F(FeatureTutorialsTest, AMatesTutorialDoesNotOutliveItsLevel) {
    StartLevelWithMate(MateId::Parrot);
    game.WaitForState("Match3State");
    LeaveLevel();
    // The level was left before the mate's lesson was recorded, so the lesson must still be due on
    // the next start.
    EXPECT_TRUE(Flags().Match3MateTutorialCompleted.empty());

    LevelDriver::OpenBriefing(game, "1");
    game.Tap("playButton");
    game.WaitForWindow("TutorialMatch3MateUI");
    LeaveLevel();

    // This time the level is left with the lesson open. The window must go with the level, and
    // unlike a trick's lesson, this one counts as taught although it was not tapped.
    EXPECT_FALSE(game.IsOpen("TutorialMatch3MateUI"));
    EXPECT_THAT(Flags().Match3MateTutorialCompleted, ElementsAre(MateId::Parrot));
}

TEST_F(FeatureTutorialsTest, TheFirstPrizePieceIsPointedOut) {
    MeetPrizePiece(game);
    game.WaitForWindow("TutorialMatch3PrizePieceUI");
    // Recorded while the window is still open, before the tap that closes it.
    EXPECT_TRUE(Flags().PrizePieceTutorialCompleted);

    game.Tap("screenButton");
    ExpectPlayableBoard();
}

TEST_F(FeatureTutorialsTest, TheFirstCollectionIsFilledAndAssembled) {
    MeetCollections(game);
    PlayUntilOpen("TutorialCollectionsAssembleUI");
    // Reaching the assemble step is not enough: the flag is set only as the lesson is played on
    // from here.
    EXPECT_FALSE(Flags().CollectionsNewTutorialCompleted);

    PlayUntilSet(&TutorialsState::CollectionsNewTutorialCompleted);
    PlayUntilOpen("CollectionUnlockUI");
}

// Opened on a tall screen, the last collections window never asks for a tap, not even once the screen has turned.
TEST_F(FeatureTutorialsTest, TheAssembleStepAsksForNoTapOnceSeenUpright) {
    Screen::Resize(640, 960);
    MeetCollections(game);
    PlayUntilOpen("TutorialCollectionsAssembleUI");
    const auto* window = Stage::Root().GetInChildren<TutorialCollectionsAssembleUI>();
    ASSERT_NE(window, nullptr);
    // The handle can tell whether the line still exists after the turn. It is checked again before
    // it is used, in case the new layout has replaced the window.
    const Handle<const Node> line(window->GetNode().ById("tapToContinue"));
    EXPECT_FALSE(line->IsActiveInHierarchy());

    Screen::Resize(960, 640);
    game.Wait(0.5f);
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->IsActiveInHierarchy());
}

TEST_F(FeatureTutorialsTest, ACollectionThatCannotBeAssembledShowsItsRewardInstead) {
    MeetCollections(game);
    PlayUntilOpen("TutorialCollectionsFindUI");
    // The collection is emptied once the lesson has begun, so the lesson has to turn to the reward
    // step midway instead of going on to assemble.
    TutorialDriver::EmptyFirstCollection(game);

    PlayUntilOpen("TutorialCollectionsGetRewardUI");
    PlayUntilSet(&TutorialsState::CollectionsNewTutorialCompleted);
    EXPECT_TRUE(game.FindControl("SettingsUI/closeButton"));
}

TEST_F(FeatureTutorialsTest, AtMostThreeMechanicsAreIntroducedInALevel) {
    // The last of the first town, which brings many elements together.
    constexpr int BusyLevel = TownLevels::LastLevelOf(0);

    game.Boot();
    LevelDriver::StartLevel(game, BusyLevel);
    const std::vector<std::string> mechanics = Match3MechanicTutorialManager::GetMechanicsOnField();
    // Five are needed for the counts below: three pages on the first visit and two left for the
    // second.
    ASSERT_GE(mechanics.size(), 5u);
    LeaveLevel();

    // Starts from default flags, so whatever the first visit marked as taught is dropped. The
    // intro is set as done to keep its own lesson out of the way.
    TutorialsState fresh;
    fresh.IntroTutorialLevelCompleted = fresh.IntroTutorialCompleted = true;
    // Leaves exactly the first five untaught: with 8 mechanics on the field, indices 5, 6 and 7
    // are marked and 0 to 4 stay open.
    for (size_t i = 5; i < mechanics.size(); ++i) fresh.SetMatch3MechanicTutorialComplete(mechanics[i]);
    Flags() = fresh;

    EXPECT_EQ(ReadHelpPagesOf(BusyLevel), 3);
    // Index 2 is the last of the three taught and index 3 the first left over, which shows that
    // the pages follow the order of the list.
    EXPECT_TRUE(Flags().IsMatch3MechanicTutorialComplete(mechanics[2]));
    EXPECT_FALSE(Flags().IsMatch3MechanicTutorialComplete(mechanics[3]));
    LeaveLevel();

    // Only indices 3 and 4 are still untaught, so the second visit shows two pages, fewer than the
    // limit allows.
    EXPECT_EQ(ReadHelpPagesOf(BusyLevel), 2);
}

}  // namespace
}  // namespace Kavro
