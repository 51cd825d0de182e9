#include "DataModel/DAO/SqliteConnection.h"

#include <engine/Log.h>
#include <moravi/BuildSettings.h>

#include <sqlite3.h>

#include <cstring>

std::map<std::string, std::unique_ptr<SqliteConnection>> SqliteConnection::_connections;
bool SqliteConnection::_keepOpen = true;

namespace {
constexpr int kBusyTimeoutMs = 2000;
} // namespace

SqliteConnection::Lease::Lease(const std::string& path) : _path(path) {
    _rc = SqliteConnection::acquire(path, &_db);
    if (_rc != SQLITE_OK)
        _db = nullptr;
}

SqliteConnection::Lease::~Lease() {
    if (_db)
        SqliteConnection::release(_path);
}

SqliteConnection::~SqliteConnection() {
    if (!_db)
        return;
    // A transaction left open by a failed operation must not be committed by the close.
    if (!sqlite3_get_autocommit(_db))
        sqlite3_exec(_db, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close_v2(_db);
}

int SqliteConnection::openKeyed(const std::string& path, sqlite3** out) {
    *out = nullptr;
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        engine::logError("database %s cannot be opened: %d, %s", path.c_str(), rc,
                         db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        return rc;
    }
    // Another program writing the file (the content tools) makes the game wait a moment
    // rather than fail the operation.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    const char* passphrase = moravi::settings::kDbPassphrase;
    rc = sqlite3_key(db, passphrase, static_cast<int>(std::strlen(passphrase)));
    if (rc == SQLITE_OK) {
        // Keying never fails by itself: a wrong key or a file that is not a database only
        // shows at the first read, so read the schema now, before anything writes.
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        engine::logError("database %s cannot be read with the game's key: %d, %s", path.c_str(), rc,
                         sqlite3_errmsg(db));
        sqlite3_close_v2(db);
        return rc;
    }
    // A write-ahead log with normal syncing keeps a commit from waiting on the disk: the
    // save every five seconds and each swipe stay within a frame. A killed process loses
    // nothing committed; a power cut can lose only the last commits, never consistency.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL;", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    *out = db;
    return SQLITE_OK;
}

int SqliteConnection::acquire(const std::string& path, sqlite3** out) {
    *out = nullptr;
    auto it = _connections.find(path);
    if (it == _connections.end()) {
        sqlite3* db = nullptr;
        int rc = openKeyed(path, &db);
        if (rc != SQLITE_OK)
            return rc;
        std::unique_ptr<SqliteConnection> conn(new (std::nothrow) SqliteConnection(db));
        if (!conn) {
            sqlite3_close_v2(db);
            return SQLITE_NOMEM;
        }
        it = _connections.emplace(path, std::move(conn)).first;
    }
    ++it->second->_users;
    *out = it->second->_db;
    return SQLITE_OK;
}

void SqliteConnection::release(const std::string& path) {
    auto it = _connections.find(path);
    if (it == _connections.end())
        return;
    if (it->second->_users > 0)
        --it->second->_users;
    if (it->second->_users == 0 && !_keepOpen)
        _connections.erase(it);
}

void SqliteConnection::closeAll() {
    for (auto it = _connections.begin(); it != _connections.end();) {
        if (it->second->_users == 0)
            it = _connections.erase(it);
        else
            ++it;
    }
}

void SqliteConnection::setKeepOpen(bool keep) {
    _keepOpen = keep;
    if (!keep)
        closeAll();
}
