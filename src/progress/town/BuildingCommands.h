// The commands that give buildings their levels and keep the chain of buildings whole.
#pragma once

#include <string>

#include "progress/commands/BaseCommand.h"

namespace Kavro {

class BuildingCommand : public BaseCommand {
public:
    explicit BuildingCommand(std::string buildingId) : _buildingId(std::move(buildingId)) {}

protected:
    CommandInfo Describe() const override { return CommandInfo(" BuildingId: {}").Logged(_buildingId); }

    std::string _buildingId;
};

/// Replaces the level of a restored building, for when the level set no longer has it.
class ReassignMatch3LevelForBuildingCommand : public BuildingCommand {
public:
    using BuildingCommand::BuildingCommand;

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

/// The same for a building that holds no level. It is tried whenever one is opened.
class AssignMatch3LevelForBuildingCommand : public ReassignMatch3LevelForBuildingCommand {
public:
    using ReassignMatch3LevelForBuildingCommand::ReassignMatch3LevelForBuildingCommand;

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
};

/// Opens the next building for a player who had finished the chain before the design data made it longer.
class ActualizeBuildingsStatesCommand : public BaseCommand {
public:
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return " "; }
};

}  // namespace Kavro
