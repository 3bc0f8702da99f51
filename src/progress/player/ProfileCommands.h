// The commands that record the player's sound settings, profile, sessions and answers to the rating prompt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/time/DateTime.h"
#include "progress/commands/BaseCommand.h"

namespace Kavro {

// Declares commands that carry their input from construction to Execute, which is const and so
// leaves the command unchanged while it writes to the progress. The two sound switches share their
// value and log text through a common base and differ only in Execute. The nickname, avatar and
// rating prompt commands also declare preconditions that guard their Execute. Describe supplies
// the log text, and some commands use it to place themselves in a named group.
class SwitchCommand : public BaseCommand {
public:
    explicit SwitchCommand(bool value) : _value(value) {}

protected:
    CommandInfo Describe() const override { return CommandInfo(" , Value: {}").Logged(_value); }

    // Protected, not private, because the Execute of the derived switches reads it.
    bool _value;
};

class SetMusicOn : public SwitchCommand {
public:
    using SwitchCommand::SwitchCommand;

    void Execute(const CommandContext& context) const override;
};

class SetSoundOn : public SwitchCommand {
public:
    using SwitchCommand::SwitchCommand;

    void Execute(const CommandContext& context) const override;
};

// Holds the nickname exactly as given; it is neither trimmed nor corrected here, only checked by
// the preconditions.
class SetPlayerProfileNickname : public BaseCommand {
public:
    explicit SetPlayerProfileNickname(std::string value) : _value(std::move(value)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(" , Value: {}").Logged(_value); }

    std::string _value;
};

// Chooses between the social network's picture and an avatar of the game. With the flag true, the
// avatar value is ignored when the command runs.
class SetPlayerProfileAvatar : public BaseCommand {
public:
    SetPlayerProfileAvatar(bool useFBProfilePicture, std::optional<std::string> avatar)
        : _useFBProfilePicture(useFBProfilePicture), _avatar(std::move(avatar)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override {
        // The logged values fill the placeholders in order, so the two calls must follow the order
        // of the text.
        return CommandInfo(" , UseFBProfilePicture: {}, Avatar: {}").Logged(_useFBProfilePicture).Logged(_avatar);
    }

    bool _useFBProfilePicture;
    // May be absent even when the flag is false; the player then has no picture, and the avatar id
    // used for analytics is empty.
    std::optional<std::string> _avatar;
};

// Replaces the stored session dates and the current session's start together, so both come from
// the same moment of the caller's bookkeeping.
class SetLastSessionsListCommand : public BaseCommand {
public:
    SetLastSessionsListCommand(std::vector<DateTime> lastSessions, std::int64_t currentSessionStart)
        : _lastSessions(std::move(lastSessions)), _currentSessionStart(currentSessionStart) {}

    void Execute(const CommandContext& context) const override;

private:
    // Has no text of its own, only a group, which it shares with UpdateInGameTimeCommand.
    CommandInfo Describe() const override { return CommandInfo().InGroup("LastSessions"); }

    std::vector<DateTime> _lastSessions;
    std::int64_t _currentSessionStart;
};

// Takes the time passed since the last update, not a total: commands with 30 and 45 raise the
// stored time by 75.
class UpdateInGameTimeCommand : public BaseCommand {
public:
    explicit UpdateInGameTimeCommand(std::int64_t deltaSeconds) : _deltaSeconds(deltaSeconds) {}

    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo().InGroup("LastSessions"); }

    std::int64_t _deltaSeconds;
};

// Needs no input, since it only sets a flag; running it again changes nothing.
class RateUsCompleteCommand : public BaseCommand {
public:
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo().InGroup("RateUs"); }
};

namespace RateUsRequirementChecks {

/// Whether the prompt may be counted as shown: always, since the rating manager decides when to show it.
RequirementCheckResult CheckShowRequestRequirement(const PlayerProgress& progress, const GameData& gameData);

}  // namespace RateUsRequirementChecks

/// Counts a showing of the prompt. Whether to show it is the rating manager's decision.
class SetShowRequestRateUsCommand : public BaseCommand {
public:
    explicit SetShowRequestRateUsCommand(std::int64_t showTimestamp) : _showTimestamp(showTimestamp) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override {
        return CommandInfo(", timestamp: {}").Logged(_showTimestamp).InGroup("RateUs");
    }

    // Supplied by the caller and stored unchanged; the command doesn't read the clock itself.
    std::int64_t _showTimestamp;
};

}  // namespace Kavro
