// Keeps the dates of the player's recent sessions, and counts the time spent in the game.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/managers/ManagersHub.h"
#include "core/time/DateTime.h"

namespace Kavro {

class GameSession;

// A session is recorded when the program starts, and each time it goes to the background.
class SessionsManager : public IManager {
public:
    static constexpr int UPDATE_IN_GAME_TIME_INTERVAL_S = 60;
    static constexpr int DAYS_TO_STORE = 28;

    explicit SessionsManager(GameSession& session);

    // Counts a session that was played elsewhere, until the next recording. It is not saved.
    void ForceAddSession(const DateTime& dateTime) { UpdateLocalVariables(dateTime); }

    int GetLastMonthSessionCount() const;
    // A third of the sessions of the last three days, of the last two, and of today.
    std::array<float, 3> GetActivityByLastThreeDays() const;

    void Dispose() override { _listening.Renew(); }

private:
    void ManageSessions();
    void UpdateLocalVariables(const DateTime& dateTime);

    GameSession& _session;
    std::int64_t _currentSessionStart = 0;
    // The last pause state reported; a report of the same state again records nothing.
    std::optional<bool> _paused;
    Owner _listening;
};

}  // namespace Kavro
