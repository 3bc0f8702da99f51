/*
 * Keeps the player's collection entries in one list, where a look-up and the default unlock share
 * the same find-or-append step. Reading a save empties the list before filling it.
 */
#include "progress/collections/CollectionsState.h"

#include "core/json/JsonFields.h"
#include "progress/FindById.h"

namespace Kavro {

void CollectionState::Describe(JsonFields& fields) {
    fields.Add("Id", Id);
    fields.Add("CollectionSeen", CollectionSeen);
    fields.Add("GiftSeen", GiftSeen);
    fields.Add("CollectedTimes", CollectedTimes);
    fields.Add("Unlocked", Unlocked);
}

CollectionState& CollectionsState::FindOrAdd(std::string_view id) const {
    if (CollectionState* state = FindById(States, id)) return *state;
    // Appending to a deque leaves its other elements in place, so references handed out earlier
    // survive it.
    return States.emplace_back(CollectionState{std::string(id)});
}

void CollectionsState::UnlockDefaultCollections() {
    for (const char* id :
         {"collection_1", "collection_2", "collection_3", "collection_4", "collection_5", "collection_6", "set_1"}) {
        // Repeated calls add no duplicates and leave the seen flags and CollectedTimes alone.
        FindOrAdd(id).Unlocked = true;
    }
}

void CollectionsState::Describe(JsonFields& fields) {
    // A saved list replaces the defaults instead of following them.
    if (fields.IsReading()) States.clear();
    fields.Add("States", States);
}

}  // namespace Kavro
