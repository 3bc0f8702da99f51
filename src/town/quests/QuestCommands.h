// The commands of the building that is being restored.
#pragma once

#include "progress/town/BuildingCommands.h"

namespace Kavro {

/// Pays the quest's rewards, takes its materials and opens what follows.
class CompleteCurrentBuildingQuestCommand : public BuildingCommand {
public:
    using BuildingCommand::BuildingCommand;

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(" _buildingId: {}").Logged(_buildingId); }
};

/// Queues the building's introduction, once.
class ShowIntroCutsceneForBuildingCommand : public BuildingCommand {
public:
    using BuildingCommand::BuildingCommand;

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

}  // namespace Kavro
