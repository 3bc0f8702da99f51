// The commands that record which town the player is in, and which were visited. The main town's id is empty.
#pragma once

#include <string>

#include "progress/commands/BaseCommand.h"

namespace Kavro {

class TownCommand : public BaseCommand {
public:
    explicit TownCommand(std::string townId) : _townId(std::move(townId)) {}

protected:
    CommandInfo Describe() const override { return CommandInfo(", TownId: {}").Tracked("TownId", _townId); }

    std::string _townId;
};

class SelectTownCommand : public TownCommand {
public:
    using TownCommand::TownCommand;

    void Execute(const CommandContext& context) const override;
};

class SetTownSeenCommand : public TownCommand {
public:
    using TownCommand::TownCommand;

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

}  // namespace Kavro
