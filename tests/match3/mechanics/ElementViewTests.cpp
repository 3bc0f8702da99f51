/*
 * Checks the picture side of the elements. The large test tears down four crowded boards twice,
 * first without views and then with them, and requires the same end state both times, so views may
 * follow the board but not influence it. The other tests look at single views: they start an
 * action, step frame by frame and read sprites, positions, alpha or sounds. Those that use views
 * set withViews before the level is loaded.
 */
#include <algorithm>

#include "core/sound/SoundManager.h"
#include "core/utils/EnumUtils.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/mechanics/bigclock/BigClock.h"
#include "match3/mechanics/blockers/Obstacles.h"
#include "match3/mechanics/dice/Dice.h"
#include "match3/mechanics/shells/ChipModelShell.h"
#include "match3/mechanics/tornado/TornadoManager.h"
#include "match3/support/ElementTest.h"
#include "platform/draw/Image.h"
#include "platform/motion/Animator.h"
#include "platform/scene/Stage.h"
#include "platform/templates/Template.h"

namespace Kavro::Match3 {
namespace {

// Name is used twice, in the screenshots' file names and as the test's suffix. GoogleTest
// therefore needs it to be unique and made of letters, digits and underscores.
struct Showcase {
    const char* Name;
    const char* Source;
};

// Every board has nine columns and at least seven rows with a plain chip at (8, 6), because
// Demolish ends each round with a hit there. The goal of 9999 pieces is far out of reach, so that
// a win does not cut a run short.
constexpr Showcase Showcases[] = {
    {"blockers", R"(
        goal owls
        goal pieces 9999
        goal ice 99
        key a = blackstone
        key b = blackstone:2
        key d = redstone
        key e = bluestone:2
        key f = cog:2
        key g = metalweb:2
        key o = owl
        key u = dice:1
        key x = dice:4
        key y = dice:6
        key z = moves:1
        key Z = moves:5
        key M = magic
        key n = box:blast
        key N = box:star
        key q = box:lightning
        board
        . . . . o o o o o
        1 2 3 4 5 a b d e
        c f K w m g S z Z
        u x y M n N q V .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .

        top
        i I c C 1 2 3 4 5
    )"},
    {"floors", R"(
        goal pieces 9999
        covers red=12 blue=7 green=3
        board
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .

        floor
        1 2 3 5 j j w W .
        j . . . . . . . .

        top
        . . . . . . . . 1
        r r r r . b b . g
        r r r r . b b . .
        r r r r . b b . .
        . . . . . b b . .
    )"},
    {"big", R"(
        goal gold
        goal books
        goal dice
        goal pieces 9999
        key X = chest spread:1
        key C = clock
        key F = shelf
        key L = lamp
        at 0,0 = gold:2x1
        at 0,4 = gold:2x4
        at 3,5 = pack:2x2
        at 8,7 = dice:2
        board
        X X . C C . F F .
        X X . C C . F F .
        . . . . . . . . L
        L L L . . . . . L
        . . . . . . . . L
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .

        floor
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        1 2 . . . . . . .
        3 . . 1 . . . . .
    )"},
    {"creatures", R"(
        goal pieces 9999
        goal lizard
        goal fish
        goal flowers
        goal toads 9
        goal arrows 3
        goal hourglasses 2
        ticks 6
        key l = lizard
        key h = target
        key k = token
        key T = tornado
        key s = shell
        key z = shell:closed
        key f = flower
        key F = flower:open
        key r = raven
        key a = raven:awake
        key u = fishbox fish
        key U = fishbox:2
        key x = fishbox:3 fish
        key C = clockwork
        key A = arrow
        key b = bomb
        board
        . . . . . . . . .
        . k k k k k k . .
        . u U x . f F . .
        . s z r a C A . .
        . . . . . . . . .
        . . . H . . . . .
        l . . . h . . . .
        . . . . . . b T .

        floor
        . . . . . . . . t
        . . . . . . . . t
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        > v . > . . . . .
        . > > ^ . . . . t
    )"},
};

class ElementViewTest : public ElementTest, public ::testing::WithParamInterface<Showcase> {
protected:
    // What has to match between two runs: the hash of the board, the frames that passed and the
    // random draws taken. The draws reveal a view that uses the board's random source even when
    // the board happens to end up alike.
    struct Outcome {
        std::uint64_t Board;
        int Frames;
        int Draws;
        bool operator==(const Outcome&) const = default;
    };

