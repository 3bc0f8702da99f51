// The life of a puzzle: the feature opens, a puzzle becomes active, pieces go in, and its reward is taken.
#pragma once

#include "progress/commands/BaseCommand.h"

namespace Kavro {

class UnlockPuzzlesCommand : public BaseCommand {
public:
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

/// Changes nothing while no puzzle can be offered.
class ActivateNextPuzzleCommand : public BaseCommand {
public:
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

class AssemblePiecesToActivePuzzleCommand : public BaseCommand {
public:
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

class CompleteActivePuzzleCommand : public BaseCommand {
public:
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

}  // namespace Kavro
