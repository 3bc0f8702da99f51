// Merges a reply of the older client's server into the progress, moving everything only forward except the item
// counts, which follow what the server agreed.
#pragma once

#include <string>
#include <vector>

#include "core/utils/OrderedMap.h"
#include "legacy/LegacySyncData.h"
#include "progress/commands/BaseCommand.h"
#include "progress/items/ItemsState.h"

namespace Kavro {

// Execute and all the helpers are const, so a run leaves the stored reply and the values from the
// last send as they were.
class LegacySyncCommand : public BaseCommand {
public:
    // Everything is taken by value and moved into the members, so the command owns its data, and a
    // later change to the caller's maps or lists can't reach it.
    LegacySyncCommand(LegacySyncData data, OrderedMap<std::string, int> ppConsumablesWhenLastSent,
                      std::vector<ItemState> prevSyncConsumablesWhenLastSent, std::string syncedGlobalId,
                      bool syncFromNewSyncId)
        : _data(std::move(data)),
          _ppConsumablesWhenLastSent(std::move(ppConsumablesWhenLastSent)),
          _prevSyncConsumablesWhenLastSent(std::move(prevSyncConsumablesWhenLastSent)),
          _syncedGlobalId(std::move(syncedGlobalId)),
          _syncFromNewSyncId(syncFromNewSyncId) {}

    void Execute(const CommandContext& context) const override;

private:
    void UpdateConsumables(const CommandContext& context) const;
    // IsBelievable bounds only the ids that IsSyncableInfiniteItem accepts; an end time under
    // another id can hold any number.
    void UpdateInfiniteItems(const CommandContext& context) const;
    void UpdateSagaLoop(const CommandContext& context) const;
    void UpdateQuests(const CommandContext& context) const;
    void UpdateHouseLevelsAndAssignedGames(const CommandContext& context) const;
    void RemoveGameDuplicates(const CommandContext& context) const;
    void UpdateSpecialEvents(const CommandContext& context) const;
    void UpdateBattlePasses(const CommandContext& context) const;
    void UpdateAirships(const CommandContext& context) const;
    void UpdateCollections(const CommandContext& context) const;
    void UpdateLastAssignedLevel(const CommandContext& context) const;
    void UpdateLastVisitActionDate(const CommandContext& context) const;
    void UpdateReturnVisitState(const CommandContext& context) const;
    void UpdatePayLogs(const CommandContext& context) const;
    void UpdateClanProfile(const CommandContext& context) const;
    // While the puzzles' enabled flag is false, IsBelievable looks at none of their other fields.
    void UpdatePuzzles(const CommandContext& context) const;
    void UpdateTutorials(const CommandContext& context) const;
    // The keys may carry "avatar_"; LegacySyncHelper::AvatarId gives the bare id.
    void UpdateAvatars(const CommandContext& context) const;

    // Materials, collections, infiniteItems, paylogs and clansProfileID are optionals, so each has
    // to be tested before it is dereferenced.
    LegacySyncData _data;
    OrderedMap<std::string, int> _ppConsumablesWhenLastSent;
    std::vector<ItemState> _prevSyncConsumablesWhenLastSent;
    std::string _syncedGlobalId;
    bool _syncFromNewSyncId;
};

}  // namespace Kavro
