// The pointer at the pass's icon in the town: the icon shows through its veil and takes the tap, and nothing else does.
#include <fmt/format.h>

#include "app/GameTest.h"
#include "battlepass/BPManager.h"
#include "battlepass/map/BPTutorialSteps.h"
#include "platform/draw/Camera.h"
#include "platform/draw/Image.h"
#include "platform/draw/Label.h"
#include "platform/input/Input.h"
#include "playtest/TownDriver.h"
#include "town/screen/TownMainUI.h"
#include "tutorials/battlepass/BPTutorialWindows.h"
#include "ui/widgets/TutorialWidgets.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

class BPIconPointer : public GameTest {};

TEST_F(BPIconPointer, OnlyThePassIconTakesATapAndItOpensThePass) {
    BootToThePassIcon(game);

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

// On tall screens the left column reaches down to the pass's icon: the pointer comes from the icon's open side and
// leaves every word of the town's screen readable.
TEST_F(BPIconPointer, ThePointerLiesOverNoWordOfTheTownsScreen) {
    BootToThePassIcon(game);
    const auto& seasons = game.Session().Managers.Get<BPManager>().AllModels();
    ASSERT_FALSE(seasons.empty());
    BPTutorialSteps::Instance().ShowIcon(game.Session(), *seasons.front());
    game.WaitForWindow("TutorialShowBPIconUI");

    for (const auto& [width, height] : {std::pair{800, 1280}, std::pair{640, 960}, std::pair{1366, 768}}) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        game.Resize(width, height);
        game.Wait(1);
        const auto* pointer =
            UiManager::GetUI<TutorialShowBPIconUI>()->GetNode().GetInChildren<BaseTutorialPointerUI>();
        ASSERT_NE(pointer, nullptr);
        std::optional<Rect> drawn;
        for (const Image* image : pointer->GetNode().GetAllInChildren<Image>()) {
            if (!image->GetNode().IsActiveInHierarchy()) continue;
            const Rect rect = ScreenRect(image->GetNode());
            drawn = drawn ? drawn->Including(rect.min).Including(rect.max) : rect;
        }
        ASSERT_TRUE(drawn);
        for (const Label* label : UiManager::GetUI<TownMainUI>()->GetNode().GetAllInChildren<Label>()) {
            if (!label->GetNode().IsActiveInHierarchy() || label->Text().empty()) continue;
            EXPECT_FALSE(ScreenRect(label->GetNode()).Overlaps(*drawn))
                << "the pointer lies over \"" << label->Text() << "\" at " << label->GetNode().Path();
        }
    }
}

}  // namespace
}  // namespace Kavro
