// A new player's first sitting on a tall screen, where the town shows less of its width.
#include "offers/news/NewsMessageItem.h"
#include "platform/draw/Camera.h"
#include "platform/scene/Stage.h"
#include "platform/window/Screen.h"
#include "playtest/TownDriver.h"
#include "progress/levels/Match3LevelsHelper.h"
#include "town/map/TownBuildingView.h"
#include "town/map/TownEffects.h"
#include "town/screen/TownCore.h"
#include "tutorials/TutorialTest.h"
#include "tutorials/intro/TownTutorialState.h"

namespace Kavro {
namespace {

constexpr const char* FishermansHouse = "3";

class FirstSessionTest : public TutorialTest {
protected:
    void PlayTheFirstTwoLevels() {
        game.Boot({.SkipTutorials = false});
        PlayUntilOpen("TutorialBriefingIntroUI");
        game.Tap("playButton");
        TutorialDriver::PlayUntil(
            game,
            [&] {
                if (game.FindControl("SagaWinUI/okButton")) game.Tap("SagaWinUI/okButton");
                return game.StateName() == "TownState" &&
                       Match3LevelsHelper::GetCompletedSagaLevelCount(Progress()) == 2;
            },
            "the second win");
        SettleInTown(game);
    }

    bool HasNewsItem() const {
        const Node* scroll = Stage::Root().FindById("newsScroll");
        if (!scroll || scroll->Children().empty()) return false;
        return std::ranges::any_of(scroll->Child(0).Children(), [](const Node* item) {
            return item->IsActiveInHierarchy() && item->Get<NewsMessageItem>();
        });
    }

    BaseTownBuildingView& Building(const char* id) {
        TownCore* town = TutorialTown::CoreOf(game.Session().FSM.CheatGetCurrentState());
        if (!town || !town->FindBuildingById(id)) throw std::runtime_error("No town or no such building");
        return *town->FindBuildingById(id);
    }

    bool IsInView(const char* id) {
        const Vec2 centre = ScreenRect(Building(id).GetNode()).Center();
        return centre.x > 0 && centre.y > 0 && centre.x < Screen::Size().x && centre.y < Screen::Size().y;
    }
};

// The game asks for the manifest as it first enters the town, before any level is won, and then not for five minutes:
// the news that the services offer a new player are in the inbox by the second win.
TEST_F(FirstSessionTest, TheNewsAreInTheInboxByTheSecondWin) {
    game.Resize(720, 1440);
    PlayTheFirstTwoLevels();

    TapInTown(game, "newsTab/foldedState");
    game.WaitUntil([&] { return HasNewsItem(); }, "a news message in the inbox", 5);
}

// The level's building is looked at after the win, and the fisherman's house, whose quest can now be paid, lies off a
// tall screen: the quest button's gift marker leads there, to the arrow over it.
TEST_F(FirstSessionTest, OnATallScreenTheQuestButtonLeadsToTheHouseThatCanBeRestored) {
    game.Resize(720, 1440);
    PlayTheFirstTwoLevels();
    ASSERT_FALSE(IsInView(FishermansHouse));

    ASSERT_TRUE(Stage::Root().ById("questGift").IsActiveInHierarchy());
    game.Tap("TownMainUI/questButton");
    game.Wait(1.5f);
    EXPECT_TRUE(IsInView(FishermansHouse));
    EXPECT_TRUE(Building(FishermansHouse).ArrowSlot().GetInChildren<BuildingArrowUI>());
}

}  // namespace
}  // namespace Kavro
