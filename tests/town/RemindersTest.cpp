/*
 * Feeds made-up candidates through the collector and checks which survive, when they are due and
 * whether they sound. The builder's windows and the cache of delivered reminders are tested beside
 * it. Times are seconds from the present moment of the test clock, so a test sets the clock first
 * and then reads the results against it. The session and the cache belong to the fixture and are
 * shared by the collections of one test.
 */
#include <gmock/gmock.h>

#include "core/time/TimeHelper.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Resources.h"
#include "server/texts/LocaleManager.h"
#include "session/GameSession.h"
#include "support/TestEnvironment.h"
#include "town/notifications/LocalNotificationsBuilder.h"
#include "town/notifications/LocalNotificationsCollector.h"
#include "town/notifications/LocalNotificationsPrefsCache.h"

namespace Kavro {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::IsEmpty;

// Serves both as the id of a candidate and as the title key of all of them.
constexpr char Lives[] = "notification.local.life.restore.title";

class RemindersTest : public testing::Test {
protected:
    RemindersTest() {
        // The texts must be loaded, because the collector drops a reminder whose title has no
        // translation.
        LocaleManager::Instance().Initialize(*LocaleManager::ParseLocales(*Resources::Read("locales")), Language::EN);
    }

    // The clock at a local time of today.
    static void At(std::chrono::seconds sinceMidnight) {
        // Rounding down to the day drops the time already passed, so the clock can be set back as
        // well as forward within the day.
        const auto midnight = std::chrono::floor<std::chrono::days>(TestClock().Now());
        TestClock().Set(midnight + sinceMidnight);
    }

    static LocalNotificationModel Candidate(std::string id, std::int64_t from, std::int64_t to, int priority = 1) {
        return LocalNotificationsBuilder::CreateLocalNotification(id, from, to, priority, Lives,
                                                                  "notification.local.life.restore.description",
                                                                  LocalNotificationType::LiveRestored);
    }

    std::vector<LocalNotificationSchedule> Collect(std::vector<LocalNotificationModel> candidates,
                                                   std::array<float, 3> activity = {1.5f, 1.5f, 1.5f}) {
        return LocalNotificationsCollector(session, cache).Collect(std::move(candidates), activity);
    }

