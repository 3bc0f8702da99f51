/*
 * Checks that scheduled notes survive in a JSON plan on disk rather than only in memory. One test
 * schedules two notes, resets the process, then moves the test clock so that one note falls due,
 * and cancels the other. The second test puts broken text in the plan's place and expects an empty
 * plan that still takes new notes.
 */
#include <gmock/gmock.h>

#include "platform/base/Reset.h"
#include "platform/notifications/LocalNotifications.h"
#include "platform/storage/Files.h"
#include "support/TestEnvironment.h"

namespace Kavro {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;

LocalNotifications::Note NoteIn(std::int64_t seconds, std::string title) {
    // Each call draws a fresh id, so two notes built here can be told apart even with equal texts.
    return {.id = LocalNotifications::NextId(), .delaySeconds = seconds, .title = std::move(title), .message = "m"};
}

TEST(LocalNotifications, ThePlanIsKeptInTheDataFolderAndOutlivesARestart) {
    const auto soon = NoteIn(60, "soon");
    const auto later = NoteIn(3600, "later");
    EXPECT_NE(soon.id, later.id);
    LocalNotifications::Schedule(soon);
    LocalNotifications::Schedule(later);
    ASSERT_TRUE(std::filesystem::exists(Files::DataFolder() / "notifications" / "plan.json"));

    ResetProcess();
    const auto plan = LocalNotifications::Pending();
    ASSERT_THAT(
        plan,
        ElementsAre(Field(&LocalNotifications::PlannedNote::note, Field(&LocalNotifications::Note::title, "soon")),
                    Field(&LocalNotifications::PlannedNote::note, Field(&LocalNotifications::Note::title, "later"))));
    // Ids go on above those in the saved plan; a repeated one would make Cancel ambiguous.
    EXPECT_GT(LocalNotifications::NextId(), later.id);

    // What falls due is shown, with or without a desktop service, and leaves the plan.
    TestClock().Skip(61s);
    // 61 seconds have passed: the 60-second note is due, the 3600-second one is not.
    LocalNotifications::DeliverDue();
    EXPECT_THAT(LocalNotifications::Pending(), ElementsAre(Field(&LocalNotifications::PlannedNote::note,
                                                                 Field(&LocalNotifications::Note::id, later.id))));

    LocalNotifications::Cancel(later.id);
    EXPECT_THAT(LocalNotifications::Pending(), IsEmpty());
}

TEST(LocalNotifications, AnUnreadablePlanStartsAnew) {
    Files::WriteAtomic(Files::DataFolder() / "notifications" / "plan.json", "{not json");
    EXPECT_THAT(LocalNotifications::Pending(), IsEmpty());
    LocalNotifications::Schedule(NoteIn(10, "after"));
    EXPECT_EQ(LocalNotifications::Pending().size(), 1u);
}

}  // namespace
}  // namespace Kavro
