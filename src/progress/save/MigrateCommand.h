// Brings a progress that an older client wrote up to the running version.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/Version.h"
#include "progress/commands/BaseCommand.h"

namespace Kavro {

/// One repair of older saves.
struct MigrationStep {
    /// It runs for a save whose version is below this. Without a version it runs in every migration, ahead of the
    /// others, and its failure ends the migration.
    std::optional<Version> Below;
    /// The place among the steps of the same version.
    int Order = 0;
    /// Names the step in the line that reports its failure.
    std::string Subject;
    std::function<void(const CommandContext&)> Run;
    /// Its failure is reported by the failure's text alone, without the step's version and subject.
    bool ReportsBareFailure = false;
};

class MigrateCommand : public BaseCommand {
public:
    MigrateCommand(Version oldVersion, Version newVersion) : _oldVersion(oldVersion), _newVersion(newVersion) {}

    /// For the features above, whose states the progress does not know. Lasts until the process is reset.
    static void AddStep(MigrationStep step);

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override {
        return CommandInfo(" , OldVersion: {}, NewVersion {}")
            .Tracked("OldVersion", _oldVersion.ToString())
            .Tracked("NewVersion", _newVersion.ToString());
    }

    Version _oldVersion;
    Version _newVersion;
};

}  // namespace Kavro
