/*
 * Creates one level in a sandbox, lets a Player play it to its end, and turns every way it can
 * finish into a RunReport. The player alternates between settling the board and making a move, and
 * leaves by an exception when the board is stuck, refused or faulty. PlayRunningLevel sorts these
 * into results and reads the final counters, which must happen before PlayLevel disposes of the
 * core. The visual flag and the core are shared by the whole process, so runs must follow one
 * another.
 */
#include "bot/LevelRun.h"

#include <fmt/ranges.h>

#include <ctime>

#include "bot/BoardProbe.h"
#include "bot/LevelBot.h"
#include "gamedata/levels/ILevelStructure.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/input/InputManager.h"
#include "match3/engine/level/BaseM3Context.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/mechanics/tricks/TrickManager.h"
#include "platform/base/Log.h"
#include "platform/scene/Stage.h"

namespace Kavro::Match3 {
namespace {

// Two and a half hours of play.
constexpr int MaxFrames = 300'000;

// Processor time of the whole process, in all its threads; only the difference between two calls
// means anything.
double CpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// The message takes in the board's picture and the core's own text, so it has to be built while
// the core still exists.
struct Stuck : std::runtime_error {
    explicit Stuck(const std::string& why)
        : runtime_error(fmt::format("{}\n{}{}", why, BoardProbe::Picture(), fmt::join(Core().OnGui(), "\n"))) {}
};

class Player {
public:
    // The bot and the whims start from the same seed but draw from separate generators, so a whim
    // does not shift the bot's sequence.
    explicit Player(const RunOptions& options)
        : _bot(options.Seed, options.Style), _whims(options.Seed), _isReckless(options.IsReckless) {}

    RunResult Play() {
        Core().ShowUiOnStart();

        // Settles before each look at the result, so the game is judged, and each turn begun, only
        // on a board at rest.
        for (Settle(); IsGameOn(); Settle()) {
            if (!Core().InputManager->IsInputAllowed()) throw Stuck("The board takes no input");
            if (CurrentFrame() > MaxFrames) throw Stuck("The level does not end");
            if (_isReckless && _whims.NextRange(0, 3) == 0) {
                TryTrick();
            } else if (!TrySwap()) {
                throw Stuck("There is no move");
            }
            if (_isReckless) Meddle();
        }
        return BoardProbe::Result() == Match3GameResult::PlayerWin ? RunResult::won : RunResult::lost;
    }

    double ThinkingSeconds = 0;

private:
    static bool IsGameOn() { return BoardProbe::Result() == Match3GameResult::GameOn; }

    static void Settle() {
        if (!BoardProbe::Settle()) throw Stuck("The board does not come to rest");
        // The refusal must be looked at before the checks, because BoardProbe::Settle also
        // succeeds for a refused level, whose board may still be moving. The faults below are not
        // Stuck, so they end up as an error.
        if (Core().Refusal) throw LevelRefused(*Core().Refusal);
        if (const std::string fault = BoardProbe::FindLeftovers(); !fault.empty()) throw std::logic_error(fault);
        if (const std::string fault = BoardProbe::FindContradictions(); !fault.empty())
            throw std::logic_error(fault + "\n" + BoardProbe::Picture());
    }

    static void Swap(Move move) {
        Core().DoSwap(Core().Grid->GetCell(move.Pos1), Core().Grid->GetCell(move.Pos2), SwapReason::PLAYER);
    }

    // Times only the choice, not the swap. The answer tells whether the bot had a move, not
    // whether the swap made a match.
    bool TrySwap() {
        const double start = CpuSeconds();
        const std::optional<Move> move = _bot.ChooseMove();
        ThinkingSeconds += CpuSeconds() - start;

        if (move) Swap(*move);
        return move.has_value();
    }

    // A tap and then a swipe, anywhere: each trick takes the gesture that it understands.
    void TryTrick() {
        InputManager& input = *Core().InputManager;
        const auto [from, to] = AnyMove();
        GlobalEventManager::Publish(SelectTrickEvent{static_cast<TrickId>(_whims.NextRange(0, 4))});

        // The first round ends where it began and is the tap; the second ends next door and is the
        // swipe. Once a gesture has used up the trick, the loop returns, so the swipe cannot act
        // as an ordinary move. A trick that took neither is put away afterwards.
        for (const IPoint end : {from, to}) {
            if (!Core().TrickManager->IsTrickSelected()) return;

            input.Update({.Cell = from, .WentDown = true});
            input.Update({.Cell = end});
            input.Update({.Cell = end, .WentUp = true});
        }
        if (Core().TrickManager->IsTrickSelected()) GlobalEventManager::Publish(DeselectTrickEvent{});
    }

