// The town's map under the player's fingers, and the camera of flat maps.
#include "app/GameTest.h"
#include "core/Constants.h"
#include "platform/draw/TiledPicture.h"
#include "platform/motion/Particles.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Stage.h"
#include "platform/storage/Files.h"
#include "platform/templates/Template.h"
#include "platform/window/Screen.h"
#include "playtest/TownDriver.h"
#include "support/TwoFingers.h"
#include "town/map/DragZoom2DCamera.h"
#include "town/map/TownBuildingView.h"
#include "town/map/TownCameraController.h"
#include "town/map/TownController.h"
#include "town/map/TownEffects.h"
#include "town/map/TownScenery.h"
#include "town/screen/TownCore.h"
#include "ui/queues/ActionQueueManagers.h"

namespace Kavro {
namespace {

class TownMapTest : public GameTest {
protected:
    void SetUp() override { game.Boot(RestoredUpTo("15")); }

    static TownCameraController& Rig() { return *Stage::Find<TownCameraController>(); }
    Vec2 OnScreen(std::string_view building) {
        return ScreenRect(TownOf(game).FindBuildingById(building)->GetNode()).Center();
    }

    // The camera brings a building to the middle of what the bars leave of the screen, which is near its middle.
    static bool NearTheMiddle(Vec2 point) {
        return Rect::FromCenter(ScreenMiddle(), Screen::Size() / 3.0f).Contains(point);
    }

    void DragAndRest(Vec2 from, Vec2 to) {
        Input::Press(from);
        game.Wait(0.1f);
        Input::Move(to);
        game.Wait(0.3f);
        Input::Release(to);
        game.Wait(1);
    }

