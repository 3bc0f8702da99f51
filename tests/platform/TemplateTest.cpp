#include "platform/templates/Template.h"

#include <fmt/format.h>

#include <gmock/gmock.h>
#include <cctype>
#include <cmath>

#include "platform/draw/Camera.h"
#include "platform/draw/Label.h"
#include "platform/scene/Stage.h"
#include "platform/storage/Resources.h"
#include "platform/window/Screen.h"

namespace Kavro {
namespace {

class Caption : public Component {
public:
    Ref<Label> label{this, "label"};
};
KAVRO_COMPONENT_NAMED(Caption, "TestCaption");

Node& Build(std::string_view xml) {
    return Template::Parse(xml, "test.xml").Instantiate();
}

TEST(Template, WorksInStylesFramesAndIncludes) {
    Resources::Mount(Resources::MemorySource({
        {"themes/test.xml", R"(<Theme>
            <Style name="testBig" fontSize="80" width="300"/>
            <Frame name="TestCard" title="none">
              <Column><Label id="label" style="testBig" text="$title!" width="200"/><Node id="body"><Content/></Node></Column>
            </Frame>
          </Theme>)"},
        {"Parts/Badge.xml", "<Node size='10'/>"},
    }));
    Node& card =
        Build(R"(<TestCard class="TestCaption" title="Gift"><Include id="badge" src="parts/badge" x="5"/></TestCard>)");

    const Label& label = *card.Require<Caption>().label;
    EXPECT_EQ(label.Text(), "Gift!");
    EXPECT_EQ(label.Style().size, 80);
    EXPECT_EQ(label.GetNode().Size().x, 200);
    EXPECT_EQ(card.FindByPath("body/badge")->Size(), Vec2(10));

    Node& clone = card.Clone(nullptr);
    EXPECT_TRUE(clone.Require<Caption>().label->GetNode().IsDescendantOf(clone));
}

// Over a long game a player opens hundreds of windows. One that nothing holds is kept parsed only within a budget, and
// when it has been given back it is read again, whole, the next time it opens.
TEST(Template, AWindowGivenBackIsReadAgainWholeAndAHeldOneIsNeverGivenBack) {
    std::vector<std::pair<std::string, std::string>> files{{"Parts/Badge.xml", "<Node size='10'/>"}};
    const std::string padding(16 << 10, ' ');
    for (int i = 0; i < 40; ++i) {
        files.emplace_back(
            fmt::format("Windows/W{}.xml", i),
            fmt::format("<Node width='{}'><Include id='badge' src='parts/badge'/>{}</Node>", i, padding));
    }
    Resources::Mount(Resources::MemorySource(files));
    const Template held = Template::Load("windows/w0");
    const TemplateElement* heldRoot = &held.Root();

    for (int round = 0; round < 2; ++round) {
        for (int i = 1; i < 40; ++i) {
            Node& window = Template::Load(fmt::format("windows/w{}", i)).Instantiate();
            EXPECT_EQ(window.Size().x, i);
            EXPECT_EQ(window.FindByPath("badge")->Size(), Vec2(10));
            window.Destroy();
        }
    }
    EXPECT_EQ(&Template::Load("windows/w0").Root(), heldRoot);
}

TEST(Template, AFaultNamesItsLineAndLeavesNothingBehind) {
    const std::pair<const char*, const char*> cases[] = {
        {"<Node>\n<Node></Row>\n</Node>", "test.xml:2"},
        {"<Node>\n<Nothing/></Node>", "test.xml:2: there is no component or frame \"Nothing\""},
        {"<Node>\n\n<Node wdith='3'/></Node>", "test.xml:3: <Node> has no attribute \"wdith\""},
        {"<Node x='left'/>", "test.xml:1: bad value in x=\"left\""},
        {"<Image sprite='no/such'/>", "test.xml:1: bad value in sprite"},
        {"<Node style='nonesuch'/>", "test.xml:1: unknown style"},
        {"<TestCaption/>", "test.xml:1: nothing has the id \"label\""},
        {"<Node><Frame name='Loop'><Node><Loop/></Node></Frame><Loop/></Node>", "hold each other"},
    };
    for (const auto& [xml, message] : cases) {
        EXPECT_THAT([xml = xml] { Build(xml); }, testing::ThrowsMessage<TemplateError>(testing::HasSubstr(message)));
        EXPECT_EQ(Stage::Root().ChildCount(), 0) << xml;
    }
}

TEST(Layout, APanelFitsItsChildrenAndFollowsTheOrientation) {
    Node& window = Build(R"(
        <Canvas scaleFactor="1">
          <Column id="panel" direction="column" direction.landscape="row" padding="10" gap="5" anchor="bottom">
            <Node anchor="fill" id="background"/>
            <Node id="first" size="100 20"/>
            <Node id="hidden" size="500" active="false"/>
            <Node id="second" size="40 30"/>
          </Column>
        </Canvas>)");
    EXPECT_EQ(ScreenRect(window.ById("background")), (Rect{{260, 0}, {380, 75}}));
    EXPECT_EQ(ScreenRect(window.ById("second")), (Rect{{300, 10}, {340, 40}}));

    Screen::Resize(1000, 500);
    EXPECT_EQ(window.ById("panel").Size(), Vec2(165, 50));
    EXPECT_EQ(ScreenPosition(window.ById("first")), Vec2(477.5f, 25));
}

TEST(Layout, GrowingItemsShareTheFreeRoomAndGridsWrap) {
    Node& row = Build("<Row size='300 10'><Node size='100 10'/><Node id='a' grow='1'/><Node id='b' grow='3'/></Row>");
    EXPECT_EQ(row.ById("a").Size().x, 50);
    EXPECT_EQ(row.ById("b").Size().x, 150);

    Node& grid =
        Build("<Grid width='110' gap='10'><Node size='50'/><Node size='50'/><Node id='last' size='50'/></Grid>");
    EXPECT_EQ(grid.Size(), Vec2(110, 110));
    EXPECT_EQ(Vec2(grid.ById("last").LocalPosition()), Vec2(0, -30));
}

// Stands for a text: 900 wide on one line, wrapped into lines 40 high at a narrower width. Counts its measures,
// which for a real text are the costly part of a layout.
class WrappingBlock : public Component {
public:
    std::optional<Vec2> Measure(float width) override {
        ++measures;
        const float lines = std::ceil(_length / std::max(width, 1.0f));
        return Vec2(std::min(width, _length), 40 * lines);
    }
    void SetLength(float length) {
        _length = length;
        GetNode().InvalidateLayout();
    }

