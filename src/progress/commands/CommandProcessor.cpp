/*
 * Runs a command in fixed steps: check the preconditions, capture its texts, execute, log, and
 * publish the change. A failed check or an exception ends the sequence early with an error in the
 * log, so listeners hear only of commands that ran to their end.
 */
#include "progress/commands/CommandProcessor.h"

#include <algorithm>

#include "core/events/GlobalEventManager.h"
#include "core/log/GameLogger.h"
#include "platform/base/Log.h"
#include "platform/base/TypeName.h"
#include "progress/PlayerProgress.h"

namespace Kavro {

bool CommandProcessor::Execute(const BaseCommand& command) {
    if (!CheckPreconditions(command)) return false;

    // Taken first: the command may belong to a window that one of its own events rebuilds.
    const std::string text = command.Serialize();
    const PlayerProgressChangedEvent changed{TypeName(typeid(command))};

    try {
        command.Execute(_context);
    } catch (...) {
        GameLogger::LogError(fmt::format("Command exception: {} ERROR: {}", text, DescribeCurrentException()),
                             LogTag::CommandProcessor);
        // Returning here skips the change event.
        return false;
    }

    GameLogger::Log("Command executed: " + text, LogTag::CommandProcessor);
    GlobalEventManager::Publish(changed);
    return true;
}

bool CommandProcessor::TryExecute(const BaseCommand& command) {
    // This check keeps an expected refusal out of the error log. Execute then evaluates the
    // preconditions again, and its result is dropped.
    if (!CheckFast(command)) return false;

    Execute(command);
    return true;
}

bool CommandProcessor::CheckPreconditions(const BaseCommand& command) const {
    const std::vector<RequirementCheckResult> results = command.CheckPreconditions(_context);
    // A command without preconditions passes, as zero Ok results equal a size of zero.
    if (std::ranges::count(results, RequirementCheckResult::Ok) == std::ssize(results)) return true;

    LogCheckResults(results, command);
    return false;
}

void CommandProcessor::LogCheckResults(std::span<const RequirementCheckResult> checkResults,
                                       const BaseCommand& command) {
    std::string text = fmt::format("Tried to Execute command with failed preconditions: {}\n", command.FullName());
    // Ok results are listed too, so a reason can be matched to its place in the command's list.
    for (const RequirementCheckResult result : checkResults) text += fmt::format("     - {}\n", result);
    GameLogger::LogError(text, LogTag::CommandProcessor);
}

}  // namespace Kavro
