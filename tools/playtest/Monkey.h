// A player who does anything at any moment, to find crashes, error lines and screens that no longer answer.
#pragma once

#include <cstdint>

namespace Kavro {

class GameDriver;

// How far a run got, counted from its start: a run that never reached a level shows as one.
struct MonkeyTotals {
    int LevelsStarted = 0, LevelsWon = 0, WindowsOpened = 0, Purchases = 0, QuestsDone = 0;
};

// Starts the game and plays for that many minutes of game time. Between its fits the monkey plays sensibly, which takes
// it deep into the game and shows that the game still answers; it throws when that leads nowhere for 60 seconds.
// `totals` is kept up to date as it goes, so that it tells how far a run that threw got.
void RunMonkey(GameDriver& game, std::uint32_t seed, double minutes, MonkeyTotals& totals);

// The same, for a caller that wants only the totals.
MonkeyTotals RunMonkey(GameDriver& game, std::uint32_t seed, double minutes);

}  // namespace Kavro
