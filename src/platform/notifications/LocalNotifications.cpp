/*
 * Keeps the planned notes in a JSON file under the data folder and shows the due ones through a
 * desktop library loaded at run time. The functions that touch the plan take the one mutex, get
 * the plan from `Loaded`, which reads the file on first use, and write every change back before
 * the lock goes. `DeliverDue` takes due notes off the plan under the lock and shows them after it
 * is released. A reset drops only the copy in memory, so the next call reads the file again.
 */
#include "platform/notifications/LocalNotifications.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Reset.h"
#include "platform/storage/Files.h"
#include "platform/storage/JsonDepth.h"

namespace Kavro::LocalNotifications {
namespace {

using nlohmann::ordered_json;

// The desktop's notification service, reached through its client library when the machine has one. It is loaded,
// not linked, so that the game runs where neither the library nor a service is.
class DesktopService {
public:
    // Made on first use, so the library is loaded only when a note is first shown or the service
    // is first asked for, and the answer then holds until the program ends.
    static DesktopService& Instance() {
        static DesktopService service;
        return service;
    }

    bool IsAvailable() const { return _isAvailable; }

    // A failed call may hand back an error that is the caller's to free, and the note is released
    // whether or not it was shown.
    bool Show(const std::string& title, const std::string& body) {
        if (!_isAvailable) return false;
        void* note = _new(title.c_str(), body.c_str(), "dialog-information");
        if (!note) return false;
        void* error = nullptr;
        const bool shown = _show(note, &error) != 0;
        if (error) _freeError(error);
        _unref(note);
        return shown;
    }

private:
    using InitFn = int (*)(const char*);
    using ServerInfoFn = int (*)(char**, char**, char**, char**);
    using NewFn = void* (*)(const char*, const char*, const char*);
    using ShowFn = int (*)(void*, void**);
    using UnrefFn = void (*)(void*);
    using FreeFn = void (*)(void*);

