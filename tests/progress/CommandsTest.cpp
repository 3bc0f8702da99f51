/*
 * Runs player commands against a test session and checks what they refuse, what they change in the
 * progress and what they announce. A command is asked for its preconditions first, and its action
 * runs only when they let it through; the tests then read the shared progress, the heard events,
 * the analytics and the error log. Many tests move the session's clock or edit its settings and
 * tables first, because limits and periods are read from there. The later tests call the AB test
 * helpers and the requirement checks directly on the same progress.
 */
#include "progress/SessionTest.h"
#include "progress/abtests/ABTestCommands.h"
#include "progress/abtests/ABTestHelper.h"
#include "progress/checks/RequirementChecks.h"
#include "progress/checks/TutorialChecks.h"
#include "progress/clans/ClanModel.h"
#include "progress/levels/LevelCommands.h"
#include "progress/player/ProfileCommands.h"
#include "progress/town/BuildingCommands.h"

namespace Kavro {

namespace {

using enum RequirementCheckResult;
using testing::ElementsAre;

// A command whose checks and action are plain data, so that a test can swap either between two
// runs. Action starts as an empty lambda rather than an empty std::function, which would throw
// when called.
class ScriptedCommand : public BaseCommand {
public:
    Preconditions Checks;
    std::function<void()> Action = [] {};

    Preconditions GetPreconditionFuncs(const CommandContext&) const override { return Checks; }
    void Execute(const CommandContext&) const override { Action(); }
};

using CommandsTest = SessionTest;

// TryExecute gives up at the first failure, even one marked Continue, so one check is evaluated.
// Execute passes NotEnoughItems (Continue) and Ok and ends at IsLocked (Stop): 1 + 3 = 4, and the
// fourth check is not reached.
TEST_F(CommandsTest, ChecksGoOnUntilAFailureThatStops) {
    using enum RequirementCheckFailureBehavior;
    int evaluated = 0;
    // The result is captured by value because the returned lambda outlives this call; the counter
    // is shared by reference.
    const auto check = [&](RequirementCheckResult result) { return [&, result] { return ++evaluated, result; }; };

    ScriptedCommand command;
    command.Checks = {{check(NotEnoughItems), Continue}, {check(Ok), Stop}, {check(IsLocked), Stop}, {check(Ok), Stop}};
    command.Action = [] { FAIL(); };

    EXPECT_FALSE(session.CommandProcessor().TryExecute(command));
    EXPECT_EQ(evaluated, 1);

    // The log lists the results in the order evaluated, passed checks included, and ends with the
    // one that stopped the run.
    ExpectedErrors errors{"ScriptedCommand\n     - NotEnoughItems\n     - Ok\n     - IsLocked\n"};
    EXPECT_FALSE(session.CommandProcessor().Execute(command));
    EXPECT_EQ(evaluated, 4);
}

TEST_F(CommandsTest, ANestedCommandIsAnnouncedFirstAndOneThatThrowsNotAtAll) {
    Heard<PlayerProgressChangedEvent> changes;
    ScriptedCommand command;
    // The inner command runs to its end inside the outer one's action, so its event comes out
    // first and the outer command's second.
    command.Action = [&] { Run(RateUsCompleteCommand()); };
    EXPECT_TRUE(Run(command));
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].commandType, "RateUsCompleteCommand");

    ExpectedErrors errors{"Command exception: CommandName: "};
    command.Action = [] { throw std::runtime_error("no"); };
    // TryExecute answers true although the action would throw, and adds no event: it asks the
    // checks without running the action. Execute turns the exception into a logged error and
    // false.
    EXPECT_TRUE(session.CommandProcessor().TryExecute(command));
    EXPECT_FALSE(session.CommandProcessor().Execute(command));
    EXPECT_EQ(changes.size(), 2u);
}

