// The commands of a running level: its start, its tricks, its mate and its prize piece.
#pragma once

#include <memory>
#include <vector>

#include "gamedata/GameEnums.h"
#include "gamedata/Reward.h"
#include "gamedata/levels/LevelInfo.h"
#include "progress/commands/BaseCommand.h"

namespace Kavro {

/// Takes a life, counts the attempt and pays for the chosen boosters.
class StartMatch3Command : public BaseCommand {
public:
    StartMatch3Command(std::shared_ptr<Kavro::LevelInfo> levelInfo, std::vector<BoosterId> selectedBoosters)
        : LevelInfo(std::move(levelInfo)), _selectedBoosters(std::move(selectedBoosters)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

protected:
    /// The very object that the building holds, so that the attempt is saved with it.
    std::shared_ptr<Kavro::LevelInfo> LevelInfo;

private:
    std::vector<BoosterId> _selectedBoosters;
};

class ReturnUnappliedBoostersCommand : public BaseCommand {
public:
    explicit ReturnUnappliedBoostersCommand(std::vector<BoosterId> boosterIds) : _boosterIds(std::move(boosterIds)) {}

    void Execute(const CommandContext& context) const override;

private:
    std::vector<BoosterId> _boosterIds;
};

class UseTrickCommand : public BaseCommand {
public:
    explicit UseTrickCommand(TrickId trickId = TrickId::trickHummer) : _trickId(trickId) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override {
        return CommandInfo(", ConsumableTemplateId: {}").Tracked("trickId", _trickId);
    }

    TrickId _trickId;
};

class UnlockTrickCommand : public BaseCommand {
public:
    explicit UnlockTrickCommand(TrickId trickId) : _trickId(trickId) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(", {}").Logged(_trickId); }

    TrickId _trickId;
};

class MateCommand : public BaseCommand {
public:
    explicit MateCommand(MateId mateId) : _mateId(mateId) {}

protected:
    CommandInfo Describe() const override { return CommandInfo(", MateId: {}").Tracked("MateId", _mateId); }

    MateId _mateId;
};

class SelectMateCommand : public MateCommand {
public:
    using MateCommand::MateCommand;

    void Execute(const CommandContext& context) const override;
};

class SetMateSeenCommand : public MateCommand {
public:
    using MateCommand::MateCommand;

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

/// The prize piece has come down on the board, which starts the wait for the next one.
class DropPrizePieceCommand : public BaseCommand {
public:
    void Execute(const CommandContext& context) const override;
};

class ApplyPrizePieceRewardCommand : public BaseCommand {
public:
    explicit ApplyPrizePieceRewardCommand(std::vector<Reward> rewards) : _rewards(std::move(rewards)) {}

    void Execute(const CommandContext& context) const override;

private:
    std::vector<Reward> _rewards;
};

}  // namespace Kavro
