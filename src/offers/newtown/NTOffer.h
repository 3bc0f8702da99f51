// The data of a town that arrives as content: its configuration and saved state, which add nothing to the framework's,
// and the command that spawns it.
#pragma once

#include <string>

#include "offers/BaseOfferRepository.h"
#include "offers/OfferConfigs.h"
#include "progress/commands/BaseCommand.h"
#include "progress/offers/ManifestEntry.h"
#include "progress/offers/OfferStateBase.h"

namespace Kavro {

/// The bundle's "config" only has to be there for the town to count.
class NTConfig : public OfferConfig {};

class NTStateData : public OfferStateBase {
public:
    NTStateData() = default;
    NTStateData(std::string id, ManifestEntry manifest) : OfferStateBase(std::move(id), false, std::move(manifest)) {}
};

using NTRepository = BaseOfferRepository<NTConfig>;

/// A town is spawned once, whatever its distribution window says, and started at once.
class SpawnNTCommand : public BaseCommand {
public:
    explicit SpawnNTCommand(ManifestEntry entry) : _entry(std::move(entry)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(", "); }

    ManifestEntry _entry;
};

}  // namespace Kavro
