// Importing master documents: value conversion, the tables a document leaves out or
// breaks, refusal of unsafe names and types, and the rebuild that keeps the old rows when
// it fails.
#include "MasterFixture.h"

#include "Data/DataCenter.h"

#include <random>

using namespace master_fixture;

namespace {

// Holds one column of each type used here. A row below lists its values in this order as raw JSON,
// so "\"1\"" is a JSON string and "1" is a JSON number.
const std::vector<Column> kTalkColumns = {
    {"talkId", kKey}, {"routeId", kText}, {"charaId", kInt}, {"rarity", kReal}};
const std::vector<Column> kDetailColumns = {
    {"talkDetailId", kKey}, {"routeId", kText}, {"word", kText}};

// Importing replaces a table's rows, so calling importBaseline() again inside a loop resets what
// the previous case left behind.
class MasterImportTest : public DatabaseTest {
protected:
    // A talk document with two talks and one script line: the rows everyone starts from.
    void importBaseline() {
        auto results = importDocument(
            kMasterType::talk,
            document({table("talk", kTalkColumns,
                            {{"1", "\"1\"", "1", "0.5"}, {"2", "\"2\"", "2", "0.25"}}),
                      table("talk_detail", kDetailColumns, {{"1", "\"1\"", "\"hello\""}})}),
            dbPath);
        // ASSERT_EQ leaves only this helper, not the test that called it, so a failed baseline is
        // reported here and the test body still goes on.
        for (const auto& r : results)
            ASSERT_EQ(r.rc, 0) << r.table << ": " << r.reason;
    }
    // Opens a reader on each call, so the rows reflect what the database holds at that moment.
    // Values come back as text, whatever the column type.
    std::vector<sqliteDAO::Row> rowsOf(const std::string& name) {
        return reader(name).getAllData();
    }
};

TEST_F(MasterImportTest, ValuesConvertByDeclaredType) {
    auto results = importDocument(kMasterType::talk,
                                  document({table("talk", kTalkColumns,
                                                  {{"1", "\"7\"", "\"7\"", "1"},
                                                   {"2", "7", "3.000000", "\"0.125\""},
                                                   {"3", "\"3.5\"", "2.9", "-4"}}),
                                            table("talk_detail", kDetailColumns)}),
                                  dbPath);
    ASSERT_EQ(resultOf(results, "talk")->rc, 0);
    EXPECT_EQ(resultOf(results, "talk")->rows, 3u);
    auto rows = rowsOf("talk");
    ASSERT_EQ(rows.size(), 3u);
    // A JSON string holding 7 in an integer column is the integer 7; the JSON number 7 in a
    // text column is the text 7.000000.
    EXPECT_EQ(rows[0]["charaId"], "7");
    EXPECT_EQ(rows[0]["routeId"], "7");
    EXPECT_EQ(rows[1]["routeId"], "7.000000");
    EXPECT_EQ(rows[1]["charaId"], "3");
    EXPECT_EQ(rows[1]["rarity"], "0.125");
    EXPECT_EQ(rows[2]["charaId"], "2"); // atoll stops at the point
    EXPECT_EQ(rows[2]["routeId"], "3.5");
    // The number -4 is stored as a real, and SQLite writes a real with a decimal point when it is
    // read as text.
    EXPECT_EQ(rows[2]["rarity"], "-4.0");
}

TEST_F(MasterImportTest, RealsKeepMoreThanSixDecimals) {
    auto results = importDocument(kMasterType::talk,
                                  document({table("talk", kTalkColumns,
                                                  {{"1", "\"a\"", "1", "0.0000001"},
                                                   {"2", "\"b\"", "2", "1e300"},
                                                   {"3", "\"c\"", "3", "-2.5e-10"}}),
                                            table("talk_detail", kDetailColumns)}),
                                  dbPath);
    ASSERT_EQ(resultOf(results, "talk")->rc, 0) << resultOf(results, "talk")->reason;
    auto rows = rowsOf("talk");
    ASSERT_EQ(rows.size(), 3u);
    // Text with six decimals would turn 0.0000001 into 0.000000 and lose the value. The stored
    // text is read back as a double because very small and very large reals may be written with an
    // exponent.
    EXPECT_DOUBLE_EQ(std::stod(rows[0]["rarity"]), 1e-7);
    EXPECT_DOUBLE_EQ(std::stod(rows[1]["rarity"]), 1e300);
    EXPECT_DOUBLE_EQ(std::stod(rows[2]["rarity"]), -2.5e-10);
}

TEST_F(MasterImportTest, TableWithOnlyStructureBecomesEmptyWithItsColumns) {
    importBaseline();
    auto results = importDocument(
        kMasterType::talk,
        document({table("talk", kTalkColumns), table("talk_detail", kDetailColumns)}), dbPath);
    ASSERT_EQ(resultOf(results, "talk")->rc, 0);
    // A table that is present with names and types but no rows is a valid, empty table, so the
    // baseline rows go. That differs from a table left out of the document, which keeps its rows.
    EXPECT_TRUE(rowsOf("talk").empty());
    sqliteDAO probe = reader("talk");
    // An empty result would look the same if columns were missing. An insert naming all four
    // columns proves that they exist.
    EXPECT_EQ(probe.insertDataBySentence("talkId, routeId, charaId, rarity", "?, ?, ?, ?",
                                         {1, "1", 1, 0.5}),
              0);
}

TEST_F(MasterImportTest, ExtraMembersOfARowAreIgnored) {
    // Written by hand to show the layout: the first array element holds the column names, the
    // second the types and the rest are rows. "num" is 3, so a row is read through key_0, key_1
    // and key_2, and "key_9", "note" and "extra" have no effect. The talk table is declared with a
    // single column and no rows.
    const std::string doc =
        "{\"gameMaster\":{\"talk_detail\":[{\"num\":3,\"key_0\":\"talkDetailId\",\"key_1\":"
        "\"routeId\",\"key_2\":\"word\",\"extra\":1},{\"num\":3,\"key_0\":\"" +
        std::string(kKey) +
        "\",\"key_1\":\"TEXT NOT NULL\",\"key_2\":\"TEXT NOT NULL\"},{\"key_0\":1,\"key_1\":"
        "\"1\",\"key_2\":\"hi\",\"key_9\":\"ignored\",\"note\":[1,2]}],"
        "\"talk\":[{\"num\":1,\"key_0\":\"talkId\"},{\"num\":1,\"key_0\":\"" +
        std::string(kKey) + "\"}]}}";
    auto results = importDocument(kMasterType::talk, doc, dbPath);
    ASSERT_EQ(resultOf(results, "talk_detail")->rc, 0);
    auto rows = rowsOf("talk_detail");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].size(), 3u);
    EXPECT_EQ(rows[0]["word"], "hi");
}

