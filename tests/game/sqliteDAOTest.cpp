// The table layer: schema upgrades, row readers, the statements it logs, bound values and
// the kept keyed connection.
#include "MasterFixture.h"

#include "DataModel/DAO/sqliteDAO.h"

#include <moravi/BuildSettings.h>
#include <sqlite3.h>

#include <fstream>

using namespace master_fixture;

namespace {

// The tests build their own table objects instead of taking the registered ones, so two objects
// can declare the same table differently or share one file. What is checked is the result code,
// the stored rows and the logged lines together.
class TableLayerTest : public DatabaseTest {
protected:
    // A table object of the player kind: every column declared with its type and default.
    sqliteDAO declared(const std::string& name, const std::vector<std::string>& names,
                       const std::vector<std::string>& types) {
        sqliteDAO dao;
        dao.setDBPath(dbPath);
        // Row 0 holds the names and row 1 the types, matched by position.
        dao.initParam(name, {names, types});
        return dao;
    }
    // Each column but the key has a default, so a test can insert a bare id although the columns
    // are NOT NULL.
    sqliteDAO scores() {
        return declared("scores", {"id", "stageId", "charaId", "label"},
                        {kKey, "INTEGER NOT NULL DEFAULT 0", "INTEGER NOT NULL DEFAULT 0",
                         "TEXT NOT NULL DEFAULT ''"});
    }
};

TEST_F(TableLayerTest, CreateTableOnExistingTableChangesNothing) {
    sqliteDAO dao = scores();
    ASSERT_EQ(dao.createTable(), 0);
    ASSERT_EQ(dao.insertDataBySentence("id, label", "?, ?", {1, "kept"}), 0);
    logs.clear();
    // The second call succeeds without touching the table; the log line says that scores already
    // exists, and the row written before is still there.
    EXPECT_EQ(dao.createTable(), 0);
    EXPECT_TRUE(logs.contains("scoresは既にある"));
    EXPECT_FALSE(logs.contains("ALTER TABLE"));
    EXPECT_EQ(dao.getOneDataById(1, "label"), "kept");
}

TEST_F(TableLayerTest, OlderTableGainsExactlyTheMissingTrailingColumns) {
    sqliteDAO old = declared("player", {"id", "carePoint"}, {kKey, "INTEGER NOT NULL DEFAULT 0"});
    ASSERT_EQ(old.createTable(), 0);
    // The placeholder gets no value, which SQLite takes as NULL. The column is NOT NULL, but the
    // table has no rows yet, so nothing is refused and the result is 0.
    ASSERT_EQ(old.updateBySentence("carePoint = ?", "", {}), 0);
    ASSERT_EQ(old.insertDataBySentence("id, carePoint", "?, ?", {1, 42}), 0);

    // The same table declared with two more columns at the end, as a newer build would see a
    // player's older file.
    sqliteDAO now = declared("player", {"id", "carePoint", "eventFeverVer", "note"},
                             {kKey, "INTEGER NOT NULL DEFAULT 0", "INTEGER NOT NULL DEFAULT 0",
                              "TEXT NOT NULL DEFAULT 'x'"});
    logs.clear();
    EXPECT_EQ(now.createTable(), 0);
    // The columns are numbered from 0 in these lines: id is 0 and carePoint 1, so the added ones
    // are 2 and 3.
    EXPECT_TRUE(logs.contains("[ALTER TABLE]::2番目のカラム追加成功"));
    EXPECT_TRUE(logs.contains("[ALTER TABLE]::3番目のカラム追加成功"));
    EXPECT_FALSE(logs.contains("playerは既にある"));

    sqliteDAO::Row row = now.getDataById(1);
    ASSERT_EQ(row.size(), 4u);
    // The old value must survive the upgrade, and the row that was there already takes the
    // declared defaults for the new columns.
    EXPECT_EQ(row["carePoint"], "42");
    EXPECT_EQ(row["eventFeverVer"], "0");
    EXPECT_EQ(row["note"], "x");
}

TEST_F(TableLayerTest, ReadersOfAnEmptyTableGiveEmptyResults) {
    sqliteDAO dao = scores();
    ASSERT_EQ(dao.createTable(), 0);
    EXPECT_TRUE(dao.getDataById(1).empty());
    EXPECT_EQ(dao.getOneDataById(1, "label"), "");
    EXPECT_TRUE(dao.getAllData().empty());
    // 0 means a readable table without rows; a failed read gives -1, as the tests with unusable
    // files show.
    EXPECT_EQ(dao.countAlldata(), 0);
    EXPECT_TRUE(logs.contains("sql:select * from scores where id = 1"));
}

TEST_F(TableLayerTest, LimitClauseOnlyForPositiveLimits) {
    sqliteDAO dao = scores();
    ASSERT_EQ(dao.createTable(), 0);
    for (int id = 1; id <= 3; ++id)
        ASSERT_EQ(dao.insertDataBySentence("id", "?", {id}), 0);
    struct Case {
        int limit;
        size_t rows;
        const char* logged;
    } cases[] = {
        {0, 3, "sql:select * from scores where id > 0"},
        {-1, 3, "sql:select * from scores where id > 0"},
        {2, 2, "sql:select * from scores where id > 0 limit 2"},
    };
    for (const auto& c : cases) {
        logs.clear();
        EXPECT_EQ(dao.getDataBySentence("id > 0", c.limit).size(), c.rows) << c.limit;
        EXPECT_TRUE(logs.contains(c.logged)) << c.limit;
        // Zero and negative limits mean no limit, and the clause must then be left out of the
        // statement altogether.
        if (c.limit <= 0) {
            EXPECT_FALSE(logs.contains("limit")) << c.limit;
        }
    }
}

TEST_F(TableLayerTest, ConditionPairsInKeyOrderWithQuotedValues) {
    sqliteDAO dao = scores();
    ASSERT_EQ(dao.createTable(), 0);
    ASSERT_EQ(dao.insertDataBySentence("id, stageId, charaId", "?, ?, ?", {1, 3, 2}), 0);
    ASSERT_EQ(dao.insertDataBySentence("id, stageId, charaId", "?, ?, ?", {2, 3, 1}), 0);
    logs.clear();
    // The pairs are given with stageId first, but the statement lists charaId first. Both rows
    // have stage 3, so a single result shows that the conditions are joined with "and".
    auto rows = dao.getDataByCondition({{"stageId", "3"}, {"charaId", "2"}});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["id"], "1");
    EXPECT_TRUE(logs.contains("sql :  charaId = '2'  and  stageId = '3' ")) << logs.lines().size();
}

