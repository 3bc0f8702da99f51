/*
 * Keeps tables within a ceiling of rows and bytes by deleting their oldest rows. The schema
 * functions make triggers that keep running totals, one line per table in kept_sizes and one per
 * table and owner in owned_sizes, so that a size is read without counting the table. MakeRoom and
 * KeepOwnerWithin read those totals, delete a batch and read them again, so they depend on the
 * schema having been run first. KeepNewest stands apart: it uses no totals and limits one owner's
 * rows by number alone.
 */
#include "services/KeptStore.h"

#include <algorithm>
#include <utility>

namespace Kavro::Services {
namespace {

// How many of the oldest rows go at a time.
constexpr int64_t DeleteBatch = 256;

// `sql` with each "{0}" made the table and each "{1}" the column.
std::string Filled(std::string sql, const KeptStore& store) {
    // Table and column names can't be bound as SQL parameters, so they are put into the text,
    // while values go through "?". The search starts over after each replacement, so a name must
    // not contain a mark itself.
    for (const auto& [mark, with] : {std::pair{"{0}", store.Table}, std::pair{"{1}", store.Column}}) {
        for (std::size_t at; (at = sql.find(mark)) != std::string::npos;) sql.replace(at, 3, with);
    }
    return sql;
}

// `sql` with each "{row}." made `row` and a dot, or nothing for an empty `row`.
std::string OfRow(std::string sql, const std::string& row) {
    // The same expression thus serves queries and triggers: "{row}.a" becomes "a" in a SELECT, and
    // "NEW.a" or "OLD.a" in a trigger.
    const std::string with = row.empty() ? "" : row + ".";
    for (std::size_t at; (at = sql.find("{row}.")) != std::string::npos;) sql.replace(at, 6, with);
    return sql;
}

// `sql` with "{table}", "{key}", "{owner}" and "{bytes}" filled, the last two over the table's own columns.
std::string FilledOwned(std::string sql, const OwnedStore& store) {
    const std::pair<const char*, std::string> marks[] = {{"{table}", store.Table},
                                                         {"{key}", store.Key},
                                                         {"{owner}", OfRow(store.Owner, "")},
                                                         {"{bytes}", OfRow(store.Bytes, "")},
                                                         {"{new_owner}", OfRow(store.Owner, "NEW")},
                                                         {"{new_bytes}", OfRow(store.Bytes, "NEW")},
                                                         {"{old_owner}", OfRow(store.Owner, "OLD")},
                                                         {"{old_bytes}", OfRow(store.Bytes, "OLD")}};
    for (const auto& [mark, with] : marks) {
        // Marks are matched with their braces, so "{owner}" is not found inside "{new_owner}".
        const std::string_view name(mark);
        for (std::size_t at; (at = sql.find(name)) != std::string::npos;) sql.replace(at, name.size(), with);
    }
    return sql;
}

}  // namespace

// Can be run again on a database that has it: existing rows are counted only while the table is
// not listed in owned_stores, and it is listed right after the count. For the same reason,
// changing a store's Owner or Bytes does not alter triggers or totals that are already there.
std::string OwnedStoreSchema(const OwnedStore& store) {
    // The update trigger takes the old row off and adds the new one, which also moves a row
    // between owners. Its clean-up comes last: an owner's only row takes the count from 1 to 0 and
    // back to 1, and the line stays. The old bytes are in parentheses because they may be an
    // expression: without them, taking off "a + b" would subtract a and add b.
    return FilledOwned(R"(
CREATE TABLE IF NOT EXISTS owned_sizes (
    store TEXT NOT NULL,
    owner TEXT NOT NULL,
    rows INTEGER NOT NULL,
    bytes INTEGER NOT NULL,
    PRIMARY KEY (store, owner)
);
CREATE TABLE IF NOT EXISTS owned_stores (store TEXT PRIMARY KEY);
CREATE INDEX IF NOT EXISTS {table}_by_owner ON {table} ({owner});
INSERT INTO owned_sizes (store, owner, rows, bytes)
    SELECT '{table}', {owner}, count(*), coalesce(sum({bytes}), 0) FROM {table}
    WHERE NOT EXISTS (SELECT 1 FROM owned_stores WHERE store = '{table}') GROUP BY {owner};
INSERT OR IGNORE INTO owned_stores (store) VALUES ('{table}');
CREATE TRIGGER IF NOT EXISTS {table}_owned_in AFTER INSERT ON {table} BEGIN
    INSERT INTO owned_sizes (store, owner, rows, bytes) VALUES ('{table}', {new_owner}, 1, {new_bytes})
        ON CONFLICT (store, owner) DO UPDATE SET rows = rows + 1, bytes = bytes + excluded.bytes;
END;
CREATE TRIGGER IF NOT EXISTS {table}_owned_out AFTER DELETE ON {table} BEGIN
    UPDATE owned_sizes SET rows = rows - 1, bytes = bytes - ({old_bytes}) WHERE store = '{table}' AND owner = {old_owner};
    DELETE FROM owned_sizes WHERE store = '{table}' AND owner = {old_owner} AND rows <= 0;
END;
CREATE TRIGGER IF NOT EXISTS {table}_owned_change AFTER UPDATE ON {table} BEGIN
    UPDATE owned_sizes SET rows = rows - 1, bytes = bytes - ({old_bytes}) WHERE store = '{table}' AND owner = {old_owner};
    INSERT INTO owned_sizes (store, owner, rows, bytes) VALUES ('{table}', {new_owner}, 1, {new_bytes})
        ON CONFLICT (store, owner) DO UPDATE SET rows = rows + 1, bytes = bytes + excluded.bytes;
    DELETE FROM owned_sizes WHERE store = '{table}' AND owner = {old_owner} AND rows <= 0;
END;
)",
                       store);
}

