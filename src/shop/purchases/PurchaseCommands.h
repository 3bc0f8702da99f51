// Every change that a purchase for money makes to the progress, from the click to the store's answer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gamedata/Reward.h"
#include "progress/checks/OfferChecks.h"
#include "progress/commands/BaseCommand.h"

namespace Kavro {

// Whether a completed pay log carries that id. Never for an empty one.
bool IsTransactionGranted(const PlayerProgress& progress, std::string_view transactionId);

// A command about one product, which must exist unless the command says otherwise.
class InAppProductCommand : public BaseCommand {
public:
    explicit InAppProductCommand(std::string inAppId) : _inAppId(std::move(inAppId)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;

protected:
    CommandInfo Describe() const override { return CommandInfo(" , ProductId: {}").Tracked("_templateId", _inAppId); }

    std::string _inAppId;
};

// --- At the click. Each replaces what an earlier click has left.

class AddInAppProductRewardsOverride : public InAppProductCommand {
public:
    AddInAppProductRewardsOverride(std::string inAppId, std::vector<Reward> rewards)
        : InAppProductCommand(std::move(inAppId)), _rewards(std::move(rewards)) {}

    void Execute(const CommandContext& context) const override;

private:
    std::vector<Reward> _rewards;
};

class RemoveInAppProductRewardsOverride : public InAppProductCommand {
public:
    using InAppProductCommand::InAppProductCommand;

    void Execute(const CommandContext& context) const override;
};

class AddInAppProductReferrerCommand : public InAppProductCommand {
public:
    AddInAppProductReferrerCommand(std::string inAppId, std::string referrer)
        : InAppProductCommand(std::move(inAppId)), _referrer(std::move(referrer)) {}

    void Execute(const CommandContext& context) const override;

private:
    std::string _referrer;
};

class RemoveInAppProductReferrerCommand : public InAppProductCommand {
public:
    using InAppProductCommand::InAppProductCommand;

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

// Opens a pay log.
class InitiateInAppPurchaseCommand : public InAppProductCommand {
public:
    using InAppProductCommand::InAppProductCommand;

    void Execute(const CommandContext& context) const override;
};

// --- At the store's answer

// Gives the rewards, counts the payment and completes the pay log, once for each transaction.
class CompleteInAppPurchaseCommand : public InAppProductCommand {
public:
    CompleteInAppPurchaseCommand(std::string inAppId, std::string transactionId)
        : InAppProductCommand(std::move(inAppId)), _transactionId(std::move(transactionId)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    void ApplyRewards(const CommandContext& context, float usd, const std::vector<Reward>& rewards) const;

    std::string _transactionId;
};

// Tells the offer that sold the product, through ShopHooks.
class ProcessInAppReferrersCommand : public InAppProductCommand {
public:
    using InAppProductCommand::InAppProductCommand;

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

// Forgets all that the click has stored.
class InAppPurchaseFailedCommand : public InAppProductCommand {
public:
    using InAppProductCommand::InAppProductCommand;

    Preconditions GetPreconditionFuncs(const CommandContext&) const override { return {}; }
    void Execute(const CommandContext& context) const override;
};

}  // namespace Kavro