    static inline int measures = 0;

private:
    float _length = 900;
};
KAVRO_COMPONENT_NAMED(WrappingBlock, "TestWrappingBlock");

// A list asks each item for its size at the width of its column to measure, and a hair wider to place it: an item
// added to a long list must not have every other item measured again, or building a list costs the square of its
// length.
TEST(Layout, AnItemAddedToALongListMeasuresOnlyItself) {
    Node& window = Build(R"(
        <Canvas scaleFactor="1">
          <ScrollView anchor="fill">
            <Column id="list" gap="22" items="Stretch"/>
          </ScrollView>
        </Canvas>)");
    Node& list = window.ById("list");
    const auto add = [&list] {
        Node& item = Build("<Column padding='10' gap='8'><TestWrappingBlock id='text'/><Node size='50'/></Column>");
        item.SetParent(&list);
        return item.Size();
    };
    for (int i = 0; i < 100; ++i) add();
    WrappingBlock::measures = 0;
    const Vec2 last = add();
    EXPECT_LE(WrappingBlock::measures, 4) << "a measure or two of the new item at each width it is asked at";
    EXPECT_EQ(last, Vec2(640, 20 + 40 * 2 + 8 + 50));

    // What the measures kept is dropped when an item changes, and the items after it move.
    Node& first = *list.Children().front();
    const float below = list.Children()[1]->LocalPosition().y;
    first.ById("text").Require<WrappingBlock>().SetLength(1300);
    EXPECT_EQ(first.Size().y, 20 + 40 * 3 + 8 + 50);
    EXPECT_EQ(list.Children()[1]->LocalPosition().y, below - 40);

    // And so is all of it when the width changes.
    Screen::Resize(1000, 500);
    EXPECT_EQ(first.Size(), Vec2(1000, 20 + 40 * 2 + 8 + 50));
    EXPECT_EQ(list.Children().back()->Size().y, 20 + 40 + 8 + 50);
}

// A row that holds places keeps each child where it stands while a sibling is hidden; a plain row closes the gap.
TEST(Layout, ARowThatHoldsPlacesKeepsTheRoomOfAHiddenChild) {
    for (const auto& [holds, secondX, thirdX] : {std::tuple{"true", 10.0f, 20.0f}, std::tuple{"false", 0.0f, 10.0f}}) {
        Node& row =
            Build(fmt::format("<Row holdPlaces='{}'><Node id='first' size='10' active='false'/>"
                              "<Node id='second' size='10'/><Node id='third' size='10'/></Row>",
                              holds));
        SCOPED_TRACE(holds);
        EXPECT_EQ(row.Size().x, secondX + 20);
        EXPECT_EQ(row.ById("second").LocalPosition().x - row.ById("second").Size().x / 2 + row.Size().x / 2, secondX);
        EXPECT_EQ(row.ById("third").LocalPosition().x - row.ById("third").Size().x / 2 + row.Size().x / 2, thirdX);
    }
}

TEST(Label, WrapsToItsColumnAndShrinksToItsRectangle) {
    Node& column = Build("<Column width='400'><Label id='label' fontSize='40' text='Fog'/></Column>");
    Label& label = column.ById("label").Require<Label>();
    const float oneLine = column.Size().y;

    label.SetText("The fog lies thick over the old stone bridge");
    EXPECT_GT(column.Size().y, 2 * oneLine);
    EXPECT_LE(label.GetNode().Size().x, 400);

    label.GetNode().SetSize({400, 1.5f * oneLine});
    EXPECT_FALSE(label.Overflows());
    EXPECT_FALSE(label.IsCut());
    // Not one line fits, even at the smallest size.
    label.GetNode().SetSize({100, oneLine / 4});
    EXPECT_TRUE(label.Overflows());
}

// Text too large for its rectangle even at the smallest size is cut to it, ending in an ellipsis: a name on one line,
// a sentence on the lines that the rectangle holds.
TEST(Label, TextThatCannotShrinkEnoughIsCutToItsRectangle) {
    struct Case {
        const char* label;
        Vec2 room;
        float smallest;
    };
    const Case cases[] = {
        {"<Label id='label' fontSize='40' minFontSize='36' wrap='false' text='Lantern Keepers of the Fog'/>",
         {260, 60},
         36},
        {"<Label id='label' fontSize='40' minFontSize='36' text='The fog lies thick over the old stone bridge'/>",
         {300, 110},
         36},
        {"<Label id='label' fontSize='40' text='The fog lies thick over the old stone bridge, and the lamps'/>",
         {200, 50},
         20},
    };
    for (const auto& [xml, room, smallest] : cases) {
        Node& node = Build(xml);
        Label& label = node.Require<Label>();
        node.SetSize(room);
        EXPECT_GT(label.PreferredSize(room.x).y * label.PreferredSize().x, room.x * room.y) << xml;
        EXPECT_FALSE(label.Overflows()) << xml;
        EXPECT_TRUE(label.IsCut()) << xml;

        // Drawn at the smallest size: its first line is as high as one at that size.
        TextStyle smallestStyle = label.Style();
        smallestStyle.size = smallest;
        const std::string text = label.Text();
        EXPECT_NEAR(label.CaretRect(0).Size().y, TextLayout(text, smallestStyle, room.x).CaretRect(0).Size().y, 0.5f)
            << xml;
        // The last characters, which at that size would lie beyond the rectangle, are folded into the ellipsis at the
        // end of its last line.
        const int last = static_cast<int>(std::ssize(text)) - 1;
        const Rect uncut = TextLayout(text, smallestStyle, smallestStyle.wrap ? room.x : 1e6f).CaretRect(last);
        EXPECT_TRUE(uncut.max.x > room.x || -uncut.min.y > room.y) << xml;
        const Rect end = label.CaretRect(last);
        EXPECT_LE(end.max.x, node.LocalRect().max.x + 1) << xml;
        EXPECT_GE(end.min.y, node.LocalRect().min.y - 1) << xml;
    }
}

// A wrapped text cut to the lines its rectangle holds ends on the last whole word that fits, then the ellipsis, not on
// the first letters of a word, which can read as another ("a small than..." for "a small thank-you").
TEST(Label, CutWrappedTextEndsOnAWholeWord) {
    const std::string text = "For every lantern you have lit: a small thank-you, from the town hall. Come and see.";
    const TextStyle style{.size = 40};
    const float width = 430;
    const TextLayout whole(text, style, width);
    const float line = whole.CaretRect(0).Size().y;
    ASSERT_GT(-whole.CaretRect(whole.CharacterCount()).min.y, 3.5f * line) << "the whole text takes four lines or more";
    for (const float lines : {1.3f, 2.3f, 3.3f}) {
        const TextLayout cut(text, style, width, lines * line);
        // The characters kept, less the ellipsis; the text is ASCII, so a character is a byte.
        const int kept = cut.CharacterCount() - 1;
        ASSERT_GT(kept, 0) << lines;
        ASSERT_LT(kept, std::ssize(text)) << lines;
        // The word is whole, and a stop or comma after it gives way to the ellipsis.
        EXPECT_TRUE(text[kept] == ' ' || std::ispunct(static_cast<unsigned char>(text[kept])))
            << lines << " lines kept " << text.substr(0, kept);
        EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(text[kept - 1]))) << lines;
        EXPECT_LE(-cut.CaretRect(cut.CharacterCount()).min.y, lines * line + 1) << lines;
    }
    // A first word longer than the lines can hold keeps the cut by the letter, and so its whole text.
    const std::string word = "Lanternlighterswhoneverrest";
    const TextLayout single(word, style, 200, line * 1.3f);
    EXPECT_EQ(single.CharacterCount(), std::ssize(word));
    EXPECT_LE(-single.CaretRect(single.CharacterCount()).min.y, 1.3f * line + 1);
}

