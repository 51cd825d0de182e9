#pragma once
// One prepared statement, finalised when the object dies. Not copyable, movable.
#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

class SqliteStatement final {
public:
    /// Prepares `sql` on `db`; rc() tells whether it worked (0 = success).
    SqliteStatement(sqlite3* db, const std::string& sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    int rc() const { return _rc; }
    bool ok() const { return _stmt != nullptr; }
    sqlite3_stmt* get() const { return _stmt; }

    /// Bindings by 1-based index; each returns the SQLite result code.
    /// copy false: value stays alive and unchanged until the next step or reset.
    int bindText(int index, const std::string& value, bool copy = true);
    int bindInt64(int index, int64_t value);
    int bindDouble(int index, double value);
    int bindNull(int index);

    /// Steps once: SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    int columnCount() const;
    /// Text of a column of the current row ("" for NULL).
    std::string columnText(int index) const;
    std::string columnName(int index) const;
    int64_t columnInt64(int index) const;

private:
    void finalize();

    sqlite3_stmt* _stmt = nullptr;
    int _rc = 0;
};
