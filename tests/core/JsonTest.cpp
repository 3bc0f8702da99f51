/*
 * Pins down the JSON layer: what is written for each kind of field, which other forms are accepted
 * on reading, and how bad input is refused. Types list their fields in a Describe method, and that
 * one list serves both writing and reading. Faults fall in two groups: malformed texts and wrong
 * types throw a JsonException, while numbers out of range or without an enum member cost only
 * themselves and are logged. Most tests go through Deserialize, and those on syntax and bounds
 * call JsonValue directly.
 */
#include <gmock/gmock.h>

#include <limits>
#include <map>

#include "core/StoredFormats.h"
#include "core/json/JsonDerivedClassConverter.h"
#include "core/json/JsonHelper.h"
#include "core/json/StoredFormatCheck.h"
#include "core/random/Random.h"
#include "core/time/DateTime.h"
#include "core/utils/OrderedMap.h"
#include "core/utils/Version.h"
#include "platform/base/Log.h"
#include "support/TestEnvironment.h"

namespace Kavro {
namespace {

using namespace testing;
using JsonHelper::Deserialize;
using JsonHelper::SerializeToStringNoFormatting;

// Fog is 0 and Sun is 4; the gap between them gives the tests numbers inside the range that name
// no member.
KAVRO_ENUM(Weather, Fog, Sun = 4)

struct Shape {
    virtual ~Shape() = default;
    virtual void Describe(JsonFields& fields) { fields.Add("Name", Name); }

    std::string Name;
};

struct Circle : Shape {
    void Describe(JsonFields& fields) override {
        // Fields are written in the order they are added, so Radius comes before the inherited
        // Name in the expected text.
        fields.Add("Radius", Radius);
        Shape::Describe(fields);
    }

    float Radius = 0;
};

// Ties the class to the name written as "$type". It is a namespace-scope object, so it is
// constructed before the tests run. A plain Shape is written without a "$type".
const JsonSubclass<Circle, Shape> circleType("Kavro.Test.Circle");

struct Sample {
    void Describe(JsonFields& fields) {
        fields.Add("Count", Count);
        fields.Add("Note", Note);
        fields.Add("Sky", Sky);
        fields.Add("Numbers", Numbers);
        fields.Add("Names", Names);
        // A list of numbers is otherwise written as one text with a line for each entry; the Array
        // form asks for a real JSON array.
        fields.Add("Row", Row, JsonForm::Array);
        fields.Add("Pairs", Pairs);
        fields.Add("Members", Members, JsonForm::Object);
        fields.Add("Client", Client);
        fields.Add("Day", Day, JsonCustomConverterDate());
        fields.Add("Shapes", Shapes);
    }

    // The defaults differ from zero and empty on purpose: a field left alone by reading can be
    // told from one that was reset.
    int Count = 7;
    std::optional<std::string> Note;
    Weather Sky = Weather::Sun;
    std::vector<int> Numbers;
    std::vector<std::string> Names;
    std::vector<int> Row = {1};
    OrderedMap<std::string, int> Pairs;
    OrderedMap<std::string, int> Members;
    Version Client{1, 2, 3};
    DateTime Day{2026, 1, 5};
    std::vector<std::shared_ptr<Shape>> Shapes;
};

// Matches a callable that throws a JsonException whose message contains the text; another
// exception type does not match.
auto FailsWith(const std::string& text) {
    return ThrowsMessage<JsonException>(HasSubstr(text));
}

TEST(Json, EachFieldTravelsInItsForm) {
    Sample sample;
    sample.Numbers = {3, 1};
    // Empty entries do not survive the form with one entry a line: four names go in, and only "a"
    // and "b " come back, the second with its trailing space.
    sample.Names = {"a", "", "b ", ""};
    sample.Row = {};
    sample.Pairs = {{"z", 1}, {"a", 2}};
    sample.Members = {{"k", 5}};
    sample.Shapes = {std::make_shared<Shape>(), std::make_shared<Circle>()};

    const std::string json = SerializeToStringNoFormatting(sample);
    // Note has no value and is left out altogether, while the empty Row is still written as [].
    // Pairs keeps z before a, the order of insertion and not of the alphabet.
    EXPECT_EQ(json,
              R"({"Count":7,"Sky":"Sun","Numbers":"3\n1","Names":"a\nb \n","Row":[],)"
              R"("Pairs":[{"Key":"z","Value":1},{"Key":"a","Value":2}],"Members":{"k":5},"Client":"1.2.3",)"
              R"("Day":"2026-01-05","Shapes":[{"Name":""},{"$type":"Kavro.Test.Circle","Radius":0.0,"Name":""}]})");

    const auto read = Deserialize<Sample>(JsonHelper::SerializeToString(sample));
    EXPECT_THAT(read.Names, ElementsAre("a", "b "));
    EXPECT_EQ(read.Numbers, sample.Numbers);
    EXPECT_EQ(read.Pairs, sample.Pairs);
    EXPECT_EQ(read.Members, sample.Members);
    // The cast succeeds only if "$type" made reading build a Circle and not a plain Shape.
    EXPECT_TRUE(dynamic_cast<Circle*>(read.Shapes.at(1).get()));
}

TEST(Json, ReadingAcceptsTheOtherFormsAndKeepsWhatIsNotGiven) {
    // The text starts with a byte order mark and an unknown key, and both are passed over. Pairs
    // and Members each arrive in the form the other is written in, and the "$type" carries a
    // further part after a comma.
    const auto read = Deserialize<Sample>(
        "\xEF\xBB\xBF"
        R"({"Unknown":[1], "Count":null, "Sky":0, "Numbers":[4,"5"], "Row":[2],
        "Pairs":{"a":1}, "Members":[{"Key":"b","Value":2}], "Shapes":[null, {"$type":"Kavro.Test.Circle, Game"}]})");