TEST_F(TableLayerTest, ValuesAreBoundNotSpliced) {
    sqliteDAO dao = scores();
    ASSERT_EQ(dao.createTable(), 0);
    // Spliced into the statement, this would close the quote and add a condition that is true for
    // each row; bound as a value, it is just a label that no row has.
    const std::string hostile = "x' OR '1'='1";
    ASSERT_EQ(dao.insertDataBySentence("id, label", "?, ?", {1, "it's \"quoted\""}), 0);
    EXPECT_EQ(dao.getOneDataById(1, "label"), "it's \"quoted\"");
    logs.clear();
    EXPECT_TRUE(dao.getDataByCondition({{"label", hostile}}).empty());
    // The logged statement shows the value as a literal.
    EXPECT_TRUE(logs.contains("sql :  label = 'x'' OR ''1''=''1' "));
    EXPECT_EQ(dao.getDataByCondition({{"label", "it's \"quoted\""}}).size(), 1u);
    // A condition column that is not a plain identifier is refused, not run.
    logs.clear();
    // A column name cannot be bound as a value, so it has to be a plain identifier before it may
    // go into the statement.
    EXPECT_TRUE(dao.getDataByCondition({{"1=1 or id", "1"}}).empty());
    EXPECT_EQ(logs.assertionCount(), 1);
}

TEST_F(TableLayerTest, UpdateWithoutWhereTouchesEveryRow) {
    sqliteDAO dao = scores();
    ASSERT_EQ(dao.createTable(), 0);
    for (int id = 1; id <= 3; ++id)
        ASSERT_EQ(dao.insertDataBySentence("id", "?", {id}), 0);
    logs.clear();
    // An empty condition leaves out WHERE, and the logged statement must end after the SET part.
    ASSERT_EQ(dao.updateBySentence("label = ?", "", {"all"}), 0);
    EXPECT_TRUE(logs.contains("SQL : UPDATE scores  SET label = 'all'"));
    EXPECT_TRUE(logs.contains("OK! 0, "));
    for (const auto& row : dao.getAllData())
        EXPECT_EQ(row.at("label"), "all");
    // The values are bound in the order of the placeholders, first those of SET and then those of
    // WHERE. In the log the text is quoted and the number is not.
    ASSERT_EQ(dao.updateBySentence("label = ?", "id = ?", {"one", 2}), 0);
    EXPECT_TRUE(logs.contains("SQL : UPDATE scores  SET label = 'one' WHERE id = 2"));
    EXPECT_EQ(dao.getOneDataById(2, "label"), "one");
    EXPECT_EQ(dao.getOneDataById(3, "label"), "all");
}

