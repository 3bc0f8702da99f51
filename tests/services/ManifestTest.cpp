/*
 * Checks the manifest that the services answer to a player, and the calendar it is made from. The
 * manifest tests write a calendar, post a query over HTTP and look up the XML entries of the reply
 * by id, so the calendar must be written before the request that is to see it. They share the
 * fixture's clock, which decides what is live, and one XML document, which holds the latest reply.
 * The last tests call the calendar's reader directly, without a server.
 */
#include <fstream>
#include <iterator>
#include <set>

#include <pugixml.hpp>

#include "ServicesFixture.h"
#include "services/Calendar.h"

namespace Kavro::Services {
namespace {

// The tests' clock starts at noon on 5 January 2026. By then "over" has ended and "later" has not
// begun, while "lantern" is within its dates but asks for level 20. A change of a date here shifts
// which ids the tests below expect.
constexpr char CalendarJson[] = R"({"entries": [
  {"type": "news_message", "id": "welcome", "bundle": "tiny_bundle", "version": 3, "audience": "non_payer",
   "schedule": {"first_start": "2026-01-05T00:00:00Z", "duration": "2d"}},
  {"type": "battle_pass", "id": "season_{n}", "bundle": "season", "distribution": "float", "lifetime": "1d",
   "active": true, "schedule": {"first_start": "2026-01-01T00:00:00Z", "period": "7d", "duration": "7d"}},
  {"type": "new_town", "id": "later", "schedule": {"first_start": "2026-02-01T00:00:00Z", "duration": "1d"}},
  {"type": "regular_offer", "id": "over", "schedule": {"first_start": "2025-12-01T00:00:00Z", "duration": "1d"}},
  {"type": "lantern_offer", "id": "lantern", "bundle": "lantern_b", "distribution": "permanent",
   "requires": {"saga_level": 20}, "schedule": {"first_start": "2026-01-05T00:00:00Z", "duration": "30d"}}
]})";

class ManifestTest : public ServicesTest {
protected:
    // The entries of the manifest that the service answers, by id.
    std::map<std::string, pugi::xml_node> Ask(const std::string& query, const std::string& completed = "") {
        auto client = Client();
        const auto reply = client.Post(("/manifest?" + query).c_str(), completed, "text/plain");
        EXPECT_EQ(reply->status, 200) << reply->body;
        // Loading drops what the document held before, so nodes from an earlier call must not be
        // used after this one.
        EXPECT_TRUE(_document.load_string(reply->body.c_str()));
        EXPECT_STREQ(_document.first_child().name(), "manifest");
        std::map<std::string, pugi::xml_node> entries;
        // An id given twice would leave one entry in the map, so the sizes checked below count
        // distinct ids.
        for (const auto& entry : _document.first_child().children("entry"))
            entries[entry.attribute("id").value()] = entry;
        return entries;
    }

    // Owns the XML that the returned nodes point into. It is a member because a local document
    // would be gone when Ask returns, and the nodes with it.
    pugi::xml_document _document;
};

