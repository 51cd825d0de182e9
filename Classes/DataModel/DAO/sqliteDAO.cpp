#include "DataModel/DAO/sqliteDAO.h"

#include "DataModel/DAO/SqliteConnection.h"
#include "DataModel/DAO/SqliteStatement.h"

#include <engine/FileUtils.h>
#include <engine/Log.h>

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/join.hpp>
#include <boost/algorithm/string/split.hpp>
#include <boost/algorithm/string/trim.hpp>
#include <boost/format.hpp>

#include <sqlite3.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>

std::map<sqliteDAO::kTable, sqliteDAO*> sqliteDAO::m_mySingleton;

namespace {

const char* const kTableNames[sqliteDAO::kTableCount] = {
    "base",
    "subMaster",
    "setting",
    "stage",
    "chara",
    "bannerRandomImage",
    "imobileId",
    "item",
    "itemGrade",
    "eventInfo",
    "rankGrade",
    "talk",
    "talk_detail",
    "talkTv",
    "talkTv_detail",
    "story",
    "story_talkDetail",
    "application",
    "word_message",
    "word_chara_word_tap",
    "word_chara_word_care",
    "word_item",
};

const char* const kTypeIntegerKey = "INTEGER PRIMARY KEY NOT NULL";
const char* const kTypeInteger = "INTEGER NOT NULL";
const char* const kTypeText = "TEXT NOT NULL";
const char* const kTypeReal = "REAL NOT NULL";

std::string errorText(sqlite3* db, const char* given) {
    if (given && *given)
        return given;
    return db ? sqlite3_errmsg(db) : "";
}

// Rolls back the transaction a failed step left open, if any.
void rollbackIfOpen(sqlite3* db) {
    if (db && !sqlite3_get_autocommit(db))
        sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
}

// Runs one statement that takes no values (DDL, transaction control). Text after the first
// statement is refused rather than run, so a declared type can never smuggle in a second
// statement.
int execPlain(sqlite3* db, const std::string& sql, std::string* error) {
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt, &tail);
    if (rc == SQLITE_OK && tail) {
        while (*tail == ' ' || *tail == '\t' || *tail == '\n' || *tail == '\r')
            ++tail;
        if (*tail) {
            sqlite3_finalize(stmt);
            if (error)
                *error = "more than one statement";
            return SQLITE_MISUSE;
        }
    }
    if (rc == SQLITE_OK) {
        rc = stmt ? sqlite3_step(stmt) : SQLITE_OK;
        if (rc == SQLITE_DONE || rc == SQLITE_ROW)
            rc = SQLITE_OK;
    }
    if (error)
        *error = rc == SQLITE_OK ? "" : sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return rc;
}