// Documents that cannot be read leave every table of the kind as it was.
TEST_F(MasterImportTest, UnreadableDocumentKeepsEveryTable) {
    struct Case {
        const char* name;
        std::string text;
        // Text expected in the log. Failures in reading the JSON give an error message, while JSON
        // that reads well but has no usable "gameMaster" object is reported by that name.
        const char* logged;
    } cases[] = {
        {"not JSON", "{\"gameMaster\": {\"talk\": [", "error"},
        {"trailing garbage", "{\"gameMaster\":{}} trailing", "error"},
        {"empty", "", "error"},
        {"no gameMaster", "{\"master\":{}}", "\"gameMaster\""},
        {"gameMaster not an object", "{\"gameMaster\":[1,2]}", "\"gameMaster\""},
        {"number beyond double range", "{\"gameMaster\":{\"talk\":[1e999]}}", "error"},
    };
    // One baseline is enough for the loop, since none of these documents may change a table; a
    // case that did would also break the counts of the next one.
    importBaseline();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a message logged by an earlier case could satisfy the check.
        logs.clear();
        auto results = importDocument(kMasterType::talk, c.text, dbPath);
        EXPECT_TRUE(logs.contains(c.logged));
        // Even when nothing could be read, each of the two tables of the kind gets its own result
        // with a failure code, so a caller can go through the results as usual.
        ASSERT_EQ(results.size(), 2u);
        for (const auto& r : results)
            EXPECT_NE(r.rc, 0) << r.table;
        EXPECT_EQ(rowsOf("talk").size(), 2u);
        EXPECT_EQ(rowsOf("talk_detail").size(), 1u);
    }
}

