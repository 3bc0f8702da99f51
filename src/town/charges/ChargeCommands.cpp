/*
 * Changes the player's charges through three commands: one adds a charge, one pays out its rewards
 * and one sets its status. Each names its requirements in GetPreconditionFuncs, and Execute relies
 * on them having passed.
 */
#include "town/charges/ChargeCommands.h"

#include "progress/PlayerProgress.h"
#include "progress/checks/RequirementChecks.h"
#include "progress/items/RewardHelper.h"

namespace Kavro {

CommandInfo AddChargeCommand::Describe() const {
    return CommandInfo(" , ChargeId: {}").Tracked("_charge.Id", _charge.Id);
}

Preconditions AddChargeCommand::GetPreconditionFuncs(const CommandContext& context) const {
    // Ids have to be unique, since the other commands find a charge by its id alone.
    return {Require(RequirementChecks::ChargeDoesntExists, context.Progress, _charge.Id)};
}

void AddChargeCommand::Execute(const CommandContext& context) const {
    context.Progress.ChargesState.AddCharge(_charge);
}

CommandInfo ApplyChargeRewardCommand::Describe() const {
    return CommandInfo(" , ChargeId: {}").Tracked("_chargeId", _chargeId);
}

Preconditions ApplyChargeRewardCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RequirementChecks::ChargeExists, context.Progress, _chargeId),
            Require(RequirementChecks::ChargeIsNotDischarged, context.Progress, _chargeId)};
}

void ApplyChargeRewardCommand::Execute(const CommandContext& context) const {
    // Dereferenced without a test, because the ChargeExists requirement covers a missing charge.
    const Charge& charge = *context.Progress.ChargesState.GetCharge(_chargeId);
    RewardHelper::ApplyRewards(context.Progress, context.GameData, charge.Rewards,
                               ItemChangeReason(ItemChangeReasonType::Charger));
    // This status is what makes ChargeIsNotDischarged refuse a second payout of the same charge.
    context.Progress.ChargesState.SetChargeStatus(_chargeId, ChargeStatus::DischargedLocally);
}

CommandInfo SetChargeStatusCommand::Describe() const {
    return CommandInfo(" , ChargeId: {}").Tracked("_chargeId", _chargeId);
}

Preconditions SetChargeStatusCommand::GetPreconditionFuncs(const CommandContext& context) const {
    // Asks only that the charge exists, so the status can also be changed after the rewards were
    // paid.
    return {Require(RequirementChecks::ChargeExists, context.Progress, _chargeId)};
}

void SetChargeStatusCommand::Execute(const CommandContext& context) const {
    context.Progress.ChargesState.SetChargeStatus(_chargeId, _chargeStatus);
}

}  // namespace Kavro
