// The changes of the progress that gifts of lives make.
#pragma once

#include "progress/commands/BaseCommand.h"

namespace Kavro {

class AddFreeLifeGiftCommand : public BaseCommand {
public:
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

class RemoveFreeLifeGiftCommand : public BaseCommand {
public:
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

// One life a friend, with no cap: lives above the maximum become extra lives.
class AcceptGiftBaseCommand : public BaseCommand {
public:
    explicit AcceptGiftBaseCommand(int giftCount) : _giftCount(giftCount) {}

    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(", giftCount: {} ").Logged(_giftCount); }

    int _giftCount;
};

// The lives that clan members sent in answer to the player's request.
class AcceptClanLivesGiftCommand : public BaseCommand {
public:
    explicit AcceptClanLivesGiftCommand(int responseCount) : _responseCount(responseCount) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(" responseCount: {}").Logged(_responseCount); }

    int _responseCount;
};

class InboxLivesSeenCommand : public BaseCommand {
public:
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

}  // namespace Kavro
