// What the campaign's player met of the services around the game: reminders planned on leaving and delivered while
// away, the rate prompt, problem reports that the services kept, and achievements.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Kavro {

class GameDriver;

class PlayerServicesTally {
public:
    // Looks at the running game.
    void Look(GameDriver& game);
    // The player leaves the game for the background, and it is then quit there. With `report`, a problem is reported
    // first.
    void Leave(GameDriver& game, bool report);
    // "notifications":{...},"rate_us":{...},"reports":N,"achievements":N, without braces around them.
    std::string ToJson(const std::filesystem::path& dataFolder) const;

private:
    void Observe(GameDriver& game);

    int _trips = 0;
    int _planned = 0;
    int _delivered = 0;
    std::vector<std::int64_t> _awaiting;
    int _rateShown = 0;
    bool _rated = false;
    int _achievements = 0;
};

}  // namespace Kavro
