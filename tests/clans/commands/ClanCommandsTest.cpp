/*
 * Runs the clan commands straight against the player's state and checks that state, the events
 * heard and the analytics sent, with no server in between. Run carries a command out and says
 * whether it went through, while Refusal gives the reason why a command may not run. Creating and
 * leaving take two steps: the first changes the state at once and leaves it waiting, then a
 * confirm or a failed command settles it. The order matters, because a settled wait can't be
 * settled again and a join is refused while a leave waits.
 */
#include "clans/ClanTestSupport.h"
#include "clans/commands/ClanCommands.h"

namespace Kavro {
namespace {

using namespace testing;
using Result = RequirementCheckResult;

class ClanCommands : public ClanTest {
protected:
    ClanCommands() { State().UserId = "u7"; }

    // The logo is not zero, so that a test can see it go back to 0 when the clan is taken away.
    static std::shared_ptr<ClanModel> Model(const std::string& id, std::vector<std::string> members = {}) {
        auto model = std::make_shared<ClanModel>();
        model->Id = id;
        model->Name = "Clan " + id;
        model->LogoId = 5;
        model->Members = std::move(members);
        return model;
    }

    // Joins through the command, so the joined event and the clanJoin analytics of this entry are
    // already recorded when the test goes on. A failed ASSERT ends this helper, not the test that
    // called it.
    void Enter(const std::string& id, std::vector<std::string> members = {"u7"}) {
        ASSERT_TRUE(Run(JoinClanCommand(Model(id, std::move(members)))));
    }

    std::shared_ptr<ClanLifeRequestModel> LifeRequest(const std::string& id, std::vector<std::string> responders) {
        auto request = std::make_shared<ClanLifeRequestModel>(id, 1, "u7", 9999);
        for (const std::string& responder : responders) request->Responses.push_back({responder, 2});
        return request;
    }

