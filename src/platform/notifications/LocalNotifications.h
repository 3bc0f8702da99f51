// The device's service of local notifications: a plan of notes to show at given times while the game is away. On the
// desktop the plan is kept in the data folder, and a due note is shown through the desktop's notification service when
// one runs; without one the plan is still kept and read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Kavro::LocalNotifications {

// One planned note, as the game hands it over.
struct Note {
    int id = 0;
    std::string channelId;
    std::string channelName;
    // Seconds from when it was handed over.
    std::int64_t delaySeconds = 0;
    std::string title;
    std::string message;
    bool multiLine = true;
    bool sound = true;
    bool vibration = true;
    bool light = true;
    std::string smallIcon;
    std::string smallIconColor;
    std::string largeIcon;
    bool inexact = true;
};

// A note of the plan, with the wall time (seconds since 1970) at which it is due.
struct PlannedNote {
    Note note;
    std::int64_t dueAt = 0;
};

// Distinct for as long as the data folder lasts.
int NextId();
void Schedule(const Note& note);
void Cancel(int id);
void CancelAll();
// Takes every note that was shown off the desktop.
void DismissAllShown();
// The note through which the game was opened, if it was.
std::optional<int> OpenedId();
// The plan, in the order in which it was handed over.
std::vector<PlannedNote> Pending();
// Shows the notes that are due, and takes them off the plan. The window calls it while the game is in the background.
void DeliverDue();
// Whether the desktop's notification service answers.
bool HasDesktopService();

}  // namespace Kavro::LocalNotifications