// The texts are compared in full, so the spaces around the commas count. An avatar that is not set
// is written as nothing after its colon.
TEST_F(CommandsTest, ParametersGiveTheLogTextAndTheAnalyticsFields) {
    EXPECT_EQ(SetPlayerProfileAvatar(true, std::nullopt).Serialize(),
              "CommandName: Kavro.Game.Commands.SetPlayerProfileAvatar , UseFBProfilePicture: True, Avatar: ");
    EXPECT_EQ(SetShowRequestRateUsCommand(5).Serialize(),
              "CommandName: Kavro.Game.Commands.RateUs.SetShowRequestRateUsCommand, timestamp: 5");
    // A nickname is the player's own text: braces in it must come out as typed and not be taken
    // for a format placeholder.
    EXPECT_THAT(SetPlayerProfileNickname("{0}").Serialize(), testing::EndsWith("Value: {0}"));
    EXPECT_EQ(JsonValue(UseTrickCommand(TrickId::trickBomb).SerializeForCustomEvent()).ToJson(),
              R"({"trickId":"trickBomb"})");
}

// Counting a showing of the rating prompt has its one check, which always passes: each showing counts.
TEST_F(CommandsTest, EachShowingOfTheRatingPromptCountsAfterItsOneCheck) {
    const SetShowRequestRateUsCommand first(100);
    // Asking for the checks does not count as a showing; the count of 2 below comes from the two
    // runs alone.
    EXPECT_THAT(first.CheckPreconditions(Context()), testing::ElementsAre(RequirementCheckResult::Ok));
    ASSERT_TRUE(Run(first));
    ASSERT_TRUE(Run(SetShowRequestRateUsCommand(250)));
    EXPECT_EQ(Progress().RateUsState.AppRatePopupShownCount, 2);
    // The later timestamp replaces the earlier one: 100, then 250.
    EXPECT_EQ(Progress().RateUsState.AppRatePopupShownTimestamp, 250);
}

TEST_F(CommandsTest, AStartTakesALifeAndTheFiniteBoostersAndCountsOnTheBuildingsLevel) {
    // The level has to be assigned to the building first, since GetMatch3Level("1") below supplies
    // the level to start.
    Run(AssignMatch3LevelForBuildingCommand("1"));
    // Blast is unlimited for 60 seconds, so the start uses it without spending it; star is the
    // only booster that shows up as an itemSpend.
    Progress().Items.AddInfinite("blast", 60);
    // One life counts as paid for, so the life that the start takes is left pending as a paid one.
    Progress().OrangesState.PayLivesCount = 1;
    const int stars = Count("star");

    const SentAnalytics analytics;
    const StartMatch3Command start(Progress().Buildings.GetMatch3Level("1"), {BoosterId::BLAST, BoosterId::STAR});
    ASSERT_TRUE(Run(start));
    EXPECT_EQ(Progress().LivesState.GetCurrentLives(), Constants::MaxLives - 1);
    EXPECT_TRUE(Progress().OrangesState.HasPendingPaidLife());
    EXPECT_EQ(Count("star"), stars - 1);
    EXPECT_EQ(Progress().Buildings.GetMatch3Level("1")->Attempts, 1);
    EXPECT_THAT(analytics.Values("itemSpend", "type"), ElementsAre("star"));

    // The start left stars - 1 of them, so this takes away more than remains.
    Give("star", -stars);
    // The loop starts at 1 because the start has already taken one life; together they use up
    // MaxLives.
    for (int i = 1; i < Constants::MaxLives; ++i) Progress().LivesState.RemoveOneLife();
    // Both refusals are returned, lives first: a lack of lives does not hide a lack of boosters.
    EXPECT_THAT(start.CheckPreconditions(Context()), ElementsAre(NoteEnoughLivesForStartMatch3, NotEnoughItems));
}

TEST_F(CommandsTest, TricksAreSpentAndUnlockedOnce) {
    Progress().Items.SetAmount("bomb", 1, {});
    EXPECT_TRUE(Run(UseTrickCommand(TrickId::trickBomb)));
    EXPECT_EQ(Refusal(UseTrickCommand(TrickId::trickBomb)), NotEnoughItems);

    EXPECT_TRUE(Run(UnlockTrickCommand(TrickId::trickBomb)));
    EXPECT_EQ(Refusal(UnlockTrickCommand(TrickId::trickBomb)), AlreadyUnlocked);
    // Unlocking the bomb must leave the flags of the other tricks alone.
    EXPECT_FALSE(Progress().BonusesState.TrickHummerUnlocked);
}

