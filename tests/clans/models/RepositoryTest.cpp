/*
 * Checks how server records become shared models: repositories for members, clans, profiles and
 * join requests, and the reading and merging of chat history entries. JSON is parsed into a
 * response, which a repository turns into a model or merges into the one it already holds. Clans
 * pass their members on to the member repository, and profiles pass their clan on to the clan
 * repository. Callers keep pointers to these models, so an update must change the held object and
 * not replace it.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <limits>

#include "clans/models/ClanRepositories.h"
#include "clans/models/HistoryEntries.h"
#include "support/ExpectedErrors.h"

namespace Kavro {
namespace {

using namespace testing;

// Takes the path of a real reply, so absent keys get the reader's own defaults.
ClanDataResponse Clan(const std::string& json) {
    return ClanDataResponse::Read(JsonValue::Parse(json));
}

// The order of the fields matters: each repository is constructed with the one above it, and
// members are initialized in the order of declaration.
struct Repositories {
    MembersRepository members;
    ClansRepository clans{members};
    ProfilesRepository profiles{clans};
};

// The change time decides whether a record is taken, and the pointer handed out first must show
// each accepted change.
TEST(ClanRepository, RefusesOlderRecordsAndUpdatesTheModelHandedOut) {
    Repositories repositories;
    const auto held = repositories.clans.Add(Clan(R"({"id":"c1","name":"A","updated_at":200})"));
    ASSERT_TRUE(held);

    // The order of the cases counts. 100 is older than the held 200 and is refused; an equal 200
    // and a newer 300 are taken. 0 is taken despite the held 300 and replaces that time, which is
    // why 150 is accepted after it.
    const std::pair<std::int64_t, std::string> cases[] = {{100, "B"}, {200, "C"}, {300, "D"}, {0, "E"}, {150, "F"}};
    for (const auto& [updatedAt, name] : cases) {
        const auto model = repositories.clans.Add(
            Clan(R"({"id":"c1","name":")" + name + R"(","updated_at":)" + std::to_string(updatedAt) + "}"));
        EXPECT_EQ(model, held) << "the same object for " << updatedAt;
        EXPECT_EQ(held->Name, updatedAt == 100 ? "A" : name) << "only the older record is refused";
    }

    EXPECT_FALSE(repositories.clans.Get(""));
    std::shared_ptr<ClanModel> none;
    EXPECT_FALSE(repositories.clans.TryGet("unknown", none));
    EXPECT_EQ(none, nullptr);
}

TEST(ClanRepository, KeepsTheMembersWhenARecordSendsNone) {
    Repositories repositories;
    // Without a member_count in the record, the count comes from the length of the list.
    const auto clan = repositories.clans.Add(Clan(R"({"id":"c1","members":[{"id":"a"},{"id":"b"}]})"));
    EXPECT_THAT(clan->Members, ElementsAre("a", "b"));
    EXPECT_EQ(clan->MembersCount, 2);
    EXPECT_TRUE(repositories.members.Get("b"));

    // An empty list means that no members were sent, not that the clan is empty. The names stay
    // while the count still follows the record, so the two may differ: 2 names beside a count of
    // 7.
    repositories.clans.Add(Clan(R"({"id":"c1","member_count":7,"members":[]})"));
    EXPECT_THAT(clan->Members, ElementsAre("a", "b"));
    EXPECT_EQ(clan->MembersCount, 7);
}

// The clan's own level, lives and member count are compared with the sums over its known members,
// and a difference marks the member data as outdated.
TEST(ClanRepository, MarksMembersUpToDateOnlyWhenTheTotalsMatch) {
    Repositories repositories;
    // The members add up to level 10 + 20 = 30 and lives 1 + 2 = 3, while the clan says level 25.
    const auto clan = repositories.clans.Add(
        Clan(R"({"id":"c1","level":25,"members":[{"id":"a","level":10,"lives":1},{"id":"b","level":20,"lives":2}]})"));
    EXPECT_TRUE(clan->MembersDataOutdated) << "new";
    EXPECT_EQ(GetSummaryLevel(*clan, repositories.members), 30);
    EXPECT_EQ(GetSummaryLives(*clan, repositories.members), 3);

    // Level 30, lives 3 and 2 members equal the sums, so the mark is cleared. Level 31 in the next
    // record is one off and sets it again.
    repositories.clans.Add(Clan(R"({"id":"c1","level":30,"lives":3,"member_count":2})"));
    EXPECT_FALSE(clan->MembersDataOutdated);
    repositories.clans.Add(Clan(R"({"id":"c1","level":31,"lives":3,"member_count":2})"));
    EXPECT_TRUE(clan->MembersDataOutdated);
}

TEST(ClanRepository, SumsMembersBeyondTheRangeOfOneCountWithoutOverflow) {
    Repositories repositories;
    std::string members;
    // The doubled braces are literal ones for fmt. Thirty members of level 100000000 add up to
    // 3000000000, above the int maximum of 2147483647, so the sum has to be held at that maximum
    // and must not wrap to a negative number.
    for (int i = 0; i < 30; ++i) members += (i ? "," : "") + fmt::format(R"({{"id":"m{}","level":100000000}})", i);
    const auto clan = repositories.clans.Add(Clan(R"({"id":"c1","level":5,"members":[)" + members + "]}"));

    EXPECT_EQ(GetSummaryLevel(*clan, repositories.members), std::numeric_limits<int>::max());
    EXPECT_EQ(GetSummaryLives(*clan, repositories.members), 0);
}

TEST(ClanRepository, AddManyKeepsAPlaceForARecordWithoutId) {
    Repositories repositories;
    // The result lines up with the input by index: the record without an id yields a null in the
    // middle, which callers must expect.
    const auto models = repositories.clans.AddMany({Clan(R"({"id":"a"})"), Clan("{}"), Clan(R"({"id":"b"})")});
    ASSERT_EQ(models.size(), 3u);
    EXPECT_TRUE(models[0]);
    EXPECT_EQ(models[1], nullptr);
    EXPECT_EQ(models[2]->Id, "b");
}

TEST(ClanRepository, JoinRequestsAreKeyedByClan) {
    OutcomeJoinRequestsRepository requests;
    const auto read = [](const std::string& json) {
        return ClanOutcomeRequestDataResponse::Read(JsonValue::Parse(json));
    };
    // Both requests name clan c1, so the second takes the place of the first and one remains.
    requests.AddMany({read(R"({"id":"r1","community":"c1","type":0})"),
                      read(R"({"id":"r2","community":"c1","type":2,"expire_after":500})")});
    EXPECT_EQ(requests.Count(), 1u);
    const auto held = requests.Get("c1");
    EXPECT_EQ(held->Id, "r2");
    // The expiry time itself already counts as expired: at 499 the request is still declined, at
    // 500 it is not.
    EXPECT_EQ(held->GetActualStatus(499), ClanRequestStatus::Declined);
    EXPECT_EQ(held->GetActualStatus(500), ClanRequestStatus::Expired);
}

// A time below 0 or past any that play reaches, or a count below 0 or at the edge of its field, refuses the record.
TEST(ClanResponses, RefuseTimesAndCountsOutOfTheirSpan) {
    // Each text breaks a single value. In the one with a nested clan, the bad member count refuses
    // the whole profile and not just the clan.
    for (const char* profile :
         {R"({"id":"u7","last_community_activity":-1768195308540})", R"({"id":"u7","muted_until":9223372036854775807})",
          R"({"id":"u7","lives":-1})", R"({"id":"u7","level":2147483647})",
          R"({"id":"u7","community":{"id":"c1","member_count":-3}})",
          // The clan activity lies no further ahead than the older client's server believes.
          R"({"id":"u7","last_community_activity":4000000000000})"})
        EXPECT_THROW(ClanProfileResponse::Read(JsonValue::Parse(profile)), JsonException) << profile;
    EXPECT_EQ(ClanProfileResponse::Read(JsonValue::Parse(R"({"id":"u7","last_community_activity":1767978647646})"))
                  .LastCommunityActivity,
              1767978647646);
}

TEST(ClanRepository, AProfileStoresItsClan) {
    Repositories repositories;
    const auto profile = repositories.profiles.Add(ClanProfileResponse::Read(
        JsonValue::Parse(R"({"id":"u7","name":"Tess","muted_until":9,"community":{"id":"c1"}})")));
    EXPECT_EQ(profile->ClanId, "c1");
    EXPECT_EQ(profile->MutedUntil, 9);
    EXPECT_TRUE(repositories.clans.Get("c1"));

    // A profile without a clan has no clan id at all, as opposed to an empty one.
    const auto alone = repositories.profiles.Add(ClanProfileResponse::Read(JsonValue::Parse(R"({"id":"u8"})")));
    EXPECT_EQ(alone->ClanId, std::nullopt);
}

// The parsed value lives only for this call, so the entry returned must not point into it.
std::shared_ptr<BaseHistoryEntryModel> Entry(Repositories& repositories, const std::string& json) {
    const JsonValue value = JsonValue::Parse(json);
    return ClanHistoryResponse::ToHistoryEntry(&value, repositories.clans, repositories.members);
}

TEST(ClanHistory, ReadsEachKindOfEntry) {
    Repositories repositories;
    // The cast gives null for an entry of another kind as well as for one that was not read, so
    // the assertion after it covers both.
    const auto message = std::dynamic_pointer_cast<ClanChatMessageModel>(Entry(
        repositories, R"({"type":0,"id":"m","created_at":5,"user":"b1","text":"<b>hi</b> /c0x","expire_after":0})"));
    ASSERT_TRUE(message);
    // An expire_after of 0 stands for no expiry and is turned into Never, so that comparing times
    // does not treat the entry as long expired.
    EXPECT_EQ(message->ExpiredAt, BaseHistoryEntryModel::Never);
    EXPECT_FALSE(message->Deleted);
    EXPECT_EQ(message->Message, "<b>hi</b> /c0x") << "text is data";

    // Here the user is a full record and not a bare id. It is stored among the members, and the
    // entry shares that stored model.
    const auto join = std::dynamic_pointer_cast<ClanIncomeRequestModel>(
        Entry(repositories, R"({"type":1,"id":"j","status":0,"expire_after":90,"user":{"id":"b2","level":4}})"));
    ASSERT_TRUE(join);
    EXPECT_EQ(join->MemberModel, repositories.members.Get("b2"));

    const auto status = std::dynamic_pointer_cast<ClanMemberStatusModel>(
        Entry(repositories, R"({"type":2,"id":"s","status":2,"updated_at":8,"user":{"id":"u7"}})"));
    ASSERT_TRUE(status);
    EXPECT_EQ(status->Status, ClanMemberStatus::Kicked);
    EXPECT_EQ(status->UpdatedAt, 8);

    const auto life = std::dynamic_pointer_cast<ClanLifeRequestModel>(Entry(
        repositories,
        R"({"type":3,"id":"l","user":"b1","respond_until":0,"responses":[{"user":"a","created_at":1},{"user":"b"}]})"));
    ASSERT_TRUE(life);
    // A respond_until of 0 is kept as it is, unlike the expiry, which becomes Never when absent.
    EXPECT_EQ(life->RespondUntil, 0);
    EXPECT_EQ(life->ExpiredAt, BaseHistoryEntryModel::Never);
    EXPECT_EQ(life->Responses.size(), 2u);

    const auto update = std::dynamic_pointer_cast<ClanUpdateModel>(
        Entry(repositories, R"({"type":4,"id":"u","community":{"id":"c5"}})"));
    ASSERT_TRUE(update);
    EXPECT_EQ(update->ClanModel, repositories.clans.Get("c5"));

    const auto rename =
        std::dynamic_pointer_cast<ClanSystemRenameModel>(Entry(repositories, R"({"type":5,"id":"r","name":"New"})"));
    ASSERT_TRUE(rename);
    EXPECT_EQ(rename->NewName, "New");
}

TEST(ClanHistory, DropsUnreadableEntriesAndKeepsTheRest) {
    Repositories repositories;
    // A type that is a string or is missing gives null without a log line, while an unknown
    // integer such as 9 is logged.
    EXPECT_EQ(Entry(repositories, R"({"type":"0","id":"m"})"), nullptr) << "no log for a type that is no integer";
    EXPECT_EQ(Entry(repositories, R"({"id":"m"})"), nullptr);
    {
        // The inner block ends this expectation before the next one begins.
        ExpectedErrors expected{"Cannot parse clan history entry: unsupported clan history entry type 9"};
        EXPECT_EQ(Entry(repositories, R"({"type":9})"), nullptr);
    }
    // A status that names none of its kind is read as it stands: the chat decides what it shows for it.
    EXPECT_NE(Entry(repositories, R"({"type":1,"id":"r","status":77})"), nullptr);
    EXPECT_NE(Entry(repositories, R"({"type":2,"id":"s","status":77})"), nullptr);
    ExpectedErrors expected{"Cannot parse clan history entry"};
    // Only the middle entry fails, as its text is a number. It is left out and not kept as a null,
    // so "c" moves up to index 1.
    const auto history = ClanHistoryResponse::Read(
        JsonValue::Parse(R"({"history":[{"type":0,"id":"a"},{"type":0,"id":"b","text":5},{"type":5,"id":"c"}]})"));
    const auto entries = history.ToHistoryEntries(repositories.clans, repositories.members);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1]->Id, "c");
}

TEST(ClanHistory, ANewerCopyMergesByKind) {
    // The held entry starts with an id of the client's own, and the merge gives it the server's
    // id.
    ClanLifeRequestModel held("clientId1", 5, "u7", 100);
    held.Responses = {{"a", 1}, {"b", 2}, {"c", 3}};
    ClanLifeRequestModel fewer("l1", 9, "u7", 200);
    fewer.Responses = {{"a", 1}, {"b", 2}};
    // Two responses against three held: the shorter list is taken as behind and does not remove an
    // answer already shown. The list of four further down does replace it.
    held.Merge(fewer);
    EXPECT_EQ(held.Id, "l1");
    EXPECT_EQ(held.CreatedAt, 5) << "keeps its own time";
    EXPECT_EQ(held.RespondUntil, 200);
    EXPECT_EQ(held.Responses.size(), 3u);

    ClanLifeRequestModel more("l1", 9, "u7", 200);
    more.Responses = {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}};
    held.Merge(more);
    EXPECT_EQ(held.Responses.size(), 4u);

    // A copy of another kind passes on only what all entries share, such as id and expiry. The
    // deadline and the responses of the life request stay.
    const ClanChatMessageModel message("m9", 1, 777, "u7", "x", true);
    held.Merge(message);
    EXPECT_EQ(held.Id, "m9");
    EXPECT_EQ(held.ExpiredAt, 777);
    EXPECT_EQ(held.RespondUntil, 200);
    EXPECT_EQ(held.Responses.size(), 4u);
}

}  // namespace
}  // namespace Kavro