    static bool SeesOnlyGround() {
        const Vec3 corner = TownScenery::ToWorld(TiledPicture::Find("town/ground")->Size() / 2.0f);
        return std::ranges::all_of(std::array{Vec2(0, 0), Vec2(0, 1), Vec2(1, 0), Vec2(1, 1)}, [&](Vec2 fraction) {
            const Vec3 seen = *Camera::Main()->ScreenToGround(fraction * Screen::Size());
            return std::abs(seen.x) <= corner.x && std::abs(seen.z) <= corner.z;
        });
    }
};

// The foreground along the foot of the town takes the place and size its table gives the screen's shape when the town
// is built, the first entry's for a shape the table lacks.
TEST(TownForeground, StandsAsTheTableGivesTheScreensShape) {
    struct Case {
        int width, height;
        float scale;
    };
    for (const Case& shape :
         {Case{640, 960, 0.06f}, Case{1920, 1080, 0.05f}, Case{2560, 1080, 0.045f}, Case{1280, 1024, 0.06f}}) {
        GameDriver game;
        BootOptions options = RestoredUpTo("15");
        options.Prepare = [&shape](GameSession&) { Screen::Resize(shape.width, shape.height); };
        game.Boot(options);
        const Node& layer = Stage::Root().ById("firstPlan");
        EXPECT_FLOAT_EQ(layer.Scale().x, shape.scale) << shape.width << "x" << shape.height;
        EXPECT_FLOAT_EQ(layer.WorldPosition().z, -160) << shape.width << "x" << shape.height;
    }
}

TEST_F(TownMapTest, ADragFromABuildingCarriesItAlongAndOnlyAJiggleStillTapsIt) {
    const Vec2 start = OnScreen("15");
    EXPECT_TRUE(NearTheMiddle(start));

    DragAndRest(start, start + Vec2(90, -140));
    EXPECT_LT(glm::distance(OnScreen("15"), start + Vec2(90, -140)), 4);
    EXPECT_TRUE(TownActionQueueManager::Instance().IsIdle());

    DragAndRest(OnScreen("15"), OnScreen("15") + Vec2(12, 0));
    EXPECT_FALSE(TownActionQueueManager::Instance().IsIdle());
}

// The gate takes its taps through the area laid over the whole of its rectangle: a drag that starts there moves the
// map, a drag however small is no tap (where a building forgives a jiggle), and a tap opens the way on.
TEST_F(TownMapTest, TheGatesTapAreaPassesDragsToTheMapAndTakesOnlyTaps) {
    TownOf(game).JumpToBulding("town_gate_out", {}, true);
    game.Wait(0.5f);
    const auto gate = [this] { return OnScreen("town_gate_out"); };
    const Vec2 start = gate();
    ASSERT_NE(dynamic_cast<TownGateEventSystemListener*>(Input::PressTargetAt(start)->Get<IPressHandler>()), nullptr);

    // The gate stands near the top of the town: the map moves up, away from its edge.
    DragAndRest(start, start + Vec2(60, 120));
    EXPECT_LT(glm::distance(gate(), start + Vec2(60, 120)), 4);
    EXPECT_TRUE(TownActionQueueManager::Instance().IsIdle());

    DragAndRest(gate(), gate() + Vec2(14, 0));
    EXPECT_TRUE(TownActionQueueManager::Instance().IsIdle());
    EXPECT_FALSE(game.IsOpen("NewTownUI"));

    game.Tap(gate());
    game.WaitForWindow("NewTownUI");
}

TEST_F(TownMapTest, OnlyAVerticalFlickGlides) {
    for (const Vec2 flick : {Vec2(0, -150), Vec2(-150, 0)}) {
        game.Drag(ScreenMiddle(), ScreenMiddle() + flick, 0.15f);
        const Vec3 released = Rig().Position();
        game.Wait(3);

        const Vec3 glide = Rig().Position() - released;
        EXPECT_FLOAT_EQ(glide.x, 0);
        EXPECT_EQ(glide.z > 1, flick.y != 0) << glide.z;
    }
}

TEST_F(TownMapTest, TheEdgeOfTheGroundNeverShowsAtAnySizeOrZoom) {
    for (const Vec2 size : {Vec2(640, 960), Vec2(540, 1200), Vec2(1280, 720), Vec2(900, 900)}) {
        game.Resize(size.x, size.y);
        Input::Scroll(ScreenMiddle(), {0, -20});

        for (const Vec2 corner : {Vec2(1, 1), Vec2(-1, -1)}) {
            Rig().SetPosition(Vec3(corner.x, 0, corner.y) * 1000.0f);
            game.Wait(0.1f);
            Input::Press(ScreenMiddle());
            game.Wait(0.1f);
            Input::Move(ScreenMiddle() - corner * 200.0f);
            game.Wait(0.2f);
            EXPECT_TRUE(SeesOnlyGround()) << size.x << "x" << size.y;
            EXPECT_TRUE(Rig().Bounds().HasRestriction(Rig().Position(), 0, 0));

            // The pull back only approaches the limit.
            LiftFingers();
            game.Wait(2.5f);
            EXPECT_LT(glm::distance(Rig().Bounds().FitToBounds(Rig().Position()), Rig().Position()), 0.01f);
        }
    }
}

TEST_F(TownMapTest, APinchZoomsWithinLimitsAndSpringsBackWithoutTappingAnything) {
    const TownCameraSettings& settings = Rig().Settings;
    // A step that would reach the nearest distance is not made.
    Pinch(20, 300);
    EXPECT_GT(Rig().Distance(), settings.MinZoomDistance);
    EXPECT_LT(Rig().Distance(), settings.MinZoomDistance + 40);

    LiftFingers();
    game.Wait(2);
    EXPECT_FLOAT_EQ(Rig().Distance(), settings.DefaultZoomDistance);
    EXPECT_TRUE(TownActionQueueManager::Instance().IsIdle());

    Input::Scroll(ScreenMiddle(), {0, -20});
    game.Wait(2);
    EXPECT_FLOAT_EQ(Rig().Distance(), settings.MaxZoomDistance);
}

TEST_F(TownMapTest, EveryPanCallsBackOnceEvenIfItIsOvertakenOrItsBuildingIsUnknown) {
    Owner owner;
    std::vector<std::string> arrived;
    for (const std::string id : {"1", "nowhere", "26"}) {
        GlobalEventManager::Publish(FindBuildingOnMapEvent{id, {&owner, [&arrived, id] { arrived.push_back(id); }}});
    }
    EXPECT_EQ(arrived, (std::vector<std::string>{"nowhere", "1"}));

    game.Wait(3);
    EXPECT_EQ(arrived.size(), 3u);
    EXPECT_TRUE((Rect{Vec2(0), Screen::Size()}.Contains(OnScreen("26"))));
}

// The limits of a pan are those of the screen it ends on: a building at the foot of the town, which an upright screen
// shows from further up, is brought to the middle of a wide one.
TEST_F(TownMapTest, APanThatTheScreenTurnsUnderEndsWithItsBuildingInView) {
    const auto& buildings = Stage::Find<TownController>()->Buildings();
    const auto lowest = std::ranges::min_element(
        buildings, {}, [](const Handle<BaseTownBuildingView>& view) { return view->FocusPoint().z; });
    ASSERT_NE(lowest, buildings.end());
    const BaseTownBuildingView& building = **lowest;

    Rig().SetPosition(Vec3(0, 0, 100));
    Owner owner;
    bool arrived = false;
    Rig().PanTo(building.FocusPoint(), {&owner, [&arrived] { arrived = true; }});
    game.Wait(0.1f);
    game.Resize(1100, 500);
    game.Wait(3);

    EXPECT_TRUE(arrived);
    EXPECT_LT(glm::distance(ScreenRect(building.GetNode()).Center(), ScreenMiddle()), 40);
    EXPECT_TRUE(SeesOnlyGround());
}

TEST_F(TownMapTest, ATurnedScreenReturnsToTheLastBuildingUntilThePlayerDrags) {
    Rig().SetPosition(Vec3(0, 0, -80));
    game.Resize(1280, 720);
    EXPECT_TRUE(NearTheMiddle(OnScreen("15")));

    DragAndRest(ScreenMiddle(), ScreenMiddle() + Vec2(0, 250));
    game.Resize(640, 960);
    EXPECT_GT(OnScreen("15").y, ScreenMiddle().y + 100);
}

TEST_F(TownMapTest, EveryBuildingOfTheDesignDataCanBeReachedAndKnowsItsLook) {
    for (const BuildingTemplate& building : game.Session().GameData.Templates().GetAllBuildingsTemplates()) {
        // The later towns have maps of their own.
        if (!building.Town.empty()) continue;
        auto* view = dynamic_cast<TownBuildingView*>(TownOf(game).FindBuildingById(building.Id));
        ASSERT_NE(view, nullptr) << building.Id;
        EXPECT_EQ(view->IsRestored(), std::stoi(building.Id) < 15);
        EXPECT_EQ(view->IsGlowEffectShowing(), building.Id == "15");

        std::string tapped;
        view->OnTownClickAction = {view, [&tapped](BaseTownBuildingView& clicked) { tapped = clicked.Id(); }};
        TapBuilding(game, building.Id);
        EXPECT_EQ(tapped, building.Id);
    }
}

TEST_F(TownMapTest, TheGloomOfABuildingLiesOnTheGroundUntilItIsRestored) {
    auto* view = dynamic_cast<TownBuildingView*>(TownOf(game).FindBuildingById("15"));
    ASSERT_NE(view, nullptr);
    const Node& ground = *Stage::Find<TownScenery>()->GetNode().FindByPath("ground");
    // The ground alone, at the middle of the gloom of the house and of its neighbour, which stays under the spell.
    const auto colourAt = [&](Vec2 layoutPoint) {
        const Vec2 pixel = Camera::Main()->WorldToScreen(TownScenery::ToWorld(layoutPoint));
        EXPECT_TRUE(Rect(Vec2(0), Screen::Size()).Contains(pixel)) << "off the screen";
        const Bitmap::Pixel p =
            Screen::Capture(ground).At(static_cast<int>(pixel.x), Screen::Height() - 1 - static_cast<int>(pixel.y));
        return std::array{p.r, p.g, p.b};
    };
    const Vec2 house(-90, 125), neighbour(515, 125);
    const auto underSpell = colourAt(house), beside = colourAt(neighbour);

    view->SetEnchantState(BuildingsEnchantState::Disenchanted);
    const auto restored = colourAt(house);
    EXPECT_GT(restored[0] + restored[1] + restored[2], underSpell[0] + underSpell[1] + underSpell[2] + 60)
        << "the gloom lifts";
    EXPECT_EQ(colourAt(neighbour), beside);

    view->SetEnchantState(BuildingsEnchantState::Enchanted);
    EXPECT_EQ(colourAt(house), underSpell);
}

TEST_F(TownMapTest, TheStarsOfARestoredBuildingsFireworksShedGlitter) {
    BaseTownBuildingView* view = TownOf(game).FindBuildingById("15");
    TownVisualFactory::CreateDisenchantFx(view->FireworkLocator(), 5);
    game.Wait(0.6f);
    game.Shot(Files::DataFolder() / "fireworks.png");

    const std::vector<Particles*> emitters = view->FireworkLocator().GetAllInChildren<Particles>();
    int glitter = 0, beforeTheBurst = 0;
    for (const Particles* emitter : emitters) {
        const Node* parent = emitter->GetNode().Parent();
        if (!parent || parent->Id() != "stars" || emitter->Count() == 0) continue;
        const float offCentre = glm::length(Vec2(emitter->GetNode().LocalPosition()));
        if (parent->Get<Particles>()->Count() > 0) {
            // The glitter falls from where a star is, not from the middle of the burst.
            glitter += emitter->Count();
            EXPECT_GT(offCentre, 10);
        } else {
            // A firework yet to burst has no star: its glitter comes from its middle meanwhile.
            beforeTheBurst += emitter->Count();
            EXPECT_EQ(offCentre, 0);
        }
    }
    EXPECT_GT(glitter, 0);
    EXPECT_GT(beforeTheBurst, 0);
}

// Each building of the first town has its own glow; the name of one without any names no glow.
// Every building of the first town's design data has its glow, Prefabs/Town/Fog/PREF_FOG_<id>.xml: one added without
// it would throw when its first quest can be done.
TEST_F(TownMapTest, EachBuildingGlowsWithItsOwn) {
    BaseTownBuildingView* view = TownOf(game).FindBuildingById("15");
    int buildings = 0;
    for (const BuildingTemplate& building : game.Session().GameData.Templates().GetAllBuildingsTemplates()) {
        if (!building.Town.empty()) continue;
        ++buildings;
        EXPECT_NO_THROW(TownVisualFactory::CreateBuildingGlowFx(view->GetNode(), building.Id).Destroy()) << building.Id;
    }
    EXPECT_GE(buildings, 26);
    EXPECT_ANY_THROW(TownVisualFactory::CreateBuildingGlowFx(view->GetNode(), "nowhere"));
}

// The ground is drawn in tiles, and only those on the screen have textures; those that the camera leaves go.
TEST_F(TownMapTest, OnlyTheTilesOfTheGroundOnTheScreenHaveTextures) {
    class Backend : public RenderBackend {
        struct Nothing : Texture {
            void Write(int, int, const Bitmap&) override {}
        };
        std::unique_ptr<Texture> CreateTexture(int, int) override { return std::make_unique<Nothing>(); }
        void BeginFrame(int, int, Color) override {}
        void DrawTriangles(Texture&, std::span<const ScreenVertex>) override {}
    } backend;
    Renderer renderer(backend);
    const Node& ground = *Stage::Find<TownScenery>()->GetNode().FindByPath("ground");
    const std::optional<TiledPicture> picture = TiledPicture::Find("town/ground");
    ASSERT_TRUE(picture);

    // How far the tile lies within the screen, in pixels, across and up; less than zero off it.
    const auto depthOnScreen = [&](const TiledPicture::Tile& tile) {
        Rect bounds{Vec2(1e9f), Vec2(-1e9f)};
        for (const Vec2 fraction : {Vec2(0, 0), Vec2(0, 1), Vec2(1, 0), Vec2(1, 1)}) {
            const Vec2 corner = tile.rect.At(fraction) - picture->Size() / 2.0f;
            bounds = bounds.Including(Camera::Main()->WorldToScreen(TownScenery::ToWorld(corner)));
        }
        const Vec2 overlap = bounds.Intersection({Vec2(0), Screen::Size()}).Size();
        return std::min(overlap.x, overlap.y);
    };
    // Those clearly on the screen and those clearly off it; a tile at the edge may be either.
    const auto check = [&](const char* where) {
        SCOPED_TRACE(where);
        int on = 0, off = 0;
        for (const TiledPicture::Tile& tile : picture->Tiles()) {
            const float depth = depthOnScreen(tile);
            if (depth > 20) {
                ++on;
                EXPECT_TRUE(renderer.HasTexture(tile.sprite)) << tile.sprite.Name() << " is on the screen";
            } else if (depth < -20) {
                ++off;
                EXPECT_FALSE(renderer.HasTexture(tile.sprite)) << tile.sprite.Name() << " is off it";
            }
        }
        EXPECT_GE(on, 2);
        EXPECT_GE(off, 5);
    };

    renderer.Draw(ground, false);
    check("where the town opens");
    const std::vector<const Sprite*> first = [&] {
        std::vector<const Sprite*> held;
        for (const TiledPicture::Tile& tile : picture->Tiles()) {
            if (renderer.HasTexture(tile.sprite)) held.push_back(&tile.sprite);
        }
        return held;
    }();

    // To the far end of the town, and a while there.
    const Vec3 from = Rig().Position();
    Rig().SetPosition(from + Vec3(0, 0, from.z > 0 ? -200 : 200));
    game.Wait(0.1f);
    ASSERT_GT(std::abs(Rig().Position().z - from.z), 100);
    for (int frame = 0; frame < 8; ++frame) {
        renderer.Draw(ground, false);
        game.Wait(1);
    }
    check("far from there");
    const auto left = std::ranges::count_if(picture->Tiles(), [&](const TiledPicture::Tile& tile) {
        return std::ranges::find(first, &tile.sprite) != first.end() && depthOnScreen(tile) < -20;
    });
    EXPECT_GE(left, 2) << "tiles seen first that the camera left, and whose textures went";
}

TEST(DragZoom2DCameraTest, FitsTheMapSpringsBackFromAPinchAndStopsPansAtTheEdge) {
    Camera& camera = Template::Parse(R"(<Camera z="-10"/>)").Instantiate<Camera>();
    auto& map = Template::Parse(R"(<HitArea class="DragZoom2DCamera" size="40 12" startCameraMargin="0 0.25"/>)")
                    .Instantiate<DragZoom2DCamera>();
    map.Initialize();
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 4.5f);