TEST_F(TableLayerTest, FailedWriteLogsCodeAndCause) {
    sqliteDAO dao = scores();
    ASSERT_EQ(dao.createTable(), 0);
    ASSERT_EQ(dao.insertDataBySentence("id", "?", {1}), 0);
    logs.clear();
    // Id 1 is already taken. SQLITE_CONSTRAINT is 19, the same number that the log line must show.
    EXPECT_EQ(dao.insertDataBySentence("id", "?", {1}), SQLITE_CONSTRAINT);
    EXPECT_TRUE(logs.contains("失敗 : 19 , 原因："));
}

TEST_F(TableLayerTest, SixDecimalNumberBindsItsIntegerPartAndStaysTextInText) {
    sqliteDAO dao = declared("nums", {"id", "n", "t", "r"}, {kKey, kInt, kText, kReal});
    ASSERT_EQ(dao.createTable(), 0);
    // The values come in as text. "3.000000" is stored as 3 in the integer column but keeps all
    // its digits in the text column, and "0.250000" reads back as 0.25 from the real one.
    ASSERT_EQ(dao.insertParseData({{"1", "3.000000", "3.000000", "0.250000"}}), 0);
    sqliteDAO::Row row = dao.getDataById(1);
    EXPECT_EQ(row["n"], "3");
    EXPECT_EQ(row["t"], "3.000000");
    EXPECT_EQ(row["r"], "0.25");
}

TEST_F(TableLayerTest, BulkInsertIsAllOrNothing) {
    sqliteDAO dao = declared("nums", {"id", "n"}, {kKey, kInt});
    ASSERT_EQ(dao.createTable(), 0);
    logs.clear();
    // The third row repeats id 1 and fails, and the two good rows before it must go as well. The
    // call returns 1; SQLite's own code, 19, is found only in the log.
    EXPECT_EQ(dao.insertParseData({{"1", "1"}, {"2", "2"}, {"1", "3"}}), 1);
    EXPECT_TRUE(logs.contains("SQL実行失敗 : 19"));
    EXPECT_EQ(logs.assertionCount(), 1);
    EXPECT_TRUE(dao.getAllData().empty());
    // The same ids go in now, so the failed batch left neither rows nor an open transaction
    // behind.
    EXPECT_EQ(dao.insertParseData({{"1", "1"}, {"2", "2"}}), 0);
    EXPECT_EQ(dao.getAllData().size(), 2u);
}

TEST_F(TableLayerTest, OpenPerOperationClosesAfterEachCall) {
    sqliteDAO dao = scores();
    ASSERT_EQ(dao.createTable(), 0);
    // createTable() has left a connection open, and switching to this mode must close it at once,
    // as the count of 0 below expects.
    SqliteConnection::setKeepOpen(false);
    EXPECT_EQ(SqliteConnection::openCount(), 0u);
    EXPECT_EQ(dao.insertDataBySentence("id", "?", {1}), 0);
    EXPECT_EQ(SqliteConnection::openCount(), 0u);
    EXPECT_EQ(dao.getDataById(1).size(), 4u);
    EXPECT_EQ(SqliteConnection::openCount(), 0u);
    // The setting is static and shared by every table object; with it back on, the next read
    // leaves its connection open.
    SqliteConnection::setKeepOpen(true);
    EXPECT_EQ(dao.countAlldata(), 1);
    EXPECT_EQ(SqliteConnection::openCount(), 1u);
}