TEST_F(CommandsTest, TheSocialNetworkReplacesTheProfileOnlyOnce) {
    Run(FbAuthorizedCommand("1", "First"));
    // The profile already uses the network's picture after the first authorization, so asking for
    // that again is refused whatever avatar id comes with it.
    EXPECT_EQ(Refusal(SetPlayerProfileAvatar(true, "3")), AvatarIsSame);
    EXPECT_EQ(Refusal(SetPlayerProfileNickname("First")), NicknameIsSame);
    EXPECT_TRUE(Run(SetPlayerProfileAvatar(false, "3")));

    // A second account replaces the linked id, but the nickname and the avatar the player has by
    // now stay.
    Run(FbAuthorizedCommand("2", "Second"));
    EXPECT_EQ(Progress().FacebookID, "2");
    EXPECT_EQ(Progress().ProfileState.GetNickname(), "First");
    EXPECT_EQ(Progress().ProfileState.GetAvatar(), "3");
}

TEST_F(CommandsTest, TheConnectSlotShowsForOnePeriodFromItsFirstShowing) {
    SetSetting(GameSettingId::FBConnectButtonAppearPeriodSeconds, "100");
    // Level 34 is one short of what the slot asks for; 35 is enough.
    Progress().Match3Levels.NextLevelId = 34;
    EXPECT_EQ(Refusal(ShowFacebookSlotCommand()), FacebookSlotRequirementsAreNotSafisfied);

    ++Progress().Match3Levels.NextLevelId;
    EXPECT_TRUE(Run(ShowFacebookSlotCommand()));
    Skip(99);
    // Showing the slot again at 99 seconds does not restart the period. It ends at 100 seconds
    // from the first showing, which is why one more second is enough to refuse it.
    EXPECT_TRUE(Run(ShowFacebookSlotCommand()));
    Skip(1);
    EXPECT_EQ(Refusal(ShowFacebookSlotCommand()), FacebookSlotTimeIsExpired);
}

TEST_F(CommandsTest, AnABTestUsesTheDrawnVariantAndThenItsDefault) {
    // The cohort weights are 100 and 0, so the draw can only give "thirty". The default is the
    // other variant, which lets the frame rate tell whether the test is in force.
    EditTable("ABTestTemplates", [](JsonValue::Array& rows) {
        rows = {
            JsonValue::Parse(R"({"Id": "fps_limit", "TimeStart": "1.1.2026 00:00:00", "TimeFinish": "1.2.2026 00:00:00",
            "Cohorts": "thirty=100\nsixty=0", "DefaultVariant": "sixty",
            "MinRegTime": "1.1.2026 00:00:00", "MaxRegTime": "1.2.2026 00:00:00"})")};
    });
    EXPECT_FALSE(Run(FinishABTestCommand("other")));

    // A registration time of 0 lies before MinRegTime, so the player may not enter the test and
    // keeps the default of 60.
    const std::int64_t registered = std::exchange(Progress().RegDate, 0);
    EXPECT_FALSE(Run(StartABTestCommand("fps_limit")));
    EXPECT_EQ(ABTestHelper::GetTargetFPS(data, Progress()), 60);

    Progress().RegDate = registered;
    EXPECT_TRUE(Run(StartABTestCommand("fps_limit")));
    // A running test cannot be finished before its TimeFinish, and the drawn variant stays in
    // force.
    EXPECT_FALSE(Run(FinishABTestCommand("fps_limit")));
    EXPECT_EQ(ABTestHelper::GetTargetFPS(data, Progress()), 30);

    // Forty days are longer than the test's whole window, so the clock is past TimeFinish wherever
    // it stood inside it.
    Skip(40 * TimeHelper::DAY_IN_S);
    EXPECT_TRUE(Run(FinishABTestCommand("fps_limit")));
    EXPECT_EQ(ABTestHelper::GetTargetFPS(data, Progress()), 60);
    // The table now has no rows for these two switches, so they answer with their built-in values.
    EXPECT_TRUE(ABTestHelper::IsOldRandomAlgorithm(data, Progress()));
    EXPECT_TRUE(ABTestHelper::IsLogsEnabled(data, Progress()));
}