KeptSize OwnedSizeOf(Database& db, const OwnedStore& store, const std::string& owner) {
    const auto rows = db.Query("SELECT rows, bytes FROM owned_sizes WHERE store = ? AND owner = ?",
                               {std::string(store.Table), owner});
    // The triggers remove an owner's line with its last row, so no line is the normal state of an
    // owner without rows.
    if (rows.empty()) return {};
    return {Integer(rows[0][0]), Integer(rows[0][1])};
}

void KeepOwnerWithin(Database& db, const OwnedStore& store, const std::string& owner) {
    // The key is read as an integer and its order is taken as the order of age, lowest first.
    const std::string oldest =
        FilledOwned("SELECT {key}, {bytes} FROM {table} WHERE {owner} = ? ORDER BY {key} LIMIT ?", store);
    const std::string drop = FilledOwned("DELETE FROM {table} WHERE {owner} = ? AND {key} <= ?", store);
    const KeptSize first = OwnedSizeOf(db, store, owner);
    // Tested against the full ceiling, whereas the loop clears down to the lower mark. With
    // MaxRows at 1000, nothing happens at 1000 rows, but at 1001 the 11 oldest go and 990 stay. A
    // ceiling below 100 has no such margin, as the division gives 0.
    if (first.Rows <= store.MaxRows && first.Bytes <= store.MaxBytes) return;
    // Past its ceiling, the owner goes a hundredth below it, so that the next reports need not make room one by one.
    const int64_t rowsLeft = store.MaxRows - store.MaxRows / 100, bytesLeft = store.MaxBytes - store.MaxBytes / 100;
    for (;;) {
        // Read anew each round, as the delete trigger has lowered the totals by what the last
        // batch removed.
        const KeptSize kept = OwnedSizeOf(db, store, owner);
        const int64_t rowsOver = kept.Rows - rowsLeft, bytesOver = kept.Bytes - bytesLeft;
        if (kept.Rows == 0 || (rowsOver <= 0 && bytesOver <= 0)) return;
        // The oldest rows, as few as bring it within.
        int64_t count = 0, freed = 0, last = 0;
        for (const DbRow& row : db.Query(oldest, {owner, DeleteBatch})) {
            ++count;
            freed += Integer(row[1]);
            last = Integer(row[0]);
            // Both must be met: if 11 rows are enough for the count but not for the bytes, more
            // rows go. A round ends after DeleteBatch rows in any case, and the next one goes on
            // from there.
            if (count >= rowsOver && freed >= bytesOver) break;
        }
        // The totals claim rows but the table gave none: without this, the loop would repeat with
        // nothing to delete.
        if (count == 0) return;
        // Keys up to `last` may belong to other owners too, so the statement also names the owner.
        db.Run(drop, {owner, last});
    }
}

