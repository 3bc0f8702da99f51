// The saved state of each collection. The elements themselves are ordinary items.
#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace Kavro {

class JsonFields;

struct CollectionState {
    std::string Id;
    bool CollectionSeen = false;
    /// The card was seen while the collection could be assembled.
    bool GiftSeen = false;
    int CollectedTimes = 0;
    bool Unlocked = false;

    void Describe(JsonFields& fields);
};

class CollectionsState {
public:
    CollectionsState() { UnlockDefaultCollections(); }

    // Any look-up of a new id appends a locked entry. References to entries stay valid.
    CollectionState& GetCollectionState(std::string_view id) { return FindOrAdd(id); }
    const CollectionState& GetCollectionState(std::string_view id) const { return FindOrAdd(id); }

    void UnlockDefaultCollections();

    void Describe(JsonFields& fields);

    /// Mutable because reading adds an entry too, which unlocks nothing.
    mutable std::deque<CollectionState> States;

private:
    CollectionState& FindOrAdd(std::string_view id) const;
};

}  // namespace Kavro
