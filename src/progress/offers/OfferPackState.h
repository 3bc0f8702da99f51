// The saved state of one offer pack: a pack of the design data that the bank shows for a while.
#pragma once

#include <cstdint>
#include <string>

#include "progress/commands/BaseCommand.h"
#include "progress/offers/OfferStateBase.h"

namespace Kavro {

/// Its entry is made at the spawn, so the pack runs for its template's duration from its start. It has no last chance.
class OPStateData : public OfferStateBase {
public:
    OPStateData() = default;
    OPStateData(std::string id, ManifestEntry manifest) : OfferStateBase(std::move(id), false, std::move(manifest)) {}

    /// The entry of a pack that runs `durationSec` from its start.
    static ManifestEntry MakeEntry(std::int64_t durationSec);

    /// For saves of the version that kept packs without an entry: each pack gets one of its template's duration. A
    /// pack for which that fails is dropped.
    static void MigrateManifests(const CommandContext& context);
};

struct OfferPackTemplate;

/// Spawns a pack of the design data for the player, once its requirements hold and while none of its id runs.
class SpawnOPCommand : public BaseCommand {
public:
    explicit SpawnOPCommand(const OfferPackTemplate& pack) : _pack(pack) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(", "); }

    const OfferPackTemplate& _pack;
};

class StartOPCommand : public BaseCommand {
public:
    explicit StartOPCommand(const OfferPackTemplate& pack) : _pack(pack) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(", "); }

    const OfferPackTemplate& _pack;
};

/// The pack's product was bought: the pack is over.
class ApplyOfferPackCommand : public BaseCommand {
public:
    explicit ApplyOfferPackCommand(std::string offerPackId) : _offerPackId(std::move(offerPackId)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(", offerId: {}").Logged(_offerPackId); }

    std::string _offerPackId;
};

}  // namespace Kavro