// Each switch, for each variant it knows and for one it does not; a player outside the test keeps the default.
TEST_F(CommandsTest, EachABTestSwitchMapsItsVariants) {
    // The order of these ids is shared: the lists given to "with" and the results of "all" follow
    // it position by position.
    const char* const ids[] = {"intro_video_enabled", "fps_limit", "m3_random_algorithm", "town_caching",
                               "logs_enabled"};
    // Every caching parameter, so that reading them logs nothing.
    std::string caching;
    // The doubled backslash puts the two characters \n into the text. The JSON parser turns them
    // into a line break; a real line break inside a JSON string would not be valid.
    for (const char* key : {"IsTownCachingEnabled", "IsTownMainUICachingEnabled", "IsTownSettingsUICachingEnabled",
                            "IsMatch3MainUICachingEnabled", "IsMatch3ResourcesPrefabsCachingEnabled",
                            "IsMatch3ResourcesInstancesCachingEnabled", "IsSEMainUICachingEnabled"})
        caching += std::string(key) + "=true\\n";
    caching += "CachingDisabledForDevicesLessThisMemory=0";
    EditTable("ABTestTemplates", [&](JsonValue::Array& rows) {
        rows.clear();
        for (const std::string id : ids) {
            rows.push_back(JsonValue::Parse(R"({"Id": ")" + id +
                                            R"(", "TimeStart": "1.1.2026 00:00:00", "TimeFinish": "1.2.2026 00:00:00",
                "Cohorts": "a=50\nb=50", "DefaultVariant": "a", "Params": ")" +
                                            caching + R"("})"));
        }
    });
    // The flags and the frame rate go into one vector of ints, so a flag compares as 0 or 1.
    const auto all = [&] {
        ABTownCachingParams caching;
        return std::vector<int>{ABTestHelper::IsIntroVideoEnabled(data, Progress()),
                                ABTestHelper::GetTargetFPS(data, Progress()),
                                ABTestHelper::IsOldRandomAlgorithm(data, Progress()),
                                ABTestHelper::IsTownCachingEnabled(data, Progress(), caching),
                                ABTestHelper::IsLogsEnabled(data, Progress())};
    };
    EXPECT_THAT(all(), ElementsAre(false, 60, true, false, true));

    // Starts the tests in the state directly, without the command's draw, after clearing what an
    // earlier call left. The list must hold one variant per id, because the iterator moves on once
    // for each id without checking the end.
    const auto with = [&](std::initializer_list<const char*> variants) {
        Progress().ABTestsState = {};
        auto variant = variants.begin();
        for (const char* id : ids) Progress().ABTestsState.StartABTest(id, *variant++);
        return all();
    };
    EXPECT_THAT(with({"on", "thirty", "old", "on", "on"}), ElementsAre(true, 30, true, true, true));
    EXPECT_THAT(with({"off", "sixty", "new", "off", "off"}), ElementsAre(false, 60, false, false, false));
    {
        ExpectedErrors errors{"Unknown variant x"};
        // An unknown variant is not the same as being outside the test: logs are enabled for a
        // player outside it, but not for "x". Each of the five switches logs one line.
        EXPECT_THAT(with({"x", "x", "x", "x", "x"}), ElementsAre(false, 60, true, false, false));
        EXPECT_EQ(errors.Lines().size(), 5u);
    }
}

