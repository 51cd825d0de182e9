#pragma once
// One transaction on the kept connection of a database file, rolled back unless committed.
// Table rebuilds inside it take savepoints of their own, so a failing table still keeps
// its rows while the others commit together.
#include <string>

struct sqlite3;

class SqliteTransaction final {
public:
    /// Begins a transaction on the connection of path; active() tells whether it did.
    explicit SqliteTransaction(const std::string& path);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    bool active() const { return _db != nullptr; }
    /// Commits; on failure rolls back and returns the SQLite result code.
    int commit();

private:
    std::string _path;
    sqlite3* _db = nullptr;
};
