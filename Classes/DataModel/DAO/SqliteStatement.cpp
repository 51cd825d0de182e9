/*
 * Owns one prepared statement from its preparation to its finalization. The constructor prepares
 * the SQL and keeps the result code; the caller then binds values, steps, and reads columns of the
 * current row. An object without a statement stays usable: binds and step return SQLITE_MISUSE,
 * and column reads give empty or zero values.
 */
#include "DataModel/DAO/SqliteStatement.h"

#include <sqlite3.h>

#include <utility>

SqliteStatement::SqliteStatement(sqlite3* db, const std::string& sql) {
    if (!db) {
        _rc = SQLITE_MISUSE;
        return;
    }
    _rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &_stmt, nullptr);
    if (_rc != SQLITE_OK) {
        finalize();
    } else if (!_stmt) {
        // Only white space or a comment: nothing to run.
        _rc = SQLITE_MISUSE;
    }
}

SqliteStatement::~SqliteStatement() {
    finalize();
}

// The source is left with null, so only one object finalizes the statement.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : _stmt(std::exchange(other._stmt, nullptr)), _rc(other._rc) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    // Assigning an object to itself would otherwise finalize the statement it is about to keep.
    if (this != &other) {
        finalize();
        _stmt = std::exchange(other._stmt, nullptr);
        _rc = other._rc;
    }
    return *this;
}

void SqliteStatement::finalize() {
    if (_stmt)
        sqlite3_finalize(_stmt);
    // Cleared so that a repeated call does nothing.
    _stmt = nullptr;
}

int SqliteStatement::bindText(int index, const std::string& value, bool copy) {
    if (!_stmt)
        return SQLITE_MISUSE;
    // Bind indexes start at 1, column indexes at 0. Without copy, SQLite keeps only the pointer,
    // so value must stay alive and unchanged until the statement is finished with it or the
    // parameter is bound again.
    return sqlite3_bind_text(_stmt, index, value.data(), static_cast<int>(value.size()),
                             copy ? SQLITE_TRANSIENT : SQLITE_STATIC);
}

int SqliteStatement::bindInt64(int index, int64_t value) {
    return _stmt ? sqlite3_bind_int64(_stmt, index, value) : SQLITE_MISUSE;
}

int SqliteStatement::bindDouble(int index, double value) {
    return _stmt ? sqlite3_bind_double(_stmt, index, value) : SQLITE_MISUSE;
}

int SqliteStatement::bindNull(int index) {
    return _stmt ? sqlite3_bind_null(_stmt, index) : SQLITE_MISUSE;
}

int SqliteStatement::step() {
    return _stmt ? sqlite3_step(_stmt) : SQLITE_MISUSE;
}

int SqliteStatement::columnCount() const {
    return _stmt ? sqlite3_column_count(_stmt) : 0;
}

std::string SqliteStatement::columnText(int index) const {
    if (!_stmt)
        return std::string();
    const unsigned char* text = sqlite3_column_text(_stmt, index);
    // The byte count is asked for after the text, because fetching the text may convert the value
    // and change its length. Using the count also keeps embedded zero bytes; SQL NULL becomes an
    // empty string.
    int bytes = sqlite3_column_bytes(_stmt, index);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes))
                : std::string();
}

std::string SqliteStatement::columnName(int index) const {
    const char* name = _stmt ? sqlite3_column_name(_stmt, index) : nullptr;
    return name ? std::string(name) : std::string();
}

int64_t SqliteStatement::columnInt64(int index) const {
    return _stmt ? sqlite3_column_int64(_stmt, index) : 0;
}
