// The changes that charges make to the progress: storing one, granting one, and noting what the service knows.
#pragma once

#include <string>

#include "progress/commands/BaseCommand.h"
#include "progress/payments/PurchaseStates.h"

namespace Kavro {

class AddChargeCommand : public BaseCommand {
public:
    explicit AddChargeCommand(Charge charge) : _charge(std::move(charge)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override;

    Charge _charge;
};

// Gives the rewards of a charge still received, and marks it granted here.
class ApplyChargeRewardCommand : public BaseCommand {
public:
    explicit ApplyChargeRewardCommand(std::string chargeId) : _chargeId(std::move(chargeId)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override;

    std::string _chargeId;
};

class SetChargeStatusCommand : public BaseCommand {
public:
    SetChargeStatusCommand(std::string chargeId, ChargeStatus chargeStatus)
        : _chargeId(std::move(chargeId)), _chargeStatus(chargeStatus) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override;

    std::string _chargeId;
    ChargeStatus _chargeStatus;
};

}  // namespace Kavro
