// Entering and leaving an A/B test. The start-up tries both commands for every test; their preconditions decide.
#pragma once

#include <string>
#include <string_view>

#include "progress/commands/BaseCommand.h"

namespace Kavro {

namespace ABTestsRequirementChecks {

RequirementCheckResult ABTestNotStarted(const PlayerProgress& progress, std::string_view id);
RequirementCheckResult ABTestIsStartedAndNotFinished(const PlayerProgress& progress, std::string_view testId);
RequirementCheckResult AbTestIsEnabledInGameData(const GameData& gameData, std::string_view id);
// For the same test and game data exactly one of this and AbTestIsEnabledInGameData passes, so
// starting and finishing can never both be allowed.
RequirementCheckResult AbTestIsNotActiveInGameData(const GameData& gameData, std::string_view testId);
// Compares the player's registration date with the test's optional limits; an unknown test gives
// NotExists.
RequirementCheckResult RegDateIsValidForABTest(const GameData& gameData, const PlayerProgress& progress,
                                               std::string_view testId);

}  // namespace ABTestsRequirementChecks

// Holds the id of the one test that a command acts on. The derived commands add only their checks
// and their effect.
class ABTestCommand : public BaseCommand {
public:
    explicit ABTestCommand(std::string id) : _testId(std::move(id)) {}

protected:
    CommandInfo Describe() const override { return CommandInfo(" , id: {}").Tracked("id", _testId); }

    std::string _testId;
};

class StartABTestCommand : public ABTestCommand {
public:
    using ABTestCommand::ABTestCommand;

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    // Returns the id of the drawn cohort, or the test's default variant if none is hit. Call it
    // once per start, as the seed includes the clock and a second call may differ.
    std::string GetRandomVariant(const GameData& gameData) const;
};

class FinishABTestCommand : public ABTestCommand {
public:
    using ABTestCommand::ABTestCommand;

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

}  // namespace Kavro
