// What the bus says when the player's items and lives change.
#pragma once

#include <string>
#include <vector>

#include "progress/items/ItemChangeReason.h"

namespace Kavro {

class ItemsState;

/// One item changed. The delta is the one asked for, even where the count stopped at 0.
struct ItemCountChangedEvent {
    std::string Id;
    int Delta = 0;
    ItemChangeReason Reason;
    // Whose items: the player's, or another progress's, such as an older client's save while it is converted.
    const ItemsState* Items = nullptr;
};

/// A list of rewards is about to be applied; ItemsCountChangedEvent closes the batch.
struct ItemsCountWillChangeEvent {};

struct ItemChange {
    std::string ItemId;
    int Delta = 0;

    bool operator==(const ItemChange&) const = default;
};

struct ItemsCountChangedEvent {
    std::vector<ItemChange> Changes;
    ItemChangeReason Reason;
};

struct RewardsAppliedEvent {
    std::vector<std::string> ChangedItemIds;
    ItemChangeReason Reason;
};

struct LivesCountChangedEvent {
    int Delta = 0;
};

struct PremiumAvatarUnlockedEvent {
    std::string AvatarId;
};

}  // namespace Kavro