    EXPECT_EQ(read.Count, 7);
    EXPECT_EQ(read.Sky, Weather::Fog);
    EXPECT_THAT(read.Numbers, ElementsAre(4, 5));
    // An array is added to what the field already holds: the default {1} followed by [2] gives 1,
    // 2.
    EXPECT_THAT(read.Row, ElementsAre(1, 2));
    EXPECT_EQ(read.Pairs.at("a"), 1);
    EXPECT_EQ(read.Members.at("b"), 2);
    // The null entry is dropped, so only the Circle remains.
    EXPECT_EQ(read.Shapes.size(), 1u);
}

TEST(Json, BadDocumentsFailWithTheirPlace) {
    // Each case pairs a text with a part of its message. Columns count from 1: in the second line
    // of the first case the stray comma follows two spaces, the quoted key, a colon and a space,
    // which makes 12. Nesting fails at column 129, the first bracket past 128 levels. The lines
    // "1\n" end in an empty entry, hence the two spaces in "Can't parse:  to int!". List places
    // count from 0, so Shapes.1 is the second shape. HashRandom is a name other types are stored
    // under, but not one of a Shape.
    const std::pair<std::string, std::string> cases[] = {
        {"{\n  \"Count\": ,\n}", "line 2, column 12"},
        {"", "line 1"},
        {"{} x", "line 1, column 4"},
        {std::string(1'000'000, '['), "column 129: nested too deeply"},
        {"\"" + std::string(JsonValue::MaxBytes, ' ') + "\"", "more than the 33554432 that a reader takes"},
        {"null", "Token: Null"},
        {R"({"Count": 1.5})", "(at Count)"},
        {R"({"Sky": "Hail"})", "(at Sky)"},
        {R"({"Numbers": "1\n"})", "Can't parse:  to int!"},
        {R"({"Client": 5})", "Unexpected token or value when parsing. Token: Integer, Value: 5"},
        {R"({"Client": "5"})", "invalid version format: 5"},
        {R"({"Day": "2026-02-30"})", "String '2026-02-30' can't be deserialized to DateTime"},
        {R"({"Shapes": [{}, {"Name": []}]})", "(at Shapes.1.Name)"},
        {R"({"Shapes": [{"$type": "HashRandom"}]})", "Type 'HashRandom' is not a known kind of"},
        // A null field keeps its default, but a null entry of a map of numbers is no number.
        {R"({"Members": {"k": 5, "n": null}})", "Token: Null, Value:  (at Members)"},
        {R"({"Pairs": [{"Key": "a", "Value": null}]})", "(at Pairs)"},
    };
    for (const auto& [json, message] : cases) EXPECT_THAT([&] { Deserialize<Sample>(json); }, FailsWith(message));
}

// A key twice in one object, which one reader would take the first copy of and another the last, and anything after
// the value, a NUL byte among it (which the library takes for the end of the text), make a text malformed.
TEST(Json, AKeyTwiceOrAnythingAfterTheValueIsMalformed) {
    // Forty different keys, k0 to k39, left open after a comma: each use adds a last key and the
    // closing brace. Repeating k17 must fail, and the new k40 must pass.
    std::string many = "{";
    for (int i = 0; i < 40; ++i) many += "\"k" + std::to_string(i) + "\":0,";
    const std::pair<std::string, std::string> cases[] = {
        {std::string("{\"a\":1}\0garbage", 15), "line 1, column 7: a NUL byte"},
        {std::string("[1]\0", 4), "a NUL byte"},
        {std::string("[\"a\0\"]", 6), "a NUL byte"},
        {R"({"_extraLives": 2147483647, "_extraLives": 0})", "the key \"_extraLives\" twice"},
        {R"({"LivesState": {"_extraLives": 1}, "LivesState": null})", "the key \"LivesState\" twice"},
        {R"([{"x": {"b": 1, "a": 2, "b": 3}}])", "the key \"b\" twice"},
        {R"({"a": 1, "\u0061": 2})", "the key \"a\" twice"},
        {many + "\"k17\":1}", "the key \"k17\" twice"},
    };
    for (const auto& [json, message] : cases) {
        EXPECT_THAT([&] { JsonValue::Parse(json); }, ThrowsMessage<JsonException>(HasSubstr(message))) << json;
    }
    // The same key in two objects, and keys that differ in case alone, are no repeat.
    EXPECT_NO_THROW(JsonValue::Parse(R"({"a": {"a": 1}, "A": [{"a": 2}, {"a": 3}]})"));
    EXPECT_NO_THROW(JsonValue::Parse(many + "\"k40\":1}"));
}

// A text is counted in code points only when it is UTF-8; the game's reader and the services' check count it with the
// one function, and a text that is not UTF-8 breaks its format however few characters it would count.
TEST(Json, AStoredTextIsUtf8OrBreaksItsFormat) {
    // The expected numbers are code points, not bytes: the text of two accented letters around a t
    // takes 5 bytes and counts 3, and the tree takes 4 and counts 1. A text that is not UTF-8
    // gives -1.
    const std::pair<std::string, std::int64_t> counts[] = {
        {"", 0},
        {"ana", 3},
        {"\xC3\xA9t\xC3\xA9", 3},
        {"\xF0\x9F\x8C\xB2", 1},
        {"\x80", -1},  // a stray continuation byte
        {std::string(2500, '\x80'), -1},
        {"\xC3", -1},              // cut short
        {"\xC0\xAF", -1},          // overlong
        {"\xED\xA0\x80", -1},      // a surrogate
        {"\xF4\x90\x80\x80", -1},  // past U+10FFFF
        {"a\xFF", -1},
    };
    for (const auto& [text, points] : counts) EXPECT_EQ(StoredFormats::CodePoints(text), points) << text.size();

    JsonValue row = JsonValue::Object();
    row.Set("name", std::string(2500, '\x80'));
    EXPECT_THAT(StoredFormatCheck::Breach(row, StoredFormats::BoardRow, 0), HasSubstr("'name' is not UTF-8"));
    JsonValue record = JsonValue::Object();
    // The bad byte sits in a key here, not in a value, so keys must be checked as well.
    record.Set("materials", JsonValue(JsonValue::Object()).Set("ruby\xFF", 1));
    EXPECT_THAT(StoredFormatCheck::Breach(record, StoredFormats::SyncRecord, 0), HasSubstr("not UTF-8"));
    // Twenty code points in 21 bytes. Breach answers with an empty text when the row keeps its
    // format.
    row.Set("name", "\xC3\xA9" + std::string(19, 'a'));
    EXPECT_EQ(StoredFormatCheck::Breach(row, StoredFormats::BoardRow, 0), "");
}

// For readers that hand a text to the JSON library themselves: brackets inside texts are no nesting.
TEST(Json, BoundsAreCheckedBeforeTheLibraryParses) {
    // Exactly MaxDepth levels are still accepted; one more pair of brackets around them is refused
    // below.
    const std::string deepest = std::string(JsonValue::MaxDepth, '[') + std::string(JsonValue::MaxDepth, ']');
    EXPECT_NO_THROW(JsonValue::CheckBounds(deepest));
    // The first text holds an escaped quote, which must not end it; otherwise the brackets after
    // it would count as nesting.
    EXPECT_NO_THROW(JsonValue::CheckBounds(R"(["\"[[[[", "{{{{"])"));
    EXPECT_THAT([&] { JsonValue::CheckBounds("[" + deepest + "]"); },
                ThrowsMessage<JsonException>(HasSubstr("nested too deeply")));
    EXPECT_THAT([&] { JsonValue::CheckBounds(std::string(JsonValue::MaxBytes + 1, ' ')); },
                ThrowsMessage<JsonException>(HasSubstr("more than the 33554432")));
}

// A number past its field's limits costs only that number, which is held at the nearer limit and logged.
TEST(Json, ANumberBeyondItsFieldIsHeldAtItsLimit) {
    // After follows the three numbers that do not fit, to show that reading goes on past them.
    struct Counts {
        void Describe(JsonFields& fields) {
            fields.Add("Small", Small);
            fields.Add("Wide", Wide);
            fields.Add("Unsigned", Unsigned);
            fields.Add("After", After);
        }
        int Small = 0;
        std::int64_t Wide = 0;
        std::uint8_t Unsigned = 0;
        int After = 0;
    };
    // Declared before the listener, and so outliving it, because the listener's callback writes
    // into this list.
    std::vector<std::string> warnings;
    const Log::Listener listener([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) warnings.emplace_back(line);
    });
    // Small is above 2147483647, Wide is the largest unsigned 64-bit number and so too large for a
    // signed one, and -1 is below an unsigned field's lowest value, 0.
    const auto read =
        Deserialize<Counts>(R"({"Small": 3000000000, "Wide": 18446744073709551615, "Unsigned": -1, "After": 4})");
    EXPECT_EQ(read.Small, std::numeric_limits<int>::max());
    EXPECT_EQ(read.Wide, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(read.Unsigned, 0);
    EXPECT_EQ(read.After, 4);
    EXPECT_EQ(Deserialize<Counts>(R"({"Small": -3000000000, "Wide": -1e30})").Small, std::numeric_limits<int>::min());
    EXPECT_EQ(Deserialize<Counts>(R"({"Wide": -1e30})").Wide, std::numeric_limits<std::int64_t>::min());
    EXPECT_THAT(warnings, Contains(HasSubstr("beyond its limits is held at 2147483647: 3000000000")));
    // Three numbers are held in the first read, two in the second and one in the third, each with
    // a warning of its own.
    EXPECT_EQ(warnings.size(), 6u);
}

// Whoever reads a file hears of every value that reading changed to take it, and nothing of a value in another form
// that reads as it stands; an outer watch hears what an inner one does.
TEST(Json, AValueThatReadingChangesIsNotedToTheWatch) {
    struct Fields {
        void Describe(JsonFields& fields) {
            fields.Add("Count", Count);
            fields.Add("Sky", Sky);
            fields.Add("Flag", Flag);
            fields.Add("Single", Single);
            fields.Add("Numbers", Numbers);
        }
        int Count = 0;
        Weather Sky = Weather::Sun;
        bool Flag = false;
        float Single = 0;
        std::vector<int> Numbers;
    };
    // 2147483647 is the highest int and passes unnoted, while 2147483648 is noted. A flag takes 0
    // and 1 as they are, but 2 and -1 are changes. The last case alters three fields and so gives
    // three notes.
    const struct {
        const char* json;
        int notes;
    } cases[] = {
        {R"({"Count": 2147483647, "Sky": 4, "Flag": true, "Single": 1.5, "Numbers": "1\n2"})", 0},
        {R"({"Count": "12", "Sky": "Fog", "Flag": 1, "Single": "2"})", 0},
        {R"({"Flag": 0, "Sky": -1})", 0},
        {R"({"Count": 2147483648})", 1},
        {R"({"Count": -1e30})", 1},
        {R"({"Sky": 9})", 1},
        {R"({"Flag": 2})", 1},
        {R"({"Flag": -1})", 1},
        {R"({"Single": 1e300})", 1},
        {R"({"Numbers": "1\nNaN"})", 1},
        {R"({"Count": 1e20, "Sky": 7, "Flag": 5})", 3},
    };
    for (const auto& [json, notes] : cases) {
        // Two watches are alive while the text is read. The inner one ends with its block, before
        // the outer one is asked for the same count.
        const JsonCoercionWatch outer;
        {
            const JsonCoercionWatch inner;
            Deserialize<Fields>(json);
            EXPECT_EQ(inner.Count(), notes) << json;
        }
        EXPECT_EQ(outer.Count(), notes) << json;
        // First holds a text exactly when something was noted.
        EXPECT_EQ(outer.First().empty(), notes == 0) << json;
    }
    JsonCoercionWatch::Note("with no watch, nobody hears it");
    // A double too large for a float is held at the lowest finite float and does not become minus
    // infinity.
    EXPECT_FLOAT_EQ(Deserialize<Fields>(R"({"Single": -1e300})").Single, -std::numeric_limits<float>::max());
}

// A number that the enumeration has no member for never becomes its value: it costs that field, or that entry of a list
// or map, and no more. The -1 that states keep for "none yet" stands.
TEST(Json, AnEnumNumberThatNamesNoMemberCostsOnlyItself) {
    struct Skies {
        void Describe(JsonFields& fields) {
            fields.Add("Sky", Sky);
            fields.Add("Seen", Seen);
            fields.Add("Lines", Lines, JsonForm::Lines);
            fields.Add("Days", Days);
            fields.Add("After", After);
        }
        // Sun is also what the rejected numbers below are expected to read as: the field simply
        // keeps its default.
        Weather Sky = Weather::Sun;
        std::vector<Weather> Seen;
        std::vector<Weather> Lines;
        std::map<Weather, int> Days;
        int After = 0;
    };
    std::vector<std::string> warnings;
    const Log::Listener listener([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) warnings.emplace_back(line);
    });
    // 1 lies in the gap between the members, and 2147483652 does not fit an int at all. Putting 9
    // in quotes does not get it through either.
    const struct {
        const char* sky;
        Weather read;
    } skies[] = {{"9", Weather::Sun}, {"\"9\"", Weather::Sun},   {"2147483652", Weather::Sun},    {"1", Weather::Sun},
                 {"0", Weather::Fog}, {"\"Fog\"", Weather::Fog}, {"-1", static_cast<Weather>(-1)}};
    // Doubled braces stand for single ones in the format, so 9 gives {"Sky":9}.
    for (const auto& [sky, read] : skies)
        EXPECT_EQ(Deserialize<Skies>(fmt::format(R"({{"Sky":{}}})", sky)).Sky, read) << sky;

