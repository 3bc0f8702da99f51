// A table of bounded size that drops its oldest rows first, for what the services keep only as a trace (analytics,
// log packs): nothing that a client sends can carry the file past its bound.
#pragma once

#include <cstdint>
#include <string>

#include "services/Database.h"

namespace Kavro::Services {

struct KeptStore {
    // A table whose key `row_id` grows with each row, so that its least is its oldest.
    const char* Table;
    // Its bytes are what the bound counts.
    const char* Column;
    int64_t MaxRows;
    int64_t MaxBytes;
};

// The SQL that keeps the store's count of rows and bytes with every insert and delete, from a first count of what the
// table holds. Run it after the table's own schema.
std::string KeptStoreSchema(const KeptStore& store);

// Within a transaction, before `rows` rows of `bytes` in all are added: deletes the oldest rows until they fit, or the
// table is empty.
void MakeRoom(Database& db, const KeptStore& store, int64_t rows, int64_t bytes);

// A player's ceiling in a table that grows with what the player sends (or is sent): of the rows whose `owner` column
// holds `who`, the newest `most` stay, and the older go.
void KeepNewest(Database& db, const char* table, const char* owner, const std::string& who, int64_t most);

// The rows and bytes that the store holds.
struct KeptSize {
    int64_t Rows = 0;
    int64_t Bytes = 0;
};
KeptSize SizeOf(Database& db, const KeptStore& store);

// A table whose rows belong to an owner (a player, a clan), each owner's kept within a ceiling in rows and in bytes,
// the newest staying. Its counts per owner are kept by triggers, so that holding an owner to its ceiling takes the
// same time however much the owner keeps.
struct OwnedStore {
    const char* Table;
    // Its key, which grows with each row, so that an owner's least is its oldest.
    const char* Key;
    // SQL over the row's columns, each written "{row}.column": the row's owner, a text, and the bytes it keeps.
    const char* Owner;
    const char* Bytes;
    int64_t MaxRows;
    int64_t MaxBytes;
};

// The SQL that counts each owner's rows and bytes with every insert, change and delete (from a first count of what the
// table holds, made once), and the index that finds an owner's oldest rows. Run it after the table's own schema.
std::string OwnedStoreSchema(const OwnedStore& store);

// What an owner keeps in the store.
KeptSize OwnedSizeOf(Database& db, const OwnedStore& store, const std::string& owner);

// Within a transaction, after rows of the owner were added: when it is past its ceiling, deletes its oldest rows until
// it is a hundredth below it.
void KeepOwnerWithin(Database& db, const OwnedStore& store, const std::string& owner);

}  // namespace Kavro::Services