TEST_F(TableLayerTest, DeclarationsCannotCarryASecondStatement) {
    // A real table with one row, which the declarations below try to drop through a column type
    // and through a column name.
    sqliteDAO victim = scores();
    ASSERT_EQ(victim.createTable(), 0);
    ASSERT_EQ(victim.insertDataBySentence("id", "?", {1}), 0);
    struct Case {
        const char* name;
        std::vector<std::string> names;
        std::vector<std::string> types;
    } cases[] = {
        {"type", {"id", "x"}, {kKey, "TEXT); DROP TABLE scores; --"}},
        {"name", {"id", "x TEXT); DROP TABLE scores; --"}, {kKey, kText}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sqliteDAO dao = declared("other", c.names, c.types);
        logs.clear();
        EXPECT_NE(dao.createTable(), 0);
        // One assertion in the log tells that the declaration itself was refused.
        EXPECT_EQ(logs.assertionCount(), 1);
        // If the drop had run, this would no longer be 1.
        EXPECT_EQ(victim.countAlldata(), 1);
    }
}

TEST_F(TableLayerTest, InitParamAppendsAndFieldNamesSplitAndTrim) {
    sqliteDAO dao;
    // Row 0 has two names, so two types are taken and the third is left alone.
    dao.initParam("a", {{"id", "x"}, {kKey, kInt, "ignored beyond row 0's width"}});
    // A second call replaces the table name but adds its columns to those already declared.
    dao.initParam("b", {{"y"}, {kText}});
    EXPECT_EQ(dao.getTableName(), "b");
    EXPECT_EQ(dao.getColumnNames(), (std::vector<std::string>{"id", "x", "y"}));
    EXPECT_EQ(dao.getColumnTypes(), (std::vector<std::string>{kKey, kInt, kText}));
    // Spaces and the tab are trimmed from each name, and the comma at the end does not add an
    // empty one.
    EXPECT_EQ(sqliteDAO::makeFieldNames(" id, name ,ver,\tmasterVer,"),
              (__FieldName{"id", "name", "ver", "masterVer"}));
}

TEST_F(TableLayerTest, RegistryKeepsOneObjectPerKind) {
    sqliteDAO* a = sqliteDAO::getInstance(sqliteDAO::kTable::word_message);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, sqliteDAO::getInstance(sqliteDAO::kTable::word_message));
    EXPECT_NE(a, sqliteDAO::getInstance(sqliteDAO::kTable::word_item));
    EXPECT_EQ(a->getTableName(), "word_message");
    EXPECT_STREQ(sqliteDAO::tableNameOf(sqliteDAO::kTable::story_talkDetail), "story_talkDetail");
    // A number without a table gives null instead of a new object, so a caller that casts a number
    // to a kind has to check.
    EXPECT_EQ(sqliteDAO::getInstance(static_cast<sqliteDAO::kTable>(22)), nullptr);
}

TEST_F(TableLayerTest, DefaultPathIsInTheWritableDirectoryAndLogged) {
    sqliteDAO dao;
    // The file name is joined on directly, so the writable path has to end with a separator.
    EXPECT_EQ(dao.getDBPath(), dir.path() + "moravi.db");
    EXPECT_TRUE(logs.contains("path:" + dir.path() + "moravi.db"));
}

TEST_F(TableLayerTest, OneKeptConnectionPerFile) {
    sqliteDAO dao = scores();
    ASSERT_EQ(dao.createTable(), 0);
    for (int id = 1; id <= 5; ++id)
        ASSERT_EQ(dao.insertDataBySentence("id", "?", {id}), 0);
    EXPECT_EQ(dao.getAllData().size(), 5u);
    EXPECT_EQ(SqliteConnection::openCount(), 1u);
    // Another object on the same file shares the open connection, so the count stays at 1.
    sqliteDAO other = reader("scores");
    EXPECT_EQ(other.countAlldata(), 5);
    EXPECT_EQ(SqliteConnection::openCount(), 1u);
}

TEST_F(TableLayerTest, FailedOpenIsRetriedAtTheNextOperation) {
    sqliteDAO dao = scores();
    dao.setDBPath(dir.path() + "later/moravi.db"); // the folder does not exist yet
    // SQLite creates a missing file but not a missing folder, so the open fails, and the failure
    // is logged.
    EXPECT_NE(dao.createTable(), 0);
    EXPECT_TRUE(logs.contains("データベース作成失敗"));
    EXPECT_EQ(dao.countAlldata(), -1);
    EXPECT_TRUE(logs.contains("DBopen失敗"));
    // A failed open must not be kept, or the later calls would go on using it.
    EXPECT_EQ(SqliteConnection::openCount(), 0u);
    // Creates the missing folder along with the file. The calls after it use the same object and
    // path, so nothing has to be reset for the retry to work.
    dir.file("later/x");
    EXPECT_EQ(dao.createTable(), 0);
    EXPECT_EQ(dao.countAlldata(), 0);
}