TEST_F(MasterImportTest, TableMissingOrBrokenInTheDocumentKeepsItsRows) {
    // The last case builds a well-formed table text, cuts off its closing bracket and appends an
    // array where a row object belongs. One bad row is enough to refuse the table.
    struct Case {
        const char* name;
        std::string detail; // the "talk_detail" member, "" to leave it out
    } cases[] = {
        {"missing", ""},
        {"not an array", "\"talk_detail\":{\"num\":1}"},
        {"no types", "\"talk_detail\":[{\"num\":1,\"key_0\":\"talkDetailId\"}]"},
        {"no num", "\"talk_detail\":[{\"key_0\":\"talkDetailId\"},{\"key_0\":\"x\"}]"},
        {"num not a count", "\"talk_detail\":[{\"num\":1e9,\"key_0\":\"a\"},{\"num\":1}]"},
        {"row not an object", table("talk_detail", kDetailColumns)
                                      .substr(0, table("talk_detail", kDetailColumns).size() - 1) +
                                  ",[1,2,3]]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case replaces the talk rows, so the baseline has to be restored before the next
        // one.
        importBaseline();
        // The new talk table has one row where the baseline has two, so a count of 1 below proves
        // that it was replaced and not just kept.
        std::vector<std::string> tables = {
            table("talk", kTalkColumns, {{"5", "\"5\"", "5", "0.5"}})};
        if (!c.detail.empty())
            tables.push_back(c.detail);
        logs.clear();
        auto results = importDocument(kMasterType::talk, document(tables), dbPath);
        EXPECT_EQ(resultOf(results, "talk")->rc, 0);
        EXPECT_NE(resultOf(results, "talk_detail")->rc, 0);
        // The refusal is reported twice: as a reason in the result for the caller, and in the log
        // with the table name in front.
        EXPECT_FALSE(resultOf(results, "talk_detail")->reason.empty());
        EXPECT_TRUE(logs.contains("talk_detail: "));
        EXPECT_EQ(rowsOf("talk").size(), 1u); // the other table went on
        auto detail = rowsOf("talk_detail");
        ASSERT_EQ(detail.size(), 1u);
        EXPECT_EQ(detail[0]["word"], "hello");
    }
}

TEST_F(MasterImportTest, MissingOrOddValuesAreStoredAsEmptyText) {
    struct Case {
        const char* name;
        // kAbsent leaves the member out of the row, whereas "null" writes an explicit JSON null.
        // The two are logged differently but stored alike.
        std::string value;
        const char* logged;
    } cases[] = {
        {"absent", kAbsent, "is missing; stored as empty text"},
        {"null", "null", "is null; stored as empty text"},
        {"true", "true", "is a boolean; stored as empty text"},
        {"false", "false", "is a boolean; stored as empty text"},
        {"array", "[\"a\"]", "is an array; stored as empty text"},
        {"object", "{\"a\":1}", "is an object; stored as empty text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logs.clear();
        auto results = importDocument(
            kMasterType::talk,
            document({table("talk", kTalkColumns, {{"1", c.value, c.value, c.value}}),
                      table("talk_detail", kDetailColumns)}),
            dbPath);
        ASSERT_EQ(resultOf(results, "talk")->rc, 0) << resultOf(results, "talk")->reason;
        EXPECT_TRUE(logs.contains("talk row 1: key_1 (routeId) " + std::string(c.logged + 3)) ||
                    logs.contains(c.logged));
        auto rows = rowsOf("talk");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0]["routeId"], "");
        // Odd values do not refuse the table. The empty text turns into 0 in the integer column
        // and 0.0 in the real column, so a reader cannot tell it from a real zero there.
        EXPECT_EQ(rows[0]["charaId"], "0");
        EXPECT_EQ(rows[0]["rarity"], "0.0");
    }
}

TEST_F(MasterImportTest, IntegersBeyond64BitsRefuseTheTable) {
    // The largest 64-bit integer is 9223372036854775807, so each of these is out of range, whether
    // written as a number, as a string, as a negative or with an exponent.
    for (const char* big :
         {"99999999999999999999", "\"99999999999999999999\"", "-99999999999999999999", "1e300"}) {
        SCOPED_TRACE(big);
        importBaseline();
        logs.clear();
        auto results = importDocument(
            kMasterType::talk,
            document({table("talk", kTalkColumns,
                            {{"8", "\"8\"", "8", "0.5"}, {"9", "\"9\"", big, "0.5"}}),
                      table("talk_detail", kDetailColumns, {{"3", "\"3\"", "\"x\""}})}),
            dbPath);
        const auto* talk = resultOf(results, "talk");
        EXPECT_NE(talk->rc, 0);
        EXPECT_NE(talk->reason.find("charaId"), std::string::npos) << talk->reason;
        EXPECT_TRUE(logs.contains("does not fit a 64-bit integer"));
        auto rows = rowsOf("talk");
        ASSERT_EQ(rows.size(), 2u); // the baseline rows, untouched
        EXPECT_EQ(rows[0]["talkId"], "1");
        EXPECT_EQ(resultOf(results, "talk_detail")->rc, 0);
        EXPECT_EQ(rowsOf("talk_detail")[0]["word"], "x");
    }
}

