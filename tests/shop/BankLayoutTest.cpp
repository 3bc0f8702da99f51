/*
 * Opens the bank at three screen sizes and measures the free space on both sides of the landscape
 * slots, first with the short list and then unfolded. Each round closes the bank again, so that
 * the next size starts from the short list.
 */
#include "platform/draw/Camera.h"
#include "platform/scene/Stage.h"
#include "platform/window/Screen.h"
#include "shop/ShopTest.h"

namespace Kavro {
namespace {

class BankLayout : public ShopTest {
protected:
    // From the left edge of the screen to the first slot, and from the last slot to the right edge.
    static std::pair<float, float> SideGaps() {
        // Hidden slots are skipped. At least one must be active, or front() and back() have
        // nothing to return.
        std::vector<Node*> listed;
        for (Node* slot : Stage::Root().ById("landscape").ById("slots").Children()) {
            if (slot->IsActiveSelf()) listed.push_back(slot);
        }
        return {ScreenRect(*listed.front()).min.x, Screen::Size().x - ScreenRect(*listed.back()).max.x};
    }
};

TEST_F(BankLayout, AShortListStandsInTheMiddleOfAWideScreenAndALongOneStartsAtTheLeft) {
    Start();
    for (const auto& [width, height] : {std::pair{1920, 1080}, {2560, 1080}, {3440, 1440}}) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        game.Resize(width, height);
        OpenBank();

        const auto [left, right] = SideGaps();
        EXPECT_GT(left, 0);
        EXPECT_NEAR(left, right, 2);

        game.Tap("unfoldButton");
        game.Wait(1.5f);
        // At a width of 1920 the gap must stay under 96.
        EXPECT_LT(SideGaps().first, 0.05f * width);
        game.Tap("BankUI/closeButton");
        WaitUntilClosed("BankUI");
    }
}

}  // namespace
}  // namespace Kavro
