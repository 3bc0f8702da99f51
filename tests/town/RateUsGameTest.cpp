/*
 * Plays the rating prompt through its conditions, its showing and its answers. Events open the
 * popup, taps or the Back key answer it, and the manager is then asked whether another prompt may
 * come. The win streak decides about the first showing and the time since the last one decides
 * about later ones. The results are read from the progress and the stored preferences.
 */
#include <gmock/gmock.h>

#include "app/GameTest.h"
#include "core/events/GlobalEventManager.h"
#include "platform/network/Http.h"
#include "platform/storage/PlayerPrefs.h"
#include "town/rateus/RateUs.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

using namespace std::chrono_literals;

class RateUsGameTest : public GameTest {
protected:
    // Twenty-five levels won in a restored building: the least for a prompt.
    RateUsGameTest() {
        game.Boot({.Prepare = [](GameSession& session) {
            BuildingsState& buildings = session.PlayerProgress().Buildings;
            buildings.SetEnchantState("1", "", BuildingsEnchantState::Disenchanted);
            // The number names the level to play next, so 26 stands for 25 levels won.
            buildings.FindBuildingState("1")->LevelNumber = 26;
        }});
    }

    RateUsManager& Manager() { return game.Session().Managers.Get<RateUsManager>(); }

    // Closes the prompt with the Back key, which counts as a showing but not as a rating. The
    // assertion leaves only this helper when it fails, and the calling test goes on.
    void ShowAndAnswer() {
        GlobalEventManager::Publish(ShowRateUsEvent{});
        game.Wait(0.5f);
        ASSERT_TRUE(game.IsOpen("RateUI"));
        game.PressKey(Key::Back);
        game.Wait(0.5f);
    }
};

TEST_F(RateUsGameTest, TheStreakCountsUntilTheFirstShowingAndTheWaitsGrowAfterIt) {
    // One win short of the three that allow the first prompt.
    Manager().SetCurrentSessionWinStreak(2);
    EXPECT_FALSE(Manager().CanShowRateUsPopup());
    // A defeat before the first showing ends the streak, also in the stored settings.
    GlobalEventManager::Publish(Match3FinishEvent{Match3FinishEvent::FinishReason::Defeat});
    EXPECT_EQ(Manager().CurrentSessionWinStreak(), 0);
    // The default of -1 tells a stored 0 from a key that is missing.
    EXPECT_EQ(PlayerPrefs::GetInt(RateUsManager::PrefsKeyWinStreakCounter, -1), 0);

    Manager().SetCurrentSessionWinStreak(3);
    ASSERT_TRUE(Manager().CanShowRateUsPopup());
    ShowAndAnswer();
    EXPECT_EQ(Progress().RateUsState.AppRatePopupShownCount, 1);
    // The first showing removes the stored streak, as it has no further use.
    EXPECT_FALSE(PlayerPrefs::HasKey(RateUsManager::PrefsKeyWinStreakCounter));
    EXPECT_FALSE(Progress().RateUsState.AppRated);

    // After it, a defeat changes nothing, and each wait is longer: 1, 2, 3, 7, 14, 30 and 90 days.
    GlobalEventManager::Publish(Match3FinishEvent{Match3FinishEvent::FinishReason::Exit});
    EXPECT_EQ(Manager().CurrentSessionWinStreak(), 3);
    for (const int days : {1, 2, 3, 7, 14, 30, 90}) {
        // Each wait is tried from both sides: for 3 days, the prompt is refused after 2 days, 23
        // hours and 59 minutes and allowed one minute later. The next wait starts from the new
        // showing.
        game.Skip(std::chrono::days(days) - 1min);
        EXPECT_FALSE(Manager().CanShowRateUsPopup()) << days;
        game.Skip(1min);
        ASSERT_TRUE(Manager().CanShowRateUsPopup()) << days;
        ShowAndAnswer();
    }
    // The first showing and the seven in the loop.
    EXPECT_EQ(Progress().RateUsState.AppRatePopupShownCount, 8);
    game.Skip(std::chrono::days(1000));
    // No wait follows the eighth showing, so even 1000 days bring no further prompt.
    EXPECT_FALSE(Manager().CanShowRateUsPopup());
}

TEST_F(RateUsGameTest, RatingEndsThePromptsAndOpensTheStorePage) {
    Manager().SetCurrentSessionWinStreak(3);
    GlobalEventManager::Publish(ShowRateUsEvent{});
    game.Wait(0.5f);
    game.Tap("RateUI/verticalPopup/rateButton");
    game.Wait(1);

    EXPECT_TRUE(Progress().RateUsState.AppRated);
    EXPECT_FALSE(game.IsOpen("RateUI"));
    EXPECT_NE(game.FindControl("rateButton"), nullptr) << "the store page's stand-in";
    EXPECT_FALSE(Manager().CanShowRateUsPopup());
}

TEST_F(RateUsGameTest, WithoutInternetThePromptStepsAsideAndComesBackUncounted) {
    Manager().SetCurrentSessionWinStreak(3);
    GlobalEventManager::Publish(ShowRateUsEvent{});
    game.Wait(0.5f);
    // Switched off only once the prompt is open, so it is the tap that meets the missing
    // connection.
    Http::SetNetworkReachable(false);
    game.Tap("RateUI/verticalPopup/rateButton");
    game.WaitForWindow("NoConnectionUI");
    EXPECT_FALSE(Progress().RateUsState.AppRated);

    // Must come before the tap on the main button, which brings the prompt back only with a
    // connection.
    Http::SetNetworkReachable(true);
    game.Tap("NoConnectionUI/mainButton");
    game.Wait(1);
    EXPECT_NE(game.FindControl("RateUI/verticalPopup/rateButton"), nullptr);
    // The prompt that returned is still the same showing, so the count stays at 1.
    EXPECT_EQ(Progress().RateUsState.AppRatePopupShownCount, 1);

    game.Tap("RateUI/verticalPopup/rateButton");
    game.Wait(1);
    EXPECT_TRUE(Progress().RateUsState.AppRated);
}

}  // namespace
}  // namespace Kavro