// The first two values are the limits of a 64-bit integer. The third is 2^53 + 1, which a double
// rounds to 9007199254740992, so the digits must never pass through a double on their way to the
// database.
TEST_F(MasterImportTest, LargestIntegersSurviveExactly) {
    auto results = importDocument(kMasterType::talk,
                                  document({table("talk", kTalkColumns,
                                                  {{"1", "\"a\"", "9223372036854775807", "0"},
                                                   {"2", "\"b\"", "-9223372036854775808", "0"},
                                                   {"3", "\"c\"", "9007199254740993", "0"}}),
                                            table("talk_detail", kDetailColumns)}),
                                  dbPath);
    ASSERT_EQ(resultOf(results, "talk")->rc, 0) << resultOf(results, "talk")->reason;
    auto rows = rowsOf("talk");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]["charaId"], "9223372036854775807");
    EXPECT_EQ(rows[1]["charaId"], "-9223372036854775808");
    EXPECT_EQ(rows[2]["charaId"], "9007199254740993");
}

TEST_F(MasterImportTest, FailedRebuildRollsBackToThePreviousRows) {
    importBaseline();
    logs.clear();
    auto results = importDocument(
        kMasterType::talk,
        document({table("talk", kTalkColumns,
                        {{"4", "\"4\"", "4", "0.5"}, {"4", "\"dup\"", "4", "0.5"}}),
                  table("talk_detail", kDetailColumns, {{"1", "\"1\"", "\"new\""}})}),
        dbPath);
    const auto* talk = resultOf(results, "talk");
    EXPECT_EQ(talk->rc, 1);
    // 19 is SQLite's code for a broken constraint. The first row with key 4 goes in and the second
    // one collides, so the rollback has to take back the first row as well as restore the old
    // table.
    EXPECT_TRUE(logs.contains("SQL実行失敗 : 19"));
    EXPECT_TRUE(logs.contains("talk: the rebuild failed"));
    auto rows = rowsOf("talk");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1]["routeId"], "2");
    // The rebuild of the other table went on and committed.
    EXPECT_EQ(rowsOf("talk_detail")[0]["word"], "new");
    // The connection is usable afterwards, outside any transaction.
    sqliteDAO probe = reader("talk");
    EXPECT_EQ(probe.updateBySentence("routeId = ?", "talkId = ?", {"x", 1}), 0);
    // If the failed rebuild had left a transaction open, the update above would be lost when the
    // connection closes. Reading "x" through a new connection shows that it was committed.
    SqliteConnection::closeAll();
    auto updated = reader("talk").getDataBySentence("talkId = 1", 0);
    ASSERT_EQ(updated.size(), 1u);
    EXPECT_EQ(updated[0]["routeId"], "x");
}

