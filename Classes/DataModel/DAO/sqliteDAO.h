#pragma once
// The table class every table object is or derives from. A table object knows its database
// file, its table name and its column declarations; rows travel as maps from column name
// to text.
//
// Connections: one keyed connection per database file, opened at the first operation and
// kept for the process (SqliteConnection); a failed open is tried again at the next
// operation. Values from outside reach SQL as bound parameters; the statements are logged
// with their values shown.
#include "DataModel/DAO/SqlParam.h"

#include <engine/Log.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

/// A list of column names, built once from a comma-separated literal.
using __FieldName = std::vector<std::string>;

class sqliteDAO {
public:
    /// The generic table objects of the registry, named after their tables.
    enum class kTable : int {
        base = 0,
        subMaster = 1,
        setting = 2,
        stage = 3,
        chara = 4,
        bannerRandomImage = 5,
        imobileId = 6,
        item = 7,
        itemGrade = 8,
        eventInfo = 9,
        rankGrade = 10,
        talk = 11,
        talk_detail = 12,
        talkTv = 13,
        talkTv_detail = 14,
        story = 15,
        story_talkDetail = 16,
        application = 17,
        word_message = 18,
        word_chara_word_tap = 19,
        word_chara_word_care = 20,
        word_item = 21,
    };
    static constexpr int kTableCount = 22;

    /// One row: column name to text, iterated in name order.
    using Row = std::map<std::string, std::string>;
    using RowList = std::vector<Row>;
    /// Rows of strings: the structure rows (names, types) or the data rows of an import.
    using StringRows = std::vector<std::vector<std::string>>;

    /// Points at "moravi.db" in the engine's writable directory and logs "path:%s".
    sqliteDAO();
    explicit sqliteDAO(const std::string& tableName);

    // --- Connection and statement operations -------------------------------------------
    /// The kept connection of dbPath, opened and keyed when needed. Returns the open result
    /// (0 = success). The connection belongs to the table layer: hand it back with
    /// sqliteClose, never sqlite3_close.
    int sqliteOpen(sqlite3** db);
    void sqliteClose(sqlite3* db);
    /// True when the table exists in the database.
    bool existTable(sqlite3* db);
    /// Steps a prepared statement: SQLITE_DONE (101) on success, else 1 after rolling back
    /// an open transaction. The statement stays owned (and finalised) by the caller.
    int execSQL(sqlite3* db, sqlite3_stmt* stmt, char* errmsg);
    /// Resets the statement: 0, or 1 on failure.
    int execReset(sqlite3* db, sqlite3_stmt* stmt, char* errmsg);
    /// Clears its bindings: 0, or 1 on failure.
    int execClear(sqlite3* db, sqlite3_stmt* stmt, char* errmsg);
    /// Executes "COMMIT;": 0, or 1 on failure (after rolling back).
    int execCommit(sqlite3* db, sqlite3_stmt* stmt, char* errmsg);

    // --- Schema -------------------------------------------------------------------------
    /// Sets the table name and appends the names (row 0) and types (later rows) of
    /// structure; row 0's length bounds every row. Appends, never clears.
    void initParam(const std::string& name, const StringRows& structure);
    /// Forgets the column declaration (an import then declares the document's columns).
    void clearParam();
    /// Creates the table when missing, else adds missing trailing columns. 0 or the error.
    int createTable();
    /// Adds the declared columns beyond those present; true when it had to (or tried to).
    bool isLackingForColumns(sqlite3* db);
    /// Adds the declared column at index to an existing table. 0 or the error.
    int alterTable(int index);
    /// Drops the table when it exists. 0 or the error.
    int dropTable();

    // --- Writes (SQLite result code, 0 = success) -----------------------------------------
    /// Bulk insert of rows in one transaction, each value bound by its column's type.
    /// 0, or 1 on any failure (nothing of it is kept).
    int insertParseData(const StringRows& rows);
    /// Drops, recreates and fills the table in one transaction: on any failure the table
    /// keeps the rows it had. 0, or the failing code (1 for a failed insert); `reason`
    /// receives a short explanation on failure.
    int rebuildTable(const StringRows& rows, std::string* reason = nullptr);
    /// "insert into %s ( %s ) values ( %s )".
    int insertDataBySentence(const std::string& columns, const std::string& values);
    /// The same with "?" in values bound to params.
    int insertDataBySentence(const std::string& columns, const std::string& values,
                             const SqlParams& params);
    /// "UPDATE %s  SET %s WHERE %s", or without the WHERE part when where is empty.
    int updateBySentence(const std::string& set, const std::string& where);
    /// The same with the "?" of set, then of where, bound to params in that order.
    int updateBySentence(const std::string& set, const std::string& where, const SqlParams& params);

