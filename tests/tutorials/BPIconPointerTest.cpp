// The pointer at the pass's icon in the town: the icon shows through its veil and takes the tap, and nothing else does.
#include "app/GameTest.h"
#include "battlepass/BPManager.h"
#include "battlepass/map/BPTutorialSteps.h"
#include "platform/draw/Camera.h"
#include "platform/input/Input.h"
#include "playtest/TownDriver.h"
#include "town/screen/TownMainUI.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

class BPIconPointer : public GameTest {};

TEST_F(BPIconPointer, OnlyThePassIconTakesATapAndItOpensThePass) {
    BootOptions options = RestoredUpTo("10");
    options.Prepare = [restore = options.Prepare](GameSession& session) {
        restore(session);
        PassTheFirstLevels(session.PlayerProgress());
    };
    game.Boot(options);
    game.WaitClearing([&] { return game.FindControl("bpIcon/button") != nullptr; }, "the season's icon");
    SettleInTown(game);

    const auto& seasons = game.Session().Managers.Get<BPManager>().AllModels();
    ASSERT_FALSE(seasons.empty());
    BPTutorialSteps::Instance().ShowIcon(game.Session(), *seasons.front());
    game.WaitForWindow("TutorialShowBPIconUI");
    game.Wait(0.5f);

    // What the town's screen holds, taps or not.
    Node* quest = UiManager::GetUI<TownMainUI>()->GetNode().FindById("questButton");
    Node* icon = game.FindControl("bpIcon/button");
    ASSERT_NE(quest, nullptr);
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(Input::PressTargetAt(ScreenRect(*quest).Center()), quest);
    EXPECT_EQ(Input::PressTargetAt(ScreenRect(*icon).Center()), icon);

    game.Tap(ScreenRect(*quest).Center());
    game.Wait(1);
    EXPECT_TRUE(game.IsOpen("TutorialShowBPIconUI"));

    game.Tap("bpIcon/button");
    game.WaitForWindow("BPMainUI");
    EXPECT_FALSE(game.IsOpen("TutorialShowBPIconUI"));
}

}  // namespace
}  // namespace Kavro
