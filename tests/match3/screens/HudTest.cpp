#include <set>

#include "core/Constants.h"
#include "core/files/ResourcesHelper.h"
#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/level/TurnsManager.h"
#include "match3/engine/view/BoardSpace.h"
#include "match3/mechanics/tricks/TrickManager.h"
#include "match3/screens/ScreensTest.h"
#include "match3/screens/help/MechanicTutorialUI.h"
#include "match3/screens/hud/Match3MainUI.h"
#include "match3/screens/purchase/BuyTrickUI.h"
#include "platform/controls/Button.h"
#include "platform/draw/Camera.h"
#include "platform/draw/Image.h"
#include "platform/motion/Animator.h"
#include "platform/scene/Stage.h"
#include "platform/window/Screen.h"
#include "playtest/Gallery.h"
#include "ui/texts/TextId.h"

namespace Kavro {
namespace {

using Match3::Core;
using namespace LevelDriver;

TEST_P(TurnedScreensTest, ATrickIsChosenPutAwayUsedAndBought) {
    SetCount("hummer", 1);
    SetCount("ruby", 500);
    Start(Endless);

    game.Tap("trick_hummer/button");
    EXPECT_TRUE(Core().TrickManager->IsTrickSelected());
    game.Tap(Vec2(4, 4));
    EXPECT_FALSE(Core().TrickManager->IsTrickSelected());
    game.Tap("trick_hummer/button");
    game.Tap("trick_hummer/button");
    EXPECT_FALSE(Core().TrickManager->IsTrickSelected());

    game.Tap("trick_hummer/button");
    TapCell(game, {2, 2});
    WaitForBoard(game);
    EXPECT_EQ(Count("hummer"), 0);
    EXPECT_EQ(Core().TurnsManager->Turns, 30);
    EXPECT_TRUE(Part<Match3MainUI>("trick_hummer").ById("buyIcon").IsActiveSelf());

    // The pack's size is told by the description alone, with no count beside the icon.
    game.Tap("trick_hummer/button");
    game.WaitForWindow("BuyTrickUI");
    std::vector<std::string> texts;
    for (const Label* label : UiManager::GetUI<BuyTrickUI>()->GetNode().GetAllInChildren<Label>())
        texts.push_back(label->Text());
    EXPECT_THAT(texts, testing::Not(testing::Contains(testing::StartsWith("x"))));
    game.Tap("BuyTrickUI/buyButton");
    EXPECT_GT(Count("hummer"), 0);
    EXPECT_EQ(TextOf(Part<Match3MainUI>("trick_hummer").ById("count")), std::to_string(Count("hummer")));
}

// A popup that makes way for the bank for want of rubies, and comes back as the bank closes, takes no press in its
// first moments again, even when the bank closed before the popup had gone: the second click of a double click on the
// bank's close would otherwise land on its Buy.
TEST_F(ScreensTest, APopupThatComesBackFromTheBankSettlesAgain) {
    Boot();
    SetCount("hummer", 0);
    SetCount("ruby", 0);
    Start(Endless);
    game.Tap("trick_hummer/button");
    // The bank closed at once, and after the popup had gone.
    for (const float inTheBank : {0.0f, 2.0f}) {
        game.Tap("BuyTrickUI/buyButton");
        game.WaitForWindow("BankUI");
        game.Wait(inTheBank);
        game.Tap("BankUI/closeButton");
        game.WaitUntil(
            [&] {
                return game.FindSettlingControl("BuyTrickUI/buyButton") || game.FindControl("BuyTrickUI/buyButton");
            },
            "the popup back");
        EXPECT_TRUE(game.FindSettlingControl("BuyTrickUI/buyButton")) << "it took presses at once, " << inTheBank;
        game.Wait(static_cast<float>(Button::SettleSeconds) + 0.1f);
        EXPECT_TRUE(game.FindControl("BuyTrickUI/buyButton")) << inTheBank;
    }
}

// The goal slots have one picture for big goals and one for every other size.
TEST_F(ScreensTest, OnlyABigGoalHasABigIcon) {
    Boot();
    Start(Goals);
    const Match3MainUI& hud = *UiManager::GetUI<Match3MainUI>();

    std::set<Match3::IconSizeType> sizes;
    for (const auto& task : Core().LevelTasksProgress->Tasks()) {
        const Match3::IconSizeType size = task->GetIconSize();
        sizes.insert(size);
        const float expected = size == Match3::IconSizeType::Big ? 1.12f : 1.0f;
        EXPECT_FLOAT_EQ(hud.GetTaskPanel().GetTaskSlot(*task).GetNode().ById("goalIcon").Scale().x, expected)
            << task->TaskData.RawType;
    }
    EXPECT_EQ(sizes.size(), 4u);
}

// The usage hint has no answer to the back key: the trick stays chosen, and the level is not given up.
TEST_F(ScreensTest, TheBackKeyLeavesAChosenTrickChosen) {
    Boot();
    Start(Endless);

    game.Tap("trick_bomb/button");
    ASSERT_TRUE(Core().TrickManager->IsTrickSelected());
    game.PressKey(Key::Back);
    game.Wait(0.5f);
    EXPECT_TRUE(Core().TrickManager->IsTrickSelected());
    EXPECT_FALSE(game.IsOpen("DontGiveUpUI"));
}

TEST_F(ScreensTest, TheGloveExplainsEachOfItsTwoTaps) {
    Boot();
    Start(Endless);

    game.Tap("trick_glove/button");
    EXPECT_EQ(TextOf(Part<Match3MainUI>("trickUse")), Localization::GetText(TextId::TrickGloveHintLabel));
    TapCell(game, {2, 2});
    EXPECT_EQ(TextOf(Part<Match3MainUI>("trickUse")), Localization::GetText(TextId::TrickGloveUseLabel));
}

TEST_F(ScreensTest, ResizingChangesNothingButTheLayout) {
    Boot();
    Progress().Items.AddInfinite("cat", 3600);
    Start(Endless);
    Match3MainUI& hud = *UiManager::GetUI<Match3MainUI>();
    const auto* mate = hud.MateLinker();

    game.Tap("trick_bomb/button");
    for (const Vec2 size : {Vec2(960, 640), Vec2(1400, 600), Vec2(800, 800), Vec2(400, 900)}) {
        game.Resize(static_cast<int>(size.x), static_cast<int>(size.y));
        game.Wait(0.5f);
        EXPECT_TRUE(Core().TrickManager->IsTrickSelected());
        EXPECT_EQ(hud.MateLinker(), mate);
        EXPECT_EQ(FindLayoutFaults(), std::vector<std::string>());
    }
    game.Tap(Vec2(4, 4));
    WaitForBoard(game);

    MakeMove(game);
    game.Resize(960, 640);
    WaitForBoard(game);
    WinAtOnce(game);
    game.Resize(640, 960);
    EXPECT_FALSE(hud.IsInputEnabled()) << "a won level could be given up";
}

// A screen of 960 x 640 leaves the least room beside the board.
TEST_F(ScreensTest, OnANarrowLandscapeScreenTheTricksAndTheMateKeepClearOfTheBoardAndTheEdge) {
    constexpr float Margin = 8;
    Boot();
    Progress().Items.AddInfinite("cat", 3600);
    game.Resize(960, 640);
    Start(Endless);
    game.Wait(0.5f);

    const Match3::IRect& cells = Core().Grid->Bounds;
    const float cell = Match3::Match3Utils::GridToHud({1, 0}).x - Match3::Match3Utils::GridToHud({0, 0}).x;
    const float boardRight = Match3::Match3Utils::GridToHud({cells.MaxX, cells.MinY}).x + cell / 2;
    const Rect room{Vec2(boardRight + Margin, Margin), Screen::Size() - Vec2(Margin)};

    std::vector<const Node*> parts{&UiManager::GetUI<Match3MainUI>()->MateLinker()->GetNode()};
    for (const char* trick : {"trick_hummer", "trick_bomb", "trick_color", "trick_glove"})
        parts.push_back(&Part<Match3MainUI>(trick));
    for (const Node* part : parts) {
        const Rect rect = ScreenRect(*part);
        EXPECT_EQ(rect.Intersection(room), rect) << part->Path();
    }
}

// In landscape the pet's left edge stands at a fixed column right of the board, with a quarter of the pet below the
// board's middle row, unless its figure would reach out of the screen there: then it moves in as far as it must, never
// onto the board. In portrait it stands centred above the board.
TEST_F(ScreensTest, ThePetStandsBesideTheBoardInLandscapeAndAboveItInPortrait) {
    using namespace Match3::Match3Utils;
    Boot();
    Progress().Items.AddInfinite("cat", 3600);
    Start(Narrow);
    const Node& pet = UiManager::GetUI<Match3MainUI>()->MateLinker()->GetNode();
    const auto figureRight = [&] {
        float right = ScreenRect(pet).max.x;
        for (const Image* image : pet.ById("figure").GetAllInChildren<Image>())
            right = std::max(right, ScreenRect(image->GetNode()).max.x);
        return right;
    };
    int movedIn = 0;
    for (const auto& [width, height] : {std::pair{1920, 1080}, {2400, 1080}, {1280, 1024}, {960, 640}, {640, 960}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        game.Resize(width, height);
        game.Wait(0.5f);
        const Match3::IRect& cells = Core().Grid->Bounds;
        const float middleX = static_cast<float>(cells.MinX + cells.MaxX) / 2;
        const float middleY = static_cast<float>(cells.MinY + cells.MaxY) / 2;
        const Rect rect = ScreenRect(pet);
        if (width < height) {
            const Vec2 anchor = WorldToHud(GridToWorld(middleX, -0.75f, 0));
            EXPECT_NEAR(rect.Center().x, anchor.x, 1);
            EXPECT_NEAR(rect.min.y, anchor.y, 1);
            continue;
        }
        const Vec2 anchor = WorldToHud(GridToWorld(8.75f, middleY + 0.5f, 0));
        EXPECT_NEAR(rect.min.y + rect.Height() / 4, anchor.y, 1);
        const float cell = GridToHud({1, 0}).x - GridToHud({0, 0}).x;
        EXPECT_LE(figureRight(), static_cast<float>(width));
        if (std::abs(rect.min.x - anchor.x) <= 1) continue;
        ++movedIn;
        EXPECT_LT(rect.min.x, anchor.x);
        EXPECT_GE(rect.min.x, WorldToHud(GridToWorld(static_cast<float>(cells.MaxX) + 0.5f, 0, 0)).x - 1);
        EXPECT_GT(figureRight(), static_cast<float>(width) - cell / 2) << "moved in further than it must";
    }
    EXPECT_GT(movedIn, 0) << "no screen left the figure too little room";
}

TEST_F(ScreensTest, TheSwitchesFollowAndChangeTheSettings) {
    Boot();
    Progress().SettingsState.Sound = false;
    Start(Endless);

    game.Tap("Match3MainUI/settingsButton");
    game.Tap("Match3SettingsUI/soundButton");
    game.Tap("Match3SettingsUI/musicButton");
    EXPECT_TRUE(Progress().SettingsState.Sound);
    EXPECT_FALSE(Progress().SettingsState.Music);
    // The report button asks before it sends anything.
    game.Tap("Match3SettingsUI/bugButton");
    game.WaitForWindow("PromptUI");
}

TEST_F(ScreensTest, EveryPreviewOfTheHelpBookPlaysThroughItsCaptions) {
    Boot();
    UiManager::GetOrCreateUi<MechanicTutorialUI>(game.Session()).Initialize();

    for (const auto& mechanic : game.Session().GameData.Templates().GetMatch3MechanicPreviewTemplates()) {
        GlobalEventManager::Publish(BookInfoMechanicSelected{mechanic.Id});
        Part<MechanicTutorialUI>("preview").GetInChildren<Animator>()->SetSpeed(20);

        for (const std::string& caption : mechanic.Description) {
            const std::string text = Localization::GetText(caption);
            game.WaitUntil([&] { return TextOf(Part<MechanicTutorialUI>("caption")) == text; }, caption, 2);
        }
    }
}

// Coming back to the game starts the page's preview over; its caption changes only as the new preview reaches its first
// phase, not at once.
TEST_F(ScreensTest, ThePreviewStartsOverOnReturnAndItsCaptionFollowsIt) {
    Boot();
    UiManager::GetOrCreateUi<MechanicTutorialUI>(game.Session()).Initialize();
    const auto& page = game.Session().GameData.Templates().GetMatch3MechanicPreviewTemplates().at(0);
    ASSERT_GE(page.Description.size(), 2u);
    const auto caption = [&] { return TextOf(Part<MechanicTutorialUI>("caption")); };
    const Animator* before = Part<MechanicTutorialUI>("preview").GetInChildren<Animator>();
    Part<MechanicTutorialUI>("preview").GetInChildren<Animator>()->SetSpeed(20);
    const std::string second = Localization::GetText(page.Description[1]);
    game.WaitUntil([&] { return caption() == second; }, "the preview's second phase", 2);

    Stage::SetFocused(false);
    Stage::SetFocused(true);
    EXPECT_NE(Part<MechanicTutorialUI>("preview").GetInChildren<Animator>(), before);
    EXPECT_EQ(caption(), second);
    game.WaitUntil([&] { return caption() == Localization::GetText(page.Description[0]); },
                   "the new preview's first phase", 2);
}

TEST_F(ScreensTest, TheHelpBookOpensOnlyPagesThatThePlayerHasMet) {
    Boot();
    Progress().TutorialsState = {};
    UiManager::GetOrCreateUi<MechanicTutorialUI>(game.Session()).Initialize("blast");
    game.Wait(1);

    EXPECT_TRUE(Progress().TutorialsState.IsMatch3MechanicTutorialComplete("blast"));
    EXPECT_TRUE(game.FindControl("mechanic_blast"));
    EXPECT_FALSE(game.FindControl("mechanic_star"));

    // Each button's icon stands at its picture's own size.
    const Node& icon = *Part<MechanicTutorialUI>("mechanic_blast").FindById("icon");
    EXPECT_EQ(icon.Size(), ResourcesHelper::LoadSprite("mechanic_blast", Constants::IconsAtlasPath).Size());
}

}  // namespace
}  // namespace Kavro
