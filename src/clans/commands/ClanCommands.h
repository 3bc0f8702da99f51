// Every change of the player's saved clan state. Create, edit and leave each have a request command that changes the
// state at once and a confirm and a failed command that settle it when the clan server answers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "progress/clans/ClanModel.h"
#include "progress/commands/BaseCommand.h"

namespace Kavro {

// Declared but not defined here, so code that reads the fields of this or the next model has to
// stay in the .cpp.
class ClanChatMessageModel;
class ClanLifeRequestModel;

/// A command that holds the clan model it was given.
class ClanModelCommand : public BaseCommand {
public:
    // The model stays shared with the caller: a change made to it before Execute runs is part of
    // what gets saved.
    explicit ClanModelCommand(std::shared_ptr<ClanModel> clanModel) : _clanModel(std::move(clanModel)) {}

protected:
    // Empty for a null model, so that the command can be described for the log without one.
    std::string ClanName() const { return _clanModel ? _clanModel->Name : std::string(); }
    void UpdateClan(const CommandContext& context) const;

    std::shared_ptr<ClanModel> _clanModel;
};

// Overwrites the two saved times without comparing them with the old ones, and publishes no event.
class UpdateClanActivityCommand : public BaseCommand {
public:
    // Both are 64-bit integers, so swapped arguments would compile. SaveClanProfileCommand takes
    // the same two in the opposite order.
    UpdateClanActivityCommand(std::int64_t lastClanActivity, std::int64_t mutedUntil)
        : _lastClanActivity(lastClanActivity), _mutedUntil(mutedUntil) {}
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override {
        return CommandInfo(" lastClanActivity: {} mutedUntil: {}").Logged(_lastClanActivity).Logged(_mutedUntil);
    }
    std::int64_t _lastClanActivity;
    std::int64_t _mutedUntil;
};

// Saves and announces just as EditClanCommand does, but lists no preconditions of its own, such as
// a clan already held.
class UpdateClanCommand : public ClanModelCommand {
public:
    using ClanModelCommand::ClanModelCommand;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(" Clan: {}").Logged(ClanName()); }
};

// Hands the clan over by changing the owner in the saved clan. Only the clan lead gets past the
// preconditions.
class PromoteClanUserCommand : public BaseCommand {
public:
    explicit PromoteClanUserCommand(std::string userId) : _userId(std::move(userId)) {}
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(" User: {}").Logged(_userId); }
    std::string _userId;
};

// Takes a user out of the saved clan's member list. Only the clan lead gets past the
// preconditions.
class KickClanUserCommand : public BaseCommand {
public:
    explicit KickClanUserCommand(std::string userId) : _userId(std::move(userId)) {}
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(" User: {}").Logged(_userId); }
    std::string _userId;
};

class ReportClanChatMessageCommand : public BaseCommand {
public:
    // Copies the message's id and expiry, so the message need not live as long as the command. The
    // caller passes the time, so that Execute reads no clock.
    ReportClanChatMessageCommand(const ClanChatMessageModel& chatMessage, std::int64_t currentTimestamp);
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override {
        return CommandInfo(" Message: {} Expire: {} Time: {}")
            .Logged(_messageId)
            .Logged(_expireAt)
            .Logged(_currentTimestamp);
    }
    std::string _messageId;
    std::int64_t _expireAt;
    std::int64_t _currentTimestamp;
};

// Forgets reports whose time has passed. With none to forget it is turned down, so a routine try
// neither changes the state nor publishes.
class CleanupReportedClanChatMessagesCommand : public BaseCommand {
public:
    explicit CleanupReportedClanChatMessagesCommand(std::int64_t currentTimestamp)
        : _currentTimestamp(currentTimestamp) {}
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
    RequirementCheckResult HasExpiredReportedMessages(const PlayerProgress& playerProgress) const;

private:
    CommandInfo Describe() const override { return CommandInfo(" Time: {}").Logged(_currentTimestamp); }
    std::int64_t _currentTimestamp;
};