    Pinch(10, 300);
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 1.5f);
    LiftFingers();
    Stage::Run(1);
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 4.5f);

    bool arrived = false;
    map.PanTo(100, 0, {&map, [&arrived] { arrived = true; }});
    Stage::Run(5);
    EXPECT_TRUE(arrived);
    EXPECT_NEAR(camera.GetNode().WorldPosition().x, 20 - 3, 0.01f);
}

// A drag that starts on an object of a refused touch layer, which passes its input to the map, ends at once, as if
// the finger had lifted; one that only passes over such an object goes on.
TEST(DragZoom2DCameraTest, ADragThatStartsOnARefusedLayerEndsThere) {
    // Whether the map follows a drag of 5 units from `from`, the strip's layer refused or not.
    const auto follows = [](bool refused, float from) {
        Camera& camera = Template::Parse(R"(<Camera z="-10"/>)").Instantiate<Camera>();
        auto& map = Template::Parse(fmt::format(R"(<HitArea class="DragZoom2DCamera" size="40 12" skipLayer="{}">
                                                     <HitArea id="strip" class="TouchLayer" layer="3" size="1 12" x="1"/>
                                                   </HitArea>)",
                                                refused ? 8 : 0))
                        .Instantiate<DragZoom2DCamera>();
        map.GetNode().ById("strip").Add<EventSystemListener>().childListener = map;
        map.Initialize();
        const float start = camera.GetNode().WorldPosition().x;
        const auto pixel = [&](float x) { return camera.WorldToScreen(Vec3(x, 0, 0)); };

        Input::Press(pixel(from));
        Stage::Step();
        for (const float by : {1.0f, 2.0f, 3.5f, 5.0f}) {
            Input::Move(pixel(from + by));
            Stage::Step();
        }
        Input::Release(pixel(from + 5));
        const bool followed = camera.GetNode().WorldPosition().x < start - 4.5f;
        camera.GetNode().Destroy();
        map.GetNode().Destroy();
        Stage::Step();
        return followed;
    };
    for (const bool refused : {false, true}) {
        EXPECT_EQ(follows(refused, 1), !refused) << "from the strip, refused " << refused;
        EXPECT_TRUE(follows(refused, -2.5f)) << "over the strip, refused " << refused;
    }
}

// The web build's window shows 21.7 units up, or 29.4 across when it is wider than that, whatever the map.
TEST(DragZoom2DCameraTest, TheWebBuildShowsAFixedPartOfTheMap) {
    const std::string platform = Constants::GetCurrentPlatformType();
    Constants::SetCurrentPlatformType(Constants::SN_Facebook);
    Template::Parse(R"(<Camera z="-10"/>)").Instantiate<Camera>();
    auto& map = Template::Parse(R"(<HitArea class="DragZoom2DCamera" size="40 12" startCameraMargin="0 0.25"/>)")
                    .Instantiate<DragZoom2DCamera>();
    for (const auto& [size, orthographic] :
         {std::pair{Vec2(640, 960), 10.85f}, {Vec2(1920, 1080), 14.7f / 1.7777778f}}) {
        Screen::Resize(static_cast<int>(size.x), static_cast<int>(size.y));
        map.Initialize();
        EXPECT_NEAR(Camera::Main()->OrthographicSize(), orthographic, 0.001f) << size.x;
    }
    Constants::SetCurrentPlatformType(platform);
}

}  // namespace
}  // namespace Kavro
