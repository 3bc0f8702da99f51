/*
 * Checks how LocalNotificationsController turns reminders into planned notes, and which records
 * its Android platform accepts. The plan is kept by LocalNotifications and reached through static
 * calls, so the fixture empties it before each test and Planned() reads it back. The controller is
 * made uninitialized: a test that wants it to work passes it the session first.
 */
#include <gmock/gmock.h>

#include <stdexcept>

#include "platform/notifications/LocalNotifications.h"
#include "progress/SessionTest.h"
#include "town/notifications/NotificationPlatforms.h"

namespace Kavro {
namespace {

using testing::ElementsAre;
using testing::Field;

class LocalNotificationsControllerTest : public SessionTest {
protected:
    LocalNotificationsControllerTest() { LocalNotifications::CancelAll(); }

    // Copies just the note out of each pending record, in the order Pending() lists them.
    static std::vector<LocalNotifications::Note> Planned() {
        std::vector<LocalNotifications::Note> notes;
        for (const LocalNotifications::PlannedNote& planned : LocalNotifications::Pending()) {
            notes.push_back(planned.note);
        }
        return notes;
    }

    LocalNotificationsController controller;
};

TEST_F(LocalNotificationsControllerTest, RefusesToWorkBeforeItsInitializeAndASecondInitialize) {
    // Turns a refusal into its text. A call that goes through gives "nothing thrown", which
    // matches none of the expected messages, and an exception other than a logic_error escapes and
    // fails the test.
    const auto message = [](auto&& call) {
        try {
            call();
        } catch (const std::logic_error& error) {
            return std::string(error.what());
        }
        return std::string("nothing thrown");
    };
    EXPECT_EQ(message([&] { controller.ScheduleNotification("title", "body", 60, true); }),
              "Must call Initialize() first.");
    EXPECT_EQ(message([&] { controller.CancelAllNotifications(); }), "Must call Initialize() first.");

    controller.Initialize(session);
    EXPECT_EQ(controller.PlatformType(), "Android");
    EXPECT_TRUE(controller.IsAuthorised());
    EXPECT_EQ(message([&] { controller.Initialize(session); }), "Local notification controller already initialized.");
}

TEST_F(LocalNotificationsControllerTest, EachReminderBecomesANoteOfItsOwnOnTheChannelOfItsSound) {
    controller.Initialize(session);
    // The last argument chooses the sound, and with it the channel: true goes to the default one,
    // false to the muted one.
    controller.ScheduleNotification("Lives", "Full again", 1800, true);
    controller.ScheduleNotification("Town", "Misses you", 86400, false);

    const std::vector<LocalNotifications::Note> notes = Planned();
    ASSERT_THAT(notes, ElementsAre(Field(&LocalNotifications::Note::title, "Lives"),
                                   Field(&LocalNotifications::Note::title, "Town")));
    EXPECT_NE(notes[0].id, notes[1].id);
    EXPECT_NEAR(notes[0].delaySeconds, 1800, 1);
    EXPECT_NEAR(notes[1].delaySeconds, 86400, 1);
    EXPECT_EQ(notes[0].channelId, "Harrowmire.default");
    EXPECT_EQ(notes[1].channelId, "Harrowmire.muted");
    EXPECT_EQ(notes[1].channelName, "Harrowmire.muted");
    EXPECT_FALSE(notes[1].sound);
    EXPECT_EQ(notes[0].largeIcon, "app_icon");

    // Coming to the foreground empties the plan, though neither note is due yet.
    controller.OnForeground();
    EXPECT_TRUE(Planned().empty());
}

TEST_F(LocalNotificationsControllerTest, TheDevicePlatformTakesOnlyItsOwnRecords) {
    AndroidLocalNotificationsPlatform android;
    FakeLocalNotificationsPlatform fake;
    EXPECT_TRUE(android.IsAuthorised());
    EXPECT_FALSE(fake.IsAuthorised());
    EXPECT_EQ(fake.GetType(), "Fake");
    EXPECT_EQ(fake.GetLastOpenedNotificationId(), std::nullopt);

    // Has the interface the Android platform takes, but was made by another platform. Null gives
    // invalid_argument, which is itself a logic_error, so the message is what identifies the
    // refusal of a foreign record.
    const auto foreign = fake.CreateNotification();
    EXPECT_THROW(android.ScheduleNotification(nullptr), std::invalid_argument);
    try {
        android.ScheduleNotification(foreign.get());
        ADD_FAILURE() << "a foreign record was scheduled";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Notification provided to ScheduleNotification isn't an AndroidGameNotification.");
    }

    const auto own = android.CreateNotification();
    // The parameter is optional by type, yet this record refuses an empty time.
    EXPECT_THROW(own->SetDeliveryTime(std::nullopt), std::invalid_argument);
    EXPECT_EQ(own->Group(), "Default");
    EXPECT_EQ(own->Subtitle(), std::nullopt);
    own->SetDeliveryTime(TimeHelper::Now().AddSeconds(60));
    android.ScheduleNotification(own.get());
    EXPECT_TRUE(own->Scheduled());
    // One note in the plan also shows that the two refused calls above left nothing behind.
    EXPECT_EQ(Planned().size(), 1u);
}

}  // namespace
}  // namespace Kavro