// The first count gives a line even for an empty table, where coalesce turns the missing sum into
// 0; later runs leave that line alone. Only inserts and deletes adjust it, so the totals hold as
// long as the measured column is not changed in place.
std::string KeptStoreSchema(const KeptStore& store) {
    // A text's length() counts its characters; its bytes are those of the blob it casts to.
    return Filled(R"(
CREATE TABLE IF NOT EXISTS kept_sizes (
    store TEXT PRIMARY KEY,
    rows INTEGER NOT NULL,
    bytes INTEGER NOT NULL
);
INSERT OR IGNORE INTO kept_sizes (store, rows, bytes)
    SELECT '{0}', count(*), coalesce(sum(length(CAST({1} AS BLOB))), 0) FROM {0};
CREATE TRIGGER IF NOT EXISTS {0}_kept_in AFTER INSERT ON {0} BEGIN
    UPDATE kept_sizes SET rows = rows + 1, bytes = bytes + length(CAST(NEW.{1} AS BLOB)) WHERE store = '{0}';
END;
CREATE TRIGGER IF NOT EXISTS {0}_kept_out AFTER DELETE ON {0} BEGIN
    UPDATE kept_sizes SET rows = rows - 1, bytes = bytes - length(CAST(OLD.{1} AS BLOB)) WHERE store = '{0}';
END;
)",
                  store);
}

// Finds the newest row that is one too many and deletes it with the owner's older ones. With
// `most` at 3 and rowids 2, 5, 7, 8 and 9, the offset skips 9, 8 and 7 and lands on 5, so 5 and 2
// go. Filled gets the owner's column in place of the measured one.
void KeepNewest(Database& db, const char* table, const char* owner, const std::string& who, int64_t most) {
    // Without so many rows, the newest row past the ceiling is none, and nothing goes.
    db.Run(Filled("DELETE FROM {0} WHERE {1} = ? AND rowid <= (SELECT rowid FROM {0} WHERE {1} = ? ORDER BY rowid DESC "
                  "LIMIT 1 OFFSET ?)",
                  {table, owner}),
           {who, who, most});
}

KeptSize SizeOf(Database& db, const KeptStore& store) {
    const auto rows = db.Query("SELECT rows, bytes FROM kept_sizes WHERE store = ?", {std::string(store.Table)});
    if (rows.empty()) return {};
    return {Integer(rows[0][0]), Integer(rows[0][1])};
}

// `rows` and `bytes` are what the caller is about to add, so this belongs before the insert:
// afterwards they would be counted twice. With MaxRows at 100, 98 rows kept and 5 to come, the 3
// oldest go.
void MakeRoom(Database& db, const KeptStore& store, int64_t rows, int64_t bytes) {
    const std::string oldest =
        Filled("SELECT row_id, length(CAST({1} AS BLOB)) FROM {0} ORDER BY row_id LIMIT ?", store);
    const std::string drop = Filled("DELETE FROM {0} WHERE row_id <= ?", store);
    for (;;) {
        const KeptSize kept = SizeOf(db, store);
        const int64_t rowsOver = kept.Rows + rows - store.MaxRows, bytesOver = kept.Bytes + bytes - store.MaxBytes;
        // An addition larger than the ceiling by itself empties the table and then returns here;
        // it is not refused.
        if (kept.Rows == 0 || (rowsOver <= 0 && bytesOver <= 0)) return;
        // The oldest rows, as few as make room.
        int64_t count = 0, freed = 0, last = 0;
        for (const DbRow& row : db.Query(oldest, {DeleteBatch})) {
            ++count;
            freed += Integer(row[1]);
            last = Integer(row[0]);
            if (count >= rowsOver && freed >= bytesOver) break;
        }
        // Deletes up to the last row counted, across the whole table, and the trigger lowers the
        // totals for the next round.
        db.Run(drop, {last});
    }
}

}  // namespace Kavro::Services
