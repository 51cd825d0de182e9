#include "DataModel/DAO/SqliteTransaction.h"

#include "DataModel/DAO/SqliteConnection.h"

#include <engine/Log.h>

#include <sqlite3.h>

SqliteTransaction::SqliteTransaction(const std::string& path) : _path(path) {
    sqlite3* db = nullptr;
    if (SqliteConnection::acquire(path, &db) != SQLITE_OK)
        return;
    if (!sqlite3_get_autocommit(db) ||
        sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // Already inside a transaction, or it cannot begin: run without one.
        SqliteConnection::release(path);
        return;
    }
    _db = db;
}

SqliteTransaction::~SqliteTransaction() {
    if (!_db)
        return;
    if (!sqlite3_get_autocommit(_db))
        sqlite3_exec(_db, "ROLLBACK;", nullptr, nullptr, nullptr);
    SqliteConnection::release(_path);
}

int SqliteTransaction::commit() {
    if (!_db)
        return SQLITE_MISUSE;
    int rc = sqlite3_exec(_db, "COMMIT;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        engine::log("コミット失敗 : %d , 原因：%s", rc, sqlite3_errmsg(_db));
        ENGINE_ASSERT_LINE();
        if (!sqlite3_get_autocommit(_db))
            sqlite3_exec(_db, "ROLLBACK;", nullptr, nullptr, nullptr);
    }
    SqliteConnection::release(_path);
    _db = nullptr;
    return rc;
}
