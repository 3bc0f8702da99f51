// The train race's town icon in the whole game: it tells the time left as the race's own window does, and shows the
// tickets that the last level brought.
#include <gmock/gmock.h>

#include "app/GameTest.h"
#include "platform/draw/Label.h"
#include "platform/scene/Stage.h"
#include "platform/text/RichText.h"
#include "playtest/TownDriver.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "tournaments/TOWindowParts.h"
#include "tournaments/train/TROManager.h"
#include "tournaments/train/TROWindows.h"

namespace Kavro {
namespace {

class TrainIcon : public GameTest {
protected:
    // A player past the first levels who has seen the race's welcome, with the race of the moment under way.
    std::shared_ptr<TROModel> RaceUnderWay() {
        game.Boot({.Prepare = [](GameSession& session) {
            PlayerProgress& progress = session.PlayerProgress();
            PassTheFirstLevels(progress);
            progress.OffersState.TROWelcomeSceneSeen = true;
        }});
        const auto& manager = game.Session().Managers.Get<TROManager>();
        // The calendar's first race starts a few days into the game; its bundle comes in within the hour that follows.
        if (manager.AllModels().empty()) game.Skip(std::chrono::hours(24 * 4));
        game.WaitClearing([&] { return !manager.AllModels().empty(); }, "a train race", 4000);
        const auto model = manager.AllModels().front();
        TROStateData& race = model->Race();
        race.InitRewardTaken = true;
        race.TrainSceneSeen = true;
        race.WindowWasOpened = true;
        return model;
    }

    static std::string IconText() {
        for (const IconSlotTRO* icon : Stage::Root().GetAllInChildren<IconSlotTRO>()) {
            if (!icon->GetNode().IsActiveInHierarchy()) continue;
            for (const Label* label : icon->GetNode().GetAllInChildren<Label>())
                if (label->GetNode().Id() == "label") return RichText::Parse(label->Text()).plain;
        }
        return "no icon";
    }
};

TEST_F(TrainIcon, CountsToTheStartOfTheResultsAsTheRaceWindowDoes) {
    const auto model = RaceUnderWay();
    game.Wait(2);
    // The icon is refreshed once a second.
    const std::int64_t results = model->ResultStateStartTimestamp();
    EXPECT_THAT(IconText(), testing::AnyOf(TOWindowParts::TimeUntil(results).GetText(),
                                           TOWindowParts::TimeUntil(results + 1).GetText()));
    EXPECT_NE(IconText(), TOWindowParts::TimeUntil(model->State->GetExpireTime()).GetText())
        << "the results period, in which no tickets count, is not part of the race's time";
}

// The tickets of the last level reach the icon through the town's queue, as a "+N" on a plate that then fades.
TEST_F(TrainIcon, ShowsTheTicketsTheLastLevelBrought) {
    const auto model = RaceUnderWay();
    game.Wait(2);
    model->SetTicketsCollectedOnLastMatch3(7);
    const Label* shown = nullptr;
    game.WaitClearing(
        [&] {
            for (const IconSlotTRO* icon : Stage::Root().GetAllInChildren<IconSlotTRO>()) {
                const Node* plate = icon->GetNode().FindById("ticketsAnimation");
                const Node* text = plate ? plate->FindById("ticketsCollected") : nullptr;
                if (plate && text && plate->IsActiveInHierarchy()) shown = text->GetInChildren<Label>();
            }
            return shown != nullptr;
        },
        "the tickets on the icon", 10);
    ASSERT_TRUE(shown);
    EXPECT_EQ(RichText::Parse(shown->Text()).plain, "+7");
    EXPECT_EQ(model->TicketsCollectedOnLastMatch3(), 0);
}

}  // namespace
}  // namespace Kavro
