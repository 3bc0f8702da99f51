/*
 * Exercises the stateless helper rules for logos and avatar keys, then the decision whether the
 * session's player may join a clan, then the analytics of leaving a clan and receiving lives. The
 * join checks read the player's level, clan and held join requests from the session, so each step
 * changes that shared state and asks again. Later steps in a test rely on what earlier ones left
 * behind.
 */
#include "clans/ClanTestSupport.h"

namespace Kavro {
namespace {

using namespace testing;

// Logo ids run from 1 to 40, and an id on either side of that range has no name. The random id
// must stay inside the same range, so that it can be named.
TEST(ClansHelperNames, LogosAndAvatarKeys) {
    EXPECT_EQ(ClansHelper::GetClanLogoName(0), std::nullopt);
    EXPECT_EQ(ClansHelper::GetClanLogoName(41), std::nullopt);
    EXPECT_EQ(ClansHelper::GetClanLogoName(40), "clan_40");
    for (int i = 0; i < 200; ++i) {
        const int logo = ClansHelper::GetRandomLogoId();
        ASSERT_GE(logo, 1);
        ASSERT_LE(logo, 40);
    }

    // The key is the last path segment without its extension. A premium picture 7 becomes 1007 so
    // that it cannot clash with the plain 7, while premium 1000 stays 1000. An address without a
    // path to cut comes back whole.
    const std::pair<const char*, const char*> keys[] = {
        {"images://avatars/premium/7.png", "1007"}, {"images://avatars/7.png", "7"},
        {"images://a/b/avatar.png", "avatar"},      {"images://avatars/premium/1000.png", "1000"},
        {"images://noslash", "images://noslash"},   {"bear", "bear"},
    };
    for (const auto& [address, key] : keys) EXPECT_EQ(ClansHelper::GetAvatarSpriteKey(address), key) << address;
}

class ClanJoinRules : public ClanTest {
protected:
    // The count and the list are set separately, so that a test can make them disagree.
    std::shared_ptr<ClanModel> Clan(int minLevel, int members, int listed) {
        auto clan = std::make_shared<ClanModel>();
        clan->Id = "c9";
        clan->MinLevel = minLevel;
        clan->MembersCount = members;
        for (int i = 0; i < listed; ++i) clan->Members.push_back("m" + std::to_string(i));
        return clan;
    }
    std::string Reason(const ClanModel& clan) {
        std::optional<UILocalizedTextData> reason;
        const bool can = ClansHelper::CheckIfCanJoinClan(session, clan, reason);
        if (can) return "yes";
        return reason ? reason->TextData.at(0).Value : "no reason";
    }
};

TEST_F(ClanJoinRules, SayWhyAClanCannotBeJoined) {
    CompleteLevels(40);
    // The minimum level is inclusive: 40 lets the player in and 41 does not. With 29 members there
    // is still room, with 30 there is none.
    EXPECT_EQ(Reason(*Clan(40, 29, 29)), "yes");
    EXPECT_EQ(Reason(*Clan(41, 1, 1)), "community.popup.main.community.join.alert.lock.level");
    EXPECT_EQ(Reason(*Clan(1, 29, 30)), "community.popup.main.community.join.alert.lock.members")
        << "both the count and the list must be below the capacity";

    // The declined request is held under the clan's id and blocks that clan until it expires. The
    // 90'000 ms left are shown as 00:01:30, which is exact only while the test clock stands still.
    const std::int64_t now = Manager().CurrentServerTimestamp();
    Manager().CurrentOutcomeJoinRequests["c9"] =
        std::make_shared<ClanOutcomeRequestModel>("r", now, now + 90'000, ClanRequestStatus::Declined, "c9");
    std::optional<UILocalizedTextData> reason;
    EXPECT_FALSE(ClansHelper::CheckIfCanJoinClan(session, *Clan(1, 1, 1), reason));
    EXPECT_EQ(reason->GetText(), "community.popup.main.alert.kicked");
    EXPECT_EQ(reason->ReplaceData.at(0).GetNewValue(), "00:01:30");

    TestClock().Skip(std::chrono::seconds(91));
    EXPECT_EQ(Reason(*Clan(1, 1, 1)), "yes") << "after the expiry the other rules decide";

    State().UserId = "u7";
    State().ClanId = "c1";
    EXPECT_EQ(Reason(*Clan(1, 1, 1)), "community.popup.main.community.join.alert.lock.community");
}

TEST_F(ClanJoinRules, ALeaveIsReportedOnceWithItsReason) {
    SentAnalytics analytics;
    // The first call uses up the stored reason, so the second finds it empty and logs instead of
    // sending. The third fails on its clan id, which leaves one event in all.
    ExpectedErrors expected{"ClansAnalytics.TrackLeave with empty reason",
                            "ClansAnalytics.TrackLeave with empty clanId"};
    Analytics().SetVar(AnalyticsVar::ClanLeftReason, "leave");
    Manager().Analytics.TrackLeave("c1");
    Manager().Analytics.TrackLeave("c1");
    Manager().Analytics.TrackLeave("");
    EXPECT_THAT(analytics.Values("clanLeave", "reason"), ElementsAre("leave"));

    Manager().Analytics.TrackClanIconClick("");
    Manager().Analytics.TrackLivesReceived("c1", "u7", 1);
    // The clan is reported as the sender, not the user id passed beside it.
    EXPECT_THAT(analytics.Values("livesReceived", "sender"), ElementsAre("c1"));
    EXPECT_THAT(analytics.Values("livesReceived", "lives_count"), ElementsAre("1"));
}

}  // namespace
}  // namespace Kavro
