// The welcome for a player who has been away: a gift, and an easier way back into the levels.
#pragma once

#include <string>

#include "progress/commands/BaseCommand.h"

namespace Kavro {

struct ReturnVisitTemplate;

namespace ReturnVisitHelper {

/// The first in the design data whose requirements the player meets, or null.
const ReturnVisitTemplate* GetReturnVisitTemplate(const CommandContext& context);
/// Null when none is pending, or its template has left the design data.
const ReturnVisitTemplate* GetPendingTemplate(const GameData& gameData, const PlayerProgress& progress);

}  // namespace ReturnVisitHelper

/// Replaces a visit that is still pending.
class SetPendingReturnVisitCommand : public BaseCommand {
public:
    explicit SetPendingReturnVisitCommand(const ReturnVisitTemplate& returnVisitTemplate)
        : _returnVisitTemplate(returnVisitTemplate) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override;

    const ReturnVisitTemplate& _returnVisitTemplate;
};

// Where the pending template is gone, these two drop the whole visit.

class ApplyReturnVisitRewardCommand : public BaseCommand {
public:
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

/// Tried whenever a building is opened, before it is given a level.
class ApplyReturnVisitLevelsEasingCommand : public BaseCommand {
public:
    explicit ApplyReturnVisitLevelsEasingCommand(std::string buildingId) : _buildingId(std::move(buildingId)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    std::string _buildingId;
};

}  // namespace Kavro
