/*
 * Checks that text written by players appears in labels exactly as typed, whatever markup, markers
 * or writing direction it contains. Most checks send the text through ClanUiText, parse the result
 * as rich text and compare what remains visible. Short durations are tested on their own.
 */
#include <gmock/gmock.h>

#include "clans/ui/ClanUiText.h"
#include "core/text/UILocalizedTextData.h"
#include "platform/text/RichText.h"

namespace Kavro {
namespace {

// What a label shows of the text, without the invisible marks that keep markers and directions apart.
std::string Visible(std::string_view markup) {
    // Parsing applies the markup as a label would, so a tag that got through would be missing from
    // the plain text. The marks are erased afterwards, which means that expected texts must not
    // contain them.
    std::string plain = RichText::Parse(markup).plain;
    for (const std::string_view invisible : {"\u2060", "\u2068", "\u2069", "\u200b"}) {
        for (auto at = plain.find(invisible); at != std::string::npos; at = plain.find(invisible))
            plain.erase(at, invisible.size());
    }
    return plain;
}

TEST(ClanUiText, PlayersTextsAreShownAsTheyWereTyped) {
    const std::string hostile[] = {
        "<b>bold</b> and <color=#ff0000>red</color>",
        "</noparse><size=300>huge",
        "/c0xff0000red/c0x000000 and /p500 pause /player_name",
        "{name} {level} {community_name}",
        "\u05e9\u05dc\u05d5\u05dd \u0645\u0631\u062d\u0628\u0627 mixed",
        std::string(5000, 'W'),
    };
    for (const std::string& text : hostile) EXPECT_EQ(Visible(ClanUiText::Shown(text)), text) << text;
    EXPECT_EQ(Visible(ClanUiText::Shown("two\nlines")), "two lines");
}

TEST(ClanUiText, WrittenDirectionStaysInsideThePlayersText) {
    // U+2068 opens a directional isolate and U+2069 closes it. Both must be there, or the
    // right-to-left name could reorder the words around it.
    const std::string shown = ClanUiText::Shown("\u05e9\u05dc\u05d5\u05dd");
    EXPECT_TRUE(shown.starts_with("\u2068"));
    EXPECT_TRUE(shown.ends_with("\u2069"));
}

TEST(ClanUiText, ANameCannotStandForAnotherMarkerOfTheText) {
    // "{level}" in a name must not become the level, nor "/player_name" a name.
    UILocalizedTextData text(ConstTextData("{name} is at level {level}, /player_name"),
                             {ReplaceTextDataConst("{level}", "12"),
                              ReplaceTextDataConst("{name}", ClanUiText::Shown("{level}/player_name"))});
    // The "{level}" of the template becomes 12 while the one inside the name stays.
    EXPECT_EQ(Visible(text.GetText()), "{level}/player_name is at level 12, /player_name");

    const UILocalizedTextData leave =
        ClanUiText::WithPlayerText("Leave {community_name}?", "{community_name}", "{community_name}");
    EXPECT_EQ(Visible(leave.GetText()), "Leave {community_name}?");
}

TEST(ClanUiText, ShortDurationsDropTheHoursWhileTheyRoundToNone) {
    // Half an hour, 1800 seconds, still rounds to no hours and gives "30:00"; one second more
    // rounds up to an hour, so the hours appear as "00:30:01". Negative times count as zero.
    const std::pair<std::int64_t, std::string> cases[] = {
        {0, "00:00"}, {59, "00:59"}, {1800, "30:00"}, {1801, "00:30:01"}, {3 * 3600 + 62, "03:01:02"}, {-5, "00:00"}};
    for (const auto& [seconds, expected] : cases) EXPECT_EQ(ClanUiText::ShortDuration(seconds), expected) << seconds;
}

}  // namespace
}  // namespace Kavro
