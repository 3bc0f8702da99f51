/*
 * Runs SQL for the services over one SQLite connection and turns SQLite's status codes into
 * exceptions. Statements go through `Execute`, which drops rows, or `Query`, which binds values
 * and copies rows out; `Run`, `LimitSize` and the header's `Transaction` build on them. The
 * connection's error text, last rowid and transaction state are shared by its threads, so the
 * methods that use them together hold one recursive mutex, which lets them call each other while
 * locked. A full store surfaces as `StoreFull`, other failures as `std::runtime_error`.
 */
#include "services/Database.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace Kavro::Services {
namespace {

// Reads the error off the connection, so it must be called under the lock and before another
// SQLite call replaces that error.
[[noreturn]] void Fail(sqlite3* db, std::string_view what) {
    const std::string message = std::string(what) + ": " + sqlite3_errmsg(db);
    if (sqlite3_errcode(db) == SQLITE_FULL) throw StoreFull(message);
    throw std::runtime_error(message);
}

}  // namespace

// An integer comes back as decimal digits, 42 as "42"; a real or a null gives the empty text.
std::string Text(const DbValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* number = std::get_if<int64_t>(&value)) return std::to_string(*number);
    return "";
}

// Text is not parsed: a column holding "12" gives 0.
int64_t Integer(const DbValue& value) {
    if (const auto* number = std::get_if<int64_t>(&value)) return *number;
    return 0;
}

Database::Database(const std::filesystem::path& file) {
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    if (sqlite3_open(file.c_str(), &_db) != SQLITE_OK) {
        // A failed open usually still leaves a handle, which carries the message. The text is
        // copied before the close frees it, and the close is needed here because a constructor
        // that throws gets no destructor call.
        const std::string error = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        throw std::runtime_error("Can't open " + file.string() + ": " + error);
    }
    // A second process (a subcommand of the program) may be writing at the same time.
    sqlite3_busy_timeout(_db, 10'000);
    // In write-ahead mode a commit is in the log before it returns, so a killed process loses nothing committed;
    // only a power cut can take the last commits back.
    Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
}

Database::~Database() {
    sqlite3_close(_db);
}

void Database::Execute(std::string_view sql) {
    std::lock_guard lock(_mutex);
    char* error = nullptr;
    // `sqlite3_exec` wants a NUL-terminated text, which a view need not be, hence the copy.
    if (const int status = sqlite3_exec(_db, std::string(sql).c_str(), nullptr, nullptr, &error); status != SQLITE_OK) {
        const std::string message = (error ? error : "unknown error") + std::string(" in: ") + std::string(sql);
        sqlite3_free(error);
        if (status == SQLITE_FULL) throw StoreFull(message);
        throw std::runtime_error(message);
    }
}

std::vector<DbRow> Database::Query(std::string_view sql, std::initializer_list<DbValue> values) {
    std::lock_guard lock(_mutex);
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(_db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK) Fail(_db, sql);
    // Finalizes the statement on every way out, a throw from `Fail` included.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);

    // SQLite numbers its placeholders from 1.
    int index = 1;
    for (const DbValue& value : values) {
        int status = SQLITE_OK;
        if (const auto* number = std::get_if<int64_t>(&value))
            status = sqlite3_bind_int64(raw, index, *number);
        else if (const auto* real = std::get_if<double>(&value))
            status = sqlite3_bind_double(raw, index, *real);
        else if (const auto* text = std::get_if<std::string>(&value))
            status = sqlite3_bind_text(raw, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
        else
            status = sqlite3_bind_null(raw, index);
        if (status != SQLITE_OK) Fail(_db, sql);
        ++index;
    }

    std::vector<DbRow> rows;
    // A statement that yields no rows is still carried out by its first step, and the result is
    // then empty.
    for (;;) {
        const int status = sqlite3_step(raw);
        if (status == SQLITE_DONE) break;
        if (status != SQLITE_ROW) Fail(_db, sql);

        DbRow& row = rows.emplace_back();
        for (int column = 0; column < sqlite3_column_count(raw); ++column) {
            switch (sqlite3_column_type(raw, column)) {
                case SQLITE_INTEGER: row.emplace_back(static_cast<int64_t>(sqlite3_column_int64(raw, column))); break;
                case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(raw, column)); break;
                case SQLITE_NULL: row.emplace_back(std::monostate()); break;
                default: {
                    // Texts and blobs both land here. The length is taken after the text call,
                    // which may convert the value, and keeps NUL bytes inside it.
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, column));
                    row.emplace_back(std::string(text, sqlite3_column_bytes(raw, column)));
                }
            }
        }
    }
    return rows;
}

// The lock is held while `next` runs, so a slow source keeps other threads off the database.
void Database::WriteBlob(const char* table, const char* column, int64_t row,
                         const std::function<std::size_t(char*, std::size_t)>& next) {
    std::lock_guard lock(_mutex);
    sqlite3_blob* raw = nullptr;
    if (sqlite3_blob_open(_db, "main", table, column, row, 1, &raw) != SQLITE_OK) {
        sqlite3_blob_close(raw);
        Fail(_db, "Can't open a blob");
    }
    const std::unique_ptr<sqlite3_blob, int (*)(sqlite3_blob*)> blob(raw, sqlite3_blob_close);
    const int size = sqlite3_blob_bytes(raw);
    std::vector<char> chunk(64 << 10);
    int offset = 0;
    for (std::size_t got; (got = next(chunk.data(), chunk.size())) > 0; offset += static_cast<int>(got)) {
        // The blob can't grow. With 100000 bytes and a first piece of 65536, a second piece may
        // hold 34464 at most.
        if (got > static_cast<std::size_t>(size - offset)) throw std::runtime_error("More bytes than the blob holds");
        if (sqlite3_blob_write(raw, chunk.data(), static_cast<int>(got), offset) != SQLITE_OK)
            Fail(_db, "Can't write a blob");
    }
}

void Database::LimitSize(int64_t bytes) {
    std::lock_guard lock(_mutex);
    const int64_t pageSize = Integer(Query("PRAGMA page_size").at(0).at(0));
    // Rounds down to whole pages: 1 GiB at 4096 bytes a page gives 262144. SQLite won't set the
    // ceiling below the file's present size.
    Execute("PRAGMA max_page_count = " + std::to_string(std::max<int64_t>(bytes / std::max<int64_t>(pageSize, 1), 1)));
    // The log of write-ahead mode is cut back to this once its pages are in the file.
    Execute("PRAGMA journal_size_limit = " + std::to_string(std::min<int64_t>(bytes / 8, 64 << 20)));
}

void Database::RollBack() noexcept {
    // Autocommit being on means that no transaction is open.
    if (sqlite3_get_autocommit(_db)) return;
    char* error = nullptr;
    if (sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, &error) != SQLITE_OK)
        std::fprintf(stderr, "harrowmire-services: a rollback failed: %s\n", error ? error : "unknown error");
    sqlite3_free(error);
}

int64_t Database::Run(std::string_view sql, std::initializer_list<DbValue> values) {
    // Held across both calls, so that no other thread's insert changes the rowid in between. After
    // a statement that inserts nothing, the rowid is that of an earlier insert.
    std::lock_guard lock(_mutex);
    Query(sql, values);
    return sqlite3_last_insert_rowid(_db);
}

}  // namespace Kavro::Services