    // Each container holds one number without a member: 9 in the array, 7 among the lines and 9 as
    // a map key. That entry is dropped and its neighbours stay; the map loses the value 1 along
    // with its key.
    const auto read = Deserialize<Skies>(
        R"({"Seen":[0,9,4],"Lines":"Fog\n7\nSun","Days":[{"Key":9,"Value":1},{"Key":4,"Value":2}],"After":3})");
    EXPECT_THAT(read.Seen, ElementsAre(Weather::Fog, Weather::Sun));
    EXPECT_THAT(read.Lines, ElementsAre(Weather::Fog, Weather::Sun));
    EXPECT_EQ(read.Days, (std::map<Weather, int>{{Weather::Sun, 2}}));
    EXPECT_EQ(read.After, 3);
    EXPECT_THAT(warnings, Contains(HasSubstr("does not have is dropped: 9")));
}

TEST(Json, WhateverIsWrittenReadsBack) {
    // Writes with the default layout and reads back as the same type.
    const auto roundTrip = []<class T>(const T& value) { return Deserialize<T>(JsonHelper::SerializeToString(value)); };

    // The length is given since the text contains a NUL: seven single-byte characters, two bytes
    // for the accented letter and four for the emoji make 13.
    const std::string awkward("q\"\\\n\t\x01\0é😀", 13);
    EXPECT_EQ(roundTrip(awkward), awkward);
    // A byte that is not UTF-8 cannot be kept; it comes back as the replacement character U+FFFD.
    EXPECT_EQ(roundTrip(std::string("a\xFF")), "a\uFFFD");
    EXPECT_EQ(roundTrip(DateTime::MaxValueTicks), DateTime::MaxValueTicks);
    EXPECT_EQ(roundTrip(0.1f), 0.1f);
    // NaN is not equal to itself, so EXPECT_EQ could not be used here.
    EXPECT_TRUE(std::isnan(roundTrip(NAN)));
    EXPECT_EQ(roundTrip(-INFINITY), -INFINITY);
    EXPECT_EQ(roundTrip(Weather::Sun), Weather::Sun);
    EXPECT_EQ(roundTrip(static_cast<Weather>(-1)), static_cast<Weather>(-1));

    // Long texts are looked at eight bytes at a time: whatever needs an escape or a look at its UTF-8 is found at any
    // place in them.
    for (const auto& [odd, read] : std::initializer_list<std::pair<std::string_view, std::string_view>>{
             {"\"", "\""}, {"\\", "\\"}, {"\n", "\n"}, {"\x1f", "\x1f"}, {"é", "é"}, {"\xFF", "\uFFFD"}}) {
        // Seventeen letters fill two groups of eight and leave one over. Moving the odd character
        // from 0 to 17 puts it at the start, inside and at the end of a group, and in the
        // remainder.
        for (std::size_t at = 0; at <= 17; ++at) {
            std::string text(17, 'a'), expected(17, 'a');
            text.insert(at, odd);
            expected.insert(at, read);
            EXPECT_EQ(roundTrip(text), expected) << at;
            // The byte 0xFF occurs in no valid UTF-8, so finding it would mean that bad input was
            // copied through unchanged.
            EXPECT_EQ(JsonHelper::SerializeToString(text).find('\xFF'), std::string::npos) << at;
        }
    }

    // A value without a declared type keeps its key order, b before a, and its mixed entries.
    const JsonValue free = JsonValue::Parse(R"({"b":[1,2.5,null,{}],"a":true})");
    EXPECT_EQ(roundTrip(free).ToJson(), R"({"b":[1,2.5,null,{}],"a":true})");
    EXPECT_EQ(JsonValue::Parse(R"({"a":[1],"b":[]})").ToJson(true), "{\n  \"a\": [\n    1\n  ],\n  \"b\": []\n}");
}