    SentAnalytics analytics;
    Heard<ClanJoinedEvent> joined;
    Heard<ClanLeftEvent> left;
    Heard<ClanUpdatedEvent> updated;
};

TEST_F(ClanCommands, ACreationPaysAtOnceAndAFailedOneRefunds) {
    // The difference sets the balance to exactly 40, whatever the player started with. A creation
    // costs 100.
    Give("ruby", 40 - Count("ruby"));
    EXPECT_EQ(Refusal(CreateClanCommand(Model(ClansManager::CreatedClanTempId))), Result::NotEnoughItems);

    Give("ruby", 100);
    ASSERT_TRUE(Run(CreateClanCommand(Model(ClansManager::CreatedClanTempId))));
    EXPECT_EQ(Count("ruby"), 40);
    EXPECT_TRUE(State().AwaitCreateClan);
    EXPECT_EQ(State().ClanId, ClansManager::CreatedClanTempId);
    EXPECT_EQ(joined.size(), 1u);
    // The 40 rubies left would not pay for a clan either, yet the answer is AlreadyStarted: the
    // waiting creation counts before the price.
    EXPECT_EQ(Refusal(CreateClanCommand(Model("again"))), Result::AlreadyStarted);

    ASSERT_TRUE(Run(CreateClanFailedCommand()));
    EXPECT_EQ(Count("ruby"), 140);
    EXPECT_FALSE(State().IsInClan());
    EXPECT_EQ(State().LogoId, 0);
    EXPECT_EQ(left.size(), 1u);
    EXPECT_EQ(Refusal(CreateClanFailedCommand()), Result::AlreadyFinished) << "no second refund";
}

TEST_F(ClanCommands, AConfirmedCreationTakesTheServersClanAndReportsIt) {
    Give("ruby", 100);
    ASSERT_TRUE(Run(CreateClanCommand(Model(ClansManager::CreatedClanTempId))));
    auto created = Model("c42", {"u7"});
    created->IsPrivate = true;
    created->MinLevel = 12;
    ASSERT_TRUE(Run(CreateClanConfirmCommand(created)));
    EXPECT_EQ(State().ClanId, "c42");
    EXPECT_FALSE(State().AwaitCreateClan);
    // The list holds c42 alone, so the creation is reported on the confirm, with the server's id,
    // and the temporary id is not reported.
    EXPECT_THAT(analytics.Values("clanCreate", "clan"), ElementsAre("c42"));
    EXPECT_THAT(analytics.Values("clanCreate", "type"), ElementsAre("private"));
    EXPECT_THAT(analytics.Values("clanCreate", "level"), ElementsAre("12"));
}

TEST_F(ClanCommands, ALeaveWaitsForTheServerAndAFailedOneReturnsToTheClan) {
    Enter("c1");
    EXPECT_THAT(analytics.Values("clanJoin", "clan"), ElementsAre("c1"));
    // Holds b1 besides u7, unlike the clan that was entered, so the check below can tell that a
    // failed leave puts back the clan it is given.
    const auto kept = Model("c1", {"u7", "b1"});

    ASSERT_TRUE(Run(LeaveClanCommand()));
    EXPECT_FALSE(State().IsInClan());
    // The player is already out of c1, but the open leave still blocks a new clan until it is
    // settled.
    EXPECT_EQ(Refusal(JoinClanCommand(Model("c2"))), Result::AlreadyStarted);
    EXPECT_EQ(Refusal(LeaveClanCommand()), Result::NotExists);

    joined.clear();
    updated.clear();
    ASSERT_TRUE(Run(LeaveClanFailedCommand(kept)));
    EXPECT_EQ(State().ClanId, "c1");
    EXPECT_THAT(State().ClanModel()->Members, ElementsAre("u7", "b1"));
    EXPECT_EQ(joined.size(), 1u);
    EXPECT_TRUE(updated.empty());
    EXPECT_EQ(Refusal(LeaveClanConfirmCommand()), Result::AlreadyFinished);

    // A join with a model without id announces itself but changes nothing.
    ASSERT_TRUE(Run(LeaveClanCommand()));
    // Without this confirm the leave would still wait, and the join below would be refused with
    // AlreadyStarted.
    ASSERT_TRUE(Run(LeaveClanConfirmCommand()));
    joined.clear();
    ASSERT_TRUE(Run(JoinClanCommand(Model(""))));
    EXPECT_EQ(joined.size(), 1u);
    EXPECT_FALSE(State().IsInClan());
    // Still the first join alone: neither the return after the failed leave nor the join without
    // an id is reported.
    EXPECT_THAT(analytics.Values("clanJoin", "clan"), ElementsAre("c1"));
}

TEST_F(ClanCommands, TheLeaderKicksAndPromotes) {
    EXPECT_EQ(Refusal(KickClanUserCommand("b1")), Result::NotClanLead) << "without a clan";
    // b1 stands in the list twice. One kick must take out both entries, which leaves two members.
    Enter("c1", {"u7", "b1", "b2", "b1"});
    ASSERT_TRUE(Run(KickClanUserCommand("b1")));
    EXPECT_THAT(State().ClanModel()->Members, ElementsAre("u7", "b2"));
    EXPECT_EQ(State().ClanModel()->MembersCount, 2);

    ASSERT_TRUE(Run(PromoteClanUserCommand("b2")));
    EXPECT_EQ(State().ClanModel()->Owner, "b2");
    EXPECT_EQ(Refusal(KickClanUserCommand("u7")), Result::NotClanLead);
}

TEST_F(ClanCommands, ReportedMessagesKeepAHundredAfterEachCleanUp) {
    Enter("c1");
    // The list is cut to 100 before a new message is added, so it can hold 101: m0 to m100 all
    // stay, then "new" first pushes out m0 and leaves m1 at the front.
    for (int i = 0; i < 101; ++i) {
        const ClanChatMessageModel message("m" + std::to_string(i), 1, 1'000'000, "b1", "x", false);
        ASSERT_TRUE(Run(ReportClanChatMessageCommand(message, 10)));
    }
    EXPECT_EQ(State().ReportedChatMessages.size(), 101u);
    const ClanChatMessageModel newest("new", 1, 1'000'000, "b1", "x", false);
    ASSERT_TRUE(Run(ReportClanChatMessageCommand(newest, 10)));
    EXPECT_EQ(State().ReportedChatMessages.size(), 101u);
    EXPECT_EQ(State().ReportedChatMessages.front().Id, "m1");
    EXPECT_EQ(State().ReportedChatMessages.back().Id, "new");

    // 101 messages are held and the command still refuses, so it goes by expiry and not by the
    // number of messages.
    EXPECT_EQ(Refusal(CleanupReportedClanChatMessagesCommand(10)), Result::NotExists) << "nothing has expired";
    // The time given equals the messages' own 1'000'000, so a message is gone at that very moment
    // and not just after it.
    ASSERT_TRUE(Run(CleanupReportedClanChatMessagesCommand(1'000'000)));
    EXPECT_TRUE(State().ReportedChatMessages.empty());
}

TEST_F(ClanCommands, LifeRespondersAreKeptOncePerMemberUpToTheCap) {
    Enter("c1");
    Heard<ClanLivesUpdatedEvent> lives;
    // Of the four answers the second "a" and the empty id are skipped, which leaves two.
    ASSERT_TRUE(Run(SaveClanLifeRespondsCommand(LifeRequest("l1", {"a", "b", "a", ""}))));
    EXPECT_EQ(State().LifeRequestId, "l1");
    EXPECT_EQ(State().LifeResponders.size(), 2u);

    // The cap is the lives limit, 5: five are kept, a sixth is refused with an error, in one answer or in a later one.
    ExpectedErrors expected{"Clan life responders count exceed 5"};
    ASSERT_TRUE(Run(SaveClanLifeRespondsCommand(LifeRequest("l2", {"1", "2", "3", "4", "5", "6", "7"}))));
    EXPECT_EQ(State().LifeResponders.size(), 5u);
    EXPECT_EQ(State().LifeResponders[0].UserId, "1") << "a new request drops the old responders";
    EXPECT_EQ(State().LifeResponders[4].UserId, "5");
    EXPECT_EQ(State().GetLifeRespondsCountToAccept(), 5);
    // The same request id keeps the five held responders. 1 to 5 are known already, so 8 is the
    // one that meets the cap.
    ASSERT_TRUE(Run(SaveClanLifeRespondsCommand(LifeRequest("l2", {"1", "2", "3", "4", "5", "8"}))));
    EXPECT_EQ(State().LifeResponders.size(), 5u);
    EXPECT_EQ(expected.Lines().size(), 2u);

    ASSERT_TRUE(Run(SaveClanLifeRespondsCommand(nullptr)));
    EXPECT_EQ(State().LifeRequestId, std::nullopt);
    EXPECT_TRUE(State().LifeResponders.empty());
    // Four saves make four events: the repeat of l2 that left the list as it was and the reset by
    // null are announced too.
    EXPECT_EQ(lives.size(), 4u);
}

TEST_F(ClanCommands, AProfileIsSavedWhenItChanged) {
    State().UserId.reset();
    Heard<ClanProfileUpdatedEvent> profileUpdates;
    const SaveClanProfileCommand first("u7", "Tess", "7", 3, "en", "", 0, 100);
    ASSERT_TRUE(Run(first));
    EXPECT_EQ(State().UserName, "Tess");
    ASSERT_EQ(profileUpdates.size(), 1u);
    EXPECT_EQ(profileUpdates[0].ProfileId, "u7");

    // The id is the one thing that differs from the saved profile, and that alone is no reason to
    // save.
    EXPECT_EQ(Refusal(SaveClanProfileCommand("other", "Tess", "7", 3, "en", "", 0, 100)), Result::AlreadyExists);
    // 50 is older than the stored 100 but still differs from it, so it is saved.
    ASSERT_TRUE(Run(SaveClanProfileCommand("u7", "Tess", "7", 3, "en", "", 0, 50)));
    EXPECT_EQ(State().LastClanActivity, 50);
    EXPECT_EQ(profileUpdates.size(), 1u) << "an older activity announces nothing";
    EXPECT_EQ(first.Serialize(),
              "CommandName: Kavro.Game.Commands.SaveClanProfileCommand userId: u7 lastClanActivity: 100");
}

}  // namespace
}  // namespace Kavro
