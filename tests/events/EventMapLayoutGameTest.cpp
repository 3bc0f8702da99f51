// What the counters, the side columns and the way home leave of an event's map: on every shipped map and every shape
// of screen, the level the player is to tap next stands clear of them on arrival, and every other thing to tap on the
// map can be dragged clear of them.
#include <fmt/format.h>

#include "events/EventGameTest.h"
#include "events/Marathon.h"
#include "events/SEModel.h"
#include "events/map/LevelMap.h"
#include "events/map/MarathonMainUI.h"
#include "events/map/SECore.h"
#include "events/map/SEMapObjects.h"
#include "platform/draw/Camera.h"
#include "platform/draw/Image.h"
#include "platform/draw/Label.h"
#include "platform/scene/Stage.h"
#include "platform/window/Screen.h"
#include "playtest/gallery/LiveEvents.h"
#include "town/settings/SettingsUI.h"
#include "tutorials/overlay/BaseTutorialUI.h"

namespace Kavro {
namespace {

struct Cover {
    std::string what;
    Rect rect;
};

// The bounds of what `root` draws, its own picture and texts and those below it.
std::optional<Rect> DrawnBounds(const Node& root) {
    std::optional<Rect> bounds;
    const auto add = [&](const Node& node) {
        if (!node.IsActiveInHierarchy()) return;
        const Rect rect = ScreenRect(node);
        if (rect.IsEmpty()) return;
        bounds = bounds ? bounds->Including(rect.min).Including(rect.max) : rect;
    };
    for (const Image* image : root.GetAllInChildren<Image>()) add(image->GetNode());
    for (const Label* label : root.GetAllInChildren<Label>()) add(label->GetNode());
    return bounds;
}

class EventMapLayoutGameTest : public EventGameTest {
protected:
    // The screen's bars over the map: the counters with the event's name, each icon of the side columns, the way home.
    std::vector<Cover> Covers() {
        std::vector<Cover> covers;
        const auto add = [&](const std::string& what, const Node* node) {
            if (!node || !node->IsActiveInHierarchy()) return;
            if (const auto bounds = DrawnBounds(*node)) covers.push_back({what, *bounds});
        };
        const auto* main = UiManager::GetUI<SEMainUI>();
        if (!main) throw std::runtime_error("No event map is open");
        add("the top bar", main->GetNode().FindById("topPanel"));
        add("the way home", main->GetNode().FindById("homeButton"));
        for (const char* arrow : {"scrollUp", "scrollDown"}) add(arrow, main->GetNode().FindById(arrow));
        if (const Node* icons = main->GetNode().FindById("icons")) {
            for (const Node* icon : icons->Children()) add("the icon " + icon->Path(), icon);
        }
        if (const auto* settings = UiManager::GetUI<SettingsUI>()) {
            if (const Node* tabs = settings->GetNode().FindById("tabs")) {
                for (const Node* tab : tabs->Children()) add("the side tab " + tab->Path(), tab);
            }
        }
        if (const auto* marathon = UiManager::GetUI<MarathonMainUI>()) {
            for (const Node* part : marathon->GetNode().Children()) add("the marathon's " + part->Path(), part);
        }
        return covers;
    }

    // What covers the thing, if anything.
    std::optional<std::string> CoveredBy(const Node& node, const std::vector<Cover>& covers) {
        const Rect rect = ScreenRect(node);
        const Rect screen{Vec2(0), Screen::Size()};
        if (screen.Intersection(rect) != rect)
            return fmt::format("the screen's edge ({}, {} to {}, {})", rect.min.x, rect.min.y, rect.max.x, rect.max.y);
        for (const Cover& cover : covers) {
            if (cover.rect.Overlaps(rect))
                return fmt::format("{} ({}, {} to {}, {}) over ({}, {} to {}, {})", cover.what, cover.rect.min.x,
                                   cover.rect.min.y, cover.rect.max.x, cover.rect.max.y, rect.min.x, rect.min.y,
                                   rect.max.x, rect.max.y);
        }
        return std::nullopt;
    }

    LevelMapController& Map() {
        auto* map = Stage::Root().GetInChildren<LevelMapController>();
        if (!map) throw std::runtime_error("No level map");
        return *map;
    }

    // On arrival the next level is clear; then each thing to tap is dragged as near the middle as the map lets it.
    void ExpectClearAtEachSize(const std::string& eventId, int next) {
        for (const Vec2 size : {Vec2(1280, 720), Vec2(640, 960), Vec2(800, 1280), Vec2(1920, 1080)}) {
            SCOPED_TRACE(fmt::format("{}x{}", size.x, size.y));
            game.Resize(static_cast<int>(size.x), static_cast<int>(size.y));
            Enter(eventId, SENoLevel);
            game.Wait(2);
            const std::vector<Cover> covers = Covers();
            const SEMapLevelView* current = Map().FindLevel(next);
            ASSERT_TRUE(current);
            if (const auto cover = CoveredBy(current->GetNode(), covers))
                ADD_FAILURE() << "On arrival level " << next << " lies under " << *cover;

            for (SEMapClickBehaviourBase* view : Map().GetNode().GetAllInChildren<SEMapClickBehaviourBase>()) {
                const Node& node = view->GetNode();
                if (!node.IsActiveInHierarchy()) continue;
                Map().MapScroller().SetPosition(Vec3(node.WorldRect().Center(), 0));
                game.Wait(0.5f);
                if (const auto cover = CoveredBy(node, covers))
                    ADD_FAILURE() << node.Path() << " can be brought no further than under " << *cover;
            }
        }
    }