// atoll with the overflow that atoll leaves undefined turned into a failure.
int bindParams(SqliteStatement& stmt, const SqlParams& params) {
    for (size_t i = 0; i < params.size(); ++i) {
        const SqlParam& p = params[i];
        int index = static_cast<int>(i) + 1;
        int rc = SQLITE_OK;
        switch (p.kind()) {
        case SqlParam::kKind::kNull:
            rc = stmt.bindNull(index);
            break;
        case SqlParam::kKind::kInteger:
            rc = stmt.bindInt64(index, p.integer());
            break;
        case SqlParam::kKind::kReal:
            rc = stmt.bindDouble(index, p.real());
            break;
        case SqlParam::kKind::kText:
            rc = stmt.bindText(index, p.text());
            break;
        }
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

} // namespace

sqliteDAO::sqliteDAO() {
    dbPath = engine::FileUtils::getInstance()->getWritablePath() + "moravi.db";
    engine::log("path:%s", dbPath.c_str());
}

sqliteDAO::sqliteDAO(const std::string& name) : sqliteDAO() {
    tableName = name;
}

// --- Connection and statement operations -------------------------------------------------

int sqliteDAO::sqliteOpen(sqlite3** db) {
    return SqliteConnection::acquire(dbPath, db);
}

void sqliteDAO::sqliteClose(sqlite3* db) {
    if (db)
        SqliteConnection::release(dbPath);
}

bool sqliteDAO::existTable(sqlite3* db) {
    SqliteStatement stmt(db, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name= ?;");
    if (!stmt.ok() || stmt.bindText(1, tableName) != SQLITE_OK)
        return false;
    return stmt.step() == SQLITE_ROW && stmt.columnInt64(0) > 0;
}

int sqliteDAO::execSQL(sqlite3* db, sqlite3_stmt* stmt, char* errmsg) {
    int rc = stmt ? sqlite3_step(stmt) : SQLITE_MISUSE;
    if (rc == SQLITE_DONE)
        return rc;
    engine::log("SQL実行失敗 : %d , 原因：%s", rc, errorText(db, errmsg).c_str());
    rollbackIfOpen(db);
    ENGINE_ASSERT_LINE();
    return 1;
}

int sqliteDAO::execReset(sqlite3* db, sqlite3_stmt* stmt, char* errmsg) {
    int rc = stmt ? sqlite3_reset(stmt) : SQLITE_MISUSE;
    if (rc == SQLITE_OK)
        return 0;
    engine::log("リセット失敗 : %d , 原因：%s", rc, errorText(db, errmsg).c_str());
    return 1;
}

int sqliteDAO::execClear(sqlite3* db, sqlite3_stmt* stmt, char* errmsg) {
    int rc = stmt ? sqlite3_clear_bindings(stmt) : SQLITE_MISUSE;
    if (rc == SQLITE_OK)
        return 0;
    engine::log("クリアバインディング失敗 : %d , 原因：%s", rc, errorText(db, errmsg).c_str());
    return 1;
}

int sqliteDAO::execCommit(sqlite3* db, sqlite3_stmt* stmt, char* errmsg) {
    std::string error;
    int rc = execPlain(db, "COMMIT;", &error);
    if (rc == SQLITE_OK)
        return 0;
    engine::log("コミット失敗 : %d , 原因：%s", rc, error.c_str());
    rollbackIfOpen(db);
    ENGINE_ASSERT_LINE();
    return 1;
}

// --- Schema ----------------------------------------------------------------------------

void sqliteDAO::initParam(const std::string& name, const StringRows& structure) {
    tableName = name;
    if (structure.empty())
        return;
    const size_t width = structure[0].size();
    for (const auto& columnName : structure[0])
        columnNames.push_back(columnName);
    for (size_t r = 1; r < structure.size(); ++r) {
        for (size_t i = 0; i < structure[r].size() && i < width; ++i)
            columnTypes.push_back(structure[r][i]);
    }
}

void sqliteDAO::clearParam() {
    columnNames.clear();
    columnTypes.clear();
}

std::string sqliteDAO::keyColumn() const {
    return columnNames.empty() ? std::string("id") : columnNames.front();
}

int sqliteDAO::createTable() {
    SqliteConnection::Lease lease(dbPath);
    if (!lease) {
        engine::log("データベース作成失敗");
        ENGINE_ASSERT_LINE();
        return lease.rc();
    }
    return createTableOn(lease.db());
}

int sqliteDAO::createTableOn(sqlite3* db) {
    if (!isPlainIdentifier(tableName)) {
        engine::log("table name \"%s\" is not a plain identifier", tableName.c_str());
        ENGINE_ASSERT_LINE();
        return SQLITE_MISUSE;
    }
    if (!existTable(db)) {
        if (columnNames.empty()) {
            engine::log("%s declares no column", tableName.c_str());
            ENGINE_ASSERT_LINE();
            return SQLITE_MISUSE;
        }
        for (const auto& name : columnNames) {
            if (!isPlainIdentifier(name)) {
                engine::log("column name \"%s\" of %s is not a plain identifier", name.c_str(),
                            tableName.c_str());
                ENGINE_ASSERT_LINE();
                return SQLITE_MISUSE;
            }
        }
        auto typeAt = [this](size_t i) {
            return i < columnTypes.size() ? columnTypes[i] : std::string();
        };
        std::string sql =
            (boost::format("CREATE TABLE %s ( %s %s ") % tableName % columnNames[0] % typeAt(0))
                .str();
        for (size_t i = 1; i < columnNames.size(); ++i)
            sql += (boost::format(", %s %s ") % columnNames[i] % typeAt(i)).str();
        sql += ");";
        std::string error;
        int rc = execPlain(db, sql, &error);
        if (rc != SQLITE_OK) {
            engine::log("失敗 create　:%d ，原因:%s\n", rc, error.c_str());
            engine::log("失敗時のsql = %s", sql.c_str());
            ENGINE_ASSERT_LINE();
            return rc;
        }
    } else if (!isLackingForColumns(db)) {
        engine::log("%sは既にある", tableName.c_str());
    }
    return 0;
}

bool sqliteDAO::isLackingForColumns(sqlite3* db) {
    const std::string probe =
        (boost::format("select * from %s where %s = 1") % tableName % keyColumn()).str();
    size_t present = 0;
    {
        SqliteStatement stmt(db, probe);
        if (stmt.ok())
            present = static_cast<size_t>(stmt.columnCount());
        engine::log("sql:%s", probe.c_str());
    }
    if (present == columnNames.size())
        return false;
    for (size_t i = present; i < columnNames.size(); ++i) {
        if (addColumnOn(db, i) != SQLITE_OK)
            break;
        engine::log("[ALTER TABLE]::%d番目のカラム追加成功", static_cast<int>(i));
    }
    return true;
}

int sqliteDAO::addColumnOn(sqlite3* db, size_t i) {
    const std::string type = i < columnTypes.size() ? columnTypes[i] : std::string();
    const std::string sql =
        (boost::format("ALTER TABLE %s ADD COLUMN %s %s;") % tableName % columnNames[i] % type)
            .str();
    std::string error;
    const int rc = isPlainIdentifier(tableName) && isPlainIdentifier(columnNames[i])
                       ? execPlain(db, sql, &error)
                       : SQLITE_MISUSE;
    if (rc != SQLITE_OK) {
        engine::log("sql:%s", sql.c_str());
        engine::log("失敗 alter　:%d ，原因:%s\n", rc, error.c_str());
        ENGINE_ASSERT_LINE();
    }
    return rc;
}

int sqliteDAO::alterTable(int index) {
    SqliteConnection::Lease lease(dbPath);
    if (!lease) {
        engine::log("OPEN WRONG");
        return lease.rc();
    }
    if (index < 0 || static_cast<size_t>(index) >= columnNames.size()) {
        engine::log("%s has no declared column %d", tableName.c_str(), index);
        ENGINE_ASSERT_LINE();
        return SQLITE_RANGE;
    }
    if (existTable(lease.db())) {
        const int rc = addColumnOn(lease.db(), static_cast<size_t>(index));
        if (rc != SQLITE_OK)
            return rc;
    } else {
        engine::log("%sは存在していない", tableName.c_str());
    }
    return 0;
}

int sqliteDAO::dropTable() {
    SqliteConnection::Lease lease(dbPath);
    if (!lease) {
        engine::log("OPEN WRONG");
        return 1;
    }
    return dropTableOn(lease.db());
}

int sqliteDAO::dropTableOn(sqlite3* db) {
    if (!existTable(db)) {
        engine::log("%sは存在していない", tableName.c_str());
        return 0;
    }
    if (!isPlainIdentifier(tableName)) {
        engine::log("table name \"%s\" is not a plain identifier", tableName.c_str());
        ENGINE_ASSERT_LINE();
        return SQLITE_MISUSE;
    }
    const std::string sql = (boost::format("DROP TABLE %s ") % tableName).str();
    engine::log("SQL : %s", sql.c_str());
    int rc = execPlain(db, sql, nullptr);
    if (rc != SQLITE_OK)
        ENGINE_ASSERT_LINE();
    return rc;
}

// --- Writes ----------------------------------------------------------------------------

int sqliteDAO::insertParseData(const StringRows& rows) {
    SqliteConnection::Lease lease(dbPath);
    if (!lease) {
        engine::log("OPEN WRONG");
        return 1;
    }
    sqlite3* db = lease.db();
    std::string error;
    if (execPlain(db, "BEGIN;", &error) != SQLITE_OK) {
        engine::log("BEGINの失敗 : %s", error.c_str());
        ENGINE_ASSERT_LINE();
        return 1;
    }
    if (insertRowsOn(db, rows, nullptr) != 0) {
        rollbackIfOpen(db);
        return 1;
    }
    return execCommit(db, nullptr, nullptr) == 0 ? 0 : 1;
}

int sqliteDAO::insertRowsOn(sqlite3* db, const StringRows& rows, std::string* reason) {
    // The caller rolls back: it knows whether this runs in a transaction of its own.
    auto fail = [&](const std::string& why) {
        if (reason && reason->empty())
            *reason = why;
        return 1;
    };
    std::string placeholders = "?";
    for (size_t i = 1; i < columnNames.size(); ++i)
        placeholders += ",?";
    const std::string sql = "INSERT INTO " + tableName + " (" +
                            boost::algorithm::join(columnNames, ",") + ") VALUES (" + placeholders +
                            ");";
    engine::log("sql:%s", sql.c_str());
    SqliteStatement stmt(db, sql);
    if (!stmt.ok()) {
        engine::log("PREPARE実行失敗 : %d , 原因：%s", stmt.rc(), sqlite3_errmsg(db));
        ENGINE_ASSERT_LINE();
        return fail(sqlite3_errmsg(db));
    }
    const size_t width = rows.empty() ? 0 : rows[0].size();
    // How each column binds, decided once from its declared type.
    enum class Bind { kInteger, kText, kReal, kNothing };
    std::vector<Bind> binds(width, Bind::kNothing);
    for (size_t c = 0; c < width && c < columnTypes.size(); ++c) {
        const std::string& type = columnTypes[c];
        if (type == kTypeIntegerKey || type == kTypeInteger)
            binds[c] = Bind::kInteger;
        else if (type == kTypeText)
            binds[c] = Bind::kText;
        else if (type == kTypeReal)
            binds[c] = Bind::kReal;
    }
    auto columnName = [this](size_t c) {
        return c < columnNames.size() ? columnNames[c] : std::to_string(c);
    };
    for (size_t r = 0; r < rows.size(); ++r) {
        const auto& row = rows[r];
        for (size_t c = 0; c < width; ++c) {
            const int index = static_cast<int>(c) + 1;
            int rc = SQLITE_OK;
            if (c >= row.size()) {
                rc = stmt.bindNull(index);
            } else if (binds[c] == Bind::kInteger) {
                int64_t v = 0;
                const kNumberReading reading = readInteger(row[c], v);
                if (reading != kNumberReading::kNumber) {
                    const char* why = reading == kNumberReading::kNone
                                          ? "is not a number"
                                          : "does not fit a 64-bit integer";
                    engine::log("%s: value \"%s\" of column %s in row %zu %s; the table keeps "
                                "its rows",
                                tableName.c_str(), row[c].c_str(), columnName(c).c_str(), r + 1,
                                why);
                    ENGINE_ASSERT_LINE();
                    return fail("value \"" + row[c] + "\" of column " + columnName(c) + " in row " +
                                std::to_string(r + 1) + " " + why);
                }
                rc = stmt.bindInt64(index, v);
            } else if (binds[c] == Bind::kText) {
                // The row outlives the step, so SQLite need not copy the text.
                rc = stmt.bindText(index, row[c], false);
            } else if (binds[c] == Bind::kReal) {
                double v = 0;
                const kNumberReading reading = readReal(row[c], v);
                if (reading != kNumberReading::kNumber) {
                    const char* why =
                        reading == kNumberReading::kNone ? "is not a number" : "is out of range";
                    engine::log("%s: value \"%s\" of column %s in row %zu %s; the table keeps "
                                "its rows",
                                tableName.c_str(), row[c].c_str(), columnName(c).c_str(), r + 1,
                                why);
                    ENGINE_ASSERT_LINE();
                    return fail("value \"" + row[c] + "\" of column " + columnName(c) + " in row " +
                                std::to_string(r + 1) + " " + why);
                }
                rc = stmt.bindDouble(index, v);
            }
            if (rc != SQLITE_OK) {
                engine::log("SQL実行失敗 : %d , 原因：%s", rc, sqlite3_errmsg(db));
                ENGINE_ASSERT_LINE();
                return fail(sqlite3_errmsg(db));
            }
        }
        int rc = sqlite3_step(stmt.get());
        if (rc != SQLITE_DONE) {
            std::string why = sqlite3_errmsg(db);
            engine::log("SQL実行失敗 : %d , 原因：%s", rc, why.c_str());
            ENGINE_ASSERT_LINE();
            return fail(why + " (row " + std::to_string(r + 1) + ")");
        }
        if (execReset(db, stmt.get(), nullptr) != 0 || execClear(db, stmt.get(), nullptr) != 0)
            return fail(sqlite3_errmsg(db));
    }
    return 0;
}

int sqliteDAO::rebuildTable(const StringRows& rows, std::string* reason) {
    if (reason)
        reason->clear();
    SqliteConnection::Lease lease(dbPath);
    if (!lease) {
        engine::log("OPEN WRONG");
        if (reason)
            *reason = std::string("database cannot be opened: ") + sqlite3_errstr(lease.rc());
        return lease.rc();
    }
    sqlite3* db = lease.db();
    // Inside a caller's transaction (an import of a whole kind) the table gets a savepoint
    // of its own: it still fails alone, and the kind pays for one commit only.
    const bool nested = !sqlite3_get_autocommit(db);
    auto rollback = [&]() {
        if (nested) {
            execPlain(db, "ROLLBACK TO rebuildTable;", nullptr);
            execPlain(db, "RELEASE rebuildTable;", nullptr);
        } else {
            rollbackIfOpen(db);
        }
    };
    std::string error;
    if (execPlain(db, nested ? "SAVEPOINT rebuildTable;" : "BEGIN;", &error) != SQLITE_OK) {
        engine::log("BEGINの失敗 : %s", error.c_str());
        ENGINE_ASSERT_LINE();
        if (reason)
            *reason = error;
        return 1;
    }
    // Everything below runs in the transaction: a failure rolls the drop back too, so the
    // game keeps playing on the table it had.
    int rc = dropTableOn(db);
    if (rc == 0)
        rc = createTableOn(db);
    if (rc != 0) {
        if (reason)
            *reason = sqlite3_errmsg(db);
        rollback();
        return rc;
    }
    if (insertRowsOn(db, rows, reason) != 0) {
        rollback();
        return 1;
    }
    if (nested) {
        if (execPlain(db, "RELEASE rebuildTable;", &error) != SQLITE_OK) {
            engine::log("コミット失敗 : %d , 原因：%s", sqlite3_errcode(db), error.c_str());
            ENGINE_ASSERT_LINE();
            if (reason)
                *reason = error;
            rollback();
            return 1;
        }
    } else if (execCommit(db, nullptr, nullptr) != 0) {
        if (reason)
            *reason = "commit failed";
        return 1;
    }
    return 0;
}

int sqliteDAO::runWrite(const std::string& sql, const SqlParams& params) {
    SqliteConnection::Lease lease(dbPath);
    if (!lease) {
        engine::log("OPEN WRONG");
        return lease.rc();
    }
    sqlite3* db = lease.db();
    engine::log("SQL : %s", SqlParam::render(sql, params).c_str());
    SqliteStatement stmt(db, sql);
    int rc = stmt.rc();
    if (stmt.ok()) {
        rc = bindParams(stmt, params);
        if (rc == SQLITE_OK) {
            rc = stmt.step();
            if (rc == SQLITE_DONE || rc == SQLITE_ROW)
                rc = SQLITE_OK;
        }
    }
    if (rc == SQLITE_OK)
        engine::log("OK! %d, %s", rc, sqlite3_errstr(rc));
    else
        engine::log("失敗 : %d , 原因：%s", rc, sqlite3_errmsg(db));
    return rc;
}

int sqliteDAO::insertDataBySentence(const std::string& columns, const std::string& values) {
    return insertDataBySentence(columns, values, SqlParams());
}

int sqliteDAO::insertDataBySentence(const std::string& columns, const std::string& values,
                                    const SqlParams& params) {
    return runWrite(
        (boost::format("insert into %s ( %s ) values ( %s )") % tableName % columns % values).str(),
        params);
}

int sqliteDAO::updateBySentence(const std::string& set, const std::string& where) {
    return updateBySentence(set, where, SqlParams());
}

int sqliteDAO::updateBySentence(const std::string& set, const std::string& where,
                                const SqlParams& params) {
    const std::string sql =
        where.empty()
            ? (boost::format("UPDATE %s  SET %s") % tableName % set).str()
            : (boost::format("UPDATE %s  SET %s WHERE %s") % tableName % set % where).str();
    return runWrite(sql, params);
}

// --- Reads -----------------------------------------------------------------------------

int sqliteDAO::countAlldata() {
    SqliteConnection::Lease lease(dbPath);
    if (!lease) {
        engine::log("DBopen失敗");
        ENGINE_ASSERT_LINE();
        return -1;
    }
    SqliteStatement stmt(lease.db(), (boost::format("select count(id) from %s") % tableName).str());
    if (!stmt.ok() || stmt.step() != SQLITE_ROW)
        return 0;
    return static_cast<int>(stmt.columnInt64(0));
}

sqliteDAO::RowList sqliteDAO::runRowQuery(const std::string& sql, const SqlParams& params,
                                          bool firstOnly, const char* logFormat) {
    RowList rows;
    SqliteConnection::Lease lease(dbPath);
    if (!lease) {
        engine::log("DBopen失敗");
        ENGINE_ASSERT_LINE();
        return rows;
    }
    sqlite3* db = lease.db();
    engine::log(logFormat, SqlParam::render(sql, params).c_str());
    SqliteStatement stmt(db, sql);
    if (!stmt.ok()) {
        engine::log("失敗 : %d , 原因：%s", stmt.rc(), sqlite3_errmsg(db));
        return rows;
    }
    if (bindParams(stmt, params) != SQLITE_OK) {
        engine::log("失敗 : %d , 原因：%s", sqlite3_errcode(db), sqlite3_errmsg(db));
        return rows;
    }
    const int columns = stmt.columnCount();
    for (;;) {
        int rc = stmt.step();
        if (rc == SQLITE_ROW) {
            Row row;
            for (int i = 0; i < columns; ++i)
                row[stmt.columnName(i)] = stmt.columnText(i);
            rows.push_back(std::move(row));
            if (firstOnly)
                break;
        } else {
            if (rc != SQLITE_DONE)
                engine::log("失敗 : %d , 原因：%s", rc, sqlite3_errmsg(db));
            break;
        }
    }
    return rows;
}

sqliteDAO::Row sqliteDAO::getDataById(int id) {
    RowList rows = runRowQuery(
        (boost::format("select * from %s where %s = ?") % tableName % keyColumn()).str(),
        {SqlParam(id)}, true, "sql:%s");
    return rows.empty() ? Row() : std::move(rows.front());
}

std::string sqliteDAO::getOneDataById(int id, const std::string& column) {
    Row row = getDataById(id);
    auto it = row.find(column);
    return it == row.end() ? std::string() : it->second;
}

sqliteDAO::RowList sqliteDAO::getAllData() {
    return runRowQuery((boost::format("select * from %s") % tableName).str(), {}, false, "sql:%s");
}

sqliteDAO::RowList sqliteDAO::getDataBySentence(const std::string& where, int limit) {
    return getDataBySentence(where, SqlParams(), limit);
}

sqliteDAO::RowList sqliteDAO::getDataBySentence(const std::string& where, const SqlParams& params,
                                                int limit) {
    std::string sql = (boost::format("select * from %s where %s") % tableName % where).str();
    if (limit > 0)
        sql += (boost::format(" limit %d") % limit).str();
    return runRowQuery(sql, params, false, "sql:%s");
}

sqliteDAO::RowList
sqliteDAO::getDataByCondition(const std::map<std::string, std::string>& condition) {
    std::vector<std::string> pieces;
    SqlParams params;
    for (const auto& pair : condition) {
        if (!isPlainIdentifier(pair.first)) {
            engine::log("condition column \"%s\" of %s is not a plain identifier",
                        pair.first.c_str(), tableName.c_str());
            ENGINE_ASSERT_LINE();
            return RowList();
        }
        pieces.push_back((boost::format(" %s = ? ") % pair.first).str());
        params.emplace_back(pair.second);
    }
    const std::string where = boost::algorithm::join(pieces, " and ");
    engine::log("sql : %s", SqlParam::render(where, params).c_str());
    return getDataBySentence(where, params, 0);
}

// --- Registry and helpers ----------------------------------------------------------------

const char* sqliteDAO::tableNameOf(kTable kind) {
    int i = static_cast<int>(kind);
    return i >= 0 && i < kTableCount ? kTableNames[i] : "";
}

sqliteDAO* sqliteDAO::getInstance(kTable kind) {
    const int i = static_cast<int>(kind);
    if (i < 0 || i >= kTableCount) {
        engine::log("no table object of kind %d", i);
        ENGINE_ASSERT_LINE();
        return nullptr;
    }
    auto it = m_mySingleton.find(kind);
    if (it != m_mySingleton.end())
        return it->second;
    sqliteDAO* dao = new (std::nothrow) sqliteDAO(kTableNames[i]);
    if (dao)
        m_mySingleton[kind] = dao;
    return dao;
}

namespace {

std::vector<std::function<void()>>& typedInstanceDestroyers() {
    static std::vector<std::function<void()>> destroyers;
    return destroyers;
}

} // namespace

void sqliteDAO::onDestroyInstances(std::function<void()> destroy) {
    typedInstanceDestroyers().push_back(std::move(destroy));
}

void sqliteDAO::destroyInstances() {
    std::vector<std::function<void()>> destroyers;
    destroyers.swap(typedInstanceDestroyers());
    for (auto& destroy : destroyers)
        destroy();
    for (auto& [kind, dao] : m_mySingleton)
        delete dao;
    m_mySingleton.clear();
    SqliteConnection::closeAll();
}

__FieldName sqliteDAO::makeFieldNames(const char* literal) {
    __FieldName names;
    if (!literal)
        return names;
    std::vector<std::string> pieces;
    const std::string text(literal);
    boost::algorithm::split(pieces, text, boost::algorithm::is_any_of(","));
    for (auto& piece : pieces) {
        boost::algorithm::trim(piece);
        if (!piece.empty())
            names.push_back(piece);
    }
    return names;
}

bool sqliteDAO::isPlainIdentifier(const std::string& name) {
    if (name.empty())
        return false;
    auto isAlpha = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    };
    if (!isAlpha(name[0]))
        return false;
    for (char c : name) {
        if (!isAlpha(c) && !(c >= '0' && c <= '9'))
            return false;
    }
    return true;
}

bool sqliteDAO::isUsableColumnName(const std::string& name) {
    if (!isPlainIdentifier(name))
        return false;
    // SQLite 3.15 has no keyword list to ask: let its parser judge a one-column table (a
    // prepare only parses, on a database of its own in memory).
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    const std::string sql = "CREATE TABLE t ( " + name + " INTEGER );";
    sqlite3_stmt* stmt = nullptr;
    const bool ok = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return ok;
}

sqliteDAO::kNumberReading sqliteDAO::readInteger(const std::string& text, int64_t& out) {
    out = 0;
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(begin, &end, 10);
    if (end == begin)
        return text.empty() ? kNumberReading::kNumber : kNumberReading::kNone;
    if (errno == ERANGE)
        return kNumberReading::kOutOfRange;
    out = v;
    return kNumberReading::kNumber;
}

sqliteDAO::kNumberReading sqliteDAO::readReal(const std::string& text, double& out) {
    out = 0;
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(begin, &end);
    if (end == begin)
        return text.empty() ? kNumberReading::kNumber : kNumberReading::kNone;
    if (errno == ERANGE && std::isinf(v))
        return kNumberReading::kOutOfRange;
    out = v;
    return kNumberReading::kNumber;
}

bool sqliteDAO::isMasterColumnType(const std::string& type) {
    return type == kTypeIntegerKey || type == kTypeInteger || type == kTypeText ||
           type == kTypeReal;
}
