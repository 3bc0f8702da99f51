// The only place that runs commands: it checks, acts, logs and announces the change.
#pragma once

#include <span>

#include "progress/commands/BaseCommand.h"

namespace Kavro {

/// There is no queue: a command started by an event of another one runs to its end inside that event.
class CommandProcessor {
public:
    CommandProcessor(ManagersHub& managers, const GameData& gameData, PlayerProgress& playerProgress)
        : _context{managers, gameData, playerProgress} {}

    /// Logs an error when a precondition fails or the command throws; what it changed until then stays changed.
    /// Returns whether the command ran to its end.
    bool Execute(const BaseCommand& command);
    /// Quietly false when a precondition fails. True only says that Execute was reached.
    bool TryExecute(const BaseCommand& command);

    /// The full check, which logs the results when one fails.
    bool CheckPreconditions(const BaseCommand& command) const;
    bool CheckFast(const BaseCommand& command) const { return command.CheckFast(_context); }

    /// For asking a command why it would fail: `command.CheckPreconditions(processor.Context())`.
    const CommandContext& Context() const { return _context; }

private:
    static void LogCheckResults(std::span<const RequirementCheckResult> checkResults, const BaseCommand& command);

    CommandContext _context;
};

}  // namespace Kavro
