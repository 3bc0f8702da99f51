// The services' one SQLite file, in write-ahead mode: a committed row outlives a kill of the process.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

struct sqlite3;

namespace Kavro::Services {

using DbValue = std::variant<std::monostate, int64_t, double, std::string>;
using DbRow = std::vector<DbValue>;

// A write that would carry the file past its ceiling (or fill the disk): the services answer the request that made it
// 413, and what is kept already still reads.
struct StoreFull : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reading a column of a row that holds something else gives the empty text or 0.
std::string Text(const DbValue& value);
int64_t Integer(const DbValue& value);

class Database {
public:
    // Creates the file and its folder when they are missing.
    explicit Database(const std::filesystem::path& file);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Statements without parameters, such as a schema.
    void Execute(std::string_view sql);
    // One statement; "?" placeholders take the values in order.
    std::vector<DbRow> Query(std::string_view sql, std::initializer_list<DbValue> values = {});
    // One statement; returns the rowid of the last row inserted.
    int64_t Run(std::string_view sql, std::initializer_list<DbValue> values = {});

    // Fills the blob of `column` in row `row` of `table`, which holds zeroblob(n) already, from its start: `next` puts
    // up to `room` bytes into `into` and gives how many, 0 at the end. Throws when more come than the blob holds.
    void WriteBlob(const char* table, const char* column, int64_t row,
                   const std::function<std::size_t(char* into, std::size_t room)>& next);

    // Holds the file to `bytes` at most: a write that would carry it past fails as one on a full disk does.
    void LimitSize(int64_t bytes);

    // Runs `work` as one transaction, which a throw rolls back. Other threads wait meanwhile. What is thrown is the
    // reason the work failed, never that of the rollback after it.
    template <typename Work>
    auto Transaction(Work&& work) {
        std::lock_guard lock(_mutex);
        Execute("BEGIN IMMEDIATE");
        try {
            if constexpr (std::is_void_v<decltype(work())>) {
                work();
                Execute("COMMIT");
            } else {
                auto result = work();
                Execute("COMMIT");
                return result;
            }
        } catch (...) {
            RollBack();
            throw;
        }
    }

private:
    // After a failure: SQLite has rolled some failures back itself already (a full disk, an I/O error), and a
    // rollback of its own then has no transaction to end. Never throws.
    void RollBack() noexcept;

    std::recursive_mutex _mutex;
    sqlite3* _db = nullptr;
};

}  // namespace Kavro::Services