// Each row pairs a requirement that just holds with one that just fails. The state is set up for
// this: one payment of 5, then exactly seven days without another payment or a session.
TEST_F(CommandsTest, DesignRequirementsAreCheckedAtTheirBounds) {
    Progress().Buildings.FindBuildingState("1")->LevelNumber = 31;
    Progress().Buildings.FindBuildingState("2")->LevelNumber = 9;
    Progress().PaymentsState.AddPayLog({"pack", "pack", 5, TimeHelper::NowTotalSeconds(), PayLogStatus::Completed});
    Progress().PaymentsState.RealSpentDate = TimeHelper::NowTotalSeconds();
    Progress().PaymentsState.RealSpentMax = 5;

    // Taken before the clock moves, so that the two sessions in the list are exactly seven days
    // apart.
    const DateTime earlier = TimeHelper::Now();
    Skip(7 * TimeHelper::DAY_IN_S);
    Run(SetLastSessionsListCommand({earlier, TimeHelper::Now()}, TimeHelper::NowTotalSeconds()));

    // Seven days are 604800 seconds, so 604800 holds and 604801 fails. For the payment of 5, gte=5
    // includes it and lt=5 leaves it out; the average accepts an equal amount unless op=gt asks
    // for more.
    const std::tuple<const char*, const char*, RequirementCheckResult> cases[] = {
        {"CompletedLevelsCountRequirement:value=30", "CompletedLevelsCountRequirement:value=31", SagaLevelIsNotEnough},
        {"MaxPaymentInRangeRequirement:gte=5;lt=20", "MaxPaymentInRangeRequirement:gte=1;lt=5", MaxPaymentNotInRange},
        {"MinLifetimeDaysRequirement:value=7", "MinLifetimeDaysRequirement:value=8", NotEnoughLifetime},
        {"NoRubiesAddedDuringDaysRequirement:days=7", "NoRubiesAddedDuringDaysRequirement:days=8",
         NoItemsAddedPeriodFailed},
        {"LastPaymentRealTimeRequirement:value=604800", "LastPaymentRealTimeRequirement:value=604801",
         LastPaymentRealTimeCheckFailed},
        {"AveragePaymentRequirement:usd=5", "AveragePaymentRequirement:usd=5;op=gt", AveragePaymentCheckFailed},
        {"NotActiveDuringDaysRequirement:min=7", "NotActiveDuringDaysRequirement:max=7", WasActiveDuringDays},
        {"HouseDisenchantedRequirement:value=1", "HouseDisenchantedRequirement:value=2", HouseDisenchantedCheckFailed},
        {"MaxPaymentRequirement:usd=5", "MaxPaymentRequirement:usd=6", MaxPaymentCheckFailed},
    };
    for (const auto& [holds, fails, failure] : cases) {
        const std::vector requirements{RequirementBase::FromCell(holds), RequirementBase::FromCell(fails)};
        // The first requirement is checked alone before both are checked together, so the failure
        // below can only come from the second.
        EXPECT_EQ(RequirementChecks::CheckRequirements(Progress(), std::span(requirements).first(1)), Ok) << holds;
        EXPECT_EQ(RequirementChecks::CheckRequirements(Progress(), requirements), failure) << fails;
    }

    const std::vector firstTime{RequirementBase::FromCell("FirstTimeRequirement")};
    // This requirement needs the offer's id from the caller. Without it the check throws instead
    // of counting as failed.
    EXPECT_EQ(RequirementChecks::CheckRequirements(Progress(), firstTime, {{"offerId", "x"}}), Ok);
    EXPECT_THROW(RequirementChecks::CheckRequirements(Progress(), firstTime), std::invalid_argument);
}

TEST_F(CommandsTest, APlayerWhoLeftTheClanLeadsNone) {
    ClansState& clans = Progress().ClansState;
    clans.UserId = "me";
    ClanModel founded;
    founded.Id = "clan";
    clans.UpdateClan(founded);
    EXPECT_EQ(RequirementChecks::IsClanLead(Progress()), Ok);

    // Message 119 is the only one with the time 10. The front id below fits dropping it as expired
    // and then the 19 oldest of the other 119, ids 0 to 18, which leaves 100.
    for (int i = 0; i < 120; ++i) clans.ReportedChatMessages.push_back({std::to_string(i), i == 119 ? 10 : 11});
    clans.UpdateClan(founded);
    EXPECT_TRUE(clans.CleanupExpiredReportedMessages(10));
    EXPECT_EQ(clans.ReportedChatMessages.front().Id, "19");
    // A second cleanup at the same time finds nothing more to remove and says so.
    EXPECT_FALSE(clans.CleanupExpiredReportedMessages(10));

    clans.LeaveClan();
    EXPECT_EQ(RequirementChecks::IsClanLead(Progress()), NotClanLead);
}

}  // namespace

}  // namespace Kavro
