// The commands that each kind of offer has one of, which differ only in the configuration and state they carry: the
// spawn of an offer from its manifest entry, and the check of a saved state against a newer configuration. A kind
// derives its own class and writes the preconditions and the execution.
#pragma once

#include <memory>

#include "progress/commands/BaseCommand.h"
#include "progress/offers/ManifestEntry.h"

namespace Kavro {

/// What follows a spawn command's name in its log line: ", " for most kinds, nothing for a few.
enum class SpawnLog { Separated, Bare };

/// Spawns an offer of the kind whose configuration is `Config`.
template <class Config, SpawnLog Log = SpawnLog::Separated>
class SpawnOfferCommand : public BaseCommand {
public:
    SpawnOfferCommand(ManifestEntry entry, std::shared_ptr<Config> config)
        : _entry(std::move(entry)), _config(std::move(config)) {}

protected:
    CommandInfo Describe() const override { return CommandInfo(Log == SpawnLog::Separated ? ", " : ""); }

    ManifestEntry _entry;
    std::shared_ptr<Config> _config;
};

/// Run before a model is made, to bring a saved state in line with a configuration that may have changed since.
template <class State, class Config>
class ValidateOfferCommand : public BaseCommand {
public:
    ValidateOfferCommand(std::shared_ptr<State> state, std::shared_ptr<Config> config)
        : _state(std::move(state)), _config(std::move(config)) {}

protected:
    CommandInfo Describe() const override { return CommandInfo(" "); }

    std::shared_ptr<State> _state;
    std::shared_ptr<Config> _config;
};

}  // namespace Kavro