    // Each early return leaves `_isAvailable` false, and `Show` checks that before it calls
    // through a pointer, so a half-filled set of functions is never used.
    DesktopService() {
        // Without a session bus the client would try to start one of its own.
        const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (!bus || !*bus) return;
        _library = dlopen("libnotify.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!_library) return;

        const auto init = Symbol<InitFn>("notify_init");
        const auto serverInfo = Symbol<ServerInfoFn>("notify_get_server_info");
        _new = Symbol<NewFn>("notify_notification_new");
        _show = Symbol<ShowFn>("notify_notification_show");
        // GLib's functions are found through the same handle, since `dlsym` also searches the
        // libraries that this one depends on.
        _unref = Symbol<UnrefFn>("g_object_unref");
        _freeError = Symbol<FreeFn>("g_error_free");
        const auto free = Symbol<FreeFn>("g_free");
        // The test stops at the first missing function, so `init` is called only once all of them
        // have been found.
        if (!init || !serverInfo || !_new || !_show || !_unref || !_freeError || !free || !init("Harrowmire")) return;

        char* name = nullptr;
        char* vendor = nullptr;
        char* version = nullptr;
        char* spec = nullptr;
        // Asking for the server's details needs an answer from a running service, so a machine
        // that has the library but no service counts as unavailable.
        _isAvailable = serverInfo(&name, &vendor, &version, &spec) != 0;
        if (_isAvailable) Log::Info(std::string("Desktop notifications through ") + (name ? name : "a service"));
        // `g_free` accepts null, so strings that were not filled in need no check.
        for (char* text : {name, vendor, version, spec}) free(text);
    }

    template <class Fn>
    Fn Symbol(const char* name) const {
        return reinterpret_cast<Fn>(dlsym(_library, name));
    }

    void* _library = nullptr;
    bool _isAvailable = false;
    NewFn _new = nullptr;
    ShowFn _show = nullptr;
    UnrefFn _unref = nullptr;
    FreeFn _freeError = nullptr;
};

// Wall time, because a due time has to keep its meaning after the program has been closed and
// started again.
std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(Clock::Current().Now().time_since_epoch()).count();
}

std::filesystem::path PlanPath() {
    return Files::DataFolder() / "notifications" / "plan.json";
}

// `lastId` is stored beside the notes, so that numbering goes on after a restart even when no note
// is left.
struct Plan {
    int lastId = 0;
    std::vector<PlannedNote> notes;
};

// Guards `loaded`. It is not recursive: code that holds it must not call the public functions that
// lock it.
std::mutex mutex;
// Empty means not read yet, which is different from a plan that was read and has no notes.
std::optional<Plan> loaded;

// The keys are the file's format and have to match those in `FromJson`.
ordered_json ToJson(const PlannedNote& planned) {
    const Note& n = planned.note;
    return {{"id", n.id},
            {"due_at", planned.dueAt},
            {"delay", n.delaySeconds},
            {"channel_id", n.channelId},
            {"channel_name", n.channelName},
            {"title", n.title},
            {"message", n.message},
            {"multi_line", n.multiLine},
            {"sound", n.sound},
            {"vibration", n.vibration},
            {"light", n.light},
            {"small_icon", n.smallIcon},
            {"small_icon_color", n.smallIconColor},
            {"large_icon", n.largeIcon},
            {"inexact", n.inexact}};
}

// A missing key takes the default given here, but one of the wrong type throws, and `Loaded` then
// discards the whole plan. Without "due_at" a note counts as due at once.
PlannedNote FromJson(const ordered_json& j) {
    PlannedNote planned;
    Note& n = planned.note;
    n.id = j.value("id", 0);
    planned.dueAt = j.value("due_at", std::int64_t{0});
    n.delaySeconds = j.value("delay", std::int64_t{0});
    n.channelId = j.value("channel_id", "");
    n.channelName = j.value("channel_name", "");
    n.title = j.value("title", "");
    n.message = j.value("message", "");
    n.multiLine = j.value("multi_line", true);
    n.sound = j.value("sound", true);
    n.vibration = j.value("vibration", true);
    n.light = j.value("light", true);
    n.smallIcon = j.value("small_icon", "");
    n.smallIconColor = j.value("small_icon_color", "");
    n.largeIcon = j.value("large_icon", "");
    n.inexact = j.value("inexact", true);
    return planned;
}

// A plan that can't be read is started anew: it only ever holds reminders.
Plan& Loaded() {
    // The caller holds the mutex, and the reference is good only while it does, since a reset
    // empties `loaded`.
    if (loaded) return *loaded;
    loaded.emplace();
    try {
        if (const auto text = Files::Read(PlanPath(), Files::SmallFileMaxBytes)) {
            // Checked before parsing, so that deep nesting is turned down before the parser meets
            // it.
            if (!JsonNestsWithin(*text)) throw std::runtime_error("nested too deeply");
            const ordered_json j = ordered_json::parse(*text);
            loaded->lastId = j.value("last_id", 0);
            for (const auto& note : j.at("notes")) loaded->notes.push_back(FromJson(note));
        }
    } catch (const std::exception& e) {
        // Notes read before the failure are dropped too, so a plan is never half loaded.
        Log::Warning(std::string("The plan of notifications is unreadable and starts anew: ") + e.what());
        *loaded = {};
    }
    return *loaded;
}

void Store(const Plan& plan) {
    ordered_json notes = ordered_json::array();
    for (const PlannedNote& note : plan.notes) notes.push_back(ToJson(note));
    const ordered_json j = {{"last_id", plan.lastId}, {"notes", std::move(notes)}};
    Files::WriteSideFile(PlanPath(), j.dump(2));
}

const ResetRegistration reset(ResetPhase::Work, [] {
    const std::lock_guard lock(mutex);
    loaded.reset();
});

}  // namespace

// The new number is stored before it is returned, so it is not handed out again after a restart.
// An empty plan gives 1 first.
int NextId() {
    const std::lock_guard lock(mutex);
    Plan& plan = Loaded();
    ++plan.lastId;
    Store(plan);
    return plan.lastId;
}

void Schedule(const Note& note) {
    const std::lock_guard lock(mutex);
    Plan& plan = Loaded();
    // A note with the same id is replaced, and the new one goes to the end of the plan.
    std::erase_if(plan.notes, [&](const PlannedNote& planned) { return planned.note.id == note.id; });
    // A negative delay counts as none: at second 1000, a delay of 60 gives 1060 and one of -5
    // gives 1000.
    plan.notes.push_back({note, NowSeconds() + std::max<std::int64_t>(0, note.delaySeconds)});
    Store(plan);
}

void Cancel(int id) {
    const std::lock_guard lock(mutex);
    Plan& plan = Loaded();
    // `erase_if` returns how many notes went, so an unknown id causes no write.
    if (std::erase_if(plan.notes, [id](const PlannedNote& planned) { return planned.note.id == id; })) Store(plan);
}

void CancelAll() {
    const std::lock_guard lock(mutex);
    Plan& plan = Loaded();
    plan.notes.clear();
    Store(plan);
}

// The desktop service takes its notes down by itself.
void DismissAllShown() {}

// The desktop gives no way back from a note to the program, so the game is never opened through one.
std::optional<int> OpenedId() {
    return std::nullopt;
}

std::vector<PlannedNote> Pending() {
    const std::lock_guard lock(mutex);
    return Loaded().notes;
}

void DeliverDue() {
    std::vector<PlannedNote> due;
    {
        const std::lock_guard lock(mutex);
        Plan& plan = Loaded();
        // Read once for both passes: with a second reading, a note falling due in between would be
        // erased without having been copied to `due`.
        const std::int64_t now = NowSeconds();
        for (const PlannedNote& note : plan.notes) {
            if (note.dueAt <= now) due.push_back(note);
        }
        if (due.empty()) return;
        std::erase_if(plan.notes, [now](const PlannedNote& note) { return note.dueAt <= now; });
        // Stored before anything is shown, so a note is not shown again if the program ends
        // partway through the loop below.
        Store(plan);
    }
    // Runs without the lock, so a slow service doesn't hold up other threads that use the plan. A
    // note that can't be shown is logged as due and not tried again.
    for (const PlannedNote& note : due) {
        const bool shown = DesktopService::Instance().Show(note.note.title, note.note.message);
        Log::Info("Notification " + std::to_string(note.note.id) + (shown ? " shown: " : " due: ") + note.note.title);
    }
}

bool HasDesktopService() {
    return DesktopService::Instance().IsAvailable();
}

}  // namespace Kavro::LocalNotifications
