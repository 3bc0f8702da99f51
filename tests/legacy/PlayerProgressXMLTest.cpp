/*
 * Checks the older client's progress document and its layout classes from the outside, through
 * text. One sample record serves two of the tests: the first parses what it writes and looks at
 * the elements, the second reads the text back and compares. A third feeds in small documents that
 * must be refused. The last makes layout objects from template text and checks both the attributes
 * given and the defaults for those left out.
 */
#include <gmock/gmock.h>

#include "core/xml/Xml.h"
#include "legacy/OldLayoutParams.h"
#include "legacy/PlayerProgressXML.h"
#include "platform/templates/Template.h"

namespace Kavro {
namespace {

using namespace testing;

// Covers the different shapes a field can take: plain values, lists of one record, a list that is
// present but empty, and fields left unset. The tests below rely on lastNotWinGameGroupId, news
// and currentVersion staying unset here.
PlayerProgressXML Sample() {
    PlayerProgressXML state;
    state.userID = 77;
    state.initVersion.SetText("44.1.0");
    state.abTestData = {{"bonus", "b", true, false}};
    state.oranges = {{"ruby", 12}};
    state.streakSaga = -3;
    state.lastNotWinGameFullId = "saga:12";
    state.tutorialPassed = true;
    state.houses = {{3, 1, 2, "saga:9"}};
    // emplace() with no arguments makes the list present but empty, which is not the same as
    // unset: it must be written as an element without children.
    state.levelStatistic.emplace();
    state.settings = {{true, false}};
    state.boosters = {{"blast", true, false, 100, 200}};
    state.infiniteEnergyTimeInGame = 900;
    // The last value holds quotes, angle brackets and an ampersand. It is written into an XML
    // attribute, so it survives only if the writer escapes it and the reader undoes that.
    state.offersData = {{"bf_1", 10, 20, 30, R"({"a":"<&>"})"}};
    state.specialEventsData = {{"se_1", 0.25, 5, true, 6}};
    // Eleven significant digits, more than the six a stream prints by default, so a shortened
    // number would fail the test.
    state.discountBlockage = 1767614400.5;
    state.lastSessions = "01/05/2026 12:00:00,";
    state.puzzles = {{"puzzle_1", std::vector{1, 0, 1}}};
    state.puzzlesData = {{true, 0.125f, false, 2, 3, true, false, true}};
    state.puzzlesLastChanceShow = true;
    return state;
}

TEST(PlayerProgressXML, WritesItsRecordsAsTheOlderClientsDocumentHasThem) {
    const std::string text = Sample().Serialize();
    const XmlElement root = XmlElement::Parse(text);
    EXPECT_EQ(root.Name(), "State");
    EXPECT_EQ(root.Attribute("xmlns").value_or(""), "kavro.qlv.core.model.*");
    EXPECT_TRUE(root.Attribute("xmlns:fx"));
    EXPECT_TRUE(root.Attribute("xmlns:b"));

    EXPECT_EQ(root.Child("initVersion").InnerText(), "44.1.0");
    EXPECT_EQ(root.Child("currentVersion").InnerText(), "");
    EXPECT_EQ(root.Child("tutorialPassed").InnerText(), "true");
    // This field goes out under a name with a B at the end; the next check makes sure that the
    // plain name is not written as well.
    EXPECT_EQ(root.Child("infiniteEnergyTimeInGameB").InnerText(), "900");
    EXPECT_FALSE(root.Child("infiniteEnergyTimeInGame"));
    EXPECT_EQ(root.Child("discountBlockage").InnerText(), "1767614400.5");
    // What is absent is left out; an empty list is an empty element.
    EXPECT_FALSE(root.Child("lastNotWinGameGroupId"));
    EXPECT_FALSE(root.Child("news"));
    // This comes before the check for children, because it tells an empty list from one that was
    // not written at all.
    EXPECT_TRUE(root.Child("levelStatistic"));
    EXPECT_TRUE(root.Child("levelStatistic").Children().empty());

    EXPECT_EQ(root.Child("houses").Child("HouseState").Attribute("gameID").value_or(""), "saga:9");
    // House keeps its values as child elements, while HouseState above keeps its own as
    // attributes. Swapping the two would change the document's format.
    const XmlElement settings = root.Child("settings").Child("House");
    EXPECT_EQ(settings.Child("Music").InnerText(), "true");
    EXPECT_EQ(settings.Child("Sound").InnerText(), "false");
    EXPECT_FALSE(settings.Attribute("Music"));
    const XmlElement puzzle = root.Child("puzzles").Child("Puzzle");
    EXPECT_EQ(puzzle.Attribute("name").value_or(""), "puzzle_1");
    // Each number of the list is an element of its own, so {1, 0, 1} gives three.
    EXPECT_EQ(puzzle.Child("pieces").Children("int").size(), 3u);
    EXPECT_EQ(root.Child("offersData").Child("OfferData").Attribute("customDataStr").value_or(""), R"({"a":"<&>"})");

    // The order of the elements is the order of the fields.
    EXPECT_LT(text.find("<userID>"), text.find("<initVersion>"));
    EXPECT_LT(text.find("<settings>"), text.find("<boosters>"));
    EXPECT_LT(text.find("<puzzlesData>"), text.find("<puzzlesLastChanceShow>"));
}

TEST(PlayerProgressXML, ReadsBackWhatItWrote) {
    const PlayerProgressXML sample = Sample();
    const PlayerProgressXML read = PlayerProgressXML::Deserialize(sample.Serialize());
    // Comparing the two texts covers every written field at once. The checks after it look at the
    // object itself, where an unset value must come back unset and not as zero or an empty text.
    EXPECT_EQ(read.Serialize(), sample.Serialize());
    EXPECT_EQ(read.initVersion.Version, Version(44, 1, 0));
    EXPECT_FALSE(read.currentVersion.Version);
    EXPECT_FALSE(read.lastNotWinGameGroupId);
    EXPECT_FALSE(read.abTestData->front().finished);
    EXPECT_EQ(read.puzzles->front().pieces, std::vector({1, 0, 1}));
    EXPECT_FLOAT_EQ(read.puzzlesData->front().bundleChance, 0.125f);
    EXPECT_TRUE(read.settings->front().Music);
    EXPECT_EQ(read.offersData->front().customDataStr, R"({"a":"<&>"})");
}

TEST(PlayerProgressXML, RefusesAValueThatIsNotOfItsField) {
    // In order: a word for a number, a negative date, a version that is none, a bad number in a
    // nested record's attribute, a wrong root element, and an element that is never closed.
    for (const char* text : {"<State><userID>many</userID></State>", "<State><regDate>-1</regDate></State>",
                             "<State><initVersion>soon</initVersion></State>",
                             "<State><houses><HouseState level=\"x\"/></houses></State>", "<Save/>", "<State>"})
        EXPECT_THROW(PlayerProgressXML::Deserialize(text), XmlException) << text;
    // An unknown element is skipped without an error, and the known one beside it is still read.
    EXPECT_EQ(PlayerProgressXML::Deserialize("<State><league>4</league><other>1</other></State>").league, 4);
}

// The older client's layout parameters come with a window's template: what it gives, and the defaults otherwise.
TEST(OldLayoutParams, TakeWhatTheTemplateGivesAndTheirDefaultsOtherwise) {
    const auto& given = Template::Parse(R"(<Node class="QLVParams" hitPadding="6" clickable="false" alpha="0.5"
        scrollContainerSort="top-bottom" scaleInstruction="NO" skipUri="true"/>)")
                            .Instantiate<QLVParams>();
    EXPECT_EQ(given.hitPadding, 6);
    EXPECT_FALSE(given.clickable);
    EXPECT_FLOAT_EQ(given.alpha, 0.5f);
    EXPECT_EQ(given.scrollContainerSort, "top-bottom");
    EXPECT_EQ(given.scaleInstruction, QLVParams::NO_SCALE_INSTRUCTION);
    EXPECT_TRUE(given.skipUri);

    // No attribute besides the class is given, so every value checked below is a default.
    const auto& plain = Template::Parse(R"(<Node class="QLVParams"/>)").Instantiate<QLVParams>();
    EXPECT_TRUE(plain.clickable);
    EXPECT_TRUE(plain.visible);
    EXPECT_FALSE(plain.usePivots);
    EXPECT_EQ(plain.scrollContainerSort, "bottom-top");
    EXPECT_EQ(plain.rectType, "Rect");
    EXPECT_EQ(plain.customFlow, "");
    EXPECT_FLOAT_EQ(plain.alpha, 1);

    const auto& text = Template::Parse(R"(<Node class="QLVText" configKey="title" maxChars="12" wordWrap="true"/>)")
                           .Instantiate<QLVText>();
    EXPECT_EQ(text.configKey, "title");
    EXPECT_EQ(text.maxChars, 12);
    EXPECT_TRUE(text.wordWrap);
    // The template says nothing of this or the two values after it: they are defaults standing
    // beside given ones.
    EXPECT_EQ(text.minSize, 4);
    EXPECT_TRUE(text.autoScale);
    EXPECT_EQ(text.autoSize, "none");
}

}  // namespace
}  // namespace Kavro
