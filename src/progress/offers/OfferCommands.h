// The changes of an offer's saved state that every kind shares: its start, its last chance, its windows, its manifest
// entry, and the ways the framework finishes it. Kinds and their windows run them with TryExecute.
#pragma once

#include <string>

#include "progress/commands/BaseCommand.h"
#include "progress/offers/ManifestEntry.h"
#include "progress/offers/OfferStateBase.h"

namespace Kavro {

/// A command about the active state of one offer. Its log line names the offer unless the command says otherwise.
class OfferCommand : public BaseCommand {
public:
    explicit OfferCommand(std::string offerId) : _offerId(std::move(offerId)) {}

    const std::string& OfferId() const { return _offerId; }

protected:
    CommandInfo Describe() const override { return CommandInfo(", offerId: {} ").Logged(_offerId); }
    OfferStateBase& ActiveOffer(const CommandContext& context) const;
    void FinishActive(const CommandContext& context, OfferFinishReason reason) const;

    std::string _offerId;
};

class StartOfferCommand : public OfferCommand {
public:
    using OfferCommand::OfferCommand;

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(", "); }
};

/// The offer may be shown for a few more seconds, counted from now.
class ActivateOfferLastChanceMode : public OfferCommand {
public:
    using OfferCommand::OfferCommand;

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

class SetOfferLastChanceModeUsed : public OfferCommand {
public:
    using OfferCommand::OfferCommand;

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

class SetOfferLastChanceWindowWasOpened : public OfferCommand {
public:
    using OfferCommand::OfferCommand;

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

class SetOfferWindowWasOpened : public OfferCommand {
public:
    using OfferCommand::OfferCommand;

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

/// Keeps the latest entry of the manifest with the saved state.
class SetOfferStateManifestCommand : public OfferCommand {
public:
    SetOfferStateManifestCommand(std::string offerId, ManifestEntry manifestEntry)
        : OfferCommand(std::move(offerId)), _manifestEntry(std::move(manifestEntry)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(", offer id: {}").Logged(_offerId); }

    ManifestEntry _manifestEntry;
};

/// Not while a last chance is running or may still be taken.
class FinishExpiredOfferCommand : public OfferCommand {
public:
    using OfferCommand::OfferCommand;

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

class FinishExpiredLastChanceOfferCommand : public OfferCommand {
public:
    using OfferCommand::OfferCommand;

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

/// For an offer whose bundle has gone from the server, thirty days after its end.
class ForceFinishExpiredOfferCommand : public OfferCommand {
public:
    using OfferCommand::OfferCommand;

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(", offerId: {}").Logged(_offerId); }
};

class DeactivateOfferCommand : public OfferCommand {
public:
    DeactivateOfferCommand(std::string offerId, bool isActiveInManifest)
        : OfferCommand(std::move(offerId)), _isActiveInManifest(isActiveInManifest) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(", "); }

    bool _isActiveInManifest;
};

class FinishDeletedOfferCommand : public OfferCommand {
public:
    FinishDeletedOfferCommand(std::string offerId, OfferFinishReason reason)
        : OfferCommand(std::move(offerId)), _reason(reason) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(", "); }

    OfferFinishReason _reason;
};

}  // namespace Kavro