TEST(Json, ASavedRandomSourceGoesOnWhereItStopped) {
    struct Save {
        void Describe(JsonFields& fields) { fields.Add("Random", Random); }
        std::unique_ptr<IRandom> Random;
    };
    Save save{std::make_unique<HashRandom>(1)};
    // One draw before saving makes "_cycle" 1 in the text and moves the source away from its
    // start.
    save.Random->NextDouble();

    const std::string json = SerializeToStringNoFormatting(save);
    EXPECT_THAT(json,
                StartsWith(R"({"Random":{"$type":"HashRandom","_generator":{"$type":"JenkinsHash"},"_cycle":1,)"));
    // HashRandom(1) draws 2, 9, 3, 1 from a range of 10. The first was used up before saving, so
    // the restored source must give 9.
    EXPECT_EQ(Deserialize<Save>(json).Random->NextRange(0, 10), 9);
    // IRandom is an interface, so without a "$type" there is nothing that could be built.
    EXPECT_THAT([] { Deserialize<Save>(R"({"Random":{}})"); }, FailsWith("no concrete form"));
}

TEST(Json, TimesTravelInUtc) {
    TestClock().SetZoneOffset(std::chrono::hours(3));

    // The clock is three hours ahead of UTC, so 02:00 on the 5th is written as 23:00 on the 4th.
    EXPECT_EQ(SerializeToStringNoFormatting(DateTime(2026, 1, 5, 2, 0, 0)), R"("2026-01-04T23:00:00Z")");
    // The offset in the text decides, not the clock's: 02:00 at -01:30 is 03:30 in UTC.
    EXPECT_EQ(Deserialize<DateTime>(R"("2026-01-05T02:00:00.25-01:30")").ToCell(), "2026-01-05T03:30:00.250Z");
}

