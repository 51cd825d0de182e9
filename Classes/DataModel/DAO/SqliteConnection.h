#pragma once
// The keyed connections of the table layer: one per database file, opened and keyed at the
// first operation on that file and kept for the rest of the process. Opening and keying an
// encrypted database costs tens of milliseconds, far too much to repeat on every tap.
//
// All database access runs on the main thread, so the registry takes no lock.
#include <map>
#include <memory>
#include <string>

struct sqlite3;

class SqliteConnection final {
public:
    /// Holds the connection of one file for the length of one operation. When the
    /// connection cannot be opened, db() is null and rc() holds the SQLite result code; the
    /// next lease on the same file tries again.
    class Lease final {
    public:
        explicit Lease(const std::string& path);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        sqlite3* db() const { return _db; }
        int rc() const { return _rc; }
        explicit operator bool() const { return _db != nullptr; }

    private:
        std::string _path;
        sqlite3* _db = nullptr;
        int _rc = 0;
    };

    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    /// The connection of `path`, opened and keyed when there is none yet. Every successful
    /// acquire is paired with a release. Returns the SQLite result code (0 = success).
    static int acquire(const std::string& path, sqlite3** out);
    /// Ends one use of the connection of `path`. With keepOpen off, the last release closes it.
    static void release(const std::string& path);
    /// Closes every connection that no operation is using.
    static void closeAll();
    /// Keep connections between operations (the default), or open and key per operation.
    static void setKeepOpen(bool keep);
    static bool isKeepOpen() { return _keepOpen; }
    /// Number of connections currently open (for tests).
    static size_t openCount() { return _connections.size(); }

private:
    explicit SqliteConnection(sqlite3* db) : _db(db) {}

    /// Opens and keys one file and checks that the key fits. Returns the result code.
    static int openKeyed(const std::string& path, sqlite3** out);

    sqlite3* _db = nullptr;
    int _users = 0;

    static std::map<std::string, std::unique_ptr<SqliteConnection>> _connections;
    static bool _keepOpen;
};