    // Lets everything grow once, then hammers every cell until all that can break has broken.
    Outcome Demolish() {
        const std::string name = GetParam().Name;
        Play(GetParam().Source);
        if (withViews) Screenshot(name);
        MakeAnyMove();

        for (int round = 1; round <= 9; ++round) {
            for (const Cell* cell : Core().Grid->GetAllExistingCells()) {
                const Chip* chip = cell->Chip;
                // A bonus box gets a star's hit that comes from a neighbouring cell. The side is
                // round % 4, so nine rounds give 1, 2, 3, 0, 1, 2, 3, 0, 1 and strike it from each
                // direction at least twice.
                if (chip && chip->Properties.IsBonusBox) {
                    const auto* star =
                        New<HitReasonStarExplosion>(HitReasonBase::HitId(), chip->Pos + OffsetOf(Direction(round % 4)));
                    Start<HitCell_LogicProcess>(Core().Grid->GetCell(chip->Pos), *star);
                } else if (cell->Pos.Y < 6) {
                    // The plain hits are only begun, so that all of a round's hits run into each
                    // other. The rows from 6 down are left out, and bonus boxes are hit in
                    // whatever row they lie.
                    BeginHit(cell->Pos);
                }
            }
            // Twenty frames bring the round's effects into full swing for the screenshot. The hit
            // on (8, 6) then lets the board come to rest before the next round.
            Step(20);
            if (withViews) Screenshot(fmt::format("{}_{}", name, round));
            Hit({8, 6});
        }
        return {BoardProbe::Hash(), CurrentFrame(), Draws()};
    }
};

// The run without views sets the standard. Demolish loads the level anew, so the second run starts
// from the same state, and its screenshots must leave no trace in the outcome either.
TEST_P(ElementViewTest, ElementsBreakAlikeWithViewsAndWithout) {
    const Outcome unseen = Demolish();
    withViews = true;
    EXPECT_EQ(Demolish(), unseen);
}

// Nothing flies to the goals without a HUD, so these are not met above.
TEST_F(ElementTest, TheIconsThatFlyToTheGoalsCanBeBuilt) {
    for (const char* icon : {"OwlCollected", "DiceCollected_6", "BookCollected_0", "AddMovesCollected_5",
                             "GoldbarCollected_3x6", "ToadCollected_0", "FishCollected", "FlowerCollected"}) {
        // Load and Instantiate both stand inside the check, so a template that can't be found and
        // one that can't be built are reported alike, with the icon's name.
        EXPECT_NO_THROW(Template::Load(std::string(Match3Constants::UiElementsPath_TaskFly_Path) + icon).Instantiate())
            << icon;
    }
}

// Runs the board from a component's update, as the level screen does, so that the views hear of a step in the frame
// in which it starts.
class BoardDriver final : public Component {
public:
    // Runs once, ahead of the board's own update in the same frame. It is emptied before it is
    // called, so later frames find nothing to run.
    Action first;

private:
    void Update() override {
        if (first) std::exchange(first, {})();
        Core().FixedUpdate();
        Core().Update();
    }
};

TEST_F(ElementTest, ADiceTurnsFromItsColourToTheNewOneAtHalfTurn) {
    withViews = true;
    PlayStage("at 0,1 = red dice:3");
    const ChipModelDice* dice = ModelAt<ChipModelDice>({0, 1});
    const Animator& animator = dice->SceneObject->Require<Animator>();
    const Image& face = dice->SceneObject->FindById("face")->Require<Image>();
    ASSERT_EQ(face.GetSprite().Name(), "elements/dice_red");

    Node& driver = Node::Create("driver");
    // The hit is handed to the driver and not made here, so that it starts within the first stage
    // step and the animator hears of it in that frame.
    driver.Add<BoardDriver>().first = [] { BeginHit({0, 1}); };
    std::vector<std::string> shown;
    for (int frame = 0; frame < 12; ++frame) {
        // The stage is stepped directly because the driver already updates the board from inside
        // it.
        Stage::Step(FrameManager::FrameDuration);
        shown.push_back(face.GetSprite().Name());
        if (frame == 3 || frame == 6) Screenshot(fmt::format("dice_roll_{}", frame));
    }
    // Removed before the test ends, as the driver would go on updating the board with every
    // further step of the stage.
    driver.Destroy();

    // The rolled colour is read from the chip and not fixed in the test. It has to differ from
    // red, or the count of old faces below would be 12 and not 5.
    const int color = ChipAt({0, 1})->Properties.Color;
    const std::string rolled = "elements/dice_" + EnumExtensions::ToLowerString(static_cast<ChipColor>(color));
    EXPECT_EQ(animator.GetInteger("To"), color);
    // From has caught up with To once the turn is over, so the next roll starts from the colour
    // that is on show.
    EXPECT_EQ(animator.GetInteger("From"), color);
    // Edge on after 0.14 s: the old face until then, the new one after it.
    EXPECT_EQ(std::ranges::count(shown, "elements/dice_red"), 5) << ::testing::PrintToString(shown);
    EXPECT_EQ(shown.back(), rolled);
}

// Follows the view for 1.5 of the 2 seconds of its flight: 10 cells * 1.5 / 2 = 7.5 cells to the
// left and as many down. The tolerance of half a cell leaves room for the frames before the flight
// begins.
TEST_F(ElementTest, ABeatenTornadoIsBlownDownAndToTheLeftWithoutFading) {
    withViews = true;
    PlayStage("at 5,8 = tornado");
    const Node& view = *Core().TornadoManager->GetTornadoSafe({5, 8})->SceneObject;
    const Vec3 start = view.WorldPosition();

    BeginHit({5, 8});
    float faintest = 1;
    Vec3 reached = start;
    for (int frame = 0; frame < FrameManager::TimeToFrames(1.5f); ++frame) {
        Step();
        // A view that has been put away no longer counts, so the last position and the faintest
        // alpha come from frames in which it was still active.
        if (!view.IsActiveSelf()) break;
        faintest = std::min(faintest, view.Alpha());
        reached = view.WorldPosition();
    }
    EXPECT_EQ(faintest, 1);
    // Ten cells each way in two seconds, evenly.
    EXPECT_NEAR(reached.x - start.x, -7.5f, 0.5f);
    EXPECT_NEAR(reached.y - start.y, -7.5f, 0.5f);
}

TEST_F(ElementTest, AShellThatBeginsOpenIsSeenOpeningAndAClosedOneStaysShut) {
    withViews = true;
    Load("colors 5\nat 0,0 = shell\nat 2,0 = shell:closed\nboard\n. . . . .\n. . . . .\n. . . . .\n");
    // The return type is spelled out because a plain lambda would return the Image by value. The
    // checks need the live component, whose sprite changes while the board runs.
    const auto bodyOf = [](IPoint pos) -> const Image& {
        return ModelAt<ChipModelShell>(pos)->SceneObject->FindById("body")->Require<Image>();
    };
    const Image& open = bodyOf({0, 0});
    const Image& closed = bodyOf({2, 0});

    // After one frame the open shell still shows the closed sprite, which proves that it is seen
    // opening. Half a second later only that one has changed.
    Step();
    EXPECT_EQ(open.GetSprite().Name(), "elements/shell_closed");
    Step(FrameManager::TimeToFrames(0.5f));
    EXPECT_EQ(open.GetSprite().Name(), "elements/shell_open");
    EXPECT_EQ(closed.GetSprite().Name(), "elements/shell_closed");
}

TEST_F(ElementTest, TheBigClocksWaveMakesNoSoundOfItsOwn) {
    withViews = true;
    // The four clock cells form one 2x2 clock. The stone of level 2 stands apart from it and
    // serves as a marker: when it drops to 1, the wave has come by.
    PlayStage("at 0,7 = clock\nat 1,7 = clock\nat 0,8 = clock\nat 1,8 = clock\nat 5,3 = blackstone:2");
    SoundManager& sounds = SoundManager::Instance();
    sounds.Initialize([](SoundIds id) { return std::string(EnumName(id)); });
    sounds.AddToLibrary({.Id = "Arma", .ClipName = "Sounds/arma"});
    const SoundModel& arma = *sounds.GetModel(SoundIds::Arma);

    // All the hits that the clock can take are begun in the same frame, so that the wave starts
    // without waiting for the board to rest in between.
    for (int hit = 0; hit < ChipModelClockRoot::HitCount; ++hit) BeginHit({1, 8});
    bool heard = false;
    for (int frame = 0; frame < FrameManager::TimeToFrames(4); ++frame) {
        Step();
        // Asked in every frame, since a short sound could begin and end unnoticed between two
        // checks.
        heard |= sounds.IsPlaying(arma);
    }
    EXPECT_EQ(ModelAt<ChipModelStone>({5, 3})->Level, 1) << "the wave has passed";
    EXPECT_FALSE(heard);
    // The sound manager is shared by the whole process, so the library and the clip set up here
    // must be cleared away for the tests that follow.
    sounds.Dispose();
}

INSTANTIATE_TEST_SUITE_P(, ElementViewTest, ::testing::ValuesIn(Showcases),
                         [](const auto& test) { return test.param.Name; });

}  // namespace
}  // namespace Kavro::Match3