    GameSession session;
    LocalNotificationsPrefsCache cache;
};

TEST_F(RemindersTest, TheDailyLimitFollowsTheActivityStrictly) {
    // The bounds themselves belong to the lower limit: 5 still gives 3, and only a value above it
    // gives 4.
    for (const auto& [activity, limit] :
         {std::pair{5.01f, 4}, {5.f, 3}, {3.f, 2}, {4.f / 3, 2}, {1.f / 3, 1}, {0.1f, 0}, {0.f, 0}}) {
        EXPECT_EQ(LocalNotificationsCollector::LimitForActivity(activity), limit) << activity;
    }
}

TEST_F(RemindersTest, LateAtNightAReminderMovesToTomorrowsEvening) {
    At(23h + 30min);
    // From 23:40 tonight to 23:40 tomorrow, as 87000 seconds are 24 hours and 10 minutes.
    const auto schedules = Collect({Candidate(Lives, 600, 87000)});

    ASSERT_EQ(schedules.size(), 1u);
    // The window is cut to tomorrow's waking hours: 8.5 hours from 23:30 is 8:00, and 22.5 hours
    // is 22:00.
    EXPECT_EQ(schedules[0].TimeRange.From, 30600);
    EXPECT_EQ(schedules[0].TimeRange.To, 81000);
    // Tomorrow's evening starts at 17:00, 17.5 hours from now.
    EXPECT_EQ(schedules[0].ScheduledTime, 63000);
    EXPECT_TRUE(schedules[0].Model->HasSound);
}

TEST_F(RemindersTest, AReminderAtTheDaysEdgeIsPlacedHalfAnHourOnAndSilent) {
    At(21h);
    const auto schedules = Collect({Candidate(Lives, 0, 1000)});

    ASSERT_EQ(schedules.size(), 1u);
    // The half hour of notice wins over the candidate's own window, which ends after 1000 seconds.
    // The reminder comes at 21:30, within the silent last hour.
    EXPECT_EQ(schedules[0].ScheduledTime, 1800);
    EXPECT_FALSE(schedules[0].Model->HasSound);
}

TEST_F(RemindersTest, FinishedUntranslatedAndNightOnlyRemindersAreDropped) {
    At(12h);
    LocalNotificationModel untranslated = Candidate("untranslated", 0, 20000);
    untranslated.SetTitle("notification.no.such.text");

    // A window that ends at this moment is over and gives nothing, while one that ends in five
    // minutes is still kept.
    EXPECT_THAT(Collect({Candidate(Lives, 0, 0)}), IsEmpty());
    EXPECT_EQ(Collect({Candidate(Lives, 0, 300)}).size(), 1u);
    EXPECT_THAT(Collect({untranslated}), IsEmpty());
    // From 22:00 tonight to 7:00 tomorrow.
    EXPECT_THAT(Collect({Candidate(Lives, 10 * 3600, 19 * 3600)}), IsEmpty());
}

TEST_F(RemindersTest, PiecesOfADaySpreadOverItsPeriodsAndStopAtTheLimit) {
    At(8h);
    // An activity of 3.5 allows three reminders today, and the zeros allow none on the two days
    // after.
    const auto schedules =
        Collect({Candidate("a", 0, -1, 1), Candidate("b", 0, -1, 2), Candidate("c", 0, -1, 3)}, {3.5f, 0.f, 0.f});

    // Evening first, then morning, then midday; a piece kept today leaves no piece on the later days.
    ASSERT_EQ(schedules.size(), 3u);
    EXPECT_EQ(schedules[0].Model->Id, "a");
    // Counted from 8:00, the three times are 17:00, 9:00 and 12:00.
    EXPECT_EQ(schedules[0].ScheduledTime, 9 * 3600);
    EXPECT_EQ(schedules[1].ScheduledTime, 3600);
    // 9:00 still counts as the silent hour after 8:00.
    EXPECT_FALSE(schedules[1].Model->HasSound);
    EXPECT_EQ(schedules[2].ScheduledTime, 4 * 3600);
}

TEST_F(RemindersTest, TheRulesOfTheOffersRowsGiveTheirWindowsAndTexts) {
    using Builder = LocalNotificationsBuilder;
    // Twenty hours before a tournament's results: from 15 to 4 hours before them.
    EXPECT_EQ(Builder::EndWindow(72000).From, 18000);
    EXPECT_EQ(Builder::EndWindow(72000).To, 57600);
    // Places 2 and 3 share a text, as do 4 to 10. Any place outside 1 to 10, such as 11 or -1, has
    // none.
    for (const auto& [place, variant] : std::vector<std::pair<int, std::optional<int>>>{
             {1, 1}, {2, 2}, {3, 2}, {4, 3}, {10, 3}, {11, std::nullopt}, {-1, std::nullopt}}) {
        EXPECT_EQ(Builder::PlaceVariant(place), variant) << place;
    }

    // Three hours before an event's end: 95 % done takes 2 to 4 hours before it, 50 % the 12 to 16 hours.
    const auto nearlyDone = Builder::ProgressWindow(Builder::SeProgressToRangeList, 0.95f, 3 * 3600);
    ASSERT_TRUE(nearlyDone);
    // Four hours before the end lies an hour in the past, at -3600, and is raised to 0. Two hours
    // before it is 10800 - 7200 = 3600.
    EXPECT_EQ(nearlyDone->From, 0);
    EXPECT_EQ(nearlyDone->To, 3600);
    const auto half = Builder::ProgressWindow(Builder::SeProgressToRangeList, 0.5f, 3 * 3600);
    ASSERT_TRUE(half);
    // Both bounds of this window have passed, and its end is raised to 0 as well. The result is
    // still a window, unlike the missing one for a progress of 0.2.
    EXPECT_EQ(half->To, 0);
    EXPECT_FALSE(Builder::ProgressWindow(Builder::SeProgressToRangeList, 0.2f, 3 * 3600));
    EXPECT_FALSE(Builder::ProgressWindow(Builder::MarProgressToRangeList, 0.2f, 3 * 3600));
}

TEST_F(RemindersTest, DeliveriesAreCountedFromTheSecondOnAndRememberedForTheDay) {
    constexpr char Daily[] = "notification.local.daily";
    // The first delivery leaves the count at 0 and the second makes it 1, though both mark the
    // reminder as shown today.
    for (const int expected : {0, 1}) {
        cache.AddSchedule(Daily, 100);
        cache.Save();
        // Goes 100 seconds past the due time, so the update finds the reminder delivered.
        TestClock().Skip(200s);
        cache.OnUpdate();
        EXPECT_EQ(cache.GetShowAmount(Daily), expected);
        EXPECT_TRUE(cache.IsAlreadyShownToday(Daily));
    }

    const std::string stored = PlayerPrefs::GetString(LocalNotificationsPrefsCache::PrefsKeyID);
    // A delivered reminder moves out of the scheduled ones, which leaves them empty.
    EXPECT_THAT(stored, HasSubstr(R"("ScheduledNotifications": {})"));
    EXPECT_THAT(stored, HasSubstr(R"("ShowedNotifications": [)"));
    EXPECT_THAT(stored, HasSubstr(R"("notification.local.daily": 1)"));

    // A new day forgets what was shown, but not the counts.
    TestClock().Skip(24h);
    cache.OnUpdate();
    EXPECT_FALSE(cache.IsAlreadyShownToday(Daily));
    // A fresh cache has only the stored preferences to read from, so this shows that the count was
    // saved and not just kept in memory.
    EXPECT_EQ(LocalNotificationsPrefsCache().GetShowAmount(Daily), 1);
}

}  // namespace
}  // namespace Kavro
