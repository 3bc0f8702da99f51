// The tournament's town icon in the whole game: before the player has joined, it counts the points gathered towards
// the entry score.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "app/GameTest.h"
#include "platform/draw/Camera.h"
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

// Points won before joining go on counting past the entry score, as the player's own total.
TEST_F(TournamentIcon, CountsThePointsGatheredBeforeJoining) {
    const auto model = TournamentNotJoined();
    ASSERT_FALSE(model->TypedState().InitRewardTaken);
    const int goal = model->TypedConfig().InitRewardScore();
    for (const int score : {goal / 2, goal, goal + 48}) {
        model->TypedState().Score = score;
        game.Wait(1.5f);
        EXPECT_THAT(IconTexts(), testing::Contains(std::to_string(score) + "/" + std::to_string(goal))) << score;
    }
}

// The league's emblem is the icon's own: it stands within its icon at every size, so that in the side column it lies
// over no other icon and the column's edge cuts none of it.
TEST_F(TournamentIcon, TheLeagueEmblemStandsWithinItsIcon) {
    TournamentNotJoined();
    for (const auto& [width, height] : {std::pair(3440, 1440), std::pair(600, 1000), std::pair(1920, 1080)}) {
        game.Resize(width, height);
        game.Wait(1.5f);
        int emblems = 0;
        for (const IconSlotTO* icon : Stage::Root().GetAllInChildren<IconSlotTO>()) {
            if (!icon->GetNode().IsActiveInHierarchy()) continue;
            const Rect own = ScreenRect(icon->GetNode());
            for (const Node* emblem : icon->GetNode().ById("leagueIcons").Children()) {
                if (!emblem->IsActiveInHierarchy()) continue;
                ++emblems;
                const Rect rect = ScreenRect(*emblem);
                EXPECT_EQ(own.Intersection(rect), rect)
                    << "the emblem reaches out of its icon at " << width << "x" << height;
            }
        }
        EXPECT_GE(emblems, 1) << width << "x" << height;
    }
}

}  // namespace
}  // namespace Kavro
