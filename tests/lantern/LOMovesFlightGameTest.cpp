// The lantern's extra moves in the whole game: at a level's start they fly from the lantern to the moves counter on a
// path that bows below the straight line between them.
#include "app/GameTest.h"
#include "match3/screens/hud/Match3MainUI.h"
#include "offers/lantern/LOManager.h"
#include "offers/lantern/LOWindows.h"
#include "platform/scene/Stage.h"
#include "playtest/LevelDriver.h"
#include "playtest/gallery/LiveOffers.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/offers/OfferCommands.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

TEST_F(GameTest, TheLanternsMovesFlyBelowTheirStraightLine) {
    game.Boot();
    const auto model = GalleryOffers::WaitForOffer<LOManager>(game, "a lantern offer", false);
    CommandProcessor& commands = game.Session().CommandProcessor();
    commands.TryExecute(StartOfferCommand(model->OfferId()));
    commands.TryExecute(LOWelcomeSceneSeenCommand(model->OfferId()));
    commands.TryExecute(LOWelcomeRepeatSceneSeenCommand(model->OfferId()));
    commands.TryExecute(SetOfferWindowWasOpened(model->OfferId()));
    model->TypedState()->CurrentLOLevel = LOLevel::Gold;
    GalleryOffers::LetOthersPass(game);

    LevelDriver::QueueBriefing(game, LevelDriver::AssignLevel(game, 15));
    GalleryOffers::WaitForWindowClearing(game, "BriefingUI");
    game.Wait(1.5f);
    GalleryOffers::TapClearing(game, "BriefingUI/playButton", "BriefingUI");

    // Each frame of the flight, how far the widget stands below the line from where it set out to the counter.
    std::optional<Vec2> from;
    float mostBelow = 0, mostAbove = 0;
    const auto flown = [&] {
        const auto* screen = UiManager::GetUI<Match3MainUI>();
        const LOFlyingBooster* flying = nullptr;
        // The boosters fly from the lantern too; the moves' widget is the one that shows them.
        for (const auto* each :
             screen ? screen->GetNode().GetAllInChildren<LOFlyingBooster>() : std::vector<LOFlyingBooster*>{}) {
            const Node* moves = each->GetNode().FindById("moves");
            if (moves && moves->IsActiveSelf()) flying = each;
        }
        if (!flying) return from.has_value();
        const Vec2 at = flying->GetNode().WorldPosition();
        if (!from) from = at;
        const Vec2 to = screen->GetMovesIconPosition();
        if (std::abs(to.x - from->x) < 1) return false;
        const float line = from->y + (to.y - from->y) * (at.x - from->x) / (to.x - from->x);
        mostBelow = std::max(mostBelow, line - at.y);
        mostAbove = std::max(mostAbove, at.y - line);
        return false;
    };
    game.WaitUntil(flown, "the moves' flight", 60);
    EXPECT_GT(mostBelow, 40) << "above by " << mostAbove;
    EXPECT_LT(mostAbove, mostBelow / 4);
}

}  // namespace
}  // namespace Kavro