TEST_F(ManifestTest, GivesTheLiveEntriesOfTheCalendarInTheGamesFormat) {
    WriteCalendar(CalendarJson);
    auto entries = Ask("id=u1&saga_level=3&version=50.24.0&r=12.5");
    // Stops the test here on a wrong count, before the lookups by at(), which throw on a missing
    // id.
    ASSERT_EQ(entries.size(), 2u);

    const pugi::xml_node news = entries.at("welcome");
    EXPECT_STREQ(news.attribute("type").value(), "news_message");
    EXPECT_STREQ(news.attribute("bundleId").value(), "tiny_bundle");
    EXPECT_EQ(news.attribute("version").as_int(), 3);
    // The {p} and {d} reach the client as they stand; the services do not fill them in.
    EXPECT_EQ(std::string(news.attribute("url").value()),
              _services->Origin() + "/offers/feature/offer/news_message/tiny_bundle/{p}{d}tiny_bundle");
    const pugi::xml_node distribution = news.child("distribution");
    EXPECT_STREQ(distribution.attribute("type").value(), "fixed");
    EXPECT_STREQ(distribution.attribute("audience").value(), "non_payer");
    // The calendar gives "welcome" no distribution, and it comes out as "fixed" with its window in
    // milliseconds: from midnight on 5 January, half a day before the clock, till two days later.
    EXPECT_EQ(distribution.attribute("from").as_llong(), Start - Day / 2);
    EXPECT_EQ(distribution.attribute("till").as_llong(), Start - Day / 2 + 2 * Day);
    EXPECT_TRUE(distribution.attribute("duration").empty());

    // The first week of the season, which began on 1 January.
    const pugi::xml_node season = entries.at("season_1").child("distribution");
    EXPECT_STREQ(season.attribute("type").value(), "float");
    // This is the entry's lifetime of one day, not the seven days that its schedule lasts.
    EXPECT_EQ(season.attribute("duration").as_llong(), Day);
    EXPECT_STREQ(season.attribute("active").value(), "true");

    // Now noon on 12 January: the season's second week runs from the 8th to the 15th, so {n}
    // becomes 2, and "welcome" ended on the 7th. Level 25 in the next query lets "lantern" in.
    _now = Start + 7 * Day;
    entries = Ask("id=u1&saga_level=25");
    EXPECT_TRUE(entries.contains("season_2"));
    EXPECT_FALSE(entries.contains("welcome"));
    ASSERT_TRUE(entries.contains("lantern"));
    const pugi::xml_node lantern = entries.at("lantern");
    EXPECT_EQ(std::string(lantern.attribute("url").value()),
              _services->Origin() + "/offers/feature/single_bundle/lantern_b/{p}{d}lantern_b");
    EXPECT_TRUE(lantern.child("distribution").attribute("from").empty());
}

TEST_F(ManifestTest, LeavesOutTheOffersThatThePlayerFinished) {
    WriteCalendar(CalendarJson);
    const auto entries = Ask("id=u1", "welcome,other");
    EXPECT_FALSE(entries.contains("welcome"));
    EXPECT_TRUE(entries.contains("season_1"));
}

TEST_F(ManifestTest, GivesAnOfferForPayersOrForNonPayersAsThePlayerHasPaidOrNot) {
    WriteCalendar(R"({"entries": [
      {"type": "regular_offer", "id": "fair_free", "audience": "non_payer",
       "schedule": {"first_start": "2026-01-01T00:00:00Z", "duration": "30d"}},
      {"type": "regular_offer", "id": "fair_paid", "audience": "payer",
       "schedule": {"first_start": "2026-01-01T00:00:00Z", "duration": "30d"}},
      {"type": "regular_offer", "id": "fair_all", "audience": "all",
       "schedule": {"first_start": "2026-01-01T00:00:00Z", "duration": "30d"}}
    ]})");
    // No payment count means the same as a count of 0. With two entries in the reply, finding both
    // the expected one and "fair_all" proves that the other audience's offer is absent.
    for (const auto& [query, shown] : {std::pair{"id=u1", "fair_free"}, std::pair{"id=u1&payment_cnt=0", "fair_free"},
                                       std::pair{"id=u1&payment_cnt=2", "fair_paid"}}) {
        const auto entries = Ask(query);
        EXPECT_EQ(entries.size(), 2u) << query;
        EXPECT_TRUE(entries.contains(shown)) << query;
        EXPECT_TRUE(entries.contains("fair_all")) << query;
    }
}

TEST_F(ManifestTest, GivesAMessageForOlderVersionsOnlyToClientsOfAnOlderVersion) {
    WriteCalendar(R"({"entries": [
      {"type": "news_message", "id": "update", "for_versions_below": "50.24.0",
       "schedule": {"first_start": "2026-01-01T00:00:00Z", "duration": "30d"}}
    ]})");
    // Versions compare as numbers from the left: 49.30.0 is older than 50.24.0 although 30 is more
    // than 24. The bound itself is not below it, and a client that names no version gets no
    // message.
    for (const auto& [version, sent] :
         {std::pair{"50.23.9", true}, std::pair{"49.30.0", true}, std::pair{"50.24.0", false},
          std::pair{"50.24.1", false}, std::pair{"51.0", false}, std::pair{"", false}}) {
        EXPECT_EQ(Ask(std::string("id=u1&version=") + version).contains("update"), sent) << version;
    }
}

