/*
 * Keeps the times at which the game was started or paused, and counts them to tell how active the
 * player is. ManageSessions drops old dates from the saved list, adds the present time and writes
 * the list back by a command, while a copy as timestamps, shared by the managers, serves the
 * counting methods. A timer separately adds to the time played.
 */
#include "social/sessions/SessionsManager.h"

#include <algorithm>
#include <vector>

#include "core/scheduling/MonoGameHelper.h"
#include "core/time/TimeHelper.h"
#include "platform/base/Reset.h"
#include "progress/player/ProfileCommands.h"
#include "session/GameSession.h"

namespace Kavro {
namespace {

// Both outlast a game reset, which is no new session.
bool sessionInitializedOnce = false;
std::vector<std::int64_t> lastMonthSessions;

const ResetRegistration reset(ResetPhase::Services, [] {
    sessionInitializedOnce = false;
    lastMonthSessions.clear();
});

}  // namespace

SessionsManager::SessionsManager(GameSession& session) : _session(session) {
    if (!std::exchange(sessionInitializedOnce, true)) ManageSessions();

    MonoGameHelper::AddOnAppPauseListener(&_listening, [this](bool isPaused) {
        // A repeated notice of the same state is ignored: pause, pause, resume records one entry.
        if (_paused == isPaused) return;
        if (isPaused) ManageSessions();
        _paused = isPaused;
    });
    MonoGameHelper::AddTimer(&_listening, UPDATE_IN_GAME_TIME_INTERVAL_S, [this] {
        _session.CommandProcessor().TryExecute(UpdateInGameTimeCommand(UPDATE_IN_GAME_TIME_INTERVAL_S));
    });
}

void SessionsManager::ManageSessions() {
    const DateTime now = TimeHelper::Now();
    const std::int64_t oldestKept = TimeHelper::GetTimestamp(now.AddDays(-DAYS_TO_STORE));

    std::vector<DateTime> dates = _session.PlayerProgress().SessionsState.GetLastSessions();
    // A date exactly at the limit is kept, since only earlier ones are erased.
    std::erase_if(dates, [&](const DateTime& date) { return TimeHelper::GetTimestamp(date) < oldestKept; });

    lastMonthSessions.clear();
    for (const DateTime& date : dates) lastMonthSessions.push_back(TimeHelper::GetTimestamp(date));

    // Must run before the command, which also saves the session start that is set here.
    UpdateLocalVariables(now);
    dates.push_back(now);
    _session.CommandProcessor().Execute(SetLastSessionsListCommand(std::move(dates), _currentSessionStart));
}

void SessionsManager::UpdateLocalVariables(const DateTime& dateTime) {
    // What came before is put in order, and the new entry goes after it, whenever it was.
    std::ranges::sort(lastMonthSessions);
    lastMonthSessions.push_back(TimeHelper::GetTimestamp(dateTime));
    // Zero means not yet set, so later pauses keep the first start.
    if (_currentSessionStart == 0) _currentSessionStart = lastMonthSessions.back();
}

int SessionsManager::GetLastMonthSessionCount() const {
    return static_cast<int>(lastMonthSessions.size());
}

std::array<float, 3> SessionsManager::GetActivityByLastThreeDays() const {
    const std::int64_t today = TimeHelper::NowTotalSeconds() - TimeHelper::SecondsSinceCurrentDay();

    const auto activitySince = [today](int daysAgo) {
        // The three spans overlap, each running from its day's start until now. One entry two days
        // ago and two today give 3/3, 2/3 and 2/3. The result is not capped: six entries today
        // give 2.
        const std::int64_t start = today - daysAgo * TimeHelper::DAY_IN_S;
        const auto count =
            std::ranges::count_if(lastMonthSessions, [start](std::int64_t time) { return time >= start; });
        return static_cast<float>(count) / 3;
    };
    return {activitySince(2), activitySince(1), activitySince(0)};
}

}  // namespace Kavro
