/*
 * Sends a booted game to the background and reads which reminders it hands to the system. Leaving
 * plans them and returning cancels them, so the plan must be read between GoToBackground and
 * ComeBack. The number of restored buildings, set before the boot, decides whether anything is
 * planned at all.
 */
#include <gmock/gmock.h>

#include "app/GameTest.h"
#include "core/time/TimeHelper.h"
#include "platform/notifications/LocalNotifications.h"
#include "platform/notifications/PushService.h"
#include "platform/scene/Stage.h"
#include "platform/storage/PlayerPrefs.h"
#include "server/texts/LocaleManager.h"
#include "town/notifications/LocalNotificationsPrefsCache.h"

namespace Kavro {
namespace {

using testing::SizeIs;

class RemindersGameTest : public GameTest {
protected:
    void BootWithRestoredBuildings(int count) {
        game.Boot({.Prepare = [count](GameSession& session) {
            for (int id = 1; id <= count; ++id) {
                session.PlayerProgress().Buildings.SetEnchantState(std::to_string(id), "",
                                                                   BuildingsEnchantState::Disenchanted);
            }
        }});
    }

    // Focus goes before the pause starts, and ComeBack undoes the two in reverse. The short wait
    // lets the game react before a test looks at the result.
    void GoToBackground() {
        Stage::SetFocused(false);
        Stage::SetPaused(true);
        game.Wait(0.1f);
    }

    void ComeBack() {
        Stage::SetPaused(false);
        Stage::SetFocused(true);
        game.Wait(0.1f);
    }
};

TEST_F(RemindersGameTest, GoingAwayPlansTheRemindersOfTheRulesAndComingBackCancelsThem) {
    BootWithRestoredBuildings(3);
    GoToBackground();

    const std::int64_t since = TimeHelper::SecondsSinceCurrentDay();
    const std::vector<LocalNotifications::PlannedNote> plan = LocalNotifications::Pending();
    const std::int64_t now = TimeHelper::NowTotalSeconds();
    ASSERT_FALSE(plan.empty());

    // Return visits: 18:00 local on the days 5, 10, 21, 30 and 60 from today, with sound.
    std::vector<std::int64_t> returnDelays;
    std::map<std::int64_t, int> perDay;
    for (const auto& planned : plan) {
        const std::int64_t delay = planned.dueAt - now;
        // Counted from today's midnight, so dividing by a day gives 0 for today. At 10:00, a delay
        // of 100000 seconds gives 136000, which is day 1 in the hour from 13:00.
        const std::int64_t localTime = since + delay;
        const std::int64_t day = localTime / TimeHelper::DAY_IN_S;
        const std::int64_t hourOfDay = (localTime % TimeHelper::DAY_IN_S) / TimeHelper::HOUR_IN_S;
        // A text without a translation comes back as its key, and the keys start with this prefix.
        EXPECT_NE(planned.note.title.find("notification."), 0u) << "an untranslated title: " << planned.note.title;
        // The earliest return visit falls on day index 4, so this bound parts the visits from the
        // reminders of the first three days.
        if (day >= 3) {
            returnDelays.push_back(delay);
            EXPECT_TRUE(planned.note.sound);
            continue;
        }
        // Within the first three days: in waking hours, no sooner than half an hour, silent at the day's edges.
        EXPECT_GE(hourOfDay, 8);
        EXPECT_LT(hourOfDay, 22);
        EXPECT_GE(delay, 1800);
        // The hours from 8:00 and from 21:00 are the silent ones, and the channel has to match the
        // sound.
        EXPECT_EQ(planned.note.sound, !(hourOfDay == 8 || hourOfDay == 21));
        EXPECT_EQ(planned.note.channelId, planned.note.sound ? "Harrowmire.default" : "Harrowmire.muted");
        ++perDay[day];
    }
    std::vector<std::int64_t> expected;
    // Today counts as day 1, hence n - 1, and 64800 seconds are 18:00. At 10:00, the visit of day
    // 5 is due in 345600 - 36000 + 64800 = 374400 seconds.
    for (const int n : {5, 10, 21, 30, 60}) expected.push_back((n - 1) * TimeHelper::DAY_IN_S - since + 64800);
    EXPECT_EQ(returnDelays, expected);
    // The visit of day 5 stands first in the plan even when nearer reminders exist, so the plan is
    // not sorted by due time.
    EXPECT_EQ(plan.front().note.title, LocaleManager::Instance().GetText("notification.local.return.day.5.title"));

    // The boot and this trip are the day's two sessions: an activity of 2/3 allows one reminder a day.
    for (const auto& [day, count] : perDay) EXPECT_LE(count, 1) << "day " << day;

    // The record of what was handed over names every reminder.
    const std::string record = PlayerPrefs::GetString(LocalNotificationsPrefsCache::PrefsKeyID);
    EXPECT_NE(record.find("notification.local.return.day.60.title"), std::string::npos);

    ComeBack();
    EXPECT_THAT(LocalNotifications::Pending(), SizeIs(0));

    // The push service is told the player's tags again on the return.
    std::vector<std::string> keys;
    for (const auto& [key, value] : PushService::KeptTags()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "real", "realLast", "realTimes", "realDate", "nextLevel", "sn",
                                              "version", "regDate", "lang", "currency"}));
    EXPECT_EQ(PushService::KeptTags().front().second, Progress().UserID);
}

TEST_F(RemindersGameTest, BeforeTheThirdRestoredBuildingNothingIsPlanned) {
    // One building short of the three with which the test above gets a plan.
    BootWithRestoredBuildings(2);
    GoToBackground();
    EXPECT_THAT(LocalNotifications::Pending(), SizeIs(0));
    // Brings the shared stage back to the foreground, so the next test does not start paused.
    ComeBack();
}

}  // namespace
}  // namespace Kavro