// The shipped messages that ask for an update, and thank for it once it is installed, go to a player whose client is
// older than the version they ask for, never to one who starts on that version.
TEST_F(ManifestTest, GivesTheShippedUpdateMessagesOnlyToAnOlderClient) {
    std::ifstream file(std::filesystem::path(KAVRO_SOURCE_DIR) / "services/calendar/news.json");
    WriteCalendar(std::string(std::istreambuf_iterator<char>(file), {}));
    const auto updates = [&](const std::string& version) {
        std::set<std::string> ids;
        for (const auto& [id, entry] : Ask("id=u1&saga_level=3&version=" + version)) {
            // Other shipped news may be live at the same moment, so only ids with "update" in them
            // are compared.
            if (id.find("update") != std::string::npos) ids.insert(id);
        }
        return ids;
    };
    EXPECT_EQ(updates("50.24.0"), std::set<std::string>{});
    EXPECT_EQ(updates("50.23.0"), (std::set<std::string>{"news_hardupdate", "news_update"}));
}

TEST_F(ManifestTest, RefusesARequestWithoutAPlayerAndABrokenCalendar) {
    auto client = Client();
    auto reply = client.Post("/manifest?saga_level=3", "", "text/plain");
    EXPECT_EQ(reply->status, 400);
    EXPECT_NE(reply->body.find("\"_error\": \"missing parameter \\\"id\\\"\""), std::string::npos) << reply->body;

    // The services are already running, so this also needs them to notice a changed calendar file.
    // The duration "2w" is what cannot be read.
    WriteCalendar(
        R"({"entries": [{"type": "news_message", "id": "x", "schedule": {"first_start": 0, "duration": "2w"}}]})");
    reply = client.Post("/manifest?id=u1", "", "text/plain");
    // The services' own fault: whoever runs them reads why on the standard error, and the answer says no more.
    EXPECT_EQ(reply->status, 500);
    EXPECT_EQ(reply->body, "internal error");
}

TEST(CalendarTest, ReadsMomentsAndSpansAndNamesTheEntryItCannotRead) {
    // A bare number is milliseconds for first_start but seconds for period: the occurrences begin
    // at 1,000 and 61,000. Without a bundle, the entry takes its id for one.
    const Calendar calendar = Calendar::Parse(R"({"entries": [
      {"type": "t", "id": "a", "schedule": {"first_start": 1000, "period": 60, "duration": "1d12h", "count": 2}}]})");
    const CalendarEntry& entry = calendar.Entries().at(0);
    EXPECT_EQ(entry.Bundle, "a");
    EXPECT_EQ(entry.Period, 60'000);
    EXPECT_EQ(entry.Duration, 36 * 3'600'000);
    // Two occurrences that overlap, and then no more.
    EXPECT_EQ(calendar.LiveAt(1000 + 60'000).size(), 2u);
    // A third occurrence would have begun at 121,000, a millisecond before this moment; the count
    // of 2 prevents it.
    EXPECT_EQ(calendar.LiveAt(1000 + 2 * 60'000 + 1).size(), 2u);
    // The second occurrence ends 36 hours after 61,000, well before this moment.
    EXPECT_TRUE(calendar.LiveAt(1000 + 37 * 3'600'000).empty());

    for (
        const char* broken : {
            R"({"entries": [{"id": "a", "schedule": {"first_start": 0, "duration": "1d"}}]})",
            R"({"entries": [{"type": "t", "id": "a", "schedule": {"first_start": "5 January", "duration": "1d"}}]})",
            R"({"entries": [{"type": "t", "id": "a", "schedule": {"first_start": 0, "duration": "12"}}]})",
            R"({"entries": [{"type": "t", "id": "a", "distribution": "odd", "schedule": {"first_start": 0, "duration": 1}}]})",
            R"({"entries": {}})",
            "not json",
        }) {
        // An exception of another type fails the test too, so a JSON library's own error must not
        // pass through as it is.
        EXPECT_THROW(Calendar::Parse(broken), std::runtime_error) << broken;
    }
}

// Guards the shipped files, since a calendar that cannot be read turns a manifest request into a
// 500.
TEST(CalendarTest, ShippedCalendarReads) {
    EXPECT_NO_THROW(Calendar::Load(std::filesystem::path(KAVRO_SOURCE_DIR) / "services/calendar"));
}

}  // namespace
}  // namespace Kavro::Services
