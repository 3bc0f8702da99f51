/*
 * These tests play a user's part: they hand presses, moves, typed text and keys to Input, let
 * Stage run frames, and then look at the controls. Window builds a canvas from markup, while Drag
 * and Tap spread a gesture over several frames. Results are mostly read after a Stage::Step or
 * Stage::Run, because input takes effect as frames pass. The last test needs no stage and checks
 * only how key codes are translated.
 */
#include "platform/input/Input.h"

#include <gmock/gmock.h>

#include <set>
#include <tuple>

#include "platform/controls/Button.h"
#include "platform/controls/ScrollView.h"
#include "platform/controls/TextField.h"
#include "platform/device/Clipboard.h"
#include "platform/draw/Camera.h"
#include "platform/draw/Mask.h"
#include "platform/render/DrawList.h"
#include "platform/scene/Stage.h"
#include "platform/templates/Template.h"
#include "platform/window/Keys.h"

namespace Kavro {
namespace {

// The scale factor of 1 keeps sizes in the markup equal to screen units, so tests can aim by
// adding offsets to Middle. The stage keeps the node; the caller gets only a reference, which is
// dead once the window is destroyed.
Node& Window(std::string_view content) {
    return Template::Parse(fmt::format("<Canvas scaleFactor='1'>{}</Canvas>", content)).Instantiate();
}

// A step comes before each move, so the press and the moves fall in different frames and a control
// sees the pointer travel. From -90 to 90 the moves land on -45, 0 and 90. The short run at the
// end lets the release be handled before the caller checks anything.
void Drag(Vec2 from, Vec2 to) {
    Input::Press(from);
    for (const float t : {0.25f, 0.5f, 1.0f}) {
        Stage::Step();
        Input::Move(Lerp(from, to, t));
    }
    Input::Release(to);
    Stage::Run(0.05f);
}

// The pointer stays in place but is still held for a few frames, unlike the press and release
// within one frame in the test of the quick click.
void Tap(Vec2 at) {
    Drag(at, at);
}

// The screen is 640 by 960 units, with y growing upwards.
const Vec2 Middle(320, 480);

TEST(Input, AQuickClickIsATouchThatBeginsAndEndsInDifferentFrames) {
    Input::Move(Middle);
    Input::Press(Middle);
    Input::Release(Middle);
    std::vector<TouchPhase> phases;
    // Two frames would be enough for the two phases; the others show that the touch is gone after
    // it ended and isn't reported again.
    for (int frame = 0; frame < 4; ++frame) {
        Stage::Step();
        for (const Touch& touch : Input::Touches()) phases.push_back(touch.phase);
    }
    EXPECT_THAT(phases, testing::ElementsAre(TouchPhase::Began, TouchPhase::Ended));
}

TEST(Input, AButtonClicksOnlyWhenItIsReachedAndInteractable) {
    // The veil comes after the button in the tree and so lies over it, taking the press.
    Node& window = Window("<Pressable id='button'><Image size='100'/></Pressable><Veil id='veil' anchor='fill'/>");
    int clicks = 0;
    window.ById("button").Require<Button>().Clicked.Add(&window, [&] { ++clicks; });

    Tap(Middle);
    EXPECT_EQ(clicks, 0) << "under the veil";
    window.ById("veil").Require<Veil>().SetHoles({{Rect::FromCenter(Vec2(0), Vec2(60)), 30}});
    // The offset is added to both axes. The point (28, 28) is inside the hole's 60 by 60 square
    // and over the button, but about 39.6 from the centre, beyond the radius of 30, so only the
    // rounding keeps the press out.
    Tap(Middle + 28.0f);
    EXPECT_EQ(clicks, 0) << "beside the round hole";
    // The press goes through the hole and reaches the button, but a click also needs the release
    // to be over it.
    Drag(Middle, Middle + 200.0f);
    EXPECT_EQ(clicks, 0) << "released elsewhere";
    window.SetInteractable(false);
    Tap(Middle);
    EXPECT_EQ(clicks, 0) << "in a window that is not interactable";

    window.SetInteractable(true);
    // This handler destroys the window while its button is still telling its listeners, so the
    // button has to finish the click without touching what is gone. The first handler counts that
    // same click.
    window.ById("button").Require<Button>().Clicked.Add(&window, [&] { window.Destroy(); });
    Tap(Middle);
    EXPECT_EQ(clicks, 1);
}

// A button that pays takes no press in its first moments on the screen, each time it comes on it: a window that is
// shown again, or a tab switched back, must not take the second click of a double click that brought it up.
TEST(Input, ASettlingButtonTakesNoPressInItsFirstMomentsEachTimeItIsShown) {
    Node& window =
        Window("<Node id='tab'><Pressable id='button' settles='true'><Image size='100'/></Pressable></Node>");
    Node& tab = window.ById("tab");
    Button& button = window.ById("button").Require<Button>();
    int clicks = 0;
    button.Clicked.Add(&window, [&] { ++clicks; });
    // A quarter of the settling time is surely too soon, and the whole of it plus a small margin
    // is surely enough.
    const auto early = static_cast<float>(Button::SettleSeconds) / 4;
    const auto late = static_cast<float>(Button::SettleSeconds) + 0.05f;

    // Shown by the window, by its tab and by itself.
    for (Node* shown : {&window, &tab, &window.ById("button")}) {
        SCOPED_TRACE(shown->Id());
        shown->SetActive(false);
        // The button stays hidden for longer than it takes to settle, which shows that the time
        // counts from when it is shown and not while it is hidden.
        Stage::Run(late);
        shown->SetActive(true);
        Stage::Run(early);
        EXPECT_FALSE(button.TakesPresses());
        Tap(Middle);
        EXPECT_EQ(clicks, 0) << "a press in its first moments";
        Stage::Run(late);
        EXPECT_TRUE(button.TakesPresses());
        Tap(Middle);
        EXPECT_EQ(clicks, 1);
        clicks = 0;
    }
}

TEST(Input, NothingIsReachedPastTheScreensEdges) {
    // The button is far larger than the screen, so only the screen's own bounds can stop a press
    // outside.
    Node& window = Window("<Pressable id='button'><Image size='4000'/></Pressable>");
    int clicks = 0;
    window.ById("button").Require<Button>().Clicked.Add(&window, [&] { ++clicks; });

    // The lower edges belong to the screen and the upper ones don't: 0 is inside, while x = 640
    // and y = 960 are already outside. The points 639 and 959 below are the last whole units
    // within.
    for (const Vec2 outside : {Vec2(-1, 480), Vec2(640, 480), Vec2(320, -0.5f), Vec2(320, 960), Vec2(700, 1000)}) {
        EXPECT_THAT(Input::Raycast(outside), testing::IsEmpty()) << outside.x << "," << outside.y;
        Tap(outside);
    }
    EXPECT_EQ(clicks, 0);
    for (const Vec2 inside : {Vec2(0, 0), Vec2(639, 959), Middle}) Tap(inside);
    EXPECT_EQ(clicks, 3);
}

TEST(Input, OrderOverridesTreeOrderAndCanvasesCoverTheWorld) {
    Template::Parse(
        "<Node><Camera z='-10'/><HitArea name='near' size='2' z='-1' order='99'/><HitArea name='far' size='2' "
        "order='99'/></Node>")
        .Instantiate();
    // The canvas items win although both areas in the world have order 99, so order counts only
    // within a canvas or within the world. Here order 5 lifts "raised" above "later", which would
    // otherwise cover it.
    Window("<Image name='raised' size='100' order='5'/><Image name='later' size='100'/>");

    std::vector<std::string> names;
    for (const Input::Hit& hit : Input::Raycast(Middle)) names.push_back(hit.node->Name());
    // Hits come topmost first. The two world areas share an order, so the one nearer to the camera
    // at z = -10 leads.
    EXPECT_THAT(names, testing::ElementsAre("raised", "later", "near", "far"));
}

TEST(ScrollView, ADragScrollsInsteadOfClickingAndComesToRestInside) {
    Node& window = Window(
        "<ScrollView id='view' size='200'><Column><Image id='row' class='Pressable' size='200 "
        "500'/></Column></ScrollView>");
    const ScrollView& view = window.ById("view").Require<ScrollView>();
    // The row is itself a button, and the drag below both begins and ends over it, so it would
    // click if the scroll view didn't take the gesture over.
    window.ById("row").Require<Button>().Clicked.Add(&window, [] { ADD_FAILURE() << "clicked"; });
    EXPECT_EQ(view.NormalizedPosition(), 1);
    // The view reaches 100 below its middle. The row goes on beneath that, but its hidden part
    // must not catch the pointer.
    EXPECT_FALSE(Input::IsOverCanvas(Middle - Vec2(0, 150))) << "clipped";

    Drag(Middle - Vec2(0, 90), Middle + Vec2(0, 90));
    Stage::Run(3);
    // The row is 500 high in a view of 200, so the furthest offset is 300. The pointer travels
    // only 180, and the speed left at the release carries the content the rest of the way, where
    // it must stop exactly at the end.
    EXPECT_EQ(view.Offset(), 300);
    EXPECT_EQ(view.Velocity(), 0);
}

TEST(ScrollView, RowsScrolledAwayAreNeitherDrawnNorHitAndComeBackWhenScrolledTo) {
    std::string rows;
    for (int row = 0; row < 200; ++row) {
        rows += fmt::format(
            "<Pressable name='row{0}' size='200 50'><Image anchor='fill'/><Label anchor='fill' "
            "text='{0}'/></Pressable>",
            row);
    }
    Node& window = Window(fmt::format("<ScrollView id='view' size='200'><Column>{}</Column></ScrollView>", rows));
    ScrollView& view = window.ById("view").Require<ScrollView>();
    // A frame has to pass before the rows have their places and the draw list can leave out those
    // beyond the view.
    Stage::Step();

    const auto rowsIn = [](DrawList::Purpose purpose) {
        std::set<std::string> names;
        const DrawList list(Stage::Root(), purpose);
        for (const DrawList::Item& item : list.Items()) {
            const Node& node = item.graphic->GetNode();
            // A listed graphic may sit on the row or on the image or label within it, so a child
            // is counted under its parent's name. The set makes one entry of a row's several
            // graphics.
            names.insert(node.Name().starts_with("row") ? node.Name() : node.Parent()->Name());
        }
        return names;
    };
    // Four rows fill the view, and a fifth may touch its edge.
    for (const auto purpose : {DrawList::Purpose::Drawing, DrawList::Purpose::HitTesting}) {
        const std::set<std::string> shown = rowsIn(purpose);
        EXPECT_TRUE(shown.contains("row0") && shown.contains("row3")) << testing::PrintToString(shown);
        EXPECT_LE(shown.size(), 6u) << testing::PrintToString(shown);
    }

    // At 50 units a row, 5000 / 50 = 100 rows lie above the view, so it shows row100 to row103.
    view.SetOffset(5000);
    Stage::Step();
    const std::set<std::string> shown = rowsIn(DrawList::Purpose::Drawing);
    EXPECT_TRUE(shown.contains("row100") && shown.contains("row103")) << testing::PrintToString(shown);
    EXPECT_FALSE(shown.contains("row0"));
    // The view's top is 100 above its middle and the first row takes the upper 50, so its centre
    // is at +75; the fourth row's is at -75. Both ways of looking up a target must find the row
    // and not the image or label inside it.
    EXPECT_EQ(Input::PressTargetAt(Middle + Vec2(0, 75))->Name(), "row100");
    EXPECT_EQ(Input::PressTargets().At(Middle - Vec2(0, 75))->Name(), "row103");
}

TEST(TextField, EditsByCodePointsWithinItsLimitAndFilter) {
    Node& window = Window("<TextField id='field' size='400 80' limit='4'><Label id='text' anchor='fill'/></TextField>");
    TextField& field = window.ById("field").Require<TextField>();
    // The filter turns away only the space. The tab passes it, so the field itself has to drop
    // that.
    field.SetFilter([](std::u32string_view, int, char32_t character) { return character != U' '; });
    Tap(Middle);

    // Ж, 李, a and b fill the limit of 4, and c no longer fits. Counted in bytes, the first two
    // letters alone would take 5. Home and Delete then remove Ж, which leaves "李ab".
    Input::Type("Ж\t 李abc");
    Input::PressKey(Key::Home);
    Input::PressKey(Key::Delete);
    // A letter's text comes typed; its key is the field's too.
    Input::PressKey(Key::F);
    // Back takes the focus from the field but not its text, and the press isn't passed on to the
    // rest of the game.
    Input::PressKey(Key::Back);
    Stage::Step();
    EXPECT_EQ(field.Text(), "李ab");
    EXPECT_FALSE(field.IsFocused());
    EXPECT_FALSE(Input::WasPressed(Key::Back)) << "the field took the key";
    EXPECT_FALSE(Input::WasPressed(Key::F));

    Input::PressKey(Key::F);
    Stage::Step();
    EXPECT_TRUE(Input::WasPressed(Key::F)) << "with no field to take it";
}

// As in a desktop's fields: a selection that Ctrl+A or a triple click makes is copied, cut, typed or pasted over, and
// the arrows, Home and End leave it.
TEST(TextField, SelectsAllByKeyOrTripleClickAndCopiesCutsAndPastesOverIt) {
    Node& window = Window("<TextField id='field' size='400 80'><Label id='text' anchor='fill'/></TextField>");
    TextField& field = window.ById("field").Require<TextField>();
    // Each key gets a frame of its own, so the next check or key finds its effect done.
    const auto press = [](Key key) {
        Input::PressKey(key);
        Stage::Step();
    };
    Tap(Middle);
    Input::Type("new name");
    press(Key::SelectAll);
    press(Key::Copy);
    EXPECT_EQ(Clipboard::GetText(), "new name");
    Input::Type("Ann");
    Stage::Step();
    EXPECT_EQ(field.Text(), "Ann") << "typing replaces the selection";

    press(Key::Home);
    // Pasting at the start puts "new name" before "Ann", and after End the mark goes last: 8 + 3 +
    // 1 = 12 characters.
    press(Key::Paste);
    press(Key::End);
    Input::Type("!");
    Stage::Step();
    EXPECT_EQ(field.Text(), "new nameAnn!");

    // Two clicks place the caret; a third in a row selects the whole text.
    Stage::Run(1);
    Tap(Middle);
    Tap(Middle);
    // With only a caret, Backspace removes one of the 12 characters; had two clicks selected the
    // text, nothing would be left.
    press(Key::Backspace);
    EXPECT_EQ(field.Text().size(), 11u) << field.Text();
    // The pause ends the row of clicks, so the next tap counts as the first and not as the third.
    Stage::Run(1);
    Tap(Middle);
    Tap(Middle);
    Tap(Middle);
    press(Key::Cut);
    EXPECT_EQ(field.Text(), "");
    EXPECT_EQ(Clipboard::GetText().size(), 11u);
    press(Key::Paste);
    press(Key::SelectAll);
    // Right drops the selection and leaves the caret at the end, Left leaves it at the start. If
    // the selection stayed, the typed character would replace the whole text.
    press(Key::Right);
    Input::Type(".");
    press(Key::SelectAll);
    press(Key::Left);
    Input::Type("<");
    Stage::Step();
    // Which character Backspace removed depends on where the tap put the caret, so the expected
    // text is built from the clipboard.
    EXPECT_EQ(field.Text(), "<" + Clipboard::GetText() + ".");
    press(Key::SelectAll);
    press(Key::Delete);
    EXPECT_EQ(field.Text(), "");
}

TEST(Keys, ALetterIsItsKeyWithShiftOrAloneAndAShortcutOtherwise) {
    // The window system's numbers: a letter's key is its lower-case letter.
    constexpr int32_t Escape = 27, F1 = 58 | (1 << 30);
    constexpr uint16_t None = 0, LeftShift = 0x1, LeftCtrl = 0x40, RightAlt = 0x200, LeftSystem = 0x400, Caps = 0x2000;
    // Shift and Caps Lock leave a letter its own key. With Ctrl only the editing shortcuts have a
    // meaning, and with Alt or the system key a letter gives no key at all, so Ctrl+F is not taken
    // for F.
    const std::tuple<int32_t, uint16_t, std::optional<Key>> cases[] = {
        {'f', None, Key::F},           {'a', LeftShift, Key::A},        {'z', Caps, Key::Z},
        {'f', LeftCtrl, std::nullopt}, {'f', RightAlt, std::nullopt},   {'q', LeftSystem, std::nullopt},
        {'v', LeftCtrl, Key::Paste},   {'a', LeftCtrl, Key::SelectAll}, {'c', LeftCtrl, Key::Copy},
        {'x', LeftCtrl, Key::Cut},     {'c', RightAlt, std::nullopt},   {Escape, None, Key::Back},
        {F1, None, std::nullopt},
    };
    for (const auto& [keycode, modifiers, key] : cases) EXPECT_EQ(KeyOfSdl(keycode, modifiers), key) << keycode;
}

}  // namespace
}  // namespace Kavro