// Failures inside the database (not caught before it) roll the whole rebuild back too.
TEST_F(MasterImportTest, RebuildFailuresInTheDatabaseKeepThePreviousRows) {
    // These columns have plain names and accepted types, so they get as far as SQLite. It refuses
    // two columns with the same name, the keyword "order" used as a name, a second key column, and
    // two rows with the same key.
    struct Case {
        const char* name;
        std::vector<Column> columns;
        std::vector<std::vector<std::string>> rows;
    } cases[] = {
        {"duplicate column",
         {{"talkDetailId", kKey}, {"word", kText}, {"word", kText}},
         {{"1", "\"a\"", "\"b\""}}},
        {"keyword column", {{"talkDetailId", kKey}, {"order", kInt}}, {{"1", "2"}}},
        {"second key column", {{"talkDetailId", kKey}, {"other", kKey}}, {{"1", "2"}}},
        {"duplicate key", kDetailColumns, {{"1", "\"1\"", "\"x\""}, {"1", "\"2\"", "\"y\""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case ends with an empty talk table, so both tables are filled again before the
        // next document.
        importBaseline();
        auto results = importDocument(
            kMasterType::talk,
            document({table("talk", kTalkColumns), table("talk_detail", c.columns, c.rows)}),
            dbPath);
        EXPECT_NE(resultOf(results, "talk_detail")->rc, 0);
        EXPECT_FALSE(resultOf(results, "talk_detail")->reason.empty());
        auto detail = rowsOf("talk_detail");
        ASSERT_EQ(detail.size(), 1u);
        EXPECT_EQ(detail[0]["word"], "hello");
        EXPECT_TRUE(rowsOf("talk").empty()); // the other table was rebuilt (empty)
    }
}

// Column names and types have to be part of the SQL text, because SQLite can bind values but not
// these. They are therefore checked before any statement is built, and types must match one of the
// known spellings exactly, including upper case.
TEST_F(MasterImportTest, UnsafeNamesAndTypesRefuseOnlyTheirTable) {
    struct Case {
        const char* name;
        Column column;
        const char* logged;
    } cases[] = {
        {"spaced name",
         {"word text", kText},
         "column 2 name \"word text\" is not a plain identifier"},
        {"injection", {"word TEXT); DROP TABLE talk; --", kText}, "is not a plain identifier"},
        {"quoted", {"\\\"word\\\"", kText}, "is not a plain identifier"},
        {"empty", {"", kText}, "column 2 name \"\" is not a plain identifier"},
        {"digit first", {"1word", kText}, "is not a plain identifier"},
        {"odd type",
         {"word", "TEXT NOT NULL DEFAULT 'x'"},
         "column word has type \"TEXT NOT NULL DEFAULT 'x'\""},
        {"type injection",
         {"word", "TEXT); DROP TABLE talk; --"},
         "not one of the master column types"},
        {"lower case type", {"word", "text not null"}, "not one of the master column types"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        importBaseline();
        logs.clear();
        // The tested column comes third, and positions are counted from zero, which is why the
        // messages speak of column 2.
        std::vector<Column> columns = {{"talkDetailId", kKey}, {"routeId", kText}, c.column};
        auto results =
            importDocument(kMasterType::talk,
                           document({table("talk", kTalkColumns, {{"6", "\"6\"", "6", "0.5"}}),
                                     table("talk_detail", columns, {{"9", "\"9\"", "\"new\""}})}),
                           dbPath);
        EXPECT_NE(resultOf(results, "talk_detail")->rc, 0);
        EXPECT_TRUE(logs.contains("talk_detail: ")) << c.name;
        EXPECT_TRUE(logs.contains(c.logged)) << resultOf(results, "talk_detail")->reason;
        // The old script line is still there, while talk in the same document was rebuilt with its
        // single new row.
        EXPECT_EQ(rowsOf("talk_detail")[0]["word"], "hello");
        EXPECT_EQ(rowsOf("talk").size(), 1u);
    }
}

// Damaged downloads: whatever the damage, the import neither crashes nor leaves a table
// half-built: each table holds either its old rows or a complete new set.
TEST_F(MasterImportTest, DamagedDocumentsNeverCrashOrHalfBuild) {
    const std::string good = document(
        {table("talk", kTalkColumns, {{"1", "\"1\"", "1", "0.5"}, {"2", "\"2\"", "2", "0.25"}}),
         table("talk_detail", kDetailColumns,
               {{"1", "\"1\"", "\"hello\""}, {"2", "\"1.A\"", "\"there\""}})});
    // A fixed seed gives the same 300 damaged texts on every run, so a failure can be repeated;
    // the text itself is printed with the check.
    std::mt19937 random(20261223);
    // Mostly characters that carry meaning in JSON, so an edit is likely to change the structure
    // or a number instead of only the wording.
    const std::string alphabet = "{}[]\",:0123456789.-eE \\aznul";
    for (int i = 0; i < 300; ++i) {
        std::string text = good;
        const int edits = 1 + static_cast<int>(random() % 4);
        // Erasing can shorten the text, and the modulo below needs a size above zero, so the loop
        // stops once nothing is left.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const size_t at = random() % text.size();
            switch (random() % 3) {
            case 0:
                text[at] = alphabet[random() % alphabet.size()];
                break;
            case 1:
                // Removes one to eight characters; erase() stops at the end of the text when fewer
                // remain.
                text.erase(at, 1 + random() % 8);
                break;
            default:
                text.insert(at, 1, alphabet[random() % alphabet.size()]);
                break;
            }
        }
        importDocument(kMasterType::talk, text, dbPath);
        const size_t talks = rowsOf("talk").size();
        const size_t lines = rowsOf("talk_detail").size();
        // Damage can still leave a readable document with fewer rows, so 0 and 1 are accepted
        // beside 2. The tables are not reset between rounds, so a refused text leaves the rows of
        // the last accepted one.
        EXPECT_TRUE(talks == 0 || talks == 2 || talks == 1) << text;
        EXPECT_LE(lines, 2u) << text;
    }
    // A good document still imports afterwards.
    for (const auto& r : importDocument(kMasterType::talk, good, dbPath))
        EXPECT_EQ(r.rc, 0) << r.table << ": " << r.reason;
    EXPECT_EQ(rowsOf("talk_detail").size(), 2u);
}

TEST_F(MasterImportTest, SameKindImportedTwiceInOneProcess) {
    importBaseline();
    importBaseline();
    // The shared instance must report four columns after the second import and not eight, so its
    // column list is replaced and not extended.
    EXPECT_EQ(sqliteDAO::getInstance(sqliteDAO::kTable::talk)->getColumnNames().size(), 4u);
    EXPECT_EQ(rowsOf("talk").size(), 2u);
}

TEST_F(MasterImportTest, EveryKindNamesItsTables) {
    struct Case {
        kMasterType kind;
        std::vector<std::string> tables;
    } cases[] = {
        {kMasterType::base, {"base", "subMaster"}},
        {kMasterType::install_app, {"application"}},
        {kMasterType::setting,
         {"bannerRandomImage", "chara", "eventInfo", "imobileId", "item", "itemGrade", "rankGrade",
          "setting", "stage", "talkTv", "talkTv_detail"}},
        {kMasterType::word,
         {"word_chara_word_care", "word_chara_word_tap", "word_item", "word_message"}},
        {kMasterType::talk, {"talk", "talk_detail"}},
        {kMasterType::story, {"story", "story_talkDetail"}},
    };
    for (const auto& c : cases) {
        ParseCenter parser(c.kind);
        std::vector<std::string> names;
        // The names are compared with their order, so the lists above have to follow the order in
        // which getTables() returns them.
        for (const auto& t : parser.getTables())
            names.push_back(t.first);
        EXPECT_EQ(names, c.tables);
    }
    // 9 is none of the kinds listed above, and the parser answers with an empty list of tables.
    EXPECT_TRUE(ParseCenter(static_cast<kMasterType>(9)).getTables().empty());
    kMasterType kind;
    // The directory is ignored and the kind is taken from the file name, which needs the full
    // ".json.encrypted.zip" ending. ASSERT_TRUE matters because kind has no value until the call
    // succeeds.
    ASSERT_TRUE(ParseCenter::kindOfArchiveName("/tmp/x/story.json.encrypted.zip", kind));
    EXPECT_EQ(kind, kMasterType::story);
    EXPECT_FALSE(ParseCenter::kindOfArchiveName("story.json", kind));
}

TEST_F(MasterImportTest, ParsedRowsKeepTheDocumentsText) {
    ParseCenter parser(kMasterType::talk);
    const std::string doc =
        document({table("talk", kTalkColumns, {{"1", "\"r\"", "5", "0.1234567"}})});
    parser.dataParse(doc.data(), doc.size());
    const auto& parsed = parser.getParsed();
    // Parsed data is filed under the table name plus "Structure" for names and types, or plus
    // "Detail" for rows. "talkDetail" therefore holds the rows of talk and has nothing to do with
    // the table talk_detail.
    ASSERT_EQ(parsed.count("talkStructure"), 1u);
    EXPECT_EQ(parsed.at("talkStructure")[0],
              (std::vector<std::string>{"talkId", "routeId", "charaId", "rarity"}));
    EXPECT_EQ(parsed.at("talkStructure")[1], (std::vector<std::string>{kKey, kText, kInt, kReal}));
    // Values are still text at this stage. A number gets six decimals, so 5 becomes "5.000000",
    // unless it needs more, as 0.1234567 does; strings are kept as they are.
    EXPECT_EQ(parsed.at("talkDetail")[0],
              (std::vector<std::string>{"1.000000", "r", "5.000000", "0.1234567"}));
    // A table that the document leaves out has no entry at all, and getRefusal() gives the reason
    // instead.
    EXPECT_EQ(parsed.count("talk_detailStructure"), 0u);
    EXPECT_EQ(parser.getRefusal("talk_detail"), "not in the document");
}

} // namespace