TEST_F(TableLayerTest, DatabaseIsEncryptedWithTheBuildPassphrase) {
    sqliteDAO dao = scores();
    ASSERT_EQ(dao.createTable(), 0);
    ASSERT_EQ(dao.insertDataBySentence("id, label", "?, ?", {1, "secret label"}), 0);
    // Closes the connections before the file is read as plain bytes.
    SqliteConnection::closeAll();
    std::string bytes = testing_support::readFile(dbPath);
    ASSERT_FALSE(bytes.empty());
    // An unencrypted SQLite file begins with this text, so finding neither it nor the label means
    // that the file is not stored in the clear.
    EXPECT_EQ(bytes.find("SQLite format 3"), std::string::npos);
    EXPECT_EQ(bytes.find("secret label"), std::string::npos);
    // Every line logged during the test is searched, because opening the file handles the
    // passphrase and statements are logged.
    for (const auto& line : logs.lines())
        EXPECT_EQ(line.find(moravi::settings::kDbPassphrase), std::string::npos) << line;
}

// Files that are not the game's database: every operation fails with a clear line and a
// result code, and the file keeps every byte.
class ForeignFileTest : public DatabaseTest {
protected:
    // Makes one of three files: plain text, a database under another key, or a database without a
    // key. The last two hold a scores table with one row, so a read that wrongly got through would
    // find real data.
    void writeForeign(const std::string& kind) {
        if (kind == "text") {
            dir.write("moravi.db", std::string(8192, 'z') + "this is not a database");
        } else {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(dbPath.c_str(), &db), SQLITE_OK);
            if (kind == "other key") {
                // The key has to be set before the first statement, since the new file is then
                // written with it; 13 is the length of the phrase.
                ASSERT_EQ(sqlite3_key(db, "anotherphrase", 13), SQLITE_OK);
            }
            ASSERT_EQ(sqlite3_exec(db,
                                   "CREATE TABLE scores (id INTEGER PRIMARY KEY NOT NULL);"
                                   "INSERT INTO scores VALUES (7);",
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK);
            // Closed here so that the file is complete before the test takes its copy of the
            // bytes.
            sqlite3_close(db);
        }
    }
};

TEST_F(ForeignFileTest, NeverWrittenAndEveryOperationFails) {
    for (const char* kind : {"text", "other key", "plain"}) {
        SCOPED_TRACE(kind);
        writeForeign(kind);
        // The whole content is kept for comparison, so even a changed header would show at the
        // end.
        const std::string before = testing_support::readFile(dbPath);
        logs.clear();
        sqliteDAO dao;
        dao.setDBPath(dbPath);
        // The object names the table that two of the files really contain, so the failures below
        // come from the file and not from a missing table.
        dao.initParam("scores", {{"id", "label"}, {kKey, kText}});
        EXPECT_NE(dao.createTable(), 0);
        EXPECT_NE(dao.dropTable(), 0);
        EXPECT_NE(dao.insertParseData({{"1", "a"}}), 0);
        EXPECT_NE(dao.rebuildTable({{"1", "a"}}), 0);
        EXPECT_NE(dao.insertDataBySentence("id", "?", {2}), 0);
        EXPECT_NE(dao.updateBySentence("label = ?", "", {"b"}), 0);
        // Reads have no result code to return, so the count gives -1 and the list comes back
        // empty.
        EXPECT_EQ(dao.countAlldata(), -1);
        EXPECT_TRUE(dao.getAllData().empty());
        EXPECT_TRUE(logs.contains("cannot be read with the game's key"));
        EXPECT_TRUE(logs.contains("OPEN WRONG"));
        EXPECT_EQ(SqliteConnection::openCount(), 0u);
        // Compared after all the operations, including those that would drop or rebuild the table.
        EXPECT_EQ(testing_support::readFile(dbPath), before);
        // Each kind needs to start without a file; otherwise the next database would be opened on
        // top of the one before.
        std::remove(dbPath.c_str());
    }
}

} // namespace
