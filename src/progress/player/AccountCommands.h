// The commands that set up a new player and record what the start-up and the online services learn about them.
#pragma once

#include <cstdint>
#include <string>

#include "core/utils/OrderedMap.h"
#include "progress/commands/BaseCommand.h"

namespace Kavro {

/// The first two buildings and the start items of a new player.
class InitialCommand : public BaseCommand {
public:
    void Execute(const CommandContext& context) const override;
};

class SetGameDataVersinCommand : public BaseCommand {
public:
    SetGameDataVersinCommand(std::int64_t oldVersion, std::int64_t newVersion)
        : _oldVersion(oldVersion), _newVersion(newVersion) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override {
        return CommandInfo(" , OldVersion: {}, NewVersion {}")
            .Tracked("OldVersion", _oldVersion)
            .Tracked("NewVersion", _newVersion);
    }

    std::int64_t _oldVersion;
    std::int64_t _newVersion;
};

/// Marks a board mechanic as introduced.
class CompleteMatch3MechanicTutorialCommand : public BaseCommand {
public:
    explicit CompleteMatch3MechanicTutorialCommand(std::string tutorialId) : _tutorialId(std::move(tutorialId)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(", _tutorId: {}").Tracked("_tutorialId", _tutorialId); }

    std::string _tutorialId;
};

class UpdateSaviourSaveIDCommand : public BaseCommand {
public:
    explicit UpdateSaviourSaveIDCommand(int saveId) : _saveId(saveId) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    int _saveId;
};

/// Records the item deltas that the older client's server has taken.
class LegacySyncRequestSuccessCommand : public BaseCommand {
public:
    LegacySyncRequestSuccessCommand(std::string syncedGlobalId, bool syncFromNewSyncId,
                                    OrderedMap<std::string, int> lastSentDeltas, bool ignoreNewDelta)
        : _syncedGlobalId(std::move(syncedGlobalId)),
          _syncFromNewSyncId(syncFromNewSyncId),
          _lastSentDeltas(std::move(lastSentDeltas)),
          _ignoreNewDelta(ignoreNewDelta) {}

    void Execute(const CommandContext& context) const override;

private:
    std::string _syncedGlobalId;
    bool _syncFromNewSyncId;
    OrderedMap<std::string, int> _lastSentDeltas;
    bool _ignoreNewDelta;
};

/// The older client's server holds no record to count this client's item changes from: the sync starts again as under a
/// new sync id, so that the next report brings the whole counts and the server's new record begins from them.
class LegacySyncRecordLostCommand : public BaseCommand {
public:
    void Execute(const CommandContext& context) const override;
};

/// The social network's name and picture replace the profile at the first login only.
class FbAuthorizedCommand : public BaseCommand {
public:
    FbAuthorizedCommand(std::string facebookId, std::string nickname)
        : _facebookId(std::move(facebookId)), _nickname(std::move(nickname)) {}

    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(", id:{}").Logged(_facebookId); }

    std::string _facebookId;
    std::string _nickname;
};

class SocialAuthorizedCommand : public BaseCommand {
public:
    explicit SocialAuthorizedCommand(std::string socialID) : _socialID(std::move(socialID)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(", id:{}").Logged(_socialID); }

    std::string _socialID;
};

/// Passes while the connect slot may be shown, and notes its first showing.
class ShowFacebookSlotCommand : public BaseCommand {
public:
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

}  // namespace Kavro
