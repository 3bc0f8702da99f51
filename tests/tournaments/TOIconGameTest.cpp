// The tournament's town icon in the whole game: before the player has joined, it counts the points gathered towards
// the entry score, up to it.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "app/GameTest.h"
#include "platform/draw/Label.h"
#include "platform/scene/Stage.h"
#include "platform/text/RichText.h"
#include "playtest/TownDriver.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "tournaments/TOManager.h"
#include "tournaments/TOWindows.h"

namespace Kavro {
namespace {

class TournamentIcon : public GameTest {
protected:
    std::shared_ptr<TOModel> TournamentNotJoined() {
        game.Boot({.Prepare = [](GameSession& session) { PassTheFirstLevels(session.PlayerProgress()); }});
        const auto& manager = game.Session().Managers.Get<TOManager>();
        game.WaitClearing([&] { return !manager.AllModels().empty(); }, "a tournament", 1900);
        return manager.AllModels().front();
    }

    // What the buttons of the tournament icons in the town read.
    static std::vector<std::string> IconTexts() {
        std::vector<std::string> texts;
        for (const IconSlotTO* icon : Stage::Root().GetAllInChildren<IconSlotTO>()) {
            if (!icon->GetNode().IsActiveInHierarchy()) continue;
            for (const Label* label : icon->GetNode().GetAllInChildren<Label>())
                if (label->GetNode().Id() == "label") texts.push_back(RichText::Parse(label->Text()).plain);
        }
        return texts;
    }
};

// The count towards the entry score stops there, though the points won before joining go on counting in the
// player's total: the icon never reads more points than joining needs.
TEST_F(TournamentIcon, CountsThePointsGatheredBeforeJoiningUpToTheEntryScore) {
    const auto model = TournamentNotJoined();
    ASSERT_FALSE(model->TypedState().InitRewardTaken);
    const int goal = model->TypedConfig().InitRewardScore();
    for (const auto& [score, shown] : {std::pair{goal / 2, goal / 2}, {goal, goal}, {goal + 40, goal}}) {
        model->TypedState().Score = score;
        game.Wait(1.5f);
        EXPECT_THAT(IconTexts(), testing::Contains(std::to_string(shown) + "/" + std::to_string(goal))) << score;
        EXPECT_EQ(model->TypedState().Score, score);
    }
}

}  // namespace
}  // namespace Kavro
