// The payments for playing on in a level that is about to be lost.
#pragma once

#include "progress/commands/BaseCommand.h"

namespace Kavro {

class ContinueCommand : public BaseCommand {
public:
    // A discount price of 0 is none.
    ContinueCommand(int continuedTimes, int discountPrice)
        : _continuedTimes(continuedTimes), _discountPrice(discountPrice) {}

protected:
    CommandInfo Describe() const override {
        return CommandInfo(", ContinuedTimes: {}, DiscountPrice: {}")
            .Tracked("ContinuedTimes", _continuedTimes)
            .Tracked("DiscountPrice", _discountPrice);
    }

    int _continuedTimes;
    int _discountPrice;
};

class BuyExtraTurnsCommand : public ContinueCommand {
public:
    using ContinueCommand::ContinueCommand;

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

class BuyExtraBombTicksCommand : public ContinueCommand {
public:
    using ContinueCommand::ContinueCommand;

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

}  // namespace Kavro