TEST(Json, AConverterChoosesClassesByATypeMember) {
    struct ShapeConverter : JsonDerivedClassConverter<Shape> {
        std::unique_ptr<Shape> Create(std::string_view name) const override {
            // An unknown name gives null, which reading turns into a JsonException naming it, as
            // "blob" shows below.
            return name == "circle" ? std::make_unique<Circle>() : nullptr;
        }
        std::string_view GetTypeName(const Shape&) const override { return "circle"; }
    };
    struct Drawing {
        void Describe(JsonFields& fields) { fields.Add("Shapes", Shapes, ShapeConverter()); }
        std::vector<std::unique_ptr<Shape>> Shapes;
    };

    const std::string json = R"({"Shapes":[{"Type":"circle","Radius":2.0,"Name":"n"}]})";
    // The converter writes its name under "Type" ahead of the object's own fields, so the same
    // text comes out again.
    EXPECT_EQ(SerializeToStringNoFormatting(Deserialize<Drawing>(json)), json);
    EXPECT_THAT([] { Deserialize<Drawing>(R"({"Shapes":[{"Type":"blob"}]})"); }, FailsWith("blob"));
    // A missing "Type" fails in the same way as an unknown one.
    EXPECT_THROW(Deserialize<Drawing>(R"({"Shapes":[{}]})"), JsonException);
}

}  // namespace
}  // namespace Kavro