/// Pays the price and enters the clan built on the device.
class CreateClanCommand : public ClanModelCommand {
public:
    using ClanModelCommand::ClanModelCommand;
    // Needs a profile, no clan, no create or leave still waiting for its answer, and enough
    // rubies.
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(", Clan: {}").Logged(ClanName()); }
};

// Settles a creation: the given clan replaces the provisional one and the await flag goes down.
// Accepted only while a creation is waiting.
class CreateClanConfirmCommand : public ClanModelCommand {
public:
    using ClanModelCommand::ClanModelCommand;
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(", Clan: {}").Logged(ClanName()); }
};

/// Gives the price back.
class CreateClanFailedCommand : public BaseCommand {
public:
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

// Also the base of the confirm and failed commands below. All three save the model they are given,
// so the only difference lies in which clan the caller passes. No await flag is involved.
class EditClanCommand : public ClanModelCommand {
public:
    using ClanModelCommand::ClanModelCommand;
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(", Clan: {}").Logged(ClanName()); }
};

/// With the server's answer.
class EditClanConfirmCommand : public EditClanCommand {
public:
    using EditClanCommand::EditClanCommand;
};

/// With the clan as it was before the edit.
class EditClanFailedCommand : public EditClanCommand {
public:
    using EditClanCommand::EditClanCommand;
};

// Enters a clan without raising an await flag, so there is no confirm or failed command to settle
// it afterwards.
class JoinClanCommand : public ClanModelCommand {
public:
    using ClanModelCommand::ClanModelCommand;
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(", Clan: {}").Logged(ClanName()); }
};

// Leaves in the saved state before the answer is known, and raises the await flag that the two
// commands below lower.
class LeaveClanCommand : public BaseCommand {
public:
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

// Only lowers the await flag. LeaveClanCommand has already left the clan and announced it, so no
// event follows.
class LeaveClanConfirmCommand : public BaseCommand {
public:
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

/// Puts the player back into the clan left.
class LeaveClanFailedCommand : public ClanModelCommand {
public:
    using ClanModelCommand::ClanModelCommand;
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(" Clan: {}").Logged(ClanName()); }
};

/// Keeps the members who answered the player's request for lives; without a request, forgets them.
class SaveClanLifeRespondsCommand : public BaseCommand {
public:
    // Null means that no request is open; Execute then clears the saved request id and the
    // responders.
    explicit SaveClanLifeRespondsCommand(std::shared_ptr<ClanLifeRequestModel> lifeRequestModel)
        : _lifeRequestModel(std::move(lifeRequestModel)) {}
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override;
    std::shared_ptr<ClanLifeRequestModel> _lifeRequestModel;
};

class SaveClanProfileCommand : public BaseCommand {
public:
    // Language comes before country here, while the fields are declared the other way round, and
    // mutedUntil comes before lastClanActivity. The types match, so swapped arguments would
    // compile and save wrong values.
    SaveClanProfileCommand(std::string userId, std::string name, std::string avatar, int level, std::string language,
                           std::string country, std::int64_t mutedUntil, std::int64_t lastClanActivity)
        : _userId(std::move(userId)),
          _name(std::move(name)),
          _avatar(std::move(avatar)),
          _level(level),
          _country(std::move(country)),
          _language(std::move(language)),
          _mutedUntil(mutedUntil),
          _lastClanActivity(lastClanActivity) {}
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
    // One difference among the compared fields is enough for Ok. Otherwise AlreadyExists keeps an
    // unchanged profile from being saved again.
    RequirementCheckResult IsProfileChanged(const PlayerProgress& playerProgress) const;

private:
    CommandInfo Describe() const override {
        return CommandInfo(" userId: {} lastClanActivity: {}").Logged(_userId).Logged(_lastClanActivity);
    }
    std::string _userId;
    std::string _name;
    std::string _avatar;
    int _level;
    std::string _country;
    std::string _language;
    std::int64_t _mutedUntil;
    std::int64_t _lastClanActivity;
};

}  // namespace Kavro