    // With all levels but the last won, the camera comes to the last one, at the map's top.
    void ExpectTheLastClearOnArrival(SEModel& model) {
        const int last = model.GetTotalLevelsCount();
        SetSELevelsComplete(Progress().OffersState, *model.SEState(), last - 1);
        for (const Vec2 size : {Vec2(1280, 720), Vec2(640, 960), Vec2(800, 1280), Vec2(1920, 1080)}) {
            SCOPED_TRACE(fmt::format("{}x{}, the last level", size.x, size.y));
            game.Resize(static_cast<int>(size.x), static_cast<int>(size.y));
            Enter(model.OfferId(), SENoLevel);
            game.Wait(2);
            const SEMapLevelView* current = Map().FindLevel(last);
            ASSERT_TRUE(current);
            if (const auto cover = CoveredBy(current->GetNode(), Covers()))
                ADD_FAILURE() << "On arrival level " << last << " lies under " << *cover;
        }
    }
};

TEST_F(EventMapLayoutGameTest, EveryStagedMapLeavesItsLevelsClearOfTheBars) {
    BootPastTheFirstLevels();
    for (const char* bundle : {"se_harvest", "se_ferry", "se_orchard"}) {
        SCOPED_TRACE(bundle);
        const auto model = GalleryOffers::WaitForEvent(game, bundle, bundle);
        ASSERT_TRUE(model);
        ExpectClearAtEachSize(model->OfferId(), model->GetLevelsComplete() + 1);
        ExpectTheLastClearOnArrival(*model);
    }
}

// A screen wider than a wide phone's, held sideways, shows on arrival, before and after a level, every level that such
// a phone shows clear of the bars: the counters and the event's name took the third of the harvest's levels at
// 3440x1440, where the map's width alone gave its view.
TEST_F(EventMapLayoutGameTest, AWideScreenShowsTheLevelsAPhoneHeldSidewaysShows) {
    BootPastTheFirstLevels();
    const auto model = GalleryOffers::WaitForEvent(game, "se_harvest", "se_harvest");
    ASSERT_TRUE(model);
    for (const int won : {0, 1}) {
        SetSELevelsComplete(Progress().OffersState, *model->SEState(), won);
        const auto clearLevels = [&] {
            std::vector<int> clear;
            const std::vector<Cover> covers = Covers();
            for (int level = 1; level <= model->GetTotalLevelsCount(); ++level) {
                const SEMapLevelView* view = Map().FindLevel(level);
                if (view && !CoveredBy(view->GetNode(), covers)) clear.push_back(level);
            }
            return clear;
        };
        game.Resize(1920, 1080);
        Enter(model->OfferId(), won > 0 ? won : SENoLevel);
        game.Wait(2);
        const std::vector<int> shown = clearLevels();
        ASSERT_GE(shown.size(), 3u) << won << " won";
        for (const Vec2 size : {Vec2(3440, 1440), Vec2(2560, 1080)}) {
            SCOPED_TRACE(fmt::format("{}x{}, {} won", size.x, size.y, won));
            game.Resize(static_cast<int>(size.x), static_cast<int>(size.y));
            Enter(model->OfferId(), won > 0 ? won : SENoLevel);
            game.Wait(2);
            EXPECT_EQ(clearLevels(), shown);
            const Rect ground = ScreenRect(Map().GetNode().ById("camera"));
            EXPECT_NEAR(ground.Center().x, size.x / 2, 2) << "the map stands in the screen's middle";
        }
    }
}

// Back from the ferry's first crossing, the view stands on the second level and the ferryman tells of the plate of
// crossings beside the first: the plate stands whole on every shape of screen, so that his bubble speaks of what the
// player sees.
class FerryPlateGameTest : public EventMapLayoutGameTest, public testing::WithParamInterface<Vec2> {};

TEST_P(FerryPlateGameTest, ThePlateTheFerrymanTellsOfStandsWholeOnTheScreen) {
    Screen::Resize(static_cast<int>(GetParam().x), static_cast<int>(GetParam().y));
    BootPastTheFirstLevels();
    GalleryOffers::ReturnFromTheFirstCrossing(game);
    game.Wait(1);
    const auto* plate = Map().GetNode().GetInChildren<SEMapRollBackCounterView>();
    ASSERT_TRUE(plate);
    const Rect rect = ScreenRect(plate->GetNode());
    EXPECT_EQ(Rect(Vec2(0), Screen::Size()).Intersection(rect), rect)
        << fmt::format("the plate ({}, {} to {}, {})", rect.min.x, rect.min.y, rect.max.x, rect.max.y);
    const auto* note = Stage::Root().GetInChildren<BaseTutorialUI>();
    ASSERT_TRUE(note && note->GetNode().IsActiveInHierarchy()) << game.DescribeScreen();
    EXPECT_EQ(note->MessageFault(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FerryPlateGameTest,
                         testing::Values(Vec2(640, 960), Vec2(800, 1280), Vec2(1366, 768), Vec2(1920, 1080)),
                         [](const testing::TestParamInfo<Vec2>& size) {
                             return fmt::format("{}x{}", size.param.x, size.param.y);
                         });

TEST_F(EventMapLayoutGameTest, BothNightsOfTheLanternsLeaveTheirLevelsClearOfTheBars) {
    BootPastTheFirstLevels();
    for (const int night : {0, 1}) {
        SCOPED_TRACE(night);
        const auto model = GalleryOffers::WaitForEvent<SEMarathonModel>(game, "the lanterns", "mr_lanterns");
        ASSERT_TRUE(model);
        model->OnUpdateOffers();
        model->MarathonState()->CurrentStage = model->MarathonState()->LastSeenStage = night;
        ExpectClearAtEachSize(model->OfferId(), model->GetLevelsComplete() + 1);
    }
}

}  // namespace
}  // namespace Kavro
