/*
 * Writes a log line with the logic frame whenever one of these events is constructed. The line
 * appears even if the event is never published, so construct one only for something that has
 * really happened. The frame comes from the running core, so without a level these constructors
 * throw.
 */
#include "match3/engine/level/Match3Events.h"

#include <fmt/format.h>

#include "core/log/GameLogger.h"
#include "match3/engine/level/M3Core.h"

namespace Kavro::Match3 {
namespace {

void LogWithFrame(std::string_view input) {
    GameLogger::Log(fmt::format("{} Frame: {}", input, CurrentFrame()));
}

std::string Text(IPoint pos) {
    return fmt::format("[{}, {}]", pos.X, pos.Y);
}

}  // namespace

Match3BuyMovesEvent::Match3BuyMovesEvent(int amount) : Amount(amount) {
    LogWithFrame(fmt::format("BuyMoves: {}", amount));
}

Match3BuyBombTicksEvent::Match3BuyBombTicksEvent(int amount, int extraTurns) : Amount(amount), ExtraTurns(extraTurns) {
    LogWithFrame(fmt::format("BuyBombTicks: {}, {}", amount, extraTurns));
}

// A move from (3, 4) to (3, 5) in frame 120 is logged as "Pos1: [3, 4] Pos2: [3, 5] Frame: 120".
Match3MoveMadeEvent::Match3MoveMadeEvent(IPoint position1, IPoint position2)
    : Position1(position1), Position2(position2) {
    LogWithFrame("Pos1: " + Text(position1) + " Pos2: " + Text(position2));
}

TrickHammerUsedEvent::TrickHammerUsedEvent(IPoint position) : Position(position) {
    LogWithFrame("TrickHummer: " + Text(position));
}

TrickBombUsedEvent::TrickBombUsedEvent(IPoint position) : Position(position) {
    LogWithFrame("TrickBomb: " + Text(position));
}

TrickColorUsedEvent::TrickColorUsedEvent(IPoint position) : Position(position) {
    LogWithFrame("TrickColor: " + Text(position));
}

TrickGloveUsedEvent::TrickGloveUsedEvent(IPoint position1, IPoint position2)
    : Position1(position1), Position2(position2) {
    LogWithFrame("TrickGlove");
}

}  // namespace Kavro::Match3