    // --- Reads --------------------------------------------------------------------------
    /// Number of rows: 0 when the statement fails, -1 when the database cannot be opened.
    int countAlldata();
    /// The row whose key (the first declared column, else "id") is id; empty when none.
    Row getDataById(int id);
    /// One column of getDataById; empty text when absent.
    std::string getOneDataById(int id, const std::string& column);
    RowList getAllData();
    /// "select * from %s where %s", plus " limit %d" when limit > 0.
    RowList getDataBySentence(const std::string& where, int limit);
    /// The same with the "?" of where bound to params.
    RowList getDataBySentence(const std::string& where, const SqlParams& params, int limit);
    /// Rows where every (column, value) pair matches, pairs in column-name order.
    RowList getDataByCondition(const std::map<std::string, std::string>& condition);

    /// The row whose key is id, converted; false (with an assertion line when
    /// assertMissing) when there is none, leaving out as it was.
    template <typename Entity, typename Convert>
    bool readEntityById(int id, Entity& out, Convert convert, bool assertMissing = true) {
        Row row = getDataById(id);
        if (row.empty()) {
            if (assertMissing)
                ENGINE_ASSERT_LINE();
            return false;
        }
        out = convert(row);
        return true;
    }
    /// Every row converted, in table order, replacing out (an empty table writes an
    /// assertion line).
    template <typename Entity, typename Convert>
    void readAllEntities(std::vector<Entity>& out, Convert convert) {
        RowList rows = getAllData();
        if (rows.empty())
            ENGINE_ASSERT_LINE();
        out.clear();
        out.reserve(rows.size());
        for (const auto& row : rows)
            out.push_back(convert(row));
    }

    // --- Other --------------------------------------------------------------------------
    std::string getDBPath() const { return dbPath; }
    void setDBPath(const std::string& path) { dbPath = path; }
    const std::string& getTableName() const { return tableName; }
    void setTableName(const std::string& name) { tableName = name; }
    const std::vector<std::string>& getColumnNames() const { return columnNames; }
    const std::vector<std::string>& getColumnTypes() const { return columnTypes; }
    /// The key column: the first declared column, else "id".
    std::string keyColumn() const;

    /// The registry object of a kind, created on first use and kept for the process.
    static sqliteDAO* getInstance(kTable kind);
    /// Deletes every table object made so far (the registry's and the typed ones) and
    /// closes the idle connections, so the next getInstance starts over on the writable
    /// directory in force then. For tests; nothing may hold a table object across it.
    static void destroyInstances();
    /// Table name of a registry kind ("" for an unknown value).
    static const char* tableNameOf(kTable kind);
    /// Splits a comma-separated literal at every "," and trims each piece; empty pieces
    /// (a trailing comma) are dropped.
    static __FieldName makeFieldNames(const char* literal);
    /// True for a plain SQL identifier: a letter or '_' followed by letters, digits or '_'.
    static bool isPlainIdentifier(const std::string& name);
    /// A plain identifier that SQLite also takes as a column name (not a keyword such as
    /// "order"): what a master table may call its columns.
    static bool isUsableColumnName(const std::string& name);
    /// How a master value reads in an INTEGER or REAL column: as the game has always read it,
    /// its leading number ("3.000000" is 3), an empty text (a missing value) 0; kNone when
    /// a text has no number at its start.
    enum class kNumberReading { kNumber, kNone, kOutOfRange };
    static kNumberReading readInteger(const std::string& text, int64_t& out);
    static kNumberReading readReal(const std::string& text, double& out);
    /// The four column types an imported master table may declare.
    static bool isMasterColumnType(const std::string& type);

protected:
    /// The one object of a typed table class, made by `make` on first use;
    /// destroyInstances deletes it and clears the slot.
    template <typename T, typename Make> static T* instanceOf(T*& slot, Make make) {
        if (!slot) {
            slot = make();
            if (slot)
                onDestroyInstances([&slot] {
                    delete slot;
                    slot = nullptr;
                });
        }
        return slot;
    }

    std::string dbPath;
    std::string tableName;
    std::vector<std::string> columnNames;
    std::vector<std::string> columnTypes;

private:
    int createTableOn(sqlite3* db);
    int dropTableOn(sqlite3* db);
    /// ALTER TABLE ... ADD COLUMN for the declared column i; SQLITE_OK or the error (logged).
    int addColumnOn(sqlite3* db, size_t i);
    int insertRowsOn(sqlite3* db, const StringRows& rows, std::string* reason);
    int runWrite(const std::string& sql, const SqlParams& params);
    RowList runRowQuery(const std::string& sql, const SqlParams& params, bool firstOnly,
                        const char* logFormat);

    static void onDestroyInstances(std::function<void()> destroy);

    static std::map<kTable, sqliteDAO*> m_mySingleton;
};
