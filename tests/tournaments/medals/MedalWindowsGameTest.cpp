// The medal tournament's windows in the whole game: the ladder of medal leagues and the medal beside a won level's
// points.
#include "app/GameTest.h"
#include "platform/draw/Image.h"
#include "platform/motion/Animator.h"
#include "playtest/TownDriver.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "tournaments/medals/TOMManager.h"
#include "tournaments/medals/TOMWindows.h"

namespace Kavro {
namespace {

class MedalWindows : public GameTest {
protected:
    // A player past the tournaments' first levels, with the medal meet of the moment and its windows out of the way.
    std::shared_ptr<TOMModel> MedalMeet() {
        game.Boot({.Prepare = [](GameSession& session) {
            PlayerProgress& progress = session.PlayerProgress();
            PassTheFirstLevels(progress);
            progress.LeagueMedals = 2;
            progress.OffersState.TOMWelcomeSceneSeen = true;
            progress.OffersState.TOAWelcomeSceneSeen = true;
        }});
        const auto& manager = game.Session().Managers.Get<TOMManager>();
        game.WaitClearing([&] { return !manager.AllModels().empty(); }, "a medal meet", 1900);
        const auto model = manager.AllModels().front();
        for (int i = 0; i < 8; ++i) {
            game.ClearTheWay();
            game.Wait(0.5f);
        }
        return model;
    }

    static std::string_view State(const Node& emblem) {
        const auto* animator = emblem.Get<Animator>();
        return animator ? animator->CurrentClip() : std::string_view();
    }
};

TEST_F(MedalWindows, TheLadderNamesTheMedalLeagueAndPlaysTheMedalEmblemsStates) {
    const auto model = MedalMeet();
    TOMLeagueChangePopup& popup = model->GetTOLeagueChangePopup();
    popup.Initialize(model->State->Id, 1, 2, true);
    game.WaitForWindow("TOMLeagueChangePopup");
    const Node& items = *popup.GetNode().FindById("leagueItems");
    // The emblems in league order, by their pictures: the ladder redraws them in another order.
    std::vector<const Node*> leagues(static_cast<std::size_t>(items.ChildCount()));
    for (int i = 0; i < items.ChildCount(); ++i) {
        const Node& item = items.Child(i);
        const std::string& sprite = item.Get<Image>()->GetSprite().Name();
        leagues.at(static_cast<std::size_t>(sprite.back() - '0')) = &item;
    }
    ASSERT_EQ(leagues.size(), 5u);
    EXPECT_EQ(popup.GetNode().FindById("leagueText")->Get<LocalizedText>()->Text(), "Silver ");
    // Before the turn the old league idles and every other one is closed.
    EXPECT_EQ(State(*leagues[1]), "Medal_idle");
    for (int league : {0, 2, 3, 4}) EXPECT_EQ(State(*leagues[static_cast<std::size_t>(league)]), "Medal_Lock");
    // Then the old one steps back and the new one opens.
    game.WaitUntil([&] { return State(*leagues[2]) == "Medal_Open"; }, "the new medal league opening", 5);
    EXPECT_EQ(State(*leagues[1]), "Medal_Previous");
}

TEST_F(MedalWindows, TheWonLevelsMedalComesInWithItsCount) {
    const auto model = MedalMeet();
    TOMCountLevelPopup& popup = model->GetTOCountLevelPopup();
    const TournamentMedalRewards& bronze = model->TypedConfig().MedalWinRewards().at(2);
    ASSERT_EQ(bronze.Id(), TournamentMedalTypes::BronzeMedal);
    popup.Initialize(bronze);
    const Node& medal = *popup.GetNode().FindById("medals");
    EXPECT_FALSE(medal.IsActiveSelf());
    game.WaitUntil([&] { return medal.IsActiveSelf(); }, "the medal coming in", 5);
    EXPECT_EQ(State(medal), "medal_count_3");
}

}  // namespace
}  // namespace Kavro