// Whatever the width and the lines, a cut text never keeps a stop, comma or other mark before its ellipsis, which would
// read as a dot too many; the texts are ASCII, so a character is a byte.
TEST(Label, ACutTextNeverKeepsAStopOrCommaBeforeTheEllipsisAtAnyWidth) {
    const std::string texts[] = {
        "For every lantern you have lit: a small thank-you, from the town hall. Come and see.",
        "Wait... what? Yes, yes, yes. Go on; the bridge, the mill, the well: all lit!",
        "Done. Done. Done. Done. Done. Done. Done. Done. Done. Done.",
        "A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P.",
        "\"Hello,\" she said. \"Is it lit?\" (It was.) Then 12, 24, 36...",
    };
    const TextStyle style{.size = 36};
    int cuts = 0;
    for (const std::string& text : texts) {
        const float line = TextLayout(text, style, 1e6f).CaretRect(0).Size().y;
        for (float width = 90; width < 1000; width += 13) {
            for (const float lines : {1.2f, 2.4f, 3.6f}) {
                const TextLayout cut(text, style, width, lines * line);
                const int kept = cut.CharacterCount() - 1;
                if (kept + 1 >= std::ssize(text) || kept <= 0) continue;
                ++cuts;
                const unsigned char before = text[kept - 1];
                EXPECT_TRUE(std::isalnum(before))
                    << width << " wide, " << lines << " lines kept \"" << text.substr(0, kept) << "\"";
            }
        }
    }
    EXPECT_GT(cuts, 500) << "most of the widths cut the texts";
}

TEST(Label, CountsCharactersWithoutMarkupAndLeavesLiteralTextAlone) {
    Label& label = Build("<Label/>").Require<Label>();
    const std::pair<std::string, int> cases[] = {
        {"<b>Stop</b><color=#FF0000>!</color>", 5}, {"1 < 2 <what>", 12}, {"Привет", 6}, {"<color=red", 10},
        {Label::Literal("</noparse><b>"), 13},
    };
    for (const auto& [text, count] : cases) {
        label.SetText(text);
        EXPECT_EQ(label.CharacterCount(), count) << text;
    }
}

}  // namespace
}  // namespace Kavro