    // Keeps touching the board until it has come to rest.
    void Meddle() {
        // Gives up after 300 frames and leaves the rest to the next Settle. With one chance in 25
        // on each frame, that makes about 12 touches at most on average.
        for (int frame = 0; frame < 300 && !BoardProbe::IsAtRest(); ++frame) {
            BoardProbe::Step();
            if (!Core().InputManager->IsInputAllowed() || _whims.NextRange(0, 25) != 0) continue;

            const Move move = AnyMove();
            if (_whims.NextRange(0, 2) == 0) {
                TrySwap();
            } else if (CheckSwap(move.Pos1, move.Pos2) == SwapCheck::Allowed) {
                Swap(move);
            }
        }
    }

    // Starts from an existing cell, but the neighbour may lie outside the grid, so callers must be
    // ready for that.
    Move AnyMove() {
        const auto& cells = Core().Grid->GetAllExistingCells();
        const IPoint pos = cells[_whims.NextRange(0, static_cast<int>(cells.size()))]->Pos;
        return {pos, pos + OffsetOf(static_cast<Direction>(_whims.NextRange(0, 4)))};
    }

    LevelBot _bot;
    XoroshiroRandom _whims;
    bool _isReckless;
};

void PlayRunningLevel(const RunOptions& options, RunReport& report) {
    RunOutcome& outcome = report.Outcome;
    Player player(options);

    try {
        outcome.Result = player.Play();
    } catch (const Stuck& stuck) {
        outcome = {.Result = RunResult::stuck, .Fault = stuck.what()};
    } catch (const LevelRefused& refusal) {
        outcome = {.Result = RunResult::refused, .Fault = refusal.what()};
    } catch (...) {
        outcome = {.Result = RunResult::error, .Fault = DescribeCurrentException()};
    }

    // Read after the try block because the handlers replace the whole outcome, which would wipe
    // these counters. Runs that failed thus report how far they got.
    outcome.Moves = Core().GameStatistics->TurnsMade;
    outcome.Frames = CurrentFrame();
    outcome.Draws = Core().Random->GetCycle();
    outcome.Board = BoardProbe::Hash();
    report.ThinkingSeconds = player.ThinkingSeconds;
}

}  // namespace

RunReport PlayLevel(const ILevelStructure& level, const RunOptions& options) {
    RunReport report;
    const double start = CpuSeconds();

    // Declared before the listener that refers to it, so that it is destroyed after it.
    std::string firstError;
    const Log::Listener listener([&](LogLevel severity, std::string_view line) {
        if (severity == LogLevel::Error && firstError.empty()) firstError = line;
    });

    // Set on every run, since the flag is global and would otherwise carry over from the run
    // before.
    Match3Constants::Match3WithVisual = options.WithViews;
    if (options.WithViews) Stage::LoadScene("Match3Scene");

    try {
        const LevelInfo info(level.LevelId(), "saga", level.Version());
        M3Core::Create(nullptr, level,
                       std::make_shared<SandboxM3Context>(info, std::vector<BoosterId>{}, nullptr, options.Seed, 1.0f));
    } catch (const LevelRefused& refusal) {
        report.Outcome = {.Result = RunResult::refused, .Fault = refusal.what()};
    } catch (...) {
        report.Outcome = {.Result = RunResult::error, .Fault = DescribeCurrentException()};
    }

    if (M3Core::IsMatch3()) {
        Core().DifficultyChance = options.DifficultyChance;
        PlayRunningLevel(options, report);
        Core().Dispose();
    }
    // Reached on every path, also when the level could not be created.
    M3Core::FreeDisposed();

    // An error in the log spoils even a won run, which keeps its counters but is reported as an
    // error. A fault already recorded takes precedence.
    if (!firstError.empty() && report.Outcome.Fault.empty()) {
        report.Outcome.Result = RunResult::error;
        report.Outcome.Fault = firstError;
    }
    report.CpuSeconds = CpuSeconds() - start;
    return report;
}

JsonValue DescribeRun(int id, std::uint32_t seed, const RunOutcome& outcome) {
    JsonValue line;
    line.Set("id", id);
    line.Set("seed", seed);
    line.Set("result", EnumName(outcome.Result));
    line.Set("moves", outcome.Moves);
    line.Set("frames", outcome.Frames);
    line.Set("draws", outcome.Draws);
    // Written as a string of 16 hex digits, 255 being 00000000000000ff, because JSON readers that
    // use doubles lose digits above 2^53.
    line.Set("board", fmt::format("{:016x}", outcome.Board));
    return line;
}

}  // namespace Kavro::Match3
